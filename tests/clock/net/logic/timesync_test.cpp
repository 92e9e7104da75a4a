// Time synchronisation: the TIME answer, the server choice and whole
// synchronisations against a TIME server on loopback.
#include "clock/core/logic/ClockApp.h"
#include "clock/net/logic/TimeAnswer.h"
#include "clock/net/logic/TimeSync.h"
#include "tests/support/FeatureFixture.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TimeServer.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace vremix;
using namespace vremix::net;

namespace {

// Builds a UTC moment from calendar fields, so the expected times in the tables do not depend on
// the local zone of the machine running the tests.
QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// Packs a 32-bit count most significant byte first, the byte order every call to timeFromAnswer
// here is given; 0x80000000 becomes the bytes 0x80, 0x00, 0x00, 0x00.
QByteArray bigEndian(quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

} // namespace

// The rows show the era rule: counts from 0x80000000 upward fall in the era counted from 1900, and
// counts below it fall in the next era, which begins at 2036-02-07 06:28:16 UTC. So 0x00000000
// maps to that moment, not to 1900, and 0x7FFFFFFF to 2104-02-26 09:42:23.
TEST(TimeAnswer, CountsFrom1900AndWrapsIntoTheNextEra)
{
    const struct
    {
        quint32 count;
        QDateTime time;
    } cases[] = {
        {0xE6BA7480u, utc(2022, 9, 1, 0, 0, 0)},    // 3870979200 s, first era
        {0x80000000u, utc(1968, 1, 20, 3, 14, 8)},  // the lowest count of the first era
        {0xFFFFFFFFu, utc(2036, 2, 7, 6, 28, 15)},  // the last second before the wrap
        {0x00000000u, utc(2036, 2, 7, 6, 28, 16)},  // the wrap: the next era, not 1900
        {0x7FFFFFFFu, utc(2104, 2, 26, 9, 42, 23)}, // the last second the rule reaches
    };
    for (const auto &c : cases) {
        const auto got = timeFromAnswer(bigEndian(c.count));
        ASSERT_TRUE(got.has_value()) << c.count;
        EXPECT_EQ(got->toString(Qt::ISODate), c.time.toString(Qt::ISODate)) << c.count;
        // timeCount must invert timeFromAnswer, so each row also checks the way back from the time
        // to the same 32-bit count, across both eras.
        EXPECT_EQ(timeCount(*got), c.count);
    }
    // Fewer than four bytes, none included, give no time at all rather than a count built from the
    // bytes that did come.
    EXPECT_FALSE(timeFromAnswer(QByteArray("\x01\x02\x03", 3)).has_value());
    EXPECT_FALSE(timeFromAnswer(QByteArray()).has_value());
    // Bytes after the fourth do not count.
    EXPECT_EQ(timeFromAnswer(QByteArray(bigEndian(0x80000000u) + "xyz")),
              utc(1968, 1, 20, 3, 14, 8));
}

// Each row is the typed answer, the host in use before it and the host that must come out. A
// number from 1 to 5 indexes the list, and 0 gives entry 0. The number 7, beyond the list, keeps
// the current host, as does -1 when the current host is not in the list. Text that is not a number
// is taken as a host name or address. Blanks around a number are ignored.
TEST(TimeSyncChoice, AnswersOfTheServerBox)
{
    const QStringList list = TimeSync::builtInServers();
    // Six entries with the first two equal: entry 0 is the default server and entry 1 repeats it,
    // so answers 1 to 5 each name a server while 0 still names the default.
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list[0], list[1]);
    const QString elsewhere = QStringLiteral("192.0.2.7");
    const struct
    {
        QString answer;
        QString current;
        QString host;
    } cases[] = {
        {QStringLiteral("3"), list[0], list[3]},
        {QStringLiteral("0"), list[4], list[0]},
        {QStringLiteral("5"), list[0], list[5]},
        {QStringLiteral("7"), list[0], list[0]}, // right after start: the default server
        {QStringLiteral("7"), list[4], list[4]}, // after server 4: server 4 again
        {QStringLiteral("-1"), elsewhere, elsewhere},
        {QStringLiteral("time.example.org"), list[0], QStringLiteral("time.example.org")},
        {QStringLiteral("10.0.0.5"), list[0], QStringLiteral("10.0.0.5")},
        {QStringLiteral(" 2 "), list[0], list[2]},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimeSync::hostForAnswer(c.answer, list, c.current), c.host)
            << c.answer.toStdString();
}

TEST(TimeSyncChoice, PromptListsServersOneToFive)
{
    const QStringList list{QStringLiteral("a0"), QStringLiteral("a0"), QStringLiteral("b2"),
                           QStringLiteral("c3"), QStringLiteral("d4"), QStringLiteral("e5")};
    // Entry 0 is left out of the prompt. Entries 1 to 5 follow the first line, each after " \n "
    // and numbered by its list index.
    EXPECT_EQ(TimeSync::choicePrompt(list),
              QStringLiteral("Введедите номер сервера или новый URL или IP \n 1 - a0 \n 2 - b2 "
                             "\n 3 - c3 \n 4 - d4 \n 5 - e5"));
    // The first character of the title is compared by its code point, apart from the rest of the
    // title.
    EXPECT_EQ(TimeSync::boxTitle().at(0), QChar(0x43));
    EXPECT_EQ(TimeSync::boxTitle().mid(1), QStringLiteral("инхронизация времени"));
}

