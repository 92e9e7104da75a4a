// The clock's voice and alerts: spoken time, greetings, alarms with their
// ringing, the interval and the quick reminders, with recorded sound and boxes.
#include "clock/core/logic/AlarmClock.h"
#include "clock/core/logic/Reminders.h"
#include "clock/core/logic/TimeSpeaker.h"
#include "tests/support/FeatureFixture.h"

using namespace vremix;
using namespace vremix::clock;
using test::fire;

namespace {

// Splits on single spaces and drops empty parts, so the expected playlists can be written as one
// spaced string and compared entry for entry with what the fake sound records.
QStringList pieces(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// Each test starts at 7:00 through the constructor, and at() moves the fixture's now to whole
// minutes with seconds at zero. Tests call at() before speakNow() or check(), which both act on
// that time.
class AlertsTest : public test::FeatureFixture
{
protected:
    AlertsTest() { at(7, 0); }
    void at(int h, int m) { now = QDateTime(QDate(2026, 12, 19), QTime(h, m, 0)); } // a Saturday
};

} // namespace

// greet(), speak() and chime() each add one playlist to sound.played in call order, so the
// expected list has three entries, one of them three pieces long.
TEST_F(AlertsTest, GreetingSpokenTimeAndChime)
{
    loadSettings(QStringLiteral("[Настройки]\r\nЗдороваться=1\r\n"));
    TimeSpeaker speaker(ctx);
    speaker.greet();
    speaker.speak(7, 0);
    speaker.chime();
    EXPECT_EQ(sound.played,
              (QList<QStringList>{pieces("gm.wav"), pieces("7.wav chasov.wav rovno.wav"),
                                  pieces("DING.WAV")}));

    // Without "Здороваться" nobody is greeted.
    store.update([](ClockSettings &s) { s.speech.greet = false; });
    // The speaker was built before the update and still sees the change, so greet() adds nothing
    // and the count stays at three.
    speaker.greet();
    EXPECT_EQ(sound.played.size(), 3);
}

// With the signal-before option on, the playlist gets one extra piece ahead of the hour. The 22
// minutes are spoken as two pieces, "20.wav" then "2m.wav".
TEST_F(AlertsTest, TheTimeNowWithTheSignalBefore)
{
    loadSettings(QStringLiteral("[Настройки]\r\nЗвук_перед=1\r\n"));
    TimeSpeaker speaker(ctx);
    at(22, 22);
    speaker.speakNow();
    EXPECT_EQ(sound.played,
              QList<QStringList>{pieces("do.wav 22.wav chasa.wav 20.wav 2m.wav minuti.wav")});
}

// The completion callback must wait for the sound rather than for the call: with sound.hold set
// the fake keeps the playlist pending, so done stays false until finishAll() ends it.
TEST_F(AlertsTest, APartingReportsWhenItHasPlayed)
{
    loadSettings();
    TimeSpeaker speaker(ctx);
    bool done = false;
    sound.hold = true;
    at(20, 0);
    speaker.playParting(Parting::Farewell, [&] { done = true; });
    EXPECT_EQ(sound.played, QList<QStringList>{pieces("se.wav")});
    EXPECT_FALSE(done);
    sound.finishAll();
    EXPECT_TRUE(done);
}

// Three alarms share 7:30. Alarm 1 runs its command line instead of showing a box, and alarm 2 is
// limited by its day-of-week setting yet still shows on the test's Saturday, so one check() gives
// two boxes and one launch.
TEST_F(AlertsTest, AlarmsFireInOrderAndRingWhileTheBoxIsOpen)
{
    loadSettings(
        QStringLiteral("[Настройки]\r\nВыключатель_будильников=1\r\nВсего_будильников=3\r\n"
                       "[0]\r\nВключен=1\r\nВремя=7:30:00\r\nСообщение=Вставай\r\n"
                       "[1]\r\nВключен=1\r\nВремя=7:30:00\r\nЗапуск_программы=1\r\nКоммандная_"
                       "строка=/usr/bin/xterm\r\n"
                       "[2]\r\nВключен=1\r\nВремя=7:30:00\r\nУчитываем_дни=1\r\nДни_недели="
                       "67\r\nСообщение=Выходной\r\n"));
    AlarmClock alarms(ctx);
    QList<bool> ringingDuringBox;
    QList<int> ringPeriod;
    // onMessage runs while the fake box is open. It records the ring timer there, because the
    // expected state differs inside and outside the box.
    prompts.onMessage = [&] {
        ringingDuringBox << alarms.ringTimer().isActive();
        ringPeriod << alarms.ringTimer().interval();
    };
    at(7, 30);
    alarms.check(now);
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Будильник"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Вставай"));
    EXPECT_TRUE(prompts.messages[0].topmost);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Выходной"));
    EXPECT_EQ(shell.opened, QStringList{QStringLiteral("/usr/bin/xterm")});
    // The ring timer is running at 700 ms during each box and is stopped once check() returns, so
    // ringing lasts only while a box is open.
    EXPECT_EQ(ringingDuringBox, (QList<bool>{true, true}));
    EXPECT_EQ(ringPeriod, (QList<int>{700, 700}));
    EXPECT_FALSE(alarms.ringTimer().isActive());
    EXPECT_FALSE(alarms.isRinging());
}

