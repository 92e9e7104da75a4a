#pragma once

#include "clock/net/logic/MailCheck.h"
#include "common/DateTime.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vremix::organizer {

// What the information window is filled from when it shows.
struct InfoInputs
{
    QDateTime now;
    QList<net::MailStatus> mail; // accounts 1..5 in order
    bool pingTimerRunning = false;
    bool pingListRead = false; // a host list was read since the start
    int pingHostCount = 0;
};

// The information window's variable part, top to bottom under the calendar.
struct InfoContent
{
    static constexpr int kWidth = 260;
    static constexpr int kMailHeightPerAccount = 80;
    static constexpr int kPingHeightBase = 32;
    static constexpr int kPingHeightPerHost = 64;

    QString header;
    QStringList mailLines; // five for each enabled account
    int mailHeight = 0;
    // 0 while the monitor's timer is stopped or no list was read yet; the
    // memo then stays empty.
    int pingHeight = 0;

    bool showsPingResults() const { return pingHeight > 0; }
};

InfoContent infoContent(const InfoInputs &in, const FormatSettings &display);

// The five memo lines of one account.
QStringList mailLines(const net::MailStatus &account, const FormatSettings &display);

// pingrez.txt as the ping memo shows it. The monitor writes the file at the
// end of its first cycle, so until then (or when it cannot be read) the memo
// is empty rather than an error.
QString pingResultsText(const QString &path);

} // namespace vremix::organizer
