/*
 * Drives PingMonitor through FeatureFixture's fake echo, online flag, clock, settings store and
 * menu, while FakeEffects records what the monitor closes, mails, announces and fails to write.
 * Each test writes a ping list, calls startCycle, then gives one echo outcome per host in list
 * order. The checks cover the results file, which state changes get announced, the station going
 * offline, a restart in the middle of a cycle, and the timer following the settings.
 */
#include "clock/net/logic/PingMonitor.h"
#include "common/Cp1251.h"
#include "tests/support/FeatureFixture.h"

#include <QFile>

using namespace vremix;
using namespace vremix::net;
using namespace vremix::test;
using namespace Qt::StringLiterals;

namespace {

// Records every effect. mailReport calls done at once with mailWorks, so the monitor gets the mail
// outcome before mailReport returns.
class FakeEffects : public PingReportEffects
{
public:
    void closeReportBox() override { ++closes; }
    void mailReport(const QString &recipients, const QString &report,
                    std::function<void(bool)> done) override
    {
        mails.append({recipients, report});
        done(mailWorks);
    }
    void announceReport(const QString &report) override { announced.append(report); }
    void resultsNotWritten(const QString &path) override { unwritten.append(path); }

    int closes = 0;
    QList<QStringList> mails;
    bool mailWorks = true;
    QStringList announced;
    QStringList unwritten;
};

class PingMonitorTest : public FeatureFixture
{
protected:
    void SetUp() override
    {
        loadSettings(u"[Настройки]\r\nПинг_оповещение=1\r\nПинг_Mail=admin@example.com\r\n"_s);
        monitor = std::make_unique<PingMonitor>(ctx, effects);
    }
    void writeList(const QString &text)
    {
        writeAll(profile.userFile(u" pinglist.txt"), toCp1251(text));
    }
    QByteArray results() const
    {
        QFile f(profile.userFile(u" pingrez.txt"));
        // A file that cannot be read gives "<missing>", so an absent file never compares equal to
        // empty expected bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void setPing(bool announce, bool mail)
    {
        store.update([&](clock::ClockSettings &s) {
            s.ping.announce = announce;
            s.ping.announceMail = mail;
        });
    }

    FakeEffects effects;
    std::unique_ptr<PingMonitor> monitor;
    const QString stamp = u"14.12.2026 10:00:00"_s;
};

TEST_F(PingMonitorTest, AFirstCycleOfAnsweringHostsWritesTheResultsAndShowsNothing)
{
    writeList(u"Шлюз\r\n10.0.0.1\r\nya\r\nya.ru\r\n"_s);
    monitor->startCycle();
    EXPECT_EQ(effects.closes, 1);
    // The result text is (min/max/average) (sent/received): 12, 15, 13, 13, 12 gives min 12, max
    // 15, average 65/5 = 13, and (5/5).
    echo.answer({12, 15, 13, 13, 12});
    echo.answer({1, 2, 3, 4, 5});
    EXPECT_EQ(echo.pinged, QStringList({u"10.0.0.1"_s, u"ya.ru"_s}));
    EXPECT_EQ(echo.counts, QList<int>({5, 5}));
    EXPECT_FALSE(monitor->isPinging());
    // On a first cycle, hosts that answer are written to the results file but not announced.
    EXPECT_TRUE(effects.announced.isEmpty());
    EXPECT_EQ(results(), toCp1251(u"14.12.2026 10:00:00\n--------------------\n"
                                  u"Имя  : Шлюз\nАдрес: 10.0.0.1\nИтог : (12/15/13) (5/5)\n"
                                  u"--------------------\n"
                                  u"Имя  : ya\nАдрес: ya.ru\nИтог : (1/5/3) (5/5)\n"
                                  u"--------------------\n"));
}

// One host through a run of cycles: what each cycle reports and keeps.
TEST_F(PingMonitorTest, OnlyTransitionsAreReported)
{
    writeList(u"gw\r\n10.0.0.1\r\n"_s);
    enum Outcome
    {
        Answers,
        AnswersWithLoss,
        Silent,
        Fails
    };
    struct Step
    {
        Outcome outcome;
        QString reported; // the host's line, empty when nothing is shown
        QString result;
    };
    // Only changes between answering, silent and failing are announced. A host that answers again
    // after being down is announced with its counts, while its stored result holds only the times
    // until the next cycle with no change. The four times 10, 14, 12, 12 give average 48/4 = 12
    // and (5/4).
    const Step steps[] = {
        {Answers, {}, u"(12/15/13) (5/5)"_s},
        {Silent, u"gw - 10.0.0.1 - OFFLINE!"_s, u"OFFLINE!"_s},
        {Silent, {}, u"OFFLINE!"_s},
        // Back again: the line carries the counts, the result not until the next quiet cycle.
        {AnswersWithLoss, u"gw - 10.0.0.1 - (10/14/12) (5/4)"_s, u"(10/14/12)"_s},
        {AnswersWithLoss, {}, u"(10/14/12) (5/4)"_s},
        {Fails, u"gw - 10.0.0.1 - ERROR!"_s, u"ERROR!"_s},
        {Fails, {}, u"ERROR!"_s},
        {Silent, u"gw - 10.0.0.1 - OFFLINE!"_s, u"OFFLINE!"_s},
        {Fails, u"gw - 10.0.0.1 - ERROR!"_s, u"ERROR!"_s},
        {Answers, u"gw - 10.0.0.1 - (12/15/13) (5/5)"_s, u"(12/15/13)"_s},
    };
    int n = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(n++);
        // Cleared on each step, so only this cycle's announcement is checked.
        effects.announced.clear();
        monitor->startCycle();
        switch (step.outcome) {
        case Answers:
            echo.answer({12, 15, 13, 13, 12});
            break;
        case AnswersWithLoss:
            echo.answer({10, 14, 12, 12});
            break;
        case Silent:
            echo.silent();
            break;
        case Fails:
            echo.fail();
            break;
        }
        if (step.reported.isEmpty())
            EXPECT_TRUE(effects.announced.isEmpty());
        else
            EXPECT_EQ(effects.announced, QStringList({stamp + u'\n' + step.reported + u'\n'}));
        ASSERT_EQ(monitor->hosts().size(), 1);
        EXPECT_EQ(monitor->hosts()[0].result, step.result);
    }
}

TEST_F(PingMonitorTest, AFirstCycleReportsHostsThatDoNotAnswer)
{
    writeList(u"a\r\n1.1.1.1\r\nb\r\nno.such\r\nc\r\n3.3.3.3\r\n"_s);
    monitor->startCycle();
    echo.silent();
    // A failed ping marks that host ERROR! and the next host is pinged. The cycle ends in one
    // announcement that lists both hosts that are down.
    echo.fail(); // the cycle goes on with the next host
    echo.answer({1});
    EXPECT_EQ(effects.announced,
              QStringList({stamp + u"\na - 1.1.1.1 - OFFLINE!\nb - no.such - ERROR!\n"_s}));
}

TEST_F(PingMonitorTest, TheStationGoingOfflineAndComingBack)
{
    writeList(u"a\r\n1.1.1.1\r\n"_s);
    monitor->startCycle();
    echo.answer({1, 1, 1, 1, 1});
    const QByteArray before = results();

    // With the station offline, the cycle 300 seconds later announces only the station line with
    // the new stamp, pings nothing and does not rewrite the results. A second offline cycle adds
    // nothing.
    online.online = false;
    now = now.addSecs(300);
    monitor->startCycle();
    EXPECT_EQ(effects.announced, QStringList({u"14.12.2026 10:05:00\n Station OFFLINE!"_s}));
    EXPECT_EQ(monitor->stationState(), u"OFFLINE"_s);
    EXPECT_EQ(echo.pinged.size(), 1); // offline: nobody is pinged
    monitor->startCycle();
    EXPECT_EQ(effects.announced.size(), 1);
    EXPECT_EQ(results(), before); // not rewritten while offline

    online.online = true;
    now = now.addSecs(300);
    monitor->startCycle();
    echo.silent();
    // The first cycle back online puts the station line first, then the hosts that changed, and
    // rewrites the results with the new stamp.
    EXPECT_EQ(effects.announced.last(),
              u"14.12.2026 10:10:00\nStation ONLINE! \na - 1.1.1.1 - OFFLINE!\n"_s);
    EXPECT_EQ(monitor->stationState(), u"ONLINE"_s);
    EXPECT_TRUE(results().startsWith("14.12.2026 10:10:00\n"));
}

TEST_F(PingMonitorTest, NotifyAndMailSwitches)
{
    writeList(u"a\r\n1.1.1.1\r\n"_s);
    struct Case
    {
        bool announce, mail, mailWorks;
        int mails, announced;
    };
    const Case cases[] = {
        {false, false, true, 0, 0}, // results still written, nothing shown
        {false, true, true, 0, 0},  // no mail without notify
        {true, false, true, 0, 1},  {true, true, true, 1, 1},
        {true, true, false, 1, 1}, // a failed mail still leaves the sound and the box
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QString(u"%1 %2 %3"_s).arg(c.announce).arg(c.mail).arg(c.mailWorks).toStdString());
        setPing(c.announce, c.mail);
        // A silent cycle followed by an answering cycle makes the second cycle a change, so every
        // case has something to report.
        monitor->startCycle();
        echo.silent(); // falls silent
        effects = {};
        effects.mailWorks = c.mailWorks;
        // The file is removed so the check below proves that the second cycle wrote it, even with
        // notify off.
        QFile::remove(profile.userFile(u" pingrez.txt"));
        monitor->startCycle();
        echo.answer({3}); // back: a change
        EXPECT_EQ(effects.mails.size(), c.mails);
        EXPECT_EQ(effects.announced.size(), c.announced);
        EXPECT_TRUE(results().endsWith(toCp1251(u"Итог : (3/3/3)\n--------------------\n")));
        if (c.mails) {
            EXPECT_EQ(effects.mails[0][0], u"admin@example.com"_s);
            // The mail goes to the address from the settings, and its body is the same text as the
            // announcement.
            EXPECT_EQ(effects.mails[0][1], stamp + u"\na - 1.1.1.1 - (3/3/3) (5/1)\n"_s);
        }
    }
}

