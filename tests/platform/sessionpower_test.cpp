// Graceful power actions through the desktop's session manager, against mock
// GNOME, KDE and XFCE managers on a private session bus, with the system's
// power service recorded for the fallback.
#include "common/platform/linux/DesktopPower.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vremix;
using Request = PowerService::Request;

namespace {

// One desktop's session manager as dbusmock serves it: bus name, object path, interface, and the
// methods added to the mock.
struct Manager
{
    const char *service;
    const char *path;
    const char *interface;
    // Method name and D-Bus signature of its arguments.
    std::vector<std::pair<const char *, const char *>> methods;
};

// Each manager's methods are listed in the order power off, reboot, log off, the same order as the
// expected calls in the tests.
const Manager kGnome{"org.gnome.SessionManager",
                     "/org/gnome/SessionManager",
                     "org.gnome.SessionManager",
                     {{"Shutdown", ""}, {"Reboot", ""}, {"Logout", "u"}}};
const Manager kKde{"org.kde.Shutdown",
                   "/Shutdown",
                   "org.kde.Shutdown",
                   {{"logoutAndShutdown", ""}, {"logoutAndReboot", ""}, {"logout", ""}}};
const Manager kXfce{"org.xfce.SessionManager",
                    "/org/xfce/SessionManager",
                    "org.xfce.Session.Manager",
                    {{"Shutdown", "b"}, {"Restart", "b"}, {"Logout", "bb"}}};

class SessionPowerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // python3-dbusmock is detected by its package path, so on other layouts the tests are
        // skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
            !QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/dbusmock/__init__.py")))
            VREMIX_SKIP_WITHOUT_TOOL("dbus-daemon or python3-dbusmock is not installed");
        bus = std::make_unique<test::PrivateBus>(dir.path(), "session");
        address = bus->address();
        ASSERT_FALSE(address.isEmpty());
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("test-session")));
        ASSERT_TRUE(connection->isConnected());
    }
    // The mock is stopped first. Then the connection object is released and its name disconnected,
    // and only then does the private bus go.
    void TearDown() override
    {
        if (manager.state() != QProcess::NotRunning) {
            manager.terminate();
            manager.waitForFinished(3000);
        }
        connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("test-session"));
        bus.reset();
    }

    // Starts a mock of `m` whose methods run `code` (Python) and succeed unless it raises.
    void startManager(const Manager &m, const QString &code = QString())
    {
        // One log per service name, so each mock records its calls in its own file.
        log = dir.filePath(QString::fromLatin1(m.service) + QStringLiteral(".log"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        manager.setProcessEnvironment(env);
        vremix::test::endsWithTest(manager);
        // "-l" makes dbusmock write each method call it receives, with its arguments, to the log
        // that calls() reads.
        manager.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                       QStringLiteral("--session"), QString::fromLatin1(m.service),
                       QString::fromLatin1(m.path), QString::fromLatin1(m.interface),
                       QStringLiteral("-l"), log});
        ASSERT_TRUE(manager.waitForStarted());
        // Polls for the mock's name up to 250 times at 20 ms intervals, about 5 s.
        bool up = false;
        for (int i = 0; i < 250 && !up; ++i) {
            up = connection->interface()->isServiceRegistered(QString::fromLatin1(m.service));
            if (!up)
                QTest::qWait(20);
        }
        ASSERT_TRUE(up) << m.service;
        for (const auto &[name, signature] : m.methods) {
            // dbusmock's AddMethod takes interface, name, argument signature, return signature and
            // Python code. The empty return signature gives a method that returns nothing, and
            // empty code makes it succeed.
            QDBusMessage add = QDBusMessage::createMethodCall(
                QString::fromLatin1(m.service), QString::fromLatin1(m.path),
                QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
            add.setArguments({QString::fromLatin1(m.interface), QString::fromLatin1(name),
                              QString::fromLatin1(signature), QString(), code});
            const QDBusMessage reply = connection->call(add);
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << reply.errorMessage().toStdString();
        }
    }
    // The method calls the mock logged, with their arguments.
    QStringList calls() const
    {
        // Keeps each log line after its first space, so the first field is dropped and, for
        // example, "Logout 1" remains. SkipEmptyParts drops the empty piece after the last
        // newline.
        QStringList out;
        for (const QString &line :
             QString::fromUtf8(test::readAll(log)).split(u'\n', Qt::SkipEmptyParts))
            out << line.section(u' ', 1);
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<test::PrivateBus> bus;
    QProcess manager;
    QString address;
    QString log;
    std::unique_ptr<QDBusConnection> connection;
    // The system power service DesktopPower falls back to. It records each request it gets, and
    // its answer and reason can be set.
    test::FakePower system;
};

// Python code that raises a D-Bus error, so every method of the mock answers with a failure.
const QString kRefuse =
    QStringLiteral("raise dbus.exceptions.DBusException('no', name='org.example.Refused')");

} // namespace

