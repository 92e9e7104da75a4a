#include "clock/organizer/logic/InfoContent.h"

#include "common/Cp1251.h"
#include "common/FileRead.h"

namespace vremix::organizer {

namespace {

// The monitor writes a line per host; anything near this is not its file.
constexpr qint64 kMaxResultsBytes = 1 << 20;

} // namespace

QStringList mailLines(const net::MailStatus &account, const FormatSettings &display)
{
    QString size = QString::number(double(account.size) / 1024.0, 'f', 2);
    size.replace(u'.', display.decimalSeparator);
    // Never checked: an empty time rather than the zero date of the old runtime.
    const QString checked =
        account.lastCheck ? formatDateTime(u"c", *account.lastCheck, display) : QString();
    return {
        QStringLiteral("Ящик      : ") + account.name,
        QStringLiteral("Проверен  : ") + checked,
        QStringLiteral("Писем     : ") + QString::number(account.count),
        QStringLiteral("Объёмом   : ") + size + QStringLiteral(" Kb"),
        QStringLiteral("------------------------"),
    };
}

InfoContent infoContent(const InfoInputs &in, const FormatSettings &display)
{
    InfoContent c;
    c.header = formatDateTime(u"dddd dd mmmm yyyy", in.now, display);
    for (const net::MailStatus &account : in.mail) {
        if (!account.enabled)
            continue;
        c.mailHeight += InfoContent::kMailHeightPerAccount;
        c.mailLines += mailLines(account, display);
    }
    // A list without hosts still counts as read.
    if (in.pingTimerRunning && in.pingListRead)
        c.pingHeight =
            InfoContent::kPingHeightBase + InfoContent::kPingHeightPerHost * in.pingHostCount;
    return c;
}

QString pingResultsText(const QString &path)
{
    const FileRead read = readRegularFile(path, kMaxResultsBytes);
    if (read.status != FileRead::Status::Ok)
        return {};
    QString text = fromCp1251(read.bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace vremix::organizer