namespace {

// The feature with its six servers at 127.0.0.1 (twice) to 127.0.0.5, all
// served by one TIME server of the test.
class TimeSyncTest : public test::FeatureFixture
{
protected:
    // All six hosts are loopback addresses served by the single test server, so setting its port
    // makes every pick reach it. The 300 ms read time-out keeps the failing cases short. The menu
    // binding is finished only here, once sync, a member built before SetUp runs, is in place.
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        sync.setPort(server.port());
        sync.client().setReadTimeout(300);
        menu.finishBinding();
    }

    // Runs one menu item to its report.
    void click(const char *id)
    {
        // The spy exists before the trigger. The 5 s wait runs the event loop, and the
        // synchronisation reaches its end inside that loop.
        QSignalSpy finished(&sync, &TimeSync::finished);
        menu.trigger(QString::fromLatin1(id));
        ASSERT_TRUE(finished.wait(5000)) << id;
    }

    QString lastText() const
    {
        // Gives an empty string when no box was shown, so a comparison fails plainly instead of
        // calling last() on an empty list.
        return prompts.messages.isEmpty() ? QString() : prompts.messages.last().text;
    }

    test::TimeServer server{5};
    net::TimeSync sync{ctx,
                       {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"),
                        QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.5")}};
};

} // namespace

TEST_F(TimeSyncTest, TheServersTimeSetsTheClockInLocalTime)
{
    // The server answers with the count for this moment. The clock set afterwards is compared with
    // it in UTC, which rules out both a wrong era and a wrong zone.
    const QDateTime serverTime = utc(2026, 12, 15, 9, 30, 0);
    server.count = timeCount(serverTime);
    click("sync");
    ASSERT_EQ(systemClock.set.size(), 1);
    const QDateTime set = systemClock.set.first();
    EXPECT_EQ(set.timeSpec(), Qt::LocalTime);
    // Half of a loopback round trip on top.
    EXPECT_GE(set.toUTC(), serverTime);
    // Less than a second later leaves room for the loopback delay. A wrong era or a shift by whole
    // hours would still fail.
    EXPECT_LT(set.toUTC(), serverTime.addMSecs(1000));
    ASSERT_EQ(prompts.messages.size(), 1);
    const auto &box = prompts.messages.first();
    EXPECT_EQ(box.title, TimeSync::boxTitle());
    EXPECT_EQ(box.text, QStringLiteral("Синхронизация времени произведена."));
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_TRUE(box.topmost);
    // The host chosen at random must be one of the configured servers.
    EXPECT_TRUE(sync.servers().contains(sync.host()));
    EXPECT_EQ(server.reached.size(), 1);
    // The item is enabled again once the run has finished.
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("sync")));
}

TEST_F(TimeSyncTest, TheRandomPickIsSeededFromTheTime)
{
    server.count = timeCount(utc(2026, 12, 15, 9, 30, 0));
    QStringList picked;
    // For each of twelve minutes of one hour, the fake clock time is set through now and two runs
    // are made. Both runs must pick the same host. Across the twelve minutes at least two
    // different hosts must appear, so the pick depends on the time and is not fixed.
    for (int minute = 0; minute < 12; ++minute) {
        now = QDateTime(QDate(2026, 12, 14), QTime(10, minute, 0));
        click("sync");
        picked << sync.host();
        // The same time picks the same server.
        click("sync");
        EXPECT_EQ(sync.host(), picked.last());
    }
    picked.removeDuplicates();
    EXPECT_GT(picked.size(), 1) << picked.join(u' ').toStdString();
    // Two runs per minute over twelve minutes make 24 connections, each of which reached the
    // server.
    EXPECT_EQ(server.reached.size(), 24);
}