TEST_F(SessionPowerTest, EachDesktopIsAskedInItsOwnWords)
{
    struct Case
    {
        const Manager *manager;
        QStringList expected; // power off, reboot, log off
    };
    // The expected log lines show the arguments each desktop is sent, for example GNOME's Logout
    // with 1 and XFCE's Logout with False and True.
    const Case cases[] = {
        {&kGnome,
         {QStringLiteral("Shutdown"), QStringLiteral("Reboot"), QStringLiteral("Logout 1")}},
        {&kKde,
         {QStringLiteral("logoutAndShutdown"), QStringLiteral("logoutAndReboot"),
          QStringLiteral("logout")}},
        {&kXfce,
         {QStringLiteral("Shutdown True"), QStringLiteral("Restart True"),
          QStringLiteral("Logout False True")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.manager->service);
        startManager(*c.manager);
        // A new DesktopPower for each desktop, made once that desktop's mock is on the bus.
        DesktopPower power(system, *connection);
        for (Request r : {Request::PowerOff, Request::Reboot, Request::LogOff}) {
            const std::optional<test::PowerAnswer> answer = test::awaitAnswer(power, r);
            ASSERT_TRUE(answer);
            EXPECT_TRUE(answer->accepted);
            EXPECT_EQ(power.lastHandler(), QString::fromLatin1(c.manager->service));
        }
        EXPECT_EQ(calls(), c.expected);
        EXPECT_TRUE(system.requests.isEmpty()); // the system was not asked

        // A forced shutdown asks no desktop.
        const std::optional<test::PowerAnswer> forced =
            test::awaitAnswer(power, Request::ForcedPowerOff);
        ASSERT_TRUE(forced);
        EXPECT_TRUE(forced->accepted);
        EXPECT_EQ(system.requests, QList<Request>{Request::ForcedPowerOff});
        // Still three: the forced power-off reached the system and not the mock.
        EXPECT_EQ(calls().size(), 3);
        system.requests.clear();
        // Stopped here so only one desktop's manager is on the bus when the next case starts.
        manager.terminate();
        manager.waitForFinished(3000);
    }
}

TEST_F(SessionPowerTest, WithoutADesktopOrWhenItRefusesTheSystemIsAsked)
{
    // No manager is running yet, so the request goes straight to the system and no desktop is
    // named as handler.
    DesktopPower power(system, *connection);
    std::optional<test::PowerAnswer> answer = test::awaitAnswer(power, Request::Reboot);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->accepted);
    EXPECT_EQ(system.requests, QList<Request>{Request::Reboot});
    EXPECT_TRUE(power.lastHandler().isEmpty());

    startManager(kGnome, kRefuse);
    system.accept = false; // and the system says no as well, with its reason
    system.refusal =
        QStringLiteral("The name org.freedesktop.login1 was not provided by any .service files");
    answer = test::awaitAnswer(power, Request::PowerOff);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->accepted);
    EXPECT_EQ(answer->why, system.refusal);
    // The refusing mock still logs the call, which shows the desktop was asked before the system.
    EXPECT_EQ(calls().first(), QStringLiteral("Shutdown"));
    EXPECT_EQ(system.requests, (QList<Request>{Request::Reboot, Request::PowerOff}));
    EXPECT_TRUE(power.lastHandler().isEmpty());
}

// The desktop's own dialog may stay open for a long time: the program's
// thread runs on meanwhile and the answer arrives when the user gives it.
TEST_F(SessionPowerTest, ASlowDesktopDoesNotStopTheProgram)
{
    // Every KDE method sleeps 1.5 s before it answers, standing in for a dialog the user has not
    // closed yet.
    startManager(kKde, QStringLiteral("import time; time.sleep(1.5)"));
    DesktopPower power(system, *connection);
    int ticks = 0;
    int ticksAtAnswer = -1;
    int answers = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    // Ticks every 10 ms, and only while the event loop runs, so the tick count shows whether the
    // thread kept going during the request.
    clock.start(10);
    power.request(Request::Reboot, [&](bool accepted, const QString &) {
        ++answers;
        ticksAtAnswer = ticks;
        EXPECT_TRUE(accepted);
    });
    EXPECT_EQ(answers, 0); // not yet: the user is still thinking
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 10000));
    // Gives a second answer 50 ms to arrive, if one would come, before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(answers, 1);
    // 20 ticks of 10 ms is at least 200 ms of running loop, well below the 1.5 s delay of a loop
    // that keeps going.
    EXPECT_GE(ticksAtAnswer, 20) << "the thread stood still while the desktop was asked";
    EXPECT_EQ(power.lastHandler(), QStringLiteral("org.kde.Shutdown"));
    EXPECT_EQ(calls(), QStringList{QStringLiteral("logoutAndReboot")});
    EXPECT_TRUE(system.requests.isEmpty());
}
