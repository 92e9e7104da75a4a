// The logind backend against python-dbusmock's logind on a private system bus.
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/MenuModel.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/net/logic/TimeAnswer.h"
#include "clock/net/logic/TimeSync.h"
#include "common/platform/linux/CdromDrives.h"
#include "common/platform/linux/LogindPower.h"
#include "common/platform/linux/TimedatedClock.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeServer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace vremix;

namespace {

// One private system bus with a mock logind for the whole program: Qt reads
// the system bus address once.
class MockLogind : public ::testing::Environment
{
public:
    // Missing tools lead to a skip, not a failure: the reason is kept in missing, which each
    // LogindTest checks first. Returning early leaves bus null, so TearDown does not stop it.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
            !QFile::exists(QStringLiteral("/usr/bin/python3"))) {
            missing = QStringLiteral("dbus-daemon or /usr/bin/python3 is not installed");
            return;
        }
        bus = std::make_unique<test::PrivateBus>(dir.path(), "system");
        ASSERT_FALSE(bus->address().isEmpty());
        // This has to happen before QDBusConnection::systemBus() is first used below. As a global
        // environment, this SetUp runs before any test touches the bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", QFile::encodeName(bus->address()));
        log = dir.filePath(QStringLiteral("logind.log"));
        vremix::test::endsWithTest(logind);
        // The -l option makes dbusmock log every call it gets to a file, which calls() reads back
        // and the tests search for strings such as "PowerOff True".
        logind.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                      QStringLiteral("--template"), QStringLiteral("logind"), QStringLiteral("-l"),
                      log});
        ASSERT_TRUE(logind.waitForStarted());
        timedatedLog = dir.filePath(QStringLiteral("timedated.log"));
        vremix::test::endsWithTest(timedated);
        timedated.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                         QStringLiteral("--system"), QStringLiteral("--template"),
                         QStringLiteral("timedated"), QStringLiteral("-l"), timedatedLog});
        ASSERT_TRUE(timedated.waitForStarted());
        // waitForStarted only means the python process began. This loop polls each name up to 250
        // times, 20 ms apart, which is about 5 s per service, until the mock owns its name.
        for (const char *service : {"org.freedesktop.login1", "org.freedesktop.timedate1"}) {
            bool up = false;
            for (int i = 0; i < 250 && !up; ++i) {
                up = QDBusConnection::systemBus().interface()->isServiceRegistered(
                    QString::fromLatin1(service));
                if (!up)
                    QTest::qWait(20);
            }
            if (!up) {
                missing =
                    QStringLiteral("the mock %1 did not start").arg(QString::fromLatin1(service));
                return;
            }
        }
    }
    void TearDown() override
    {
        // Each mock gets 3 s after SIGTERM before it is killed, and the bus is stopped after both.
        for (QProcess *p : {&timedated, &logind}) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
        }
        if (bus)
            bus->stop();
    }

    // Each call returns the whole log. Calls from every earlier test in the run stay in it, so
    // tests count before and after, or take the last match.
    QString calls(bool time = false) const
    {
        QFile f(time ? timedatedLog : log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    std::unique_ptr<test::PrivateBus> bus;
    QProcess logind;
    QProcess timedated;
    QString log;
    QString timedatedLog;
    QString missing;
};

// Set in main before the tests run; gtest then owns it through AddGlobalTestEnvironment.
MockLogind *mock = nullptr;

class LogindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!mock->missing.isEmpty())
            VREMIX_SKIP_WITHOUT_TOOL(mock->missing.toStdString());
    }
};

} // namespace

