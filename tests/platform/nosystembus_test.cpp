// A machine without a system bus (a container, a minimal install): every
// request to logind or timedated is answered, with the reason, instead of
// waiting for ever.
#include "common/platform/linux/LogindPower.h"
#include "common/platform/linux/TimedatedClock.h"
#include "tests/support/FakeServices.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace vremix;

namespace {

// Qt reads the address once, at the first use of the system bus.
const bool kNoSystemBus = [] {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/vremix-no-system-bus");
    return true;
}();

} // namespace

TEST(NoSystemBus, EveryPowerRequestIsRefusedWithTheReason)
{
    ASSERT_TRUE(kNoSystemBus);
    ASSERT_FALSE(QDBusConnection::systemBus().isConnected());
    LogindPower power;
    for (const auto what : {PowerService::Request::PowerOff, PowerService::Request::Reboot,
                            PowerService::Request::ForcedPowerOff, PowerService::Request::LogOff}) {
        const std::optional<test::PowerAnswer> answer = test::awaitAnswer(power, what, 3000);
        ASSERT_TRUE(answer) << "no answer, or more than one, for request " << int(what);
        EXPECT_FALSE(answer->accepted);
        EXPECT_TRUE(answer->why.contains(QStringLiteral("systemd-logind")))
            << answer->why.toStdString();
    }
    EXPECT_FALSE(power.blockShutdown(QStringLiteral("диск в приводе")));
    EXPECT_FALSE(power.watchShutdown());
}

TEST(NoSystemBus, SettingTheClockFailsAtOnce)
{
    TimedatedClock clock;
    std::optional<bool> ok;
    QEventLoop loop;
    clock.setLocalTime(QDateTime(QDate(2026, 12, 18), QTime(3, 0)), &loop, [&](bool result) {
        ok = result;
        loop.quit();
    });
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    if (!ok)
        loop.exec();
    ASSERT_TRUE(ok) << "no answer";
    EXPECT_FALSE(*ok);
}
