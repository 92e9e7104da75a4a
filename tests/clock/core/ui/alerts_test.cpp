// The clock's voice and alerts through the real window, with recorded sound.
#include "common/Cp1251.h"
#include "tests/support/ClockFixture.h"
#include "clock/core/ui/MainWindow.h"
#include "clock/core/ui/MessageWindow.h"
#include "tests/support/TestSupport.h"
#include "clock/core/ui/ToolWindowHost.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace vremix;
using namespace vremix::clock;

namespace {

// Splits a space-separated list of sound file names into the list form the recorded sound keeps
// for one playback, dropping empty pieces, so "a.wav  b.wav" gives two names.
QStringList pieces(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// Runs a window timer's handlers now, as if its period had passed.
void fire(QTimer &timer)
{
    // Emitting the signal synchronously neither restarts nor stops the timer itself, so any change
    // in isActive seen after a fire comes from the handlers.
    QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
}

// A clock on a 1280x800 screen on Saturday 19.12.2026.
class AlertsTest : public test::ClockFixture
{
protected:
    // The screen size and the time are set here, before the tests call start, so each window is
    // built on a 1280x800 screen at 7:00.
    AlertsTest()
    {
        screen = QSize(1280, 800);
        at(7, 0);
    }
    // Only the hour and minute vary and seconds stay zero, so at(7, 30) lands exactly on the
    // half-hour.
    void at(int h, int m) { now = QDateTime(QDate(2026, 12, 19), QTime(h, m, 0)); }
};

} // namespace

TEST_F(AlertsTest, GreetsSpeaksOnTheHourAndChimes)
{
    // With Здороваться=1, start alone has already played one file before any tick.
    auto w = start(QStringLiteral("[Настройки]\r\nЗдороваться=1\r\n"));
    EXPECT_EQ(sound.played, QList<QStringList>{pieces("gm.wav")});
    // The first tick at 7:00 speaks the full hour as a single playback of three files.
    w->tick();
    EXPECT_EQ(sound.played.last(), pieces("7.wav chasov.wav rovno.wav"));
    at(7, 30);
    w->tick();
    EXPECT_EQ(sound.played.last(), pieces("DING.WAV"));
    // Three playbacks in all: the greeting, the hour and the half-hour chime, with nothing else in
    // between.
    EXPECT_EQ(sound.played.size(), 3);
}

TEST_F(AlertsTest, DoubleClickSpeaksWithTheSignal)
{
    // With Звук_перед=1 the signal file comes first within the same playback, and 22 minutes are
    // spoken as 20 plus 2m, so one double click gives one six-file list.
    auto w = start(QStringLiteral("[Настройки]\r\nЗвук_перед=1\r\nСказать_по_часам=0\r\n"));
    at(22, 22);
    QTest::mouseDClick(w->clockLabel(), Qt::LeftButton);
    EXPECT_EQ(sound.played, QList<QStringList>{pieces("do.wav 22.wav chasa.wav 20.wav 2m.wav minuti.wav")});
}

TEST_F(AlertsTest, SayTimeSlotSpeaksBesideTheHour)
{
    // Slot 0 of Скажи_время is set to 12:30:00 with the master switch on.
    auto w = start(QStringLiteral("[Скажи_время]\r\nОбщий_выключатель=1\r\n0=12:30:00\r\n"));
    at(12, 30);
    // One tick at 12:30 yields two playbacks in order: the spoken time, then the chime that the
    // half-hour brings anyway.
    w->tick();
    EXPECT_EQ(sound.played, (QList<QStringList>{pieces("12.wav chasov.wav 30.wav minut.wav"),
                                                pieces("DING.WAV")}));
}

TEST_F(AlertsTest, AlarmsFireInOrderAndRingWhileTheBoxIsOpen)
{
    // Three alarms share 7:30; [0] and [2] carry a message and [1] only launches a program, so two
    // boxes and one opened command are expected.
    auto w = start(QStringLiteral(
        "[Настройки]\r\nВыключатель_будильников=1\r\nВсего_будильников=3\r\nСказать_по_часам=0\r\n"
        "[0]\r\nВключен=1\r\nВремя=7:30:00\r\nСообщение=Вставай\r\n"
        "[1]\r\nВключен=1\r\nВремя=7:30:00\r\nЗапуск_программы=1\r\nКоммандная_строка=/usr/bin/xterm\r\n"
        "[2]\r\nВключен=1\r\nВремя=7:30:00\r\nУчитываем_дни=1\r\nДни_недели=67\r\nСообщение=Выходной\r\n"));
    QList<bool> ringingDuringBox;
    QList<int> ringPeriod;
    // The hook runs while each box is shown, recording whether the ring timer is running at that
    // moment and its period.
    prompts.onMessage = [&] {
        ringingDuringBox << w->timer(TimerId::AlarmRing).isActive();
        ringPeriod << w->timer(TimerId::AlarmRing).interval();
    };
    at(7, 30);
    w->tick();
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Будильник"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Вставай"));
    EXPECT_TRUE(prompts.messages[0].topmost);
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Выходной"));
    EXPECT_EQ(shell.opened, QStringList{QStringLiteral("/usr/bin/xterm")});
    EXPECT_EQ(ringingDuringBox, (QList<bool>{true, true}));
    EXPECT_EQ(ringPeriod, (QList<int>{700, 700}));
    // Both boxes saw a period of 700 ms; once the last box closes the ring timer is stopped and
    // the window no longer reports ringing.
    EXPECT_FALSE(w->timer(TimerId::AlarmRing).isActive());
    EXPECT_FALSE(w->isRinging());
}