TEST_F(LogindTest, RequestsReachLogind)
{
    LogindPower power;
    // With a session id set, LogOff is expected to reach logind as TerminateSession with that id,
    // here "c7".
    qputenv("XDG_SESSION_ID", "c7");
    for (PowerService::Request r :
         {PowerService::Request::PowerOff, PowerService::Request::Reboot,
          PowerService::Request::ForcedPowerOff, PowerService::Request::LogOff}) {
        const std::optional<test::PowerAnswer> answer = test::awaitAnswer(power, r);
        ASSERT_TRUE(answer) << int(r);
        EXPECT_TRUE(answer->accepted) << answer->why.toStdString();
        EXPECT_TRUE(answer->why.isEmpty());
    }
    const QString calls = mock->calls();
    // Exactly two "PowerOff True" lines are expected: the plain and the forced power-off both
    // reach logind as PowerOff with its flag True.
    EXPECT_EQ(calls.count(QStringLiteral("PowerOff True")), 2) << calls.toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("Reboot True"))) << calls.toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("TerminateSession \"c7\""))) << calls.toStdString();
}

// Without XDG_SESSION_ID the session is looked up first; this logind cannot,
// and its own words reach the caller instead of a bare "no".
TEST_F(LogindTest, ARefusalCarriesTheSystemsReason)
{
    LogindPower power;
    // The count is taken first because the log is shared, and a refused LogOff must not add to it.
    const qsizetype terminations = mock->calls().count(QStringLiteral("TerminateSession"));
    qunsetenv("XDG_SESSION_ID");
    const std::optional<test::PowerAnswer> answer =
        test::awaitAnswer(power, PowerService::Request::LogOff);
    // The id is put back before any assertion can end the test early, so later tests still have
    // it.
    qputenv("XDG_SESSION_ID", "c7");
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->accepted);
    EXPECT_TRUE(answer->why.contains(QStringLiteral("GetSessionByPID")))
        << answer->why.toStdString();
    EXPECT_EQ(mock->calls().count(QStringLiteral("TerminateSession")), terminations);
}

TEST_F(LogindTest, DelayLockAndShutdownAnnouncement)
{
    LogindPower power;
    // holdsDelayLock turns true only when logind's asynchronous answer to Inhibit arrives, hence
    // the wait.
    ASSERT_TRUE(power.watchShutdown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.holdsDelayLock(); }, 5000));
    EXPECT_TRUE(mock->calls().contains(QStringLiteral("Inhibit \"shutdown\"")));
    QSignalSpy imminent(&power, &LogindPower::shutdownImminent);
    // EmitSignal on the mock's control interface makes the mock send PrepareForShutdown with one
    // bool argument, true (signature "b"), as logind does when a shutdown begins.
    QDBusMessage emitSignal = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    emitSignal << QStringLiteral("org.freedesktop.login1.Manager")
               << QStringLiteral("PrepareForShutdown") << QStringLiteral("b") << QVariantList{true};
    const QDBusMessage reply = QDBusConnection::systemBus().call(emitSignal);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_TRUE(imminent.wait(3000));
    // Once shutdownImminent has been emitted the delay lock is already let go, so logind is not
    // kept waiting.
    EXPECT_FALSE(power.holdsDelayLock());
}

namespace {

// The inhibitors logind holds now: "what who why mode" each.
QStringList inhibitors()
{
    // Returns an empty list if the call fails or returns no arguments.
    const QDBusMessage reply = QDBusConnection::systemBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors")));
    QStringList out;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return out;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        quint32 uid = 0, pid = 0;
        list.beginStructure();
        // All six fields of each a(ssssuu) entry are read in order, uid and pid too, so the
        // argument stream stays in step even though those two are dropped.
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        // Fields are joined with single spaces, so the match is, for example, "shutdown Vremix
        // <why> block".
        out << what + u' ' + who + u' ' + why + u' ' + mode;
    }
    list.endArray();
    return out;
}

} // namespace

TEST_F(LogindTest, BlockLockHoldsTheShutdownUntilReleased)
{
    LogindPower power;
    const QString why = QStringLiteral("В приводе /dev/sr0 остался диск.");
    ASSERT_TRUE(power.blockShutdown(why));
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.holdsBlockLock(); }, 5000));
    EXPECT_TRUE(
        inhibitors().contains(QStringLiteral("shutdown Vremix ") + why + QStringLiteral(" block")))
        << inhibitors().join(u'\n').toStdString();
    power.unblockShutdown();
    // The flag drops at once on unblock. logind removes the inhibitor only when it sees the
    // descriptor closed, which is why its list is polled below.
    EXPECT_FALSE(power.holdsBlockLock());
    // logind notices the closed descriptor.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !inhibitors().join(u'\n').contains(QStringLiteral(" block")); }, 3000));
}

