// What the information window shows and how tall its memos are.
#include "clock/organizer/logic/InfoContent.h"
#include "common/Cp1251.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::organizer;

namespace {

// A fixed moment keeps headers and check times the same on each run; the header test relies on it
// being a Monday.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 0, 0)); // a Monday

// The fixed size of 1536 bytes shows as "1,50 Kb", and the check time as 9:05:03 on the same day;
// only the name and the enabled flag vary.
net::MailStatus account(const QString &name, bool enabled)
{
    net::MailStatus s;
    s.name = name;
    s.enabled = enabled;
    s.count = 3;
    s.size = 1536;
    s.lastCheck = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 3));
    return s;
}

// Five accounts, those named in `on` switched on.
QList<net::MailStatus> accounts(std::initializer_list<int> on)
{
    QList<net::MailStatus> list;
    // Accounts are box1 to box5, and the numbers in on are 1-based, so {3} enables box3 alone.
    for (int i = 1; i <= 5; ++i)
        list.append(account(QStringLiteral("box%1").arg(i),
                            std::find(on.begin(), on.end(), i) != on.end()));
    return list;
}

} // namespace

TEST(InfoContent, HeaderIsTheLongDateInTheReadersWords)
{
    // FormatSettings::russian gives a lowercase weekday, a zero-padded day and a capitalised month
    // name.
    const InfoContent c = infoContent({kNow, {}, false, false, 0}, FormatSettings::russian());
    EXPECT_EQ(c.header, QStringLiteral("понедельник 14 Декабрь 2026"));
    InfoInputs early{QDateTime(QDate(2027, 1, 3), QTime(0, 0)), {}, false, false, 0};
    EXPECT_EQ(infoContent(early, FormatSettings::russian()).header,
              QStringLiteral("воскресенье 03 Январь 2027"));
}

TEST(InfoContent, HeightsFollowEnabledAccountsAndTheRunningMonitor)
{
    // Going by the case names, the first flag is whether the monitor runs and the second whether
    // the host list was read; the int is the number of hosts.
    struct Case
    {
        const char *what;
        InfoInputs in;
        int mailHeight;
        qsizetype mailLineCount;
        int pingHeight;
    };
    // Each enabled account adds 80 to the mail height and 5 lines: two accounts give 160 and 10.
    // When the monitor runs and its list was read, the ping height is 32 plus 64 per host: 32 + 3
    // × 64 = 224. If either flag is off, it is 0 whatever the host count.
    const Case cases[] = {
        {"nothing: header and calendar only", {kNow, accounts({}), false, false, 0}, 0, 0, 0},
        {"one account of five", {kNow, accounts({3}), false, false, 0}, 80, 5, 0},
        {"all five accounts", {kNow, accounts({1, 2, 3, 4, 5}), false, false, 0}, 400, 25, 0},
        {"no accounts at all", {kNow, {}, false, false, 0}, 0, 0, 0},
        {"a list without hosts counts as read", {kNow, {}, true, true, 0}, 0, 0, 32},
        {"three hosts", {kNow, accounts({2, 5}), true, true, 3}, 160, 10, 224},
        {"monitor stopped", {kNow, {}, false, true, 3}, 0, 0, 0},
        {"no list read yet", {kNow, {}, true, false, 3}, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const InfoContent content = infoContent(c.in, FormatSettings::russian());
        EXPECT_EQ(content.mailHeight, c.mailHeight) << c.what;
        EXPECT_EQ(content.mailLines.size(), c.mailLineCount) << c.what;
        EXPECT_EQ(content.pingHeight, c.pingHeight) << c.what;
        // showsPingResults is expected to be true exactly when the ping height is above zero.
        EXPECT_EQ(content.showsPingResults(), c.pingHeight > 0) << c.what;
    }
}

TEST(InfoContent, MailLinesOfEnabledAccountsInOrder)
{
    QList<net::MailStatus> list = accounts({2, 4});
    // Index 3 is box4, cleared to show a never-checked account: an empty check time and zero count
    // and size.
    list[3].count = 0;
    list[3].size = 0;
    list[3].lastCheck.reset();
    const InfoContent c = infoContent({kNow, list, false, false, 0}, FormatSettings::russian());
    // Disabled accounts are skipped. Each enabled one gives name, check time, count, size and a
    // dashed separator, in list order.
    const QStringList expected = {
        QStringLiteral("Ящик      : box2"),
        QStringLiteral("Проверен  : 14.12.2026 9:05:03"),
        QStringLiteral("Писем     : 3"),
        QStringLiteral("Объёмом   : 1,50 Kb"),
        QStringLiteral("------------------------"),
        QStringLiteral("Ящик      : box4"),
        QStringLiteral("Проверен  : "), // not checked yet
        QStringLiteral("Писем     : 0"),
        QStringLiteral("Объёмом   : 0,00 Kb"),
        QStringLiteral("------------------------"),
    };
    EXPECT_EQ(c.mailLines, expected);
}

TEST(InfoContent, SizeInKibWithTwoDecimalsAndCheckTimeInTheDateTimeForm)
{
    struct Case
    {
        qint64 bytes;
        QTime checked;
        const char *size;
        const char *time;
    };
    // Size is bytes / 1024 rounded to two decimals: 1535 / 1024 ≈ 1.499 gives 1,50, 5 gives 0,00
    // and 1048575 gives 1024,00. The hour is not padded.
    const Case cases[] = {
        {0, QTime(23, 59, 59), "0,00", "14.12.2026 23:59:59"},
        {5, QTime(12, 0, 0), "0,00", "14.12.2026 12:00:00"},
        {1535, QTime(0, 0, 1), "1,50", "14.12.2026 0:00:01"},
        {1048575, QTime(0, 0, 0), "1024,00", "14.12.2026"}, // midnight shows the date alone
        {123456789, QTime(7, 30, 0), "120563,27", "14.12.2026 7:30:00"},
    };
    for (const Case &c : cases) {
        net::MailStatus s = account(QStringLiteral("a"), true);
        s.size = c.bytes;
        s.lastCheck = QDateTime(QDate(2026, 12, 14), c.checked);
        const QStringList lines = mailLines(s, FormatSettings::russian());
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[3], QStringLiteral("Объёмом   : %1 Kb").arg(QLatin1String(c.size)))
            << c.bytes;
        EXPECT_EQ(lines[1], QStringLiteral("Проверен  : ") + QLatin1String(c.time)) << c.bytes;
    }
    // The separator is the reader's own.
    FormatSettings dot = FormatSettings::russian();
    // Changing only the decimal separator turns 1536 bytes into "1.50".
    dot.decimalSeparator = u'.';
    EXPECT_EQ(mailLines(account(QStringLiteral("a"), true), dot)[3],
              QStringLiteral("Объёмом   : 1.50 Kb"));
}

TEST(InfoContent, PingResultsFileAsTheMemoShowsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ivan pingrez.txt"));
    // A missing file and a directory both give an empty string, not an error.
    EXPECT_EQ(pingResultsText(path), QString());       // not written yet
    EXPECT_EQ(pingResultsText(dir.path()), QString()); // a folder is no file

    // The file is decoded from code page 1251, and CR LF becomes LF for the memo.
    test::writeAll(path, toCp1251(u"14.12.2026 10:00:00\r\nИмя  : шлюз\r\nИтог : OFFLINE!\r\n"));
    EXPECT_EQ(pingResultsText(path),
              QStringLiteral("14.12.2026 10:00:00\nИмя  : шлюз\nИтог : OFFLINE!\n"));
}