// Each ring lengthens the period by 1 ms: 700 becomes 701, 702, 703 over three fires. Each fire
// plays "bud.WAV" once, and the timer is stopped after the box closes.
TEST_F(AlertsTest, AlarmRingRepeatsWithARisingPeriod)
{
    loadSettings(
        QStringLiteral("[Настройки]\r\nВыключатель_будильников=1\r\nВсего_будильников=1\r\n"
                       "[0]\r\nВключен=1\r\nВремя=7:30:00\r\nСообщение=Подъём\r\n"));
    AlarmClock alarms(ctx);
    QList<int> periods;
    prompts.onMessage = [&] {
        // Three rings happen while the box is open.
        for (int i = 0; i < 3; ++i) {
            fire(alarms.ringTimer());
            periods << alarms.ringTimer().interval();
        }
    };
    at(7, 30);
    alarms.check(now);
    EXPECT_EQ(periods, (QList<int>{701, 702, 703}));
    EXPECT_EQ(sound.played.count(pieces("bud.WAV")), 3);
    EXPECT_FALSE(alarms.ringTimer().isActive());
}

// Таймер=5000 arms the interval timer at 5000 ms as soon as Reminders is built. A fire plays the
// sound first and opens the box only when the held sound finishes.
TEST_F(AlertsTest, IntervalReminderBoxAfterTheSound)
{
    loadSettings(QStringLiteral("[Настройки]\r\nВыключатель_таймера=1\r\nТаймер=5000\r\n"
                                "Сообщение_таймера=Разомнись\r\n"));
    QStringList fullScreen;
    // The callback receives the text when the full-screen option is on. It replaces the box, so
    // the message count stays at one.
    Reminders reminders(ctx, [&](const QString &text) { fullScreen << text; });
    EXPECT_TRUE(reminders.intervalTimer().isActive());
    EXPECT_EQ(reminders.intervalTimer().interval(), 5000);
    sound.hold = true;
    fire(reminders.intervalTimer());
    EXPECT_EQ(sound.played.last(), pieces("bud.WAV"));
    EXPECT_TRUE(prompts.messages.isEmpty()); // the box waits for the sound
    sound.finishAll();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Сообщение"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Разомнись"));
    EXPECT_TRUE(prompts.messages[0].topmost);

    // Full screen instead of the box; switched off, the timer stops.
    store.update([](ClockSettings &s) { s.reminder.fullScreen = true; });
    fire(reminders.intervalTimer());
    sound.finishAll();
    EXPECT_EQ(fullScreen, QStringList{QStringLiteral("Разомнись")});
    EXPECT_EQ(prompts.messages.size(), 1);
    // Turning the reminder off through the store stops the already running timer, with no call on
    // Reminders itself.
    store.update([](ClockSettings &s) { s.reminder.on = false; });
    EXPECT_FALSE(reminders.intervalTimer().isActive());
}

// The delay box accepts a decimal comma: "1,5" minutes × 60000 = 90000 ms. While an item's timer
// is armed that item is disabled, and prompts.inputs records each box as title, prompt and default
// joined by "|".
TEST_F(AlertsTest, QuickReminders)
{
    loadSettings();
    Reminders reminders(ctx, [](const QString &) {});
    prompts.inputAnswers = {QStringLiteral("1,5"), QStringLiteral("Чайник")};
    menu.trigger(QStringLiteral("quick1"));
    EXPECT_TRUE(reminders.quickTimer(0).isActive());
    EXPECT_EQ(reminders.quickTimer(0).interval(), 90000);
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("quick1")));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("quick2")));
    EXPECT_EQ(prompts.inputs,
              (QStringList{QStringLiteral("Быстрое напоминание|Напомнить через ... минут|10"),
                           QStringLiteral("Быстрое напоминание|Напомнить о ... |Совещание")}));

    // Cancel in both boxes: ten minutes, "Совещание".
    menu.trigger(QStringLiteral("quick2"));
    // With no answers queued both boxes are cancelled and their defaults apply: 10 minutes × 60000
    // = 600000 ms, and the default text.
    EXPECT_EQ(reminders.quickTimer(1).interval(), 600000);
    EXPECT_EQ(reminders.quickText(1), QStringLiteral("Совещание"));

    // A word, or no positive delay: refused, nothing armed, the item stays usable.
    prompts.inputAnswers = {QStringLiteral("скоро"), QStringLiteral("Звонок")};
    // A word as the delay gives an error box and arms nothing. The text is still asked and stored,
    // so quickText(2) holds "Звонок".
    menu.trigger(QStringLiteral("quick3"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("'скоро' is not a valid floating point value"));
    EXPECT_EQ(reminders.quickText(2), QStringLiteral("Звонок"));
    // Zero, a negative number and a delay too large to arm are each refused with one box. For
    // example, 99999999 minutes × 60000 is about 6.0e12 ms, far above the int range. With the
    // earlier refusal that makes four messages, and quick3 stays enabled.
    for (const char *delay : {"0", "-3", "99999999"}) {
        prompts.inputAnswers = {QString::fromLatin1(delay), QStringLiteral("Звонок")};
        menu.trigger(QStringLiteral("quick3"));
        EXPECT_FALSE(reminders.quickTimer(2).isActive()) << delay;
    }
    EXPECT_EQ(prompts.messages.size(), 4);
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("quick3")));

    // Due: the item comes back, the chime plays and the box shows the text.
    fire(reminders.quickTimer(0));
    EXPECT_FALSE(reminders.quickTimer(0).isActive());
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("quick1")));
    EXPECT_EQ(sound.played.last(), pieces("DING.WAV"));
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("Быстрое напоминание"));
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Чайник"));
    EXPECT_TRUE(prompts.messages.last().topmost);
}

