// The assembled clock: the strip, the menu and the features wired together,
// from the start to the end of the program.
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/MenuModel.h"
#include "clock/core/ui/DateTimeWindow.h"
#include "clock/core/ui/HelpTopics.h"
#include "clock/core/ui/JournalWindow.h"
#include "clock/core/ui/MessageWindow.h"
#include "clock/organizer/ui/NotebookWindow.h"
#include "common/IniFile.h"
#include "common/ui/HelpWindow.h"
#include "tests/support/ClockFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <functional>

#include <sys/stat.h>

using namespace vremix;
using namespace vremix::clock;
using test::findButton;
using test::fire;

namespace {

// Adds writeHelp to the clock fixture, so a test can give the help window a topic text before
// starting.
class ProgramTest : public test::ClockFixture
{
protected:
    void writeHelp(int topic, const QString &text)
    {
        // Creates the help folder if needed, then writes topic n as help/n.txt in CP1251.
        QDir(dir.path()).mkpath(QStringLiteral("help"));
        test::writeAll(dir.filePath(QStringLiteral("help/%1.txt").arg(topic)), toCp1251(text));
    }
};

} // namespace

// At the fixture's start time, Tuesday 15 December 07:00:00, the strip shows the time and speaks
// the full hour once. It takes its size from the label's font and its place from the screen width.
TEST_F(ProgramTest, StartShowsTheTimeSizedAndPlaced)
{
    auto w = start();
    QLabel *label = w->window().clockLabel();
    EXPECT_TRUE(w->window().isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Вт.15.дек 07:00:00"));
    EXPECT_EQ(w->program.tick().minuteBlockRuns(), 1); // the first tick runs the block
    EXPECT_EQ(sound.played,
              QList<QStringList>{QStringLiteral("7.wav chasov.wav rovno.wav").split(u' ')});
    const QFontMetrics fm(label->font());
    EXPECT_EQ(w->window().heightMargin(), 6); // Arial 12
    // Width is the text's advance plus 14; height is the font height plus the 6-pixel margin.
    EXPECT_EQ(w->window().size(), QSize(fm.horizontalAdvance(label->text()) + 14, fm.height() + 6));
    // On a 1920-pixel screen the strip ends 3 * 30 + 20 = 110 pixels from the right edge and sits
    // at y = 1. A 150-pixel strip, for example, lands at x = 1920 - 150 - 110 = 1660.
    EXPECT_EQ(w->pos(), QPoint(1920 - w->window().width() - 3 * 30 - 20, 1));
    EXPECT_TRUE(w->timer(TimerId::Tick).isActive());
    // The skin colours the text and rounds the strip.
    EXPECT_EQ(w->window().textColour(), QColor(QStringLiteral("#e8f4ff")));
    EXPECT_EQ(w->window().cornerRadius(), 6);
}

// Before any other window shows, the whole skin moves from the strip to the application. The first
// box therefore already carries its rules, and the strip keeps its look.
TEST_F(ProgramTest, TheSkinReachesEveryWindowBeforeItShows)
{
    // The idle clock carries only its strip's rules.
    auto w =
        start(QStringLiteral("[Настройки]\r\nВыключатель_будильников=1\r\nВсего_будильников=1\r\n"
                             "[0]\r\nВключен=1\r\nВремя=7:30:00\r\nСообщение=Вставай\r\n"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(w->window().styleSheet().contains(QStringLiteral("QFrame#PANEL")));
    QColor panelBefore = w->window().panelColour();

    // A box is the first other window: the skin is on everything before it shows.
    QString sheetDuringBox;
    // onMessage runs as the box is raised, so it captures the application's style sheet at that
    // moment.
    prompts.onMessage = [&] { sheetDuringBox = qApp->styleSheet(); };
    now = QDateTime(QDate(2026, 12, 15), QTime(7, 30));
    w->tick();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(sheetDuringBox.contains(QStringLiteral("QMessageBox")));
    // Once the application carries the skin, the strip's own sheet is cleared.
    EXPECT_TRUE(w->window().styleSheet().isEmpty());
    EXPECT_EQ(w->window().panelColour(), panelBefore); // the strip looks the same
}

// Every item in the four lists must be enabled after start; the CD-ROM item stays disabled, with a
// tooltip that mentions the drive.
TEST_F(ProgramTest, MenuItemsOfWhatIsBuiltWorkTheRestAreGrey)
{
    auto w = start();
    for (const char *id : {"saveSettings", "exit",          "help",           "hide",
                           "remember1",    "goto3",         "autoOffset",     "stayOnTop",
                           "drag",         "utilitiesHelp", "appearanceHelp", "utilities",
                           "place",        "appearance",    "about",          "about1",
                           "shutdown",     "quick1",        "scrollLine",     "stickyNotes",
                           "autostart",    "chooseFont",    "transparencyOn", "settings",
                           "dateTime",     "journalView",   "skin",           "keyboardIndicator",
                           "calculators",  "calculator",    "netCalculator",  "numberWords",
                           "integerWords", "sumRub",        "sumUah",         "mail",
                           "mailCheck",    "mailSettings"})
        EXPECT_TRUE(w->action(QString::fromLatin1(id))->isEnabled()) << id;
    for (const char *id : {"dateCalculator", "countdown", "units", "passwords", "timer", "coin",
                           "sms", "pingNow", "game", "biorhythms"})
        EXPECT_TRUE(w->action(QString::fromLatin1(id))->isEnabled()) << id;
    for (const char *id :
         {"syncTime", "sync", "syncChoose", "informer", "informerView", "informerSettings",
          "calendar", "infoWindow", "notes", "diary", "events", "misc", "biorhythms"})
        EXPECT_TRUE(w->action(QString::fromLatin1(id))->isEnabled()) << id;
    for (const char *id : {"cleanup", "bigCleanup", "cleanupSettings", "wallpaper", "wallpaperAuto",
                           "wallpaperNow", "saverShellPath", "screenSaver"})
        EXPECT_TRUE(w->action(QString::fromLatin1(id))->isEnabled()) << id;
    EXPECT_EQ(w->action(QStringLiteral("about1"))->text(),
              QStringLiteral("Говорящие часы с будильником"));
    // No CD drive here: the submenu is grey and says why, as it cannot open.
    EXPECT_FALSE(w->action(QStringLiteral("cdrom"))->isEnabled());
    EXPECT_TRUE(
        w->action(QStringLiteral("cdrom"))->toolTip().contains(QStringLiteral("дисковода")));
}

// Walks the whole menu tree and checks each visible, disabled, non-informational item: its tooltip
// is non-empty and its QAction shows the same one. The walk runs with themes on and again with
// themes off, since toggling themes changes which items are disabled.
TEST_F(ProgramTest, EveryGreyedItemSaysWhy)
{
    auto w = start();
    auto checkAll = [&](const char *state) {
        // walk calls itself on each entry's children, so nested submenus are covered too.
        std::function<void(const QList<MenuEntry> &)> walk = [&](const QList<MenuEntry> &list) {
            for (const MenuEntry &e : list) {
                const MenuBinder &menu = w->program.menu();
                if (menu.isVisible(e.id) && !menu.isEnabled(e.id) && !e.informational) {
                    EXPECT_FALSE(menu.toolTip(e.id).isEmpty()) << state << ": " << qPrintable(e.id);
                    EXPECT_EQ(w->action(e.id)->toolTip(), menu.toolTip(e.id)) << qPrintable(e.id);
                }
                walk(e.children);
            }
        };
        walk(w->program.menu().tree());
    };
    checkAll("themes on");
    EXPECT_FALSE(w->program.menu().isEnabled(QStringLiteral("backgroundColor")));
    // Themes off: the background colour comes alive, the menu skin item greys.
    w->action(QStringLiteral("themesOff"))->trigger();
    EXPECT_TRUE(w->program.menu().isEnabled(QStringLiteral("backgroundColor")));
    EXPECT_FALSE(w->program.menu().isEnabled(QStringLiteral("menuSkinOff")));
    checkAll("themes off");
}

TEST_F(ProgramTest, ShortcutsWorkWhileTheClockHasFocus)
{
    auto w = start();
    // The strip is made the active window and given focus so that the key click reaches its
    // shortcuts.
    QApplication::setActiveWindow(&w->window());
    w->window().setFocus();
    QTest::keyClick(&w->window(), Qt::Key_H, Qt::ControlModifier);
    // Ctrl+H hides the strip away, and the hide item's text switches to its opposite.
    EXPECT_TRUE(w->program.placement().isHiddenAway());
    EXPECT_EQ(w->action(QStringLiteral("hide"))->text(), QStringLiteral("Отобразить"));
}

TEST_F(ProgramTest, TheInformerWindowsOpenFromTheMenu)
{
    auto w = start();
    QApplication::setActiveWindow(&w->window());
    w->window().setFocus();
    // The viewer is a program of its own, missing from this test's folder.
    QTest::keyClick(&w->window(), Qt::Key_I, Qt::ControlModifier);
    // The viewer runs as a separate program; starting it fails here, and the one message names
    // that program.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("vremix-informer")))
        << prompts.messages[0].text.toStdString();
    // The settings item opens an in-process window instead, found by its title.
    w->action(QStringLiteral("informerSettings"))->trigger();
    EXPECT_TRUE(w->tools().find(QStringLiteral("Настройка информеров")));
}

TEST_F(ProgramTest, TheGamesOpenByCtrlGWithTheirHelp)
{
    writeHelp(14, QStringLiteral("Игры"));
    auto w = start();
    QApplication::setActiveWindow(&w->window());
    w->window().setFocus();
    QTest::keyClick(&w->window(), Qt::Key_G, Qt::ControlModifier);
    ToolWindow *games = w->tools().find(QStringLiteral("Game"));
    ASSERT_TRUE(games);
    EXPECT_EQ(games->windowTitle(), QStringLiteral("Game"));
    findButton(games, QStringLiteral("Help"))->click();
    auto *help = qobject_cast<HelpWindow *>(w->tools().find(HelpWindow::windowName()));
    ASSERT_TRUE(help);
    // The help window loads its text after the click, so the test waits for it rather than reading
    // it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->text() == QStringLiteral("Игры"); }));
}

TEST_F(ProgramTest, TheMiscellanyOpensByCtrlRWithTheSunAndMoon)
{
    writeHelp(28, QStringLiteral("Разное"));
    auto w = start();
    QApplication::setActiveWindow(&w->window());
    w->window().setFocus();
    QTest::keyClick(&w->window(), Qt::Key_R, Qt::ControlModifier);
    ToolWindow *misc = w->tools().find(QStringLiteral("Разное"));
    ASSERT_TRUE(misc);
    EXPECT_EQ(misc->windowTitle(), QStringLiteral("Разное"));
    // With every tab in, under the skin, the window still fits a laptop's
    // 1366x768 screen with room for a title bar and a panel.
    EXPECT_LE(misc->height(), 680);
    EXPECT_LE(misc->width(), 1300);
    auto *tabs = misc->findChild<QTabWidget *>();
    ASSERT_TRUE(tabs);
    // The working tabs, in the window's order.
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Солнце, луна"), QStringLiteral("Код"),
                                     QStringLiteral("Расчет веса"), QStringLiteral("Проверка Евро"),
                                     QStringLiteral("Шифрование/CRC"), QStringLiteral("Шрифты"),
                                     QStringLiteral("Обои")}));
    findButton(misc, QStringLiteral("Help"))->click();
    auto *help = qobject_cast<HelpWindow *>(w->tools().find(HelpWindow::windowName()));
    ASSERT_TRUE(help);
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->text() == QStringLiteral("Разное"); }));
}