TEST_F(PingMonitorTest, ANewCycleWhilePingingStartsOverAtTheFirstHost)
{
    writeList(u"a\r\n1.1.1.1\r\nb\r\n2.2.2.2\r\n"_s);
    monitor->startCycle();
    echo.silent();
    ASSERT_EQ(echo.pinged.last(), u"2.2.2.2"_s);
    // Starting a new cycle while pinging stops the ping in progress and closes the box of the
    // earlier cycle.
    const int stops = echo.stops;
    monitor->startCycle();
    EXPECT_GT(echo.stops, stops);
    EXPECT_EQ(effects.closes, 2); // the box of the cycle before goes
    EXPECT_EQ(echo.pinged.last(), u"1.1.1.1"_s);
    // The first cycle's report was dropped with it; host a stays reported once.
    echo.silent();
    echo.answer({1});
    // Nothing is announced: host a kept its OFFLINE state from the interrupted cycle, so silence
    // is no change, and b answering on its first result is not reported.
    EXPECT_TRUE(effects.announced.isEmpty());
}

TEST_F(PingMonitorTest, TheListIsReadEveryCycleAndAMissingOneKeepsTheTable)
{
    // With no list, the cycle writes a results file that holds only the stamp and a separator.
    monitor->startCycle(); // no list yet: the report step alone
    EXPECT_FALSE(monitor->listRead());
    EXPECT_TRUE(echo.pinged.isEmpty());
    EXPECT_EQ(results(), QByteArray("14.12.2026 10:00:00\n--------------------\n"));

    writeList(u"a\r\n1.1.1.1\r\n"_s);
    monitor->startCycle();
    echo.silent();
    EXPECT_TRUE(monitor->listRead());

    // The list is renamed: the result stays with its place in the list.
    writeList(u"z\r\n9.9.9.9\r\n"_s);
    monitor->startCycle();
    echo.silent();
    // Results follow the position in the list, so the renamed host 0 is still OFFLINE and its
    // silence is not announced again.
    EXPECT_EQ(effects.announced.size(), 1); // only the first cycle's
    QFile::remove(profile.userFile(u" pinglist.txt"));
    monitor->startCycle();
    EXPECT_EQ(echo.pinged.last(), u"9.9.9.9"_s);
}

