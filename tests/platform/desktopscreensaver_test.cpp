// The desktop's screen saver: a mock org.freedesktop.ScreenSaver on a private
// session bus, and stand-ins for the programs tried after it.
#include "common/platform/linux/DesktopScreenSaver.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace vremix;
using Command = DesktopScreenSaver::Command;

namespace {

class DesktopScreenSaverTest : public ::testing::Test
{
protected:
    // The bin folder must exist up front so that program() can write scripts into it and saver()
    // can hand it over as the search folder.
    void SetUp() override { QDir(dir.path()).mkpath(QStringLiteral("bin")); }
    // The mock gets up to three seconds to end after terminate before it is killed, so no service
    // outlives the test and its bus.
    void TearDown() override
    {
        if (mock.state() != QProcess::NotRunning) {
            mock.terminate();
            if (!mock.waitForFinished(3000))
                mock.kill();
        }
    }

    QString bin() const { return dir.filePath(QStringLiteral("bin")); }
    QString calls() const
    {
        return QString::fromUtf8(test::readAll(dir.filePath(QStringLiteral("calls"))));
    }

    // A program on the test's search path that notes its name and arguments,
    // then ends with `exitCode`, after `seconds`.
    void program(const QString &name, int exitCode, double seconds = 0)
    {
        // Example: program("xdg-screensaver", 1) writes a sh script. Run with activate, it appends
        // "xdg-screensaver activate" to calls, sleeps 0 and exits 1. Because of "$*", a run
        // without arguments logs the name followed by a space, hence "xscreensaver-settings \n" in
        // later expectations.
        const QString path = bin() + u'/' + name;
        test::writeAll(path,
                       QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\nsleep %3\nexit %4\n")
                           .arg(name, dir.filePath(QStringLiteral("calls")),
                                QString::number(seconds), QString::number(exitCode))
                           .toUtf8());
        // The owner gets read, write and execute; the execute bit lets the script be started as a
        // program.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A private session bus; with `answer`, a mock screen saver on it whose
    // SetActive returns that.
    bool startBus(std::optional<bool> answer)
    {
        // Returns false, which the tests turn into a skip, when dbus-daemon or python3 is missing.
        // A missing dbusmock module only shows later, when the service never registers within the
        // wait.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
            !QFile::exists(QStringLiteral("/usr/bin/python3")))
            return false;
        // An empty address means the private daemon did not come up.
        bus = std::make_unique<test::PrivateBus>(dir.path(), "session");
        if (bus->address().isEmpty())
            return false;
        // With nullopt the bus carries no screen saver at all, for the tests of a bus nobody
        // answers on.
        if (!answer)
            return true;
        // The mock must join the private bus, not the user's session, so only the bus address
        // differs from the inherited environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        mock.setProcessEnvironment(env);
        vremix::test::endsWithTest(mock);
        // dbusmock runs as a module. --session joins the bus named in DBUS_SESSION_BUS_ADDRESS,
        // and -l logs every call to mock.log, which mockLog() reads. The last three arguments are
        // the bus name, object path and interface it serves.
        mock.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                    QStringLiteral("-l"), dir.filePath(QStringLiteral("mock.log")),
                    QStringLiteral("org.freedesktop.ScreenSaver"),
                    QStringLiteral("/org/freedesktop/ScreenSaver"),
                    QStringLiteral("org.freedesktop.ScreenSaver")});
        // waitForStarted only shows that the process began; the service may still be registering,
        // hence the poll below.
        if (!mock.waitForStarted())
            return false;
        // A named connection of its own, separate from the process's default session connection,
        // and dropped by that name at the end.
        QDBusConnection c = QDBusConnection::connectToBus(bus->address(), QStringLiteral("test"));
        // Polls for up to ten seconds until the mock owns the name, since calls sent before that
        // would find no service.
        const bool up = QTest::qWaitFor(
            [&] {
                return c.interface()->isServiceRegistered(
                    QStringLiteral("org.freedesktop.ScreenSaver"));
            },
            10000);
        if (!up)
            return false;
        // dbusmock's AddMethod on its control interface gives the mock object a method. Here it is
        // SetActive, taking a boolean and returning one, with a body that sets ret to the constant
        // chosen by answer.
        QDBusMessage add = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
        add << QStringLiteral("org.freedesktop.ScreenSaver") << QStringLiteral("SetActive")
            << QStringLiteral("b") << QStringLiteral("b")
            << (*answer ? QStringLiteral("ret = True") : QStringLiteral("ret = False"));
        // Only a normal reply counts; an error reply makes startBus return false.
        const bool added = c.call(add).type() == QDBusMessage::ReplyMessage;
        QDBusConnection::disconnectFromBus(QStringLiteral("test"));
        return added;
    }

    QString mockLog() const
    {
        return QString::fromUtf8(test::readAll(dir.filePath(QStringLiteral("mock.log"))));
    }

    // Builds the saver with settings files inside the temporary folder, the given desktop name and
    // bus address, and bin as its search folder.
    DesktopScreenSaver saver(const QString &address, const QString &desktop = {}) const
    {
        return DesktopScreenSaver(ScreenSaverSettings(dir.filePath(QStringLiteral(".xscreensaver")),
                                                      dir.filePath(QStringLiteral("platform.ini"))),
                                  desktop, address, {bin()});
    }

    // Starts the saver and waits for the answer.
    std::optional<bool> activate(DesktopScreenSaver &s)
    {
        // Stays empty until the callback runs.
        std::optional<bool> answer;
        QObject context;
        // The context lives on the stack until after the wait below, so it is still alive when the
        // answer arrives.
        s.activate(&context, [&](bool ok) { answer = ok; });
        // The answer must come later from the event loop, never from inside activate itself.
        EXPECT_FALSE(answer) << "answered before the event loop ran";
        // Runs the event loop for up to fifteen seconds. On timeout the empty optional is
        // returned, and the caller's comparison with true or false then fails as well.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 15000));
        return answer;
    }

    QTemporaryDir dir;
    std::unique_ptr<test::PrivateBus> bus;
    QProcess mock;
};

} // namespace

