// Notes, CD trays, autostart and the scrolling line from the clock's menu.
#include "tests/support/ClockFixture.h"
#include "clock/core/ui/DateTimeWindow.h"
#include "clock/core/ui/LayoutIndicatorWindow.h"
#include "clock/core/ui/ToolWindowHost.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;

namespace {

class ServicesTest : public test::ClockFixture
{
protected:
    ServicesTest() { now = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)); }
    // Full path of a program in the test directory, where the clock looks for the programs it
    // starts.
    QString program(const char *name) const { return dir.path() + u'/' + QString::fromLatin1(name); }
};

} // namespace

TEST_F(ServicesTest, NotesOpenAtStartAndFromTheMenu)
{
    // Notes 2 and 5 are switched on, so both are started at launch with their number as the
    // argument.
    auto w = start(QStringLiteral("[Настройки]\r\nЗаписка2=1\r\nЗаписка5=1\r\n"));
    EXPECT_EQ(desktop.started, (QStringList{program("razezez") + QStringLiteral(" 2"),
                                            program("razezez") + QStringLiteral(" 5")}));
    EXPECT_TRUE(w->action(QStringLiteral("note2"))->isChecked());

    w->action(QStringLiteral("note2"))->trigger(); // checked: close it
    EXPECT_EQ(desktop.closed, QList<int>{2});
    // The notes array is zero-based: note2 is notes[1] and note1 is notes[0].
    EXPECT_FALSE(w->settings().notes[1]);
    w->action(QStringLiteral("note1"))->trigger();
    EXPECT_EQ(desktop.started.last(), program("razezez") + QStringLiteral(" 1"));
    EXPECT_TRUE(w->settings().notes[0]);
}