TEST_F(PingMonitorTest, TheTimerFollowsTheSettingsAndTheMenuItemPings)
{
    // The timer is off until the settings turn ping on with an interval.
    EXPECT_FALSE(monitor->timer().isActive());
    store.update([](clock::ClockSettings &s) {
        s.ping.on = true;
        s.ping.intervalMs = 60000;
    });
    EXPECT_TRUE(monitor->timer().isActive());
    EXPECT_EQ(monitor->timer().interval(), 60000);

    writeList(u"a\r\n1.1.1.1\r\n"_s);
    // A timer tick and the pingNow menu item each start a cycle.
    fire(monitor->timer());
    EXPECT_EQ(echo.pinged, QStringList({u"1.1.1.1"_s}));
    EXPECT_TRUE(menu.isEnabled(u"pingNow"_s));
    menu.trigger(u"pingNow"_s);
    EXPECT_EQ(echo.pinged.size(), 2);

    const int stops = echo.stops;
    // Turning ping off stops both the timer and the ping in progress, so a late answer leaves the
    // result empty.
    store.update([](clock::ClockSettings &s) { s.ping.on = false; });
    EXPECT_FALSE(monitor->timer().isActive());
    EXPECT_GT(echo.stops, stops);
    EXPECT_FALSE(monitor->isPinging());
    echo.silent(); // a late answer of the dropped ping changes nothing
    EXPECT_EQ(monitor->hosts()[0].result, QString());
}