// The service says yes. The saver reports success, the mock's log shows SetActive called with
// True, and xdg-screensaver is installed but never run.
TEST_F(DesktopScreenSaverTest, TheSessionsScreenSaverIsAskedFirst)
{
    if (!startBus(true))
        VREMIX_SKIP_WITHOUT_TOOL("dbus-daemon or python3-dbusmock");
    program(QStringLiteral("xdg-screensaver"), 0);
    DesktopScreenSaver s = saver(bus->address());
    EXPECT_EQ(activate(s), true);
    EXPECT_TRUE(mockLog().contains(QStringLiteral("SetActive True"))) << mockLog().toStdString();
    EXPECT_EQ(calls(), QString());
}

// The service answers False. The call is still logged, then xdg-screensaver activate runs, and its
// exit code 0 makes the overall answer true.
TEST_F(DesktopScreenSaverTest, AServiceThatRefusesHandsOverToTheStarters)
{
    if (!startBus(false))
        VREMIX_SKIP_WITHOUT_TOOL("dbus-daemon or python3-dbusmock");
    program(QStringLiteral("xdg-screensaver"), 0);
    DesktopScreenSaver s = saver(bus->address());
    EXPECT_EQ(activate(s), true);
    EXPECT_TRUE(mockLog().contains(QStringLiteral("SetActive True")));
    EXPECT_EQ(calls(), QStringLiteral("xdg-screensaver activate\n"));
}

TEST_F(DesktopScreenSaverTest, WithoutAServiceEachStarterIsTriedInTurn)
{
    // One row per arrangement of the two starter programs, with the expected answer and the
    // expected calls log.
    struct Case
    {
        const char *name;
        std::optional<int> xdg;          // exit code, nullopt: not installed
        std::optional<int> xscreensaver; // the same for xscreensaver-command
        bool started;
        const char *calls;
    };
    // xdg-screensaver is tried first, and xscreensaver-command only after it fails or is missing.
    // For example, "xdg fails" logs both lines and still ends true because the second program
    // exits 0.
    const std::vector<Case> cases = {
        {"xdg works", 0, 0, true, "xdg-screensaver activate\n"},
        {"xdg fails", 1, 0, true, "xdg-screensaver activate\nxscreensaver-command -activate\n"},
        {"only xscreensaver", std::nullopt, 0, true, "xscreensaver-command -activate\n"},
        {"both fail", 3, 1, false, "xdg-screensaver activate\nxscreensaver-command -activate\n"},
        {"none installed", std::nullopt, std::nullopt, false, ""},
    };
    // A bus nobody answers on, and then no bus at all.
    for (const bool withBus : {true, false}) {
        // The bus is started once, on the first pass. On the second pass the address points at a
        // socket path in the folder that nothing listens on.
        if (withBus && !startBus(std::nullopt))
            VREMIX_SKIP_WITHOUT_TOOL("dbus-daemon");
        const QString address =
            withBus ? bus->address()
                    : QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus"));
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withBus ? " (bus)" : " (no bus)"));
            // Each row starts from a clean log and an empty bin, so the scripts of the previous
            // row do not carry over.
            QFile::remove(dir.filePath(QStringLiteral("calls")));
            for (const char *name : {"xdg-screensaver", "xscreensaver-command"})
                QFile::remove(bin() + u'/' + QLatin1String(name));
            if (c.xdg)
                program(QStringLiteral("xdg-screensaver"), *c.xdg);
            if (c.xscreensaver)
                program(QStringLiteral("xscreensaver-command"), *c.xscreensaver);
            DesktopScreenSaver s = saver(address);
            EXPECT_EQ(activate(s), c.started);
            EXPECT_EQ(calls(), QString::fromUtf8(c.calls));
        }
    }
}

