// The desktop notifications against python-dbusmock's notification daemon on
// a private session bus, and the box when no such service is on the bus.
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/DesktopNotice.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/MenuModel.h"
#include "clock/core/logic/SettingsStore.h"
#include "common/platform/linux/DesktopNotifications.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace vremix;

namespace {

// Each test gets its own temporary folder, its own session bus and, when it asks for one, the mock
// notification daemon.
class DesktopNotificationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bus.emplace(dir.path(), "session");
        // An empty address means dbus-daemon did not come up on the private bus.
        ASSERT_FALSE(bus->address().isEmpty()) << "dbus-daemon did not start";
    }
    void TearDown() override
    {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            daemon.waitForFinished(3000);
        }
        // Qt reuses a connection by name, so "notices" is dropped to give the next test a fresh
        // connection to its own bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("notices"));
    }
    QDBusConnection connection()
    {
        return QDBusConnection::connectToBus(bus->address(), QStringLiteral("notices"));
    }
    void startDaemon()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The mock finds the private bus through DBUS_SESSION_BUS_ADDRESS.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        daemon.setProcessEnvironment(env);
        vremix::test::endsWithTest(daemon);
        daemon.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                      QStringLiteral("--template"), QStringLiteral("notification_daemon"),
                      QStringLiteral("-l"), log});
        ASSERT_TRUE(daemon.waitForStarted());
        QDBusConnection c = connection();
        bool up = false;
        // A started process has not yet claimed org.freedesktop.Notifications, so this polls up to
        // 250 times 20 ms, about five seconds, until the name is owned.
        for (int i = 0; i < 250 && !up; ++i) {
            up =
                c.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"));
            if (!up)
                QTest::qWait(20);
        }
        ASSERT_TRUE(up) << "the mock notification daemon did not start";
    }
    // Sends one notice and waits for the answer.
    std::optional<bool> send(NotificationService &service, const QString &summary,
                             const QString &body)
    {
        std::optional<bool> shown;
        QObject context;
        service.notify(summary, body, &context, [&](bool ok) { shown = ok; });
        // qWait runs the event loop so the reply can arrive, for up to 500 × 10 ms. nullopt means
        // no answer came, which is different from false.
        for (int i = 0; i < 500 && !shown; ++i)
            QTest::qWait(10);
        return shown;
    }

    QTemporaryDir dir;
    std::optional<test::PrivateBus> bus;
    QProcess daemon;
    // Members are built in declaration order, so dir already exists when its folder is used for
    // the log path.
    QString log = dir.filePath(QStringLiteral("notifications.log"));
};

} // namespace

TEST_F(DesktopNotificationsTest, TheNoticeCarriesTheIconAndTheBoxTitleAndText)
{
    ASSERT_NO_FATAL_FAILURE(startDaemon());
    // The third argument is the icon, which the log must show as "vremix" in the app_icon field.
    DesktopNotifications service(QStringLiteral("Vremix"), QStringLiteral("vremix"), connection());
    struct Case
    {
        QString summary;
        QString body;
    };
    const Case cases[] = {
        {QStringLiteral("Быстрое напоминание"), QStringLiteral("Чайник")},
        {QStringLiteral("Проверка почты от Vremix"),
         QStringLiteral("У Вас есть неполученная почта !!! \n Работа")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(send(service, c.summary, c.body), std::optional<bool>(true))
            << qPrintable(c.body);
    QTest::qWait(200); // the mock writes its log after it answers
    const QString written = QString::fromUtf8(test::readAll(log));
    // app_name, replaces_id, app_icon, summary, body: a new notice each time.
    EXPECT_TRUE(written.contains(QStringLiteral(
        "Notify \"Vremix\" 0 \"vremix\" \"Быстрое напоминание\" \"Чайник\" [] {} -1")))
        << qPrintable(written);
    // The body reaches the daemon with its line break and spaces exactly as given.
    EXPECT_TRUE(written.contains(QStringLiteral("\"Проверка почты от Vremix\" \"У Вас есть "
                                                "неполученная почта !!! \n Работа\"")))
        << qPrintable(written);
}

TEST_F(DesktopNotificationsTest, NoServiceGivesTheBox)
{
    // A bus on which nobody owns the notifications name, as on a bare desktop.
    DesktopNotifications service(QStringLiteral("Vremix"), QString(), connection());
    // With no owner of the notifications name, the callback still runs and reports false rather
    // than never answering.
    EXPECT_EQ(send(service, QStringLiteral("Таймер"), QStringLiteral("Обратный отсчет окончен!")),
              std::optional<bool>(false));

    // The same through the clock: the option is on and the box shows after all.
    clock::SettingsStore store(dir.filePath(QStringLiteral("ivan Vremix.ini")));
    store.load();
    // Switching the option on makes noticeOrBox try a desktop notice before it falls back to the
    // box.
    store.update([](clock::ClockSettings &s) { s.advanced.desktopNotifications = true; });
    clock::MenuBinder menu(clock::clockMenu());
    test::FakePrompts prompts;
    PlatformServices platform;
    platform.notifications = &service;
    const clock::ClockContext ctx{
        store,
        menu,
        prompts,
        platform,
        Profile(dir.path(), dir.path(), QString(), QStringLiteral("ivan")),
        [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); },
        {},
        [] { return QSize(1920, 1080); }};
    QObject context;
    int boxes = 0;
    clock::noticeOrBox(ctx, &context, QStringLiteral("Таймер"),
                       QStringLiteral("Обратный отсчет окончен!"), [&] { ++boxes; });
    // The fallback waits for the bus's reply, so right after the call no box has been shown.
    EXPECT_EQ(boxes, 0); // not before the bus has answered
    for (int i = 0; i < 500 && boxes == 0; ++i)
        QTest::qWait(10);
    // After the failed reply, the box callback has run exactly once.
    EXPECT_EQ(boxes, 1);
}