// Ctrl+K and Ctrl+N open the two calculators; Ctrl+Alt+C, R and G then rewrite the number on the
// clipboard in words.
TEST_F(ProgramTest, TheCalculatorsOpenByTheirKeys)
{
    auto w = start();
    QApplication::setActiveWindow(&w->window());
    w->window().setFocus();
    QTest::keyClick(&w->window(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(w->tools().find(QStringLiteral("Простой калькулятор выражений")));
    QTest::keyClick(&w->window(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(w->tools().find(QStringLiteral("Сетевой калькулятор")));

    const struct
    {
        Qt::Key key;
        QString before;
        QString after;
    } cases[] = {
        {Qt::Key_C, QStringLiteral("1000001"), QStringLiteral("один миллион   один")},
        {Qt::Key_R, QStringLiteral("2,5"), QStringLiteral("два руб. 5 коп.")},
        {Qt::Key_G, QStringLiteral("2,5"), QStringLiteral("два грн. 5 коп.")},
    };
    for (const auto &c : cases) {
        QGuiApplication::clipboard()->setText(c.before);
        // The strip is made active and focused again before each key so the shortcut reaches it.
        QApplication::setActiveWindow(&w->window());
        w->window().setFocus();
        QTest::keyClick(&w->window(), c.key, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.after) << c.before.toStdString();
    }
}

// Each organizer shortcut opens a window with the exact title, trailing spaces included; each
// window is closed before the next key.
TEST_F(ProgramTest, TheOrganizerWindowsOpenByTheirKeys)
{
    auto w = start();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString title;
    } cases[] = {
        {Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("События, даты")},
        {Qt::Key_D, Qt::ControlModifier, QStringLiteral("Ежедневник ")},
        {Qt::Key_Z, Qt::ControlModifier, QStringLiteral("Записи ")},
        {Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("Календарь")},
    };
    for (const auto &c : cases) {
        QApplication::setActiveWindow(&w->window());
        w->window().setFocus();
        // Ctrl+D and Ctrl+Alt+D differ only in modifiers yet open different windows.
        QTest::keyClick(&w->window(), c.key, c.modifiers);
        ToolWindow *tool = w->tools().find(c.title);
        ASSERT_TRUE(tool) << c.title.toStdString();
        EXPECT_EQ(tool->windowTitle(), c.title);
        tool->close();
    }
    // Ctrl+D is the diary's: the date calculator's item only shows it.
    EXPECT_FALSE(w->tools().find(QStringLiteral("Калькулятор дат")));
    // The organizer handed its information window over: the item is live.
    EXPECT_TRUE(w->program.menu().isEnabled(QStringLiteral("infoWindow")));
}

// Double-clicking the label speaks the current time; entering the label starts the information
// window's delay, and opening the context menu stops it.
TEST_F(ProgramTest, TheStripsEventsReachTheirFeatures)
{
    auto w = start(QStringLiteral("[Настройки]\r\nЗвук_перед=1\r\nСказать_по_часам=0\r\n"));
    now = QDateTime(QDate(2026, 12, 15), QTime(22, 22));
    QTest::mouseDClick(w->window().clockLabel(), Qt::LeftButton);
    // Звук_перед=1 puts do.wav first; the 22 minutes are spoken as 20.wav followed by 2m.wav.
    EXPECT_EQ(sound.played.last(),
              QStringLiteral("do.wav 22.wav chasa.wav 20.wav 2m.wav minuti.wav").split(u' '));

    // Opening the menu stops the information window's delay.
    QEvent enter(QEvent::Enter);
    // The Enter event starts the delay before the information window.
    QApplication::sendEvent(w->window().clockLabel(), &enter);
    EXPECT_TRUE(w->timer(TimerId::InfoWindowDelay).isActive());
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5),
                         w->window().mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&w->window(), &ev);
    EXPECT_FALSE(w->timer(TimerId::InfoWindowDelay).isActive());
    EXPECT_TRUE(w->program.popupMenu().menu()->isVisible());
    w->program.popupMenu().menu()->close();
}

// The save writes all 56 keys of Настройки, from Слева to Индикатор_клавиатуры, with the position
// and width taken from the live strip.
TEST_F(ProgramTest, SaveSettingsWritesEveryDefaultAndTheLiveState)
{
    auto w = start();
    w->action(QStringLiteral("saveSettings"))->trigger();
    const IniFile ini(settingsFile());
    EXPECT_EQ(ini.keys(u"Настройки").first(), QStringLiteral("Слева"));
    EXPECT_EQ(ini.keys(u"Настройки").last(), QStringLiteral("Индикатор_клавиатуры"));
    EXPECT_EQ(ini.keys(u"Настройки").size(), 56);
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Слева", 0), w->pos().x());
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Длина", 0), w->window().width());
    EXPECT_EQ(ini.readString(u"Настройки", u"Шрифт", {}), QStringLiteral("Arial"));
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Размер_шрифта", 0), 12);
    EXPECT_EQ(ini.readString(u"Настройки", u"Шкура", {}), QStringLiteral("Pulsar"));
}

// Help topics share one window: a second topic reuses it, a closed window is released by a timer,
// and a window opened before that release is a new one.
TEST_F(ProgramTest, ToolWindowExistsOnceAndIsReleasedAfterClosing)
{
    writeHelp(500, QStringLiteral("Главная справка"));
    writeHelp(501, QStringLiteral("Утилиты"));
    auto w = start();
    w->action(QStringLiteral("help"))->trigger();
    ToolWindow *first = w->tools().find(HelpWindow::windowName());
    ASSERT_TRUE(first);
    w->action(QStringLiteral("utilitiesHelp"))->trigger();
    // The utilities help goes to the same window, whose text then changes to topic 501.
    EXPECT_EQ(w->tools().find(HelpWindow::windowName()), first);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<HelpWindow *>(first)->text() == QStringLiteral("Утилиты"); }));
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    // Exactly one top-level widget carries the help window's name.
    EXPECT_EQ(std::count_if(topLevel.cbegin(), topLevel.cend(),
                            [](QWidget *t) { return t->objectName() == HelpWindow::windowName(); }),
              1);

    QPointer<ToolWindow> closed = first;
    first->close();
    // Closing only queues the window; the ReleaseWindows timer deletes it later.
    EXPECT_EQ(w->tools().pendingCount(), 1);
    EXPECT_TRUE(w->timer(TimerId::ReleaseWindows).isActive());
    // Opened again before the release tick: a fresh, working window.
    w->action(QStringLiteral("help"))->trigger();
    auto *second = qobject_cast<HelpWindow *>(w->tools().find(HelpWindow::windowName()));
    ASSERT_TRUE(second);
    EXPECT_NE(second, closed.data());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return second->text() == QStringLiteral("Главная справка"); }));
    // The old window is deleted within 2 s, and the timer stops once nothing is pending, while the
    // new window stays up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
    EXPECT_FALSE(w->timer(TimerId::ReleaseWindows).isActive());
    EXPECT_TRUE(second->isVisible());

    // A missing topic says so and keeps the text.
    w->program.help().show(77);
    // Topic 77 has no file: the message names help/77.txt, and the window keeps its text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.messages.size() == 1; }));
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Cannot open file \"")));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("help/77.txt")));
    EXPECT_EQ(second->text(), QStringLiteral("Главная справка"));
}

