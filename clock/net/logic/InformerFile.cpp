/*
 * Maps each informer to one section of an INI file and back. The static names() and read() work on
 * an IniFile that is already open, so the page builder can reuse them. The member functions open
 * m_path again on every call. Each change (addNew, remove, save, replace) builds a fresh IniFile,
 * edits its sections and hands it to write(). write() refuses a file that could not be read, makes
 * the folder, then saves. store() holds the one encoding of a memo into keys that both save() and
 * replace() use.
 */
#include "clock/net/logic/InformerFile.h"

#include "common/IniFile.h"
#include "common/Profile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vremix::net {

namespace {

const QString kType = QStringLiteral("Тип");
const QString kCount = QStringLiteral("Count");
// The default for a missing line key on reading, and the line stored for an empty memo.
const QString kMissing = QStringLiteral("-");

// Keys without a section would land before the file's first section.
QString noName()
{
    return QStringLiteral("Введите название информера.");
}

} // namespace

QString InformerFile::folder(const Profile &profile)
{
    return profile.dataDir() + QStringLiteral("informer/");
}

QString InformerFile::path(const Profile &profile)
{
    // The parts are joined as plain strings: with folder "D/informer/" and user "ann" the result
    // is "D/informer/ann informer.ini".
    return folder(profile) + profile.userName() + QStringLiteral(" informer.ini");
}

QStringList InformerFile::names(const IniFile &ini)
{
    // Every section of the file counts as an informer, whatever keys it holds.
    return ini.sections();
}

Informer InformerFile::read(const IniFile &ini, const QString &name)
{
    Informer informer;
    informer.name = name;
    // A missing type key reads as false, so a section without it is read as a text informer.
    informer.graphic = ini.readBool(name, kType, false);
    if (informer.graphic) {
        // A graphic informer reads only key "0", and its Count is ignored.
        informer.lines << ini.readString(name, QStringLiteral("0"), kMissing);
        return informer;
    }
    // Count is clamped to 0..kMaxLines: -3 gives no lines and 50000 gives 10000. A missing Count
    // reads as 0, and each missing line key reads as "-".
    const int count = std::clamp(ini.readInteger(name, kCount, 0), 0, kMaxLines);
    for (int i = 0; i < count; ++i)
        informer.lines << ini.readString(name, QString::number(i), kMissing);
    return informer;
}

QStringList InformerFile::names() const
{
    // Each call parses the file again, so names() and a later read() can see different contents if
    // the file changed in between.
    return names(IniFile(m_path));
}

Informer InformerFile::read(const QString &name) const
{
    return read(IniFile(m_path), name);
}

std::optional<QString> InformerFile::readProblem() const
{
    return IniFile(m_path).readProblem();
}

std::optional<QString> InformerFile::addNew()
{
    IniFile ini(m_path);
    // The name is fixed, so a second addNew() rewrites the same section instead of adding another
    // informer.
    const QString name = QStringLiteral("Новая запись");
    ini.writeBool(name, kType, false);
    ini.writeString(name, QStringLiteral("0"), kMissing);
    // Count 1 matches the single line "0" written above.
    ini.writeInteger(name, kCount, 1);
    return write(ini);
}

std::optional<QString> InformerFile::remove(const QString &name)
{
    // The nameless part of the file is no informer.
    if (name.isEmpty())
        return std::nullopt;
    IniFile ini(m_path);
    ini.eraseSection(name);
    return write(ini);
}

std::optional<QString> InformerFile::save(const QString &name, bool graphic, const QString &memo)
{
    if (name.isEmpty())
        return noName();
    IniFile ini(m_path);
    // The section is not erased first, so line keys beyond the new Count stay in the file but are
    // never read, because reading stops at Count.
    store(ini, name, graphic, memo);
    return write(ini);
}

std::optional<QString> InformerFile::replace(const QString &oldName, const QString &name,
                                             bool graphic, const QString &memo)
{
    // The check comes before the erase, so an empty new name leaves the old informer untouched.
    if (name.isEmpty())
        return noName();
    IniFile ini(m_path);
    // Without a selected informer there is nothing to replace.
    if (!oldName.isEmpty())
        ini.eraseSection(oldName);
    store(ini, name, graphic, memo);
    return write(ini);
}

void InformerFile::store(IniFile &ini, const QString &name, bool graphic, const QString &memo)
{
    // An empty memo holds the line "-", for both kinds: a graphic informer
    // needs some first line to store.
    QStringList lines = memo.isEmpty() ? QStringList{kMissing} : memo.split(u'\n');
    // Splitting on '\n' leaves '\r' from CRLF text, so "a\r\nb" becomes "a" and "b" only after
    // this chop.
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (graphic) {
        ini.writeBool(name, kType, true);
        // Only the first line is kept: the memo "pic.gif\nextra" stores "pic.gif".
        ini.writeString(name, QStringLiteral("0"), lines.first());
        return;
    }
    ini.writeBool(name, kType, false);
    // Count is the full line count, while reading clamps it to kMaxLines.
    ini.writeInteger(name, kCount, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        ini.writeString(name, QString::number(i), lines[i]);
}

std::optional<QString> InformerFile::write(IniFile &ini) const
{
    // When the file could not be read, the change is refused so that its unread contents are not
    // replaced.
    if (const auto &problem = ini.readProblem())
        return *problem;
    const QString dir = QFileInfo(m_path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir))
        return QStringLiteral("Не удалось создать папку %1.").arg(QDir::toNativeSeparators(dir));
    if (!ini.save())
        return QStringLiteral("Не удалось записать файл %1.").arg(QDir::toNativeSeparators(m_path));
    return std::nullopt;
}

} // namespace vremix::net