TEST_F(PingMonitorTest, IntervalZeroKeepsTheSwitchButNeverFires)
{
    // From the settings file, as the earlier release wrote it...
    loadSettings(u"[Настройки]\r\nПинг=1\r\nПинг_интервал=0\r\n"_s);
    EXPECT_TRUE(store.get().ping.on);
    EXPECT_FALSE(monitor->timer().isActive());

    // ...and from a running timer.
    store.update([](clock::ClockSettings &s) { s.ping.intervalMs = 60000; });
    ASSERT_TRUE(monitor->timer().isActive());
    EXPECT_EQ(monitor->timer().interval(), 60000);
    store.update([](clock::ClockSettings &s) { s.ping.intervalMs = 0; });
    EXPECT_FALSE(monitor->timer().isActive());
    EXPECT_TRUE(store.get().ping.on);
    store.update([](clock::ClockSettings &s) { s.ping.intervalMs = 120000; });
    EXPECT_TRUE(monitor->timer().isActive());
    EXPECT_EQ(monitor->timer().interval(), 120000);
}

TEST_F(PingMonitorTest, AnUnwritableResultsFileIsReported)
{
    // A directory with the name that userFile gives to the results file makes the write fail, and
    // the monitor reports that path.
    QDir(dir.path()).mkdir(u"ivan pingrez.txt"_s); // a folder in its place
    monitor->startCycle();
    EXPECT_EQ(effects.unwritten, QStringList({profile.userFile(u" pingrez.txt")}));
}

} // namespace