TEST_F(ProgramTest, ExitSavesAndEndsWithStatusOne)
{
    // Автопозиция=0 keeps the manual move from being replaced by the automatic placement.
    auto w = start(QStringLiteral("[Настройки]\r\nАвтопозиция=0\r\n"));
    w->window().move(640, 20);
    // The trigger is queued so that it runs inside exec(), where exit can end the loop.
    QTimer::singleShot(0, &w->window(), [&] { w->action(QStringLiteral("exit"))->trigger(); });
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Настройки", u"Слева", 0), 640);
}

// The program may end with any of its windows open; each still reaches the
// state of its feature as it goes (the notebook writes its pages then).
TEST_F(ProgramTest, TheProgramEndsWithItsWindowsStillOpen)
{
    // Opens a window for each listed item, then lets the program end with all of them open. The
    // notebook page written before the end is there on the next start.
    const auto notebook = [](test::ClockUnderTest &w) {
        return qobject_cast<organizer::NotebookWindow *>(
            w.tools().find(organizer::NotebookWindow::windowName()));
    };
    {
        auto w = start();
        for (const char *id : {"dateCalculator",
                               "notes",
                               "diary",
                               "calendar",
                               "calculator",
                               "netCalculator",
                               "units",
                               "events",
                               "cleanupSettings",
                               "dateTime",
                               "biorhythms",
                               "misc",
                               "timer",
                               "passwords",
                               "game",
                               "mailSettings",
                               "sms",
                               "informerSettings",
                               "journalView",
                               "saverShellPath",
                               "help"}) {
            // Each trigger must add at least one top-level widget, showing that every item opened
            // a window.
            const int before = int(QApplication::topLevelWidgets().size());
            w->action(QString::fromLatin1(id))->trigger();
            EXPECT_GT(QApplication::topLevelWidgets().size(), before) << id;
        }
        ASSERT_TRUE(notebook(*w));
        notebook(*w)->page(0)->setPlainText(QStringLiteral("до выхода"));
    }
    // The first program went out of scope with its windows open; this second start reads what the
    // notebook saved at that point.
    auto w = start();
    w->action(QStringLiteral("notes"))->trigger();
    ASSERT_TRUE(notebook(*w));
    EXPECT_EQ(notebook(*w)->page(0)->toPlainText(), QStringLiteral("до выхода"));
}