// The disc comes out before logind has answered: the lock that arrives then
// is let go at once.
TEST_F(LogindTest, AnUnblockBeforeTheAnswerReleasesTheLateLock)
{
    LogindPower power;
    ASSERT_TRUE(power.blockShutdown(QStringLiteral("В приводе /dev/sr0 остался диск.")));
    // Called while the Inhibit reply is still on its way.
    power.unblockShutdown();
    // logind answers in order: once a later call is answered, so is the Inhibit.
    qputenv("XDG_SESSION_ID", "c7");
    // Reboot serves only as a barrier: once its answer is back, the earlier Inhibit answer has
    // been handled too.
    ASSERT_TRUE(test::awaitAnswer(power, PowerService::Request::Reboot));
    EXPECT_FALSE(power.holdsBlockLock());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !inhibitors().join(u'\n').contains(QStringLiteral(" block")); }, 3000))
        << inhibitors().join(u'\n').toStdString();
}

namespace {

// The last SetTime call timedated saw: "SetTime <usec> <relative> <interactive>".
QStringList lastSetTime()
{
    const QString calls = mock->calls(true);
    // The last match is used because the log also holds SetTime calls from earlier tests.
    const qsizetype at = calls.lastIndexOf(QStringLiteral("SetTime "));
    if (at < 0)
        return {};
    // Takes the rest of that line split on spaces; for example "SetTime 3599998000 True True"
    // gives four fields.
    return calls.mid(at).section(u'\n', 0, 0).split(u' ');
}

// timedated answers only after a while, as when polkit first asks for a
// password.
void answerSetTimeSlowly()
{
    QDBusMessage slow = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
    // AddMethod replaces the mock's SetTime with one that takes (int64, bool, bool), returns
    // nothing (empty out signature) and sleeps 0.6 s in its body.
    slow << QStringLiteral("org.freedesktop.timedate1") << QStringLiteral("SetTime")
         << QStringLiteral("xbb") << QString() << QStringLiteral("import time; time.sleep(0.6)");
    const QDBusMessage reply = QDBusConnection::systemBus().call(slow);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

} // namespace

TEST_F(LogindTest, TimeIsSetThroughTimedatedAsAnOffset)
{
    TimedatedClock clock;
    // setLocalTime sends the difference from now. Since now moves on after target is taken, the
    // offset comes out just under 3600 s, and the lower bound allows 10 s for the call.
    const QDateTime target = QDateTime::currentDateTime().addSecs(3600);
    std::optional<bool> answer;
    QObject context;
    clock.setLocalTime(target, &context, [&](bool ok) { answer = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
    EXPECT_TRUE(*answer);
    const QStringList call = lastSetTime();
    ASSERT_EQ(call.size(), 4) << mock->calls(true).toStdString();
    // An hour ahead, relative, and the user may be asked.
    EXPECT_GT(call[1].toLongLong(), qint64(3590) * 1000000);
    EXPECT_LE(call[1].toLongLong(), qint64(3600) * 1000000);
    EXPECT_EQ(call[2], QStringLiteral("True"));
    EXPECT_EQ(call[3], QStringLiteral("True"));
}

TEST_F(LogindTest, TimeSyncSetsTheClockFromATimeServerThroughTimedated)
{
    test::TimeServer server;
    ASSERT_TRUE(server.isListening());
    // The server is given a fixed time, 1800000000 s after the epoch in UTC, turned by timeCount
    // into the count it sends.
    const QDateTime serverTime = QDateTime::fromSecsSinceEpoch(1800000000, QTimeZone::utc());
    server.count = net::timeCount(serverTime);

    QTemporaryDir dir;
    clock::SettingsStore store(dir.filePath(QStringLiteral("ivan Vremix.ini")));
    clock::MenuBinder menu(clock::clockMenu());
    test::FakePrompts prompts;
    TimedatedClock timedated;
    PlatformServices platform;
    platform.systemClock = &timedated;
    const clock::ClockContext ctx{
        store,
        menu,
        prompts,
        platform,
        Profile(dir.path(), dir.path(), QString(), QStringLiteral("ivan")),
        [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); },
        FormatSettings::russian(),
        [] { return QSize(1920, 1080); }};
    // Six server entries, all pointing at the local test server, whose port is set next.
    net::TimeSync sync(ctx, QStringList(6, QStringLiteral("127.0.0.1")));
    sync.setPort(server.port());
    menu.finishBinding();
    // Installed before the trigger, so the SetTime call below takes at least 0.6 s.
    answerSetTimeSlowly();
    // The clock goes on ticking while the system makes up its mind, and the
    // items stay grey until it has.
    QSignalSpy finished(&sync, &net::TimeSync::finished);
    int ticks = 0;
    bool enabledWhileBusy = false;
    QTimer ticker;
    // Runs every 10 ms, counts ticks, and records whether the sync item was enabled while no
    // finished signal had yet come.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        enabledWhileBusy |= finished.isEmpty() && menu.isEnabled(QStringLiteral("sync"));
    });
    ticker.start(10);
    menu.trigger(QStringLiteral("sync"));
    ASSERT_TRUE(finished.wait(10000));
    const qint64 answeredMs = QDateTime::currentMSecsSinceEpoch();
    // At least 30 ticks of 10 ms means the event loop kept running for about 0.3 s or more during
    // the 0.6 s SetTime.
    EXPECT_GE(ticks, 30);
    EXPECT_FALSE(enabledWhileBusy);

    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first().text, QStringLiteral("Синхронизация времени произведена."));
    // "SetTime <microseconds to add> True True": the server's time minus the
    // machine's when the server answered, however long the system then took.
    const QStringList call = lastSetTime();
    ASSERT_EQ(call.size(), 4) << mock->calls(true).toStdString();
    const qint64 offsetMs = call[1].toLongLong() / 1000;
    // The offset was measured when the server answered, at least 0.6 s before answeredMs, so it
    // exceeds this value. The 3 s margin covers that delay. For example, with a local clock of
    // 1,700,000,000,000 ms, the expected offset is 100,000,000,000 ms.
    const qint64 expectedMs = qint64(1800000000) * 1000 - answeredMs;
    EXPECT_GT(offsetMs, expectedMs);
    EXPECT_LT(offsetMs, expectedMs + 3000);
    EXPECT_EQ(call[2], QStringLiteral("True"));
    EXPECT_EQ(call[3], QStringLiteral("True"));
}

TEST(CdromDrives, DeviceNamesFromTheKernelTableInDriveOrder)
{
    // The kernel lists the newest drive first.
    const QByteArray info = "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\n"
                            "drive name:\t\tsr10\tsr2\tsr1\tsr0\n"
                            "drive speed:\t\t24\t24\t24\t24\n";
    // The result is sorted by drive number, not as text, so sr10 comes after sr2. A name that is
    // not a plain drive name, such as ../etc/x, yields nothing.
    EXPECT_EQ(CdromDrives::parseInfo(info),
              (QStringList{QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr1"),
                           QStringLiteral("/dev/sr2"), QStringLiteral("/dev/sr10")}));
    EXPECT_TRUE(CdromDrives::parseInfo("drive name:\t../etc/x\n").isEmpty());
    EXPECT_TRUE(CdromDrives::parseInfo("").isEmpty());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Registered before the tests run, so its SetUp runs before the first test and its TearDown
    // after the last.
    mock = new MockLogind;
    ::testing::AddGlobalTestEnvironment(mock);
    return vremix::test::runAllTests();
}
