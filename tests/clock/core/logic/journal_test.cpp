/*
 * Tests the journal: each write stores "event >user<" under a section for the day, keyed by the
 * time, and updates seven counters in the statistics section. Separate writer processes check that
 * concurrent writes and a writer killed mid-write lose no count and leave no lock. Table cases
 * check the clamping at the int limits, and an oversize file is left untouched.
 */
#include "clock/core/logic/Journal.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <limits>

using namespace vremix;
using namespace vremix::clock;

namespace {

// counter() returns -1 for a missing key, so an absent counter is told apart from one stored as
// zero.
class JournalTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(Journal::fileName()); }
    int counter(const char16_t *key) const
    {
        return IniFile(path()).readInteger(Journal::statisticsSection(), QStringView(key), -1);
    }
    QTemporaryDir dir;
    const QDateTime t0{QDate(2026, 12, 14), QTime(9, 5, 3)};
};

} // namespace

TEST_F(JournalTest, FirstStartCreatesTheFile)
{
    // The first write creates all seven keys in this order. The derived keys come out as 1 − 1 = 0
    // and 1 − 0 = 1, and the time key has an unpadded hour, as in "9:05:03".
    Journal(path(), QStringLiteral("Ivan")).write(QStringLiteral("Старт"), t0);
    const IniFile ini(path());
    EXPECT_EQ(ini.keys(Journal::statisticsSection()),
              (QStringList{
                  QStringLiteral("Starts"), QStringLiteral("Reboots"), QStringLiteral("Exits"),
                  QStringLiteral("Logoffs"), QStringLiteral("Runs-(Starts+Reboots+Exits+Logoffs)"),
                  QStringLiteral("Starts-(Reboots+Exits+Logoffs)"), QStringLiteral("Runs")}));
    EXPECT_EQ(counter(u"Starts"), 1);
    EXPECT_EQ(counter(u"Runs"), 1);
    EXPECT_EQ(counter(u"Exits"), 0);
    EXPECT_EQ(counter(u"Runs-(Starts+Reboots+Exits+Logoffs)"), 0);
    EXPECT_EQ(counter(u"Starts-(Reboots+Exits+Logoffs)"), 1);
    EXPECT_EQ(ini.readString(u"14.12.2026", u"9:05:03", {}), QStringLiteral("Старт >Ivan<"));
}

// Eleven events, each a second apart. Only the exact "Старт" counts as a start, and two of the
// shutdown-type events count as exits. Derived: 11 − (5 + 1 + 2 + 1) = 2, and 5 − (1 + 2 + 1) = 1.
TEST_F(JournalTest, EventsCountUnderTheirKinds)
{
    const Journal j(path(), QStringLiteral("u"));
    const char16_t *events[] = {
        u"Старт", u"Неизвестное выключение", u"Старт", u"Выход из программы",
        u"Старт", u"Выключение компьютера",  u"Старт", u"Перезагрузка",
        u"Старт", u"Завершение сеанса",      u"старт"};
    int i = 0;
    for (const char16_t *e : events)
        j.write(QString::fromUtf16(e), t0.addSecs(i++));
    EXPECT_EQ(counter(u"Runs"), 11);
    EXPECT_EQ(counter(u"Starts"), 5); // the comparison is exact: "старт" counts as nothing
    EXPECT_EQ(counter(u"Exits"), 2);
    EXPECT_EQ(counter(u"Reboots"), 1);
    EXPECT_EQ(counter(u"Logoffs"), 1);
    EXPECT_EQ(counter(u"Runs-(Starts+Reboots+Exits+Logoffs)"), 2);
    EXPECT_EQ(counter(u"Starts-(Reboots+Exits+Logoffs)"), 1);

    // Two events in one second share a key; the later one stays.
    j.write(QStringLiteral("Старт"), t0);
    EXPECT_EQ(IniFile(path()).readString(u"14.12.2026", u"9:05:03", {}),
              QStringLiteral("Старт >u<"));
}

// Two processes each write 200 starts at once. Any lost read-modify-write between them would leave
// Runs or Starts below 400.
TEST_F(JournalTest, TwoClocksWritingAtOnceLoseNoCount)
{
    QProcess a;
    QProcess b;
    const QStringList args{path(), QStringLiteral("a"), QStringLiteral("200")};
    a.start(QStringLiteral(JOURNAL_WRITER), args);
    b.start(QStringLiteral(JOURNAL_WRITER), {path(), QStringLiteral("b"), QStringLiteral("200")});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
    EXPECT_EQ(counter(u"Runs"), 400);
    EXPECT_EQ(counter(u"Starts"), 400);
}