TEST_F(AlertsTest, AlarmRingRepeatsWithARisingPeriod)
{
    auto w = start(QStringLiteral(
        "[Настройки]\r\nВыключатель_будильников=1\r\nВсего_будильников=1\r\n"
        "[0]\r\nВключен=1\r\nВремя=7:30:00\r\nСообщение=Подъём\r\n"));
    QList<int> periods;
    prompts.onMessage = [&] {
        // Three rings happen while the box is open.
        for (int i = 0; i < 3; ++i) {
            // Each manual ring lengthens the period by one millisecond, so 700 becomes 701, 702
            // and 703, and each ring plays bud.WAV once.
            fire(w->timer(TimerId::AlarmRing));
            periods << w->timer(TimerId::AlarmRing).interval();
        }
    };
    at(7, 30);
    w->tick();
    EXPECT_EQ(periods, (QList<int>{701, 702, 703}));
    EXPECT_EQ(sound.played.count(pieces("bud.WAV")), 3);
    EXPECT_FALSE(w->timer(TimerId::AlarmRing).isActive());
}

TEST_F(AlertsTest, IntervalReminderBoxAfterTheSound)
{
    auto w = start(QStringLiteral("[Настройки]\r\nВыключатель_таймера=1\r\nТаймер=5000\r\n"
                                  "Сообщение_таймера=Разомнись\r\n"));
    // Таймер=5000 is the interval in milliseconds, already running right after start.
    EXPECT_TRUE(w->timer(TimerId::IntervalReminder).isActive());
    EXPECT_EQ(w->timer(TimerId::IntervalReminder).interval(), 5000);
    // Holding the sound keeps the playback unfinished, so the test can see that the box appears
    // only after finishAll releases it.
    sound.hold = true;
    fire(w->timer(TimerId::IntervalReminder));
    EXPECT_EQ(sound.played.last(), pieces("bud.WAV"));
    EXPECT_TRUE(prompts.messages.isEmpty()); // the box waits for the sound
    sound.finishAll();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Сообщение"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Разомнись"));
}