// With the journal on, closing the strip saves the position, ends exec() with 0 and journals both
// the start and the close. The journal viewer then lists the counters and the day.
TEST_F(ProgramTest, ClosingTheStripSavesJournalsAndEndsTheLoop)
{
    const QString log = dir.filePath(QStringLiteral("ClockLog.ini"));
    {
        auto w = start(QStringLiteral("[Настройки]\r\nАвтопозиция=0\r\nЖурнал=1\r\n"));
        w->window().move(700, 30);
        // The close comes five seconds after the start, so it is journaled at 7:00:05.
        now = now.addSecs(5);
        QTimer::singleShot(0, &w->window(), [&] { w->window().close(); });
        EXPECT_EQ(QApplication::exec(), 0);
    }
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Настройки", u"Слева", 0), 700);
    const IniFile ini(log);
    EXPECT_EQ(ini.readString(u"15.12.2026", u"7:00:00", {}), QStringLiteral("Старт >ivan<"));
    EXPECT_EQ(ini.readString(u"15.12.2026", u"7:00:05", {}),
              QStringLiteral("Неизвестное выключение >ivan<"));

    // The viewer lists the days and the counters, and shows a chosen section.
    auto w = start();
    w->action(QStringLiteral("journalView"))->trigger();
    auto *viewer = qobject_cast<JournalWindow *>(w->tools().find(JournalWindow::windowName()));
    ASSERT_TRUE(viewer);
    QStringList sections;
    for (int i = 0; i < viewer->sectionList()->count(); ++i)
        sections << viewer->sectionList()->item(i)->text();
    EXPECT_EQ(sections, (QStringList{QStringLiteral("Statistics"), QStringLiteral("15.12.2026")}));
    viewer->sectionList()->setCurrentRow(0);
    ASSERT_GT(viewer->lineList()->count(), 0);
    // The second start raises the Starts counter to 2 in the Statistics section.
    EXPECT_EQ(viewer->lineList()->item(0)->text(), QStringLiteral("Starts=2"));
}