TEST_F(JournalTest, AClockKilledWhileWritingNeitherBreaksTheFileNorBlocksTheNext)
{
    const QString lockFile = path() + QStringLiteral(".lock");
    // The writer holds the lock for most of each event; a kill after some
    // events have landed leaves the lock behind nearly every time.
    int runs = -1;
    // Each attempt waits until 20 more events have landed and then kills the writer. It repeats,
    // up to ten times, until a kill leaves the lock file behind.
    for (int attempt = 0; attempt < 10 && !QFile::exists(lockFile); ++attempt) {
        QProcess w;
        w.start(QStringLiteral(JOURNAL_WRITER),
                {path(), QStringLiteral("killed"), QStringLiteral("100000")});
        ASSERT_TRUE(w.waitForStarted());
        while (counter(u"Runs") < 20 * (attempt + 1))
            QThread::msleep(1);
        w.kill();
        ASSERT_TRUE(w.waitForFinished());
        ASSERT_EQ(w.exitStatus(), QProcess::CrashExit);
    }
    ASSERT_TRUE(QFile::exists(lockFile)) << "no kill landed inside the lock";
    // The file is whole: every count it holds agrees with the others.
    runs = counter(u"Runs");
    ASSERT_GT(runs, 0);
    EXPECT_EQ(counter(u"Starts"), runs);

    // The next clock takes the dead one's lock over, counts exactly and
    // leaves no lock behind: it did not give up waiting and write unlocked.
    QProcess next;
    // A lock left by a dead writer does not stop the next one. It completes all 50 events on top
    // of the old counts and removes the lock.
    next.start(QStringLiteral(JOURNAL_WRITER),
               {path(), QStringLiteral("next"), QStringLiteral("50")});
    ASSERT_TRUE(next.waitForFinished(120000));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_EQ(counter(u"Runs"), runs + 50);
    EXPECT_EQ(counter(u"Starts"), runs + 50);
    EXPECT_FALSE(QFile::exists(lockFile));
}

// Each case rewrites the file from scratch, so no case carries counts into the next.
TEST_F(JournalTest, CountersStopAtTheIntRangeAndDifferencesStaySane)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Counts
    {
        int starts, reboots, exits, logoffs, runs;
    };
    struct Case
    {
        const char *name;
        QString stored; // the Statistics section's lines
        const char16_t *event;
        Counts after;
        int runsLessAll;   // Runs-(Starts+Reboots+Exits+Logoffs)
        int startsLessEnd; // Starts-(Reboots+Exits+Logoffs)
    };
    // Counters stop at the int maximum, a derived difference that would overflow stops at the int
    // minimum (kMax − 4·kMax), and stored values that are negative or outside the int range read
    // as zero. For example, one below the top gives Runs = kMax, Exits = kMax, and Starts − Exits
    // = −kMax.
    const Case cases[] = {
        {"runs at the top stay there",
         QStringLiteral("Runs=2147483647\r\nStarts=5\r\n"),
         u"Старт",
         {6, 0, 0, 0, kMax},
         kMax - 6,
         6},
        {"starts at the top stay there",
         QStringLiteral("Runs=2147483647\r\nStarts=2147483647\r\n"),
         u"Старт",
         {kMax, 0, 0, 0, kMax},
         0,
         kMax},
        {"every counter at the top",
         QStringLiteral("Runs=2147483647\r\nStarts=2147483647\r\nReboots=2147483647\r\n"
                        "Exits=2147483647\r\nLogoffs=2147483647\r\n"),
         u"Завершение сеанса",
         {kMax, kMax, kMax, kMax, kMax},
         std::numeric_limits<int>::min(),
         std::numeric_limits<int>::min()},
        {"one below the top",
         QStringLiteral("Runs=2147483646\r\nExits=2147483646\r\n"),
         u"Выход из программы",
         {0, 0, kMax, 0, kMax},
         0,
         -kMax},
        {"negative counts read as none",
         QStringLiteral("Runs=-2147483648\r\nStarts=-7\r\nReboots=-1\r\n"),
         u"Перезагрузка",
         {0, 1, 0, 0, 1},
         0,
         -1},
        {"numbers beyond the range read as none",
         QStringLiteral("Runs=99999999999\r\nStarts=2147483648\r\n"),
         u"Старт",
         {1, 0, 0, 0, 1},
         0,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The stored section is encoded as CP1251 bytes before it is written.
        test::writeAll(path(), toCp1251(QString(QStringLiteral("[Statistics]\r\n") + c.stored)));
        Journal(path(), QStringLiteral("u")).write(QString::fromUtf16(c.event), t0);
        EXPECT_EQ(counter(u"Starts"), c.after.starts);
        EXPECT_EQ(counter(u"Reboots"), c.after.reboots);
        EXPECT_EQ(counter(u"Exits"), c.after.exits);
        EXPECT_EQ(counter(u"Logoffs"), c.after.logoffs);
        EXPECT_EQ(counter(u"Runs"), c.after.runs);
        EXPECT_EQ(counter(u"Runs-(Starts+Reboots+Exits+Logoffs)"), c.runsLessAll);
        EXPECT_EQ(counter(u"Starts-(Reboots+Exits+Logoffs)"), c.startsLessEnd);
    }
}

TEST_F(JournalTest, ARefusedJournalIsLeftAlone)
{
    // Larger than any journal this program writes (sparse, so it costs nothing).
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(IniFile::kMaxFileSize + 1));
    }
    // A file one byte over the size limit is not rewritten, so its size stays exactly the same.
    Journal(path(), QStringLiteral("u")).write(QStringLiteral("Старт"), t0);
    EXPECT_EQ(QFileInfo(path()).size(), IniFile::kMaxFileSize + 1);
}