TEST_F(ServicesTest, CdDrivesFillTheirItems)
{
    // Two drives fill cd1 and cd2 with their device paths; cd3 stays hidden.
    discs.all = {QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr1")};
    auto w = start();
    EXPECT_TRUE(w->action(QStringLiteral("cd1"))->isVisible());
    EXPECT_EQ(w->action(QStringLiteral("cd1"))->text(), QStringLiteral("/dev/sr0"));
    EXPECT_EQ(w->action(QStringLiteral("cd2"))->text(), QStringLiteral("/dev/sr1"));
    EXPECT_FALSE(w->action(QStringLiteral("cd3"))->isVisible());
    w->action(QStringLiteral("cd2Open"))->trigger();
    w->action(QStringLiteral("cd1Close"))->trigger();
    // Tray requests are recorded in the order triggered, each with its direction.
    EXPECT_EQ(discs.trays, (QStringList{QStringLiteral("/dev/sr1 open"), QStringLiteral("/dev/sr0 close")}));
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A non-empty trayError makes the fake fail; its text becomes an error message titled
    // Open/Close CD.
    discs.trayError = QStringLiteral("No medium found");
    w->action(QStringLiteral("cd1Open"))->trigger();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Open/Close CD"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("No medium found"));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
}

TEST_F(ServicesTest, WithoutDrivesOnlyTheDiscCheckShows)
{
    // The fixture lists no drives here, so only the disc-check item of the CD-ROM submenu stays
    // visible.
    auto w = start();
    QStringList visible;
    for (QAction *a : w->action(QStringLiteral("cdrom"))->menu()->actions()) {
        if (a->isVisible())
            visible << a->text();
    }
    EXPECT_EQ(visible, QStringList{QStringLiteral("Не забываем диски")});
}

TEST_F(ServicesTest, AutostartFollowsTheEntry)
{
    auto w = start();
    EXPECT_FALSE(w->action(QStringLiteral("autostart"))->isChecked());
    // Each trigger toggles the entry; it points at the clock program in the test directory.
    w->action(QStringLiteral("autostart"))->trigger();
    EXPECT_TRUE(desktop.autostart);
    EXPECT_EQ(desktop.autostartProgram, program("clock"));
    EXPECT_TRUE(w->action(QStringLiteral("autostart"))->isChecked());
    w->action(QStringLiteral("autostart"))->trigger();
    EXPECT_FALSE(desktop.autostart);
    EXPECT_FALSE(w->action(QStringLiteral("autostart"))->isChecked());

    desktop.autostart = true; // an entry made earlier is seen at start
    auto again = start();
    EXPECT_TRUE(again->action(QStringLiteral("autostart"))->isChecked());
}

TEST_F(ServicesTest, ScrollingLineHandsItsTextOn)
{
    // Only slot 1 has text, so slot 3 falls back to the default text.
    auto w = start(QStringLiteral("[Бегущая_строка]\r\n1=Ура, пятница!\r\n"));
    w->action(QStringLiteral("scroll1"))->trigger();
    w->action(QStringLiteral("scroll3"))->trigger(); // never set: the default text all the same
    EXPECT_EQ(desktop.marquee, (QStringList{QStringLiteral("Ура, пятница!"), QStringLiteral("Нет текста")}));
    // The caption keeps the first 10 characters, "Ура, пятни", and adds "...".
    EXPECT_EQ(w->action(QStringLiteral("scroll1"))->text(), QStringLiteral("Ура, пятни..."));
}

TEST_F(ServicesTest, DateAndTimeWindowSetsTheSystemClock)
{
    auto w = start();
    // The item opens a DateTimeWindow that the tool host finds under its window name.
    w->action(QStringLiteral("dateTime"))->trigger();
    auto *win = qobject_cast<DateTimeWindow *>(w->tools().find(DateTimeWindow::windowName()));
    ASSERT_TRUE(win);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Установка системной даты и времени"));
    EXPECT_EQ(win->panel()->text(), QStringLiteral("понедельник 14 Декабрь 2026 10:00:00"));
    EXPECT_TRUE(win->refreshTimer().isActive());
    now = now.addSecs(1);
    // A refresh tick rereads the fake clock, one second later by now.
    QMetaObject::invokeMethod(&win->refreshTimer(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(win->panel()->text(), QStringLiteral("понедельник 14 Декабрь 2026 10:00:01"));

    win->timePicker()->setTime(QTime(12, 34, 56));
    ASSERT_TRUE(test::findButton(win, QStringLiteral("Принять время ")));
    test::findButton(win, QStringLiteral("Принять время "))->click();
    win->datePicker()->setDate(QDate(2027, 1, 2));
    test::findButton(win, QStringLiteral("Принять дату"))->click();
    // Accepting the time keeps today's date, 14.12.2026, with 12:34:56; accepting the date keeps
    // the current time, 10:00:01 after the added second.
    EXPECT_EQ(systemClock.set, (QList<QDateTime>{QDateTime(QDate(2026, 12, 14), QTime(12, 34, 56)),
                                                 QDateTime(QDate(2027, 1, 2), QTime(10, 0, 1))}));
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A refused clock setting shows an ERROR message and records nothing.
    systemClock.accept = false;
    test::findButton(win, QStringLiteral("Принять время "))->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Время не установлено"));

    test::findButton(win, QStringLiteral("Help"))->click();
    EXPECT_TRUE(w->tools().find(QStringLiteral("Help")));
    // Exit stops the refresh timer and removes the window from the tool host.
    test::findButton(win, QStringLiteral("Выход"))->click();
    EXPECT_FALSE(win->refreshTimer().isActive());
    EXPECT_EQ(w->tools().find(DateTimeWindow::windowName()), nullptr);
}

TEST_F(ServicesTest, LayoutIndicatorNamesTheLayoutNearTheMouse)
{
    // The layout names file is written in CP1251 and maps a layout code to a short name.
    test::writeAll(dir.filePath(QStringLiteral("keybord.ini")),
                   toCp1251(QStringLiteral("[Раскладки]\r\n00000409=EN\r\n")));
    auto w = start(QStringLiteral("[Настройки]\r\nИндикатор_клавиатуры=1\r\n"));
    // The indicator setting starts a one-second polling timer at launch.
    ASSERT_TRUE(w->timer(TimerId::KeyboardIndicator).isActive());
    EXPECT_EQ(w->timer(TimerId::KeyboardIndicator).interval(), 1000);
    // One poll shows the indicator with the name of the current layout, at 110,110, and starts a
    // two-second hide timer.
    QMetaObject::invokeMethod(&w->timer(TimerId::KeyboardIndicator), "timeout", Qt::DirectConnection);
    LayoutIndicatorWindow *ind = w->layoutIndicator();
    ASSERT_TRUE(ind);
    EXPECT_TRUE(ind->isVisible());
    EXPECT_EQ(ind->text(), QStringLiteral("EN"));
    EXPECT_EQ(ind->pos(), QPoint(110, 110));
    EXPECT_TRUE(ind->hideTimer().isActive());
    EXPECT_EQ(ind->hideTimer().interval(), 2000);

    // A code missing from the names file shows "неизвестно".
    keyboard.code = QStringLiteral("00000415"); // not in the names file
    QMetaObject::invokeMethod(&w->timer(TimerId::KeyboardIndicator), "timeout", Qt::DirectConnection);
    EXPECT_EQ(ind->text(), QStringLiteral("неизвестно"));

    // Turning the item off stops the timer and clears the setting.
    w->action(QStringLiteral("keyboardIndicator"))->trigger(); // off
    EXPECT_FALSE(w->timer(TimerId::KeyboardIndicator).isActive());
    EXPECT_FALSE(w->settings().keyboardIndicator);
}

TEST_F(ServicesTest, LayoutIndicatorNeedsLayoutInformation)
{
    // Without layout information the item is disabled with a tooltip giving the reason, and the
    // timer stays off even though the settings ask for it.
    keyboard.hasLayouts = false;
    auto w = start(QStringLiteral("[Настройки]\r\nИндикатор_клавиатуры=1\r\n"));
    EXPECT_FALSE(w->action(QStringLiteral("keyboardIndicator"))->isEnabled());
    EXPECT_FALSE(w->action(QStringLiteral("keyboardIndicator"))->toolTip().isEmpty());
    EXPECT_FALSE(w->timer(TimerId::KeyboardIndicator).isActive());
}