// A full-screen reminder opens once. Firing again while it is open only plays the sound, Escape
// leaves it up, a double-click closes it, and the next firing opens it again.
TEST_F(ProgramTest, FullScreenReminderOnceAtATime)
{
    screen = QSize(1280, 800);
    auto w =
        start(QStringLiteral("[Настройки]\r\nБлокировка_экрана=1\r\nСообщение_таймера=Обед\r\n"));
    fire(w->timer(TimerId::IntervalReminder));
    auto *first = qobject_cast<MessageWindow *>(w->tools().find(MessageWindow::windowName()));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textLabel()->text(), QStringLiteral("Обед"));
    // The window covers the whole 1280x800 screen and shows the text bold at 48 pixels.
    EXPECT_EQ(first->size(), QSize(1280, 800));
    EXPECT_EQ(first->textLabel()->font().pixelSize(), 48);
    EXPECT_TRUE(first->textLabel()->font().bold());

    fire(w->timer(TimerId::IntervalReminder)); // still open: only the sound
    EXPECT_EQ(w->tools().find(MessageWindow::windowName()), first);
    // Escape does not put it away; a double click does.
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(w->tools().find(MessageWindow::windowName()), first);
    EXPECT_TRUE(prompts.messages.isEmpty());

    QTest::mouseDClick(first->textLabel(), Qt::LeftButton);
    EXPECT_EQ(w->tools().find(MessageWindow::windowName()), nullptr);
    fire(w->timer(TimerId::IntervalReminder));
    auto *second = w->tools().find(MessageWindow::windowName());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
}

