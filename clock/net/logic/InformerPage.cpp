/*
 * Turns the informer file into one HTML page. generate() reads the IniFile and stops on a read
 * problem. It collects the informers through InformerFile's static readers, padded to an even
 * count, and builds the page text in pairs. The text is converted to code page 1251 to match the
 * page's meta charset and written through QSaveFile.
 */
#include "clock/net/logic/InformerPage.h"

#include "common/Cp1251.h"
#include "common/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vremix::net {

QString InformerPage::path(const QString &informerFolder)
{
    return informerFolder + QStringLiteral("1.htm");
}

QList<Informer> InformerPage::informersOf(const IniFile &ini)
{
    QList<Informer> out;
    for (const QString &name : InformerFile::names(ini))
        out << InformerFile::read(ini, name);
    // The table takes two informers per row: three informers become four, and the fourth, named
    // "-" with no lines, gets an empty content cell.
    if (out.size() % 2 != 0)
        out << Informer{QStringLiteral("-"), false, {}};
    return out;
}

QString InformerPage::content(const Informer &informer)
{
    if (informer.graphic)
        return QStringLiteral("<img src=\"") + informer.lines.value(0) + QStringLiteral("\">");
    // Lines are joined with nothing between them: "<b>" and "hi</b>" give "<b>hi</b>".
    return informer.lines.join(QString());
}

QByteArray InformerPage::build(const QList<Informer> &informers)
{
    QString page = QStringLiteral(
        "<HTML> <HEAD> <META http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=windows-1251\"> <TITLE> Информеры (сгенерировано Vremix)</TITLE> </HEAD> "
        "<BODY bgcolor=\"#FFFFFF\"> <DIV align=\"center\"> <CENTER> <TABLE border=\"1\" "
        "width=\"95%\">");
    const QString nameCell =
        QStringLiteral("<td align=\"center\" width=\"50%\" bgcolor=\"#008080\">");
    const QString contentCell = QStringLiteral("<td align=\"center\" width=\"50%\">");
    // The i + 1 bound skips a last unpaired informer when the list given has an odd size.
    for (qsizetype i = 0; i + 1 < informers.size(); i += 2) {
        const Informer &a = informers[i];
        const Informer &b = informers[i + 1];
        page += QStringLiteral("<tr> ") + nameCell + a.name + QStringLiteral(" </td>") +
                QStringLiteral(" ") + nameCell + b.name + QStringLiteral(" </td> </tr> <tr> ") +
                contentCell + content(a) + QStringLiteral(" </td> ") + contentCell + content(b) +
                QStringLiteral(" </td> </tr>");
    }
    page += QStringLiteral(" </table> </center> </div> </body> </html>");
    return toCp1251(page);
}

std::optional<QString> InformerPage::generate(const QString &informerFile, const QString &pagePath)
{
    const IniFile ini(informerFile);
    if (const auto &problem = ini.readProblem())
        return *problem;
    const QByteArray bytes = build(informersOf(ini));
    const QString dir = QFileInfo(pagePath).absolutePath();
    if (!QDir().mkpath(dir))
        return QStringLiteral("Не удалось создать папку %1.").arg(QDir::toNativeSeparators(dir));
    // QSaveFile replaces the target only on commit(), so a failed write leaves the previous page
    // in place.
    QSaveFile f(pagePath);
    // A short write counts as a failure as well.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return QStringLiteral("Не удалось записать страницу информеров %1: %2")
            .arg(QDir::toNativeSeparators(pagePath), f.errorString());
    return std::nullopt;
}

} // namespace vremix::net