TEST_F(AlertsTest, FullScreenMessageWindowOnceAtATime)
{
    // With Блокировка_экрана=1 the reminder opens a MessageWindow instead of a prompt box; the
    // reminder is fired by hand.
    auto w = start(QStringLiteral("[Настройки]\r\nБлокировка_экрана=1\r\nСообщение_таймера=Обед\r\n"));
    fire(w->timer(TimerId::IntervalReminder));
    auto *first = qobject_cast<MessageWindow *>(w->tools().find(MessageWindow::windowName()));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textLabel()->text(), QStringLiteral("Обед"));
    // The message window covers the whole 1280x800 screen set by the fixture.
    EXPECT_EQ(first->size(), QSize(1280, 800));
    EXPECT_EQ(first->textLabel()->font().pixelSize(), 48);
    EXPECT_TRUE(first->textLabel()->font().bold());

    fire(w->timer(TimerId::IntervalReminder)); // still open: only the sound
    EXPECT_EQ(w->tools().find(MessageWindow::windowName()), first);
    // Two sounds in total, one per fire, and no prompt box for either.
    EXPECT_EQ(sound.played.size(), 2);
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A double click on the text closes the window, so the next fire opens a new one.
    QTest::mouseDClick(first->textLabel(), Qt::LeftButton);
    EXPECT_EQ(w->tools().find(MessageWindow::windowName()), nullptr);
    fire(w->timer(TimerId::IntervalReminder));
    auto *second = w->tools().find(MessageWindow::windowName());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(AlertsTest, QuickReminders)
{
    auto w = start();
    // Answers are taken in order, the delay box first and then the text box; "1,5" with a decimal
    // comma is 1.5 minutes, 1.5 × 60000 = 90000 ms.
    prompts.inputAnswers = {QStringLiteral("1,5"), QStringLiteral("Чайник")};
    w->action(QStringLiteral("quick1"))->trigger();
    EXPECT_TRUE(w->timer(TimerId::QuickReminder1).isActive());
    EXPECT_EQ(w->timer(TimerId::QuickReminder1).interval(), 90000);
    // While a slot is armed its menu item is disabled; the other slots stay usable.
    EXPECT_FALSE(w->action(QStringLiteral("quick1"))->isEnabled());
    EXPECT_TRUE(w->action(QStringLiteral("quick2"))->isEnabled());
    EXPECT_EQ(prompts.inputs, (QStringList{QStringLiteral("Быстрое напоминание|Напомнить через ... минут|10"),
                                           QStringLiteral("Быстрое напоминание|Напомнить о ... |Совещание")}));

    // Cancel in both boxes: ten minutes, "Совещание".
    w->action(QStringLiteral("quick2"))->trigger();
    // Ten minutes is 10 × 60000 = 600000 ms; quickReminderText counts from zero, so index 1 is the
    // second slot.
    EXPECT_EQ(w->timer(TimerId::QuickReminder2).interval(), 600000);
    EXPECT_EQ(w->quickReminderText(1), QStringLiteral("Совещание"));

    // A word, or no positive delay: refused, nothing armed, the item stays usable.
    prompts.inputAnswers = {QStringLiteral("скоро"), QStringLiteral("Звонок")};
    w->action(QStringLiteral("quick3"))->trigger();
    ASSERT_EQ(prompts.messages.size(), 1);
    // The message names the refused answer; the text box is still asked, since slot index 2 holds
    // Звонок afterwards.
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("'скоро' is not a valid floating point value"));
    EXPECT_EQ(w->quickReminderText(2), QStringLiteral("Звонок"));
    // Zero and -3 are not positive; 99999999 minutes is about 6.0 × 10^12 ms, far beyond the
    // 2147483647 an int interval can hold. Each refusal adds one box, so 1 + 3 = 4 messages.
    for (const char *delay : {"0", "-3", "99999999"}) {
        prompts.inputAnswers = {QString::fromLatin1(delay), QStringLiteral("Звонок")};
        w->action(QStringLiteral("quick3"))->trigger();
        EXPECT_FALSE(w->timer(TimerId::QuickReminder3).isActive()) << delay;
    }
    EXPECT_EQ(prompts.messages.size(), 4);
    EXPECT_TRUE(w->action(QStringLiteral("quick3"))->isEnabled());

    // Due: the item comes back, the chime plays and the box shows the text.
    fire(w->timer(TimerId::QuickReminder1));
    // Since emitting timeout does not stop a timer, the inactive state here shows the due handler
    // stops it itself.
    EXPECT_FALSE(w->timer(TimerId::QuickReminder1).isActive());
    EXPECT_TRUE(w->action(QStringLiteral("quick1"))->isEnabled());
    EXPECT_EQ(sound.played.last(), pieces("DING.WAV"));
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("Быстрое напоминание"));
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Чайник"));
    EXPECT_TRUE(prompts.messages.last().topmost);
}

TEST_F(AlertsTest, FarewellIsHeardBeforeTheEnd)
{
    at(20, 0);
    // The time is set to 20:00 before start, and Прощаться=1 is read at start.
    auto w = start(QStringLiteral("[Настройки]\r\nПрощаться=1\r\n"));
    sound.hold = true;
    bool finishedInsideLoop = false;
    // Both callbacks are queued on the window, so they run only once exec has started the loop:
    // the close at once, the release 50 ms later.
    QTimer::singleShot(0, w.get(), [&] { w->close(); });
    QTimer::singleShot(50, w.get(), [&] {
        finishedInsideLoop = true;
        sound.finishAll();
    });
    // exec returning 0 after finishedInsideLoop became true shows the loop kept running, with the
    // farewell held, until the sound was released; the last playback is se.wav.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(finishedInsideLoop);
    EXPECT_EQ(sound.played.last(), pieces("se.wav"));
}