TEST_F(TimeSyncTest, ChosenServers)
{
    server.count = timeCount(utc(2026, 12, 15, 9, 30, 0));
    const struct
    {
        std::optional<QString> answer; // nullopt: Cancel
        QString reached;
    } steps[] = {
        {QStringLiteral("7"), QStringLiteral("127.0.0.1")}, // the default server at first
        {QStringLiteral("3"), QStringLiteral("127.0.0.3")},
        {QStringLiteral("4"), QStringLiteral("127.0.0.4")},
        {QStringLiteral("7"), QStringLiteral("127.0.0.4")},         // server 4 again
        {std::nullopt, QStringLiteral("127.0.0.1")},                // Cancel: server 1
        {QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.5")}, // typed address
        {QStringLiteral("0"), QStringLiteral("127.0.0.1")},
    };
    for (const auto &s : steps) {
        prompts.inputAnswers.push_back(s.answer);
        click("syncChoose");
        ASSERT_FALSE(server.reached.isEmpty());
        EXPECT_EQ(server.reached.last(), s.reached)
            << s.answer.value_or(QStringLiteral("<cancel>")).toStdString();
        EXPECT_EQ(lastText(), QStringLiteral("Синхронизация времени произведена."));
    }
    EXPECT_EQ(server.reached.size(), int(std::size(steps)));
    ASSERT_FALSE(prompts.inputs.isEmpty());
    // The first input request recorded holds the title, the prompt and the default answer 1,
    // separated by "|".
    EXPECT_EQ(prompts.inputs.first(), QStringLiteral("Выбор сервера|") +
                                          TimeSync::choicePrompt(sync.servers()) +
                                          QStringLiteral("|1"));
}

TEST_F(TimeSyncTest, NoTimeFromTheServerIsAnError)
{
    // These are three server behaviours that give no time. The box list is cleared for each, so
    // every mode must show exactly one error box of its own, and the clock is never set.
    for (auto mode : {test::TimeServer::Mode::Silent, test::TimeServer::Mode::CloseAtOnce,
                      test::TimeServer::Mode::Short}) {
        prompts.messages.clear();
        server.mode = mode;
        click("sync");
        ASSERT_EQ(prompts.messages.size(), 1) << int(mode);
        const auto &box = prompts.messages.first();
        EXPECT_EQ(box.title, TimeSync::boxTitle());
        EXPECT_EQ(box.text, QStringLiteral("Ошибка синхронизации времени."));
        EXPECT_EQ(box.icon, MessageIcon::Error);
        EXPECT_TRUE(box.topmost);
    }
    EXPECT_TRUE(systemClock.set.isEmpty());
}

// The protocol lets the client end the connection: a server that leaves it
// open has its time taken once no more bytes came, as it stood then.
TEST_F(TimeSyncTest, AServerThatKeepsTheConnectionOpenStillSetsTheClock)
{
    const QDateTime serverTime = utc(2026, 12, 15, 9, 30, 0);
    server.count = timeCount(serverTime);
    // In this mode the server sends its four bytes and leaves the connection open, so the run ends
    // only when the read time-out passes.
    server.mode = test::TimeServer::Mode::AnswerStays;
    click("sync");
    ASSERT_EQ(systemClock.set.size(), 1);
    // The read time-out of 300 ms passed since the four bytes came.
    EXPECT_GE(systemClock.set.first().toUTC(), serverTime.addMSecs(250));
    EXPECT_LT(systemClock.set.first().toUTC(), serverTime.addMSecs(1300));
    EXPECT_EQ(lastText(), QStringLiteral("Синхронизация времени произведена."));
}

TEST_F(TimeSyncTest, TheWaitKeepsTheEventLoopRunningAndTheItemsGrey)
{
    // A silent server and a 600 ms time-out keep the wait long. The 20 ms ticker counts event loop
    // turns during that wait.
    server.mode = test::TimeServer::Mode::Silent;
    sync.client().setReadTimeout(600);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QSignalSpy finished(&sync, &TimeSync::finished);
    menu.trigger(QStringLiteral("sync"));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("sync")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("syncChoose")));
    // A second click meanwhile starts nothing.
    menu.trigger(QStringLiteral("syncChoose"));
    // The second trigger asked for no input, so nothing was started while the first run was still
    // going.
    EXPECT_TRUE(prompts.inputs.isEmpty());
    ASSERT_TRUE(finished.wait(5000));
    // At least 10 ticks means the loop ran for some 200 ms during the wait. Exactly one finished
    // signal means the run ended only once.
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("sync")));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("syncChoose")));
}

TEST_F(TimeSyncTest, TheClockRefusingToBeSetIsAnError)
{
    server.count = timeCount(utc(2026, 12, 15, 9, 30, 0));
    systemClock.accept = false;
    click("sync");
    // The clock was still asked once to take the time; only its refusal turns the result into an
    // error.
    EXPECT_EQ(systemClock.set.size(), 1);
    EXPECT_EQ(lastText(), QStringLiteral("Ошибка синхронизации времени."));
}

TEST_F(TimeSyncTest, ARefusedConnectionShowsWhyAndNoReport)
{
    // A port that refuses connections. A port of 0 would mean none could be had, so the test stops
    // there.
    const test::RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    sync.setPort(refusing.port());
    click("sync");
    ASSERT_EQ(prompts.messages.size(), 1);
    const auto &box = prompts.messages.first();
    // The refusal box carries the application title, not the sync title, and its text names the
    // port.
    EXPECT_EQ(box.title, clock::applicationTitle());
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_TRUE(box.text.contains(QStringLiteral("отказал в соединении")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::number(refusing.port()))) << box.text.toStdString();
    EXPECT_TRUE(systemClock.set.isEmpty());
}

TEST_F(TimeSyncTest, AnEmptyAnswerNamesNoServer)
{
    // An empty answer is rejected before any connection is made: there is one message and the
    // server is never reached.
    prompts.inputAnswers.push_back(QString());
    click("syncChoose");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first().text, QStringLiteral("Не указан сервер времени."));
    EXPECT_TRUE(server.reached.isEmpty());
}