TEST_F(DesktopScreenSaverTest, AnAnswerForOneWhoLeftIsDropped)
{
    program(QStringLiteral("xdg-screensaver"), 0, 0.2);
    DesktopScreenSaver s =
        saver(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
    bool answered = false;
    auto context = std::make_unique<QObject>();
    s.activate(context.get(), [&](bool) { answered = true; });
    // Destroyed right after activate returns, before the event loop has started the program.
    context.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls().isEmpty(); }, 10000));
    QTest::qWait(500);
    EXPECT_FALSE(answered);
}

// configure runs a settings program chosen by the desktop name and answers through the event loop
// without blocking the caller.
TEST_F(DesktopScreenSaverTest, TheSettingsProgramIsWaitedForWithoutBlocking)
{
    // Exits 7 after 0.6 s, long enough for a 50 ms timer to tick several times.
    program(QStringLiteral("xscreensaver-settings"), 7, 0.6);
    DesktopScreenSaver s = saver({}, QStringLiteral("GNOME"));
    std::optional<bool> ran;
    QObject context;
    QElapsedTimer clock;
    clock.start();
    s.configure(&context, [&](bool ok) { ran = ok; });
    // The event loop goes on meanwhile: a timer of the clock still fires.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    // configure must return within 300 ms, well under the program's 0.6 s run, so it did not wait
    // for the program.
    EXPECT_LT(clock.elapsed(), 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.has_value(); }, 10000));
    // Its exit code does not matter: it has done its work.
    EXPECT_EQ(ran, true);
    // At 50 ms per tick, a 0.6 s run leaves room for about twelve ticks; five leaves a margin for
    // slow machines.
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(calls(), QStringLiteral("xscreensaver-settings \n"));

    // Nothing to run: the answer still comes from the event loop.
    QFile::remove(bin() + QStringLiteral("/xscreensaver-settings"));
    ran.reset();
    s.configure(&context, [&](bool ok) { ran = ok; });
    // With no program found, the answer false still must not arrive inside configure.
    EXPECT_FALSE(ran);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.has_value(); }, 5000));
    EXPECT_EQ(ran, false);
}

// After its context is gone, the settings program still runs with no arguments, but no answer
// reaches the destroyed caller.
TEST_F(DesktopScreenSaverTest, TheSettingsProgramSurvivesItsWindow)
{
    program(QStringLiteral("xscreensaver-settings"), 0, 0.3);
    DesktopScreenSaver s = saver({});
    auto context = std::make_unique<QObject>();
    bool answered = false;
    s.configure(context.get(), [&](bool) { answered = true; });
    context.reset();
    // 0.6 s is twice the program's 0.3 s, so it has ended before the checks.
    QTest::qWait(600);
    EXPECT_FALSE(answered);
    EXPECT_EQ(calls(), QStringLiteral("xscreensaver-settings \n"));
}

// settingsPrograms lists, in the order to try, the settings programs for a desktop name and
// whether xscreensaver is used. xscreensaver-settings and xscreensaver-demo appear in every row.
// In the XFCE row with xscreensaver the desktop's own tool comes after them; in the other desktop
// rows it comes first.
TEST(DesktopScreenSaverPrograms, SettingsProgramsFollowTheDesktop)
{
    const Command xss{QStringLiteral("xscreensaver-settings"), {}};
    const Command demo{QStringLiteral("xscreensaver-demo"), {}};
    const std::vector<std::tuple<const char *, bool, QList<Command>>> cases = {
        {"", true, {xss, demo}},
        {"", false, {xss, demo}},
        {"KDE",
         false,
         {{QStringLiteral("kcmshell6"), {QStringLiteral("kcm_screenlocker")}},
          {QStringLiteral("kcmshell5"), {QStringLiteral("kcm_screenlocker")}},
          xss,
          demo}},
        {"XFCE", true, {xss, demo, {QStringLiteral("xfce4-screensaver-preferences"), {}}}},
        {"ubuntu:GNOME", false, {{QStringLiteral("gnome-control-center"), {}}, xss, demo}},
        {"X-Cinnamon",
         false,
         {{QStringLiteral("cinnamon-settings"), {QStringLiteral("screensaver")}}, xss, demo}},
        {"MATE", false, {{QStringLiteral("mate-screensaver-preferences"), {}}, xss, demo}},
    };
    for (const auto &[desktop, xscreensaver, expected] : cases) {
        SCOPED_TRACE(std::string(desktop) + (xscreensaver ? " with xscreensaver" : ""));
        // Latin-1 is enough because every desktop name in the table is ASCII.
        EXPECT_EQ(DesktopScreenSaver::settingsPrograms(QString::fromLatin1(desktop), xscreensaver),
                  expected);
    }
}
