// The boxes that go to the desktop's notifications when the user asks for
// them: the interval and the quick reminders here, each with the option off,
// on, and on with no service to take the notice.
#include "clock/core/logic/DesktopNotice.h"
#include "clock/core/logic/Reminders.h"
#include "tests/support/FeatureFixture.h"

#include <QCoreApplication>

using namespace vremix;
using namespace vremix::clock;
using test::FakeNotifications;
using test::fire;

namespace {

enum class Desktop
{
    Off,
    On,
    OnNoService
};

struct Case
{
    const char *name;
    Desktop desktop;
    friend void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }
};

class DesktopNoticeTest : public test::FeatureFixture, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        loadSettings(QStringLiteral("[Настройки]\r\nВыключатель_таймера=1\r\nТаймер=5000\r\n"
                                    "Сообщение_таймера=Разомнись\r\n"));
        const Desktop d = GetParam().desktop;
        store.update(
            [d](ClockSettings &s) { s.advanced.desktopNotifications = d != Desktop::Off; });
        notifications.answers = d != Desktop::OnNoService;
    }
    // The box or the notice, whichever the case expects, told of `title`/`text`.
    void expectTold(const QString &title, const QString &text)
    {
        const Desktop d = GetParam().desktop;
        if (d == Desktop::Off) {
            EXPECT_TRUE(notifications.sent.isEmpty());
        } else {
            ASSERT_EQ(notifications.sent.size(), 1);
            EXPECT_EQ(notifications.sent[0], (FakeNotifications::Sent{title, text}));
            // The box, if any, waits for the desktop's answer.
            EXPECT_TRUE(prompts.messages.isEmpty());
            QCoreApplication::processEvents();
        }
        if (d == Desktop::On) {
            EXPECT_TRUE(prompts.messages.isEmpty());
            return;
        }
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].title, title);
        EXPECT_EQ(prompts.messages[0].text, text);
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
        EXPECT_TRUE(prompts.messages[0].topmost);
    }
};

} // namespace

TEST_P(DesktopNoticeTest, IntervalReminder)
{
    QStringList fullScreen;
    Reminders reminders(ctx, [&](const QString &text) { fullScreen << text; });
    fire(reminders.intervalTimer());
    expectTold(QStringLiteral("Сообщение"), QStringLiteral("Разомнись"));

    // The full-screen reminder stays a window of its own.
    prompts.messages.clear();
    notifications.sent.clear();
    store.update([](ClockSettings &s) { s.reminder.fullScreen = true; });
    fire(reminders.intervalTimer());
    QCoreApplication::processEvents();
    EXPECT_EQ(fullScreen, QStringList{QStringLiteral("Разомнись")});
    EXPECT_TRUE(notifications.sent.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_P(DesktopNoticeTest, QuickReminder)
{
    Reminders reminders(ctx, [](const QString &) {});
    prompts.inputAnswers = {QStringLiteral("1"), QStringLiteral("Чайник")};
    menu.trigger(QStringLiteral("quick2"));
    fire(reminders.quickTimer(1));
    EXPECT_EQ(sound.played.last(), QStringList{QStringLiteral("DING.WAV")});
    expectTold(QStringLiteral("Быстрое напоминание"), QStringLiteral("Чайник"));
}

TEST_P(DesktopNoticeTest, NothingAfterTheFeatureIsGone)
{
    // An answer from the desktop that comes after its feature closed shows nothing.
    {
        Reminders reminders(ctx, [](const QString &) {});
        fire(reminders.intervalTimer());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.messages.size(), GetParam().desktop == Desktop::Off ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Options, DesktopNoticeTest,
                         ::testing::Values(Case{"Off", Desktop::Off}, Case{"On", Desktop::On},
                                           Case{"OnNoService", Desktop::OnNoService}),
                         [](const auto &info) { return std::string(info.param.name); });