// --- the snooze button -------------------------------------------------------

namespace {

// Two alarms at 7:30: the first shows a box that can be put off, the second only launches a
// program.
const QString kSnoozeAlarms =
    QStringLiteral("[Настройки]\r\nВыключатель_будильников=1\r\nВсего_будильников=2\r\n"
                   "[0]\r\nВключен=1\r\nВремя=7:30:00\r\nСообщение=Вставай\r\n"
                   "[1]\r\nВключен=1\r\nВремя=7:30:00\r\nЗапуск_программы=1\r\n"
                   "Коммандная_строка=/usr/bin/xterm\r\n");

} // namespace

// otherAnswers sets, box by box, whether the other button (put off) is pressed. Pressed at 7:30:40
// with 7 minutes, the alarm returns at 7:37:00, not 7:37:40. Pressed again it returns at 7:44,
// where OK ends it. onMessage fires the ring timer once per box, giving three "bud.WAV" plays.
TEST_F(AlertsTest, ASnoozedAlarmRingsAgainUntilOK)
{
    loadSettings(kSnoozeAlarms +
                 QStringLiteral("[Дополнительно]\r\nОтложить_будильник=1\r\nОтложить_минут=7\r\n"));
    AlarmClock alarms(ctx);
    QList<bool> ringingDuringBox;
    prompts.onMessage = [&] {
        ringingDuringBox << alarms.ringTimer().isActive();
        fire(alarms.ringTimer());
    };
    // Put off twice, then OK. The button is pressed 40 s into the minute; the
    // alarm comes back at the start of the minute seven minutes on.
    prompts.otherAnswers = {true, true, false};
    now = QDateTime(QDate(2026, 12, 19), QTime(7, 30, 40));
    alarms.check(now);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Будильник"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Вставай"));
    // The button caption carries the configured minutes.
    EXPECT_EQ(prompts.messages[0].otherButton, QStringLiteral("Отложить на 7 мин."));
    EXPECT_TRUE(prompts.messages[0].topmost);
    EXPECT_EQ(shell.opened, QStringList{QStringLiteral("/usr/bin/xterm")}); // no box to put off
    // One snoozed alarm is pending once the first box is put off, and the ringing has stopped
    // because the box is closed.
    EXPECT_EQ(alarms.snoozedCount(), 1);
    EXPECT_FALSE(alarms.isRinging());

    // The snooze rings even when the alarm's own minute does not match.
    at(7, 36);
    alarms.check(now);
    EXPECT_EQ(prompts.messages.size(), 1);
    at(7, 37);
    alarms.check(now);
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Вставай"));
    EXPECT_EQ(prompts.messages[1].otherButton, QStringLiteral("Отложить на 7 мин."));
    at(7, 44);
    alarms.check(now);
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(alarms.snoozedCount(), 0); // OK ended it

    at(7, 51);
    alarms.check(now);
    EXPECT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(ringingDuringBox, (QList<bool>{true, true, true}));
    EXPECT_EQ(sound.played.count(pieces("bud.WAV")), 3);
    EXPECT_EQ(shell.opened.size(), 1); // the program alarm was never put off
}

// Without Отложить_будильник the box has no other button, so the queued true answer has no effect,
// nothing is snoozed, and 7:37 brings no second box.
TEST_F(AlertsTest, WithoutTheOptionTheBoxHasOKAlone)
{
    // The minutes alone do not turn the button on.
    loadSettings(kSnoozeAlarms + QStringLiteral("[Дополнительно]\r\nОтложить_минут=7\r\n"));
    AlarmClock alarms(ctx);
    prompts.otherAnswers = {true};
    at(7, 30);
    alarms.check(now);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].otherButton.isEmpty());
    EXPECT_EQ(alarms.snoozedCount(), 0);
    at(7, 37);
    alarms.check(now);
    EXPECT_EQ(prompts.messages.size(), 1);
}