// The date and time window shows the fixture's time and refreshes it by its timer. It sets the
// system clock from its pickers and reports a refusal once the system answers.
TEST_F(ProgramTest, DateAndTimeWindowSetsTheSystemClock)
{
    now = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0));
    auto w = start();
    w->action(QStringLiteral("dateTime"))->trigger();
    auto *win = qobject_cast<DateTimeWindow *>(w->tools().find(DateTimeWindow::windowName()));
    ASSERT_TRUE(win);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Установка системной даты и времени"));
    EXPECT_EQ(win->panel()->text(), QStringLiteral("понедельник 14 Декабрь 2026 10:00:00"));
    EXPECT_TRUE(win->refreshTimer().isActive());
    // The date picker speaks the reader's long date form (Russian under C).
    EXPECT_EQ(win->datePicker()->displayFormat(),
              QLocale(QLocale::Russian).dateFormat(QLocale::LongFormat));
    now = now.addSecs(1);
    fire(win->refreshTimer());
    EXPECT_EQ(win->panel()->text(), QStringLiteral("понедельник 14 Декабрь 2026 10:00:01"));

    win->timePicker()->setTime(QTime(12, 34, 56));
    ASSERT_TRUE(findButton(win, QStringLiteral("Принять время ")));
    findButton(win, QStringLiteral("Принять время "))->click();
    win->datePicker()->setDate(QDate(2027, 1, 2));
    findButton(win, QStringLiteral("Принять дату"))->click();
    // Accepting the time keeps today's date, 14 December, with 12:34:56; accepting the date keeps
    // the current time, 10:00:01, with 2 January 2027.
    EXPECT_EQ(systemClock.set, (QList<QDateTime>{QDateTime(QDate(2026, 12, 14), QTime(12, 34, 56)),
                                                 QDateTime(QDate(2027, 1, 2), QTime(10, 0, 1))}));
    // A short wait lets any late answer arrive; with accept on, no message follows.
    QTest::qWait(20);
    EXPECT_TRUE(prompts.messages.isEmpty());

    // The refusal is reported when the system answers.
    systemClock.accept = false;
    findButton(win, QStringLiteral("Принять время "))->click();
    // The refusal is not reported during the click, only when the system's answer comes back.
    EXPECT_TRUE(prompts.messages.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.messages.isEmpty(); }, 5000));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Время не установлено"));

    findButton(win, QStringLiteral("Help"))->click();
    EXPECT_TRUE(w->tools().find(QStringLiteral("Help")));
    findButton(win, QStringLiteral("Выход"))->click();
    // The exit button stops the refresh timer and releases the window.
    EXPECT_FALSE(win->refreshTimer().isActive());
    EXPECT_EQ(w->tools().find(DateTimeWindow::windowName()), nullptr);
}

// When the session manager asks the program to commit its data, it saves its settings without
// asking questions and journals nothing beyond the start.
TEST_F(ProgramTest, TheSessionManagersRequestSavesAndAsksOnlyWhenAllowed)
{
    // The disc check is on and a disc is loaded, so there would be something to ask about if
    // asking were allowed.
    discs.all = {QStringLiteral("/dev/sr0")};
    discs.loaded = discs.all;
    auto w = start(QStringLiteral("[Настройки]\r\nПроверка_дисков_в_приводе=1\r\nЖурнал=1\r\n"));
    auto *manager = qApp->findChild<QSessionManager *>();
    if (!manager)
        GTEST_SKIP() << "this platform has no session manager object";
    // This platform's manager lets nobody ask: no question, the data is saved,
    // and nothing is journaled before the session really ends.
    emit qApp->commitDataRequest(*manager);
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(IniFile(settingsFile()).readString(u"Настройки", u"Шкура", {}),
              QStringLiteral("Pulsar"));
    // Only the start entry, at 7:00:00, is in the day's journal section.
    EXPECT_EQ(IniFile(dir.filePath(QStringLiteral("ClockLog.ini"))).keys(u"15.12.2026"),
              QStringList{QStringLiteral("7:00:00")});
}

// A settings file that is a FIFO or larger than IniFile::kMaxFileSize is refused with one warning.
// The program runs on its defaults, and a save leaves the file as it was.
TEST_F(ProgramTest, AHostileSettingsFileIsRefusedAndNeverOverwritten)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> make;
        const char *reason;
    };
    const Case cases[] = {
        // A FIFO would block the start for ever.
        {"fifo",
         [](const QString &path) {
             // mkfifo with mode 0600 makes a named pipe at the settings path.
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         },
         "это не обычный файл"},
        {"too large",
         [](const QString &path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The file is one byte over IniFile::kMaxFileSize.
             ASSERT_TRUE(f.resize(IniFile::kMaxFileSize + 1));
         },
         "он больше 16 МБ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file and no messages, since the cases share one fixture.
        QFile::remove(settingsFile());
        prompts.messages.clear();
        c.make(settingsFile());
        const QFileInfo before(settingsFile());
        {
            auto w = start();
            ASSERT_EQ(prompts.messages.size(), 1);
            EXPECT_TRUE(prompts.messages[0].text.contains(QString::fromUtf8(c.reason)))
                << prompts.messages[0].text.toStdString();
            EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
            // The running settings equal the store's, which here are the defaults.
            EXPECT_EQ(w->settings(), w->program.store().get()); // the defaults, running
            EXPECT_EQ(w->window().clockLabel()->text(), QStringLiteral("Вт.15.дек 07:00:00"));
            w->action(QStringLiteral("saveSettings"))->trigger();
        }
        const QFileInfo after(settingsFile());
        // The file has the same size and kind after the save, so the refused file was not
        // rewritten.
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.isFile(), before.isFile());
    }
}
