#include "clock/core/logic/ClockSettings.h"
#include "common/Cp1251.h"
#include "tests/support/ClockFixture.h"
#include "common/ui/HelpWindow.h"
#include "common/IniFile.h"
#include "clock/core/ui/JournalWindow.h"
#include "clock/core/ui/MainWindow.h"
#include "tests/support/TestSupport.h"
#include "clock/core/ui/ToolWindowHost.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace vremix;
using namespace vremix::clock;

namespace {

// A clock on a 1920x1080 screen at 07:00 on 15.12.2026, with help texts.
class ClockWindowTest : public test::ClockFixture
{
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("help"));
        now = QDateTime(QDate(2026, 12, 15), QTime(7, 0, 0));
    }

    void writeHelp(int topic, const QString &text)
    {
        test::writeAll(dir.filePath(QStringLiteral("help/%1.txt").arg(topic)), toCp1251(text));
    }
};

QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << a->text();
    return out;
}

} // namespace

TEST_F(ClockWindowTest, FirstTickShowsTheTimeSizedAndPlaced)
{
    auto w = start();
    EXPECT_EQ(w->clockLabel()->text(), QStringLiteral("--==Ortiva==--"));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->pos(), QPoint(385, 6));

    w->tick();
    EXPECT_EQ(w->minuteBlockRuns(), 1); // 07:00:00, yet the first tick runs the block
    EXPECT_EQ(w->clockLabel()->text(), QStringLiteral("Вт.15.дек 07:00:00"));
    const QFontMetrics fm(w->clockLabel()->font());
    EXPECT_EQ(w->heightMargin(), 6); // Arial 12
    EXPECT_EQ(w->size(), QSize(fm.horizontalAdvance(w->clockLabel()->text()) + 14, fm.height() + 6));
    EXPECT_EQ(w->pos(), QPoint(1920 - w->width() - 3 * 30 - 20, 1));
    EXPECT_TRUE(w->clockLabel()->toolTip().isEmpty()); // "Подсказка" is off

    now = now.addSecs(30);
    w->tick();
    EXPECT_EQ(w->minuteBlockRuns(), 1);
    now = now.addSecs(30);
    w->tick();
    EXPECT_EQ(w->minuteBlockRuns(), 2);
}

TEST_F(ClockWindowTest, SettingsApplyAtStart)
{
    test::writeAll(settingsFile(),
                   toCp1251(QStringLiteral(
                       "[Настройки]\r\nАвтопозиция=0\r\nСлева=100\r\nСверху=200\r\n"
                       "Формат=hh:nn\r\nПодсказка=1\r\nРазмер_шрифта=13\r\nЧастота_обновления=250\r\n"
                       "Поверх=0\r\nx2=1200\r\ny2=0\r\n[Бегущая_строка]\r\n1=Это очень длинный текст\r\n"
                       "2=Кот\r\n")));
    auto w = start();
    w->tick();
    EXPECT_EQ(w->clockLabel()->text(), QStringLiteral("07:00"));
    EXPECT_EQ(w->clockLabel()->toolTip(),
              QStringLiteral("Сегодня - вторник 15 Декабрь 2026 года.  Сейчас - 07:00"));
    EXPECT_EQ(w->pos(), QPoint(100, 200));
    EXPECT_EQ(w->heightMargin(), 5);
    EXPECT_EQ(w->timer(TimerId::Tick).interval(), 250);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->action(QStringLiteral("stayOnTop"))->isChecked());
    EXPECT_EQ(w->action(QStringLiteral("goto2"))->text(), QStringLiteral("1200/0"));
    EXPECT_EQ(w->action(QStringLiteral("scroll1"))->text(), QStringLiteral("Это очень ..."));
    EXPECT_EQ(w->action(QStringLiteral("scroll2"))->text(), QStringLiteral("Кот..."));
}

TEST_F(ClockWindowTest, MenuHasTheWholeTree)
{
    auto w = start();
    const QMenu *menu = w->popupMenu();
    EXPECT_EQ(captions(menu),
              (QStringList{QStringLiteral("Утилиты "), QStringLiteral("CD-ROM"), QStringLiteral("Компьютер"),
                           QStringLiteral("Место"), QStringLiteral("Информер"), QStringLiteral("E-Mail"),
                           QStringLiteral("SMS"), QStringLiteral("Быстрые напоминания"),
                           QStringLiteral("Screen Saver"), QStringLiteral("Скрыть "),
                           QStringLiteral("Внешний вид"), QStringLiteral("Настройки"),
                           QStringLiteral("Сохранить настройки"), QStringLiteral("Автозагрузка"),
                           QStringLiteral("Выход"), QStringLiteral("О программе"), QStringLiteral("Help")}));
    EXPECT_EQ(menu->defaultAction(), w->action(QStringLiteral("settings")));
    EXPECT_EQ(captions(w->action(QStringLiteral("place"))->menu()),
              (QStringList{QStringLiteral("Запомнить-1"), QStringLiteral("0/0"), QStringLiteral("Запомнить-2"),
                           QStringLiteral("0/0"), QStringLiteral("Запомнить-3"), QStringLiteral("0/0"),
                           QStringLiteral("На автопозицию"), QStringLiteral("Автопозиция"),
                           QStringLiteral("Смещение автопозиции")}));
    EXPECT_EQ(w->action(QStringLiteral("utilities"))->menu()->actions().size(), 25);
    EXPECT_EQ(w->action(QStringLiteral("units"))->text(), QStringLiteral(" Перевод едениц измерения + ВК"));
    EXPECT_EQ(w->action(QStringLiteral("quick2"))->text(), QStringLiteral("Напомнить через  ... минут о ..."));
    EXPECT_TRUE(w->action(QStringLiteral("stayOnTop"))->isChecked());
    EXPECT_TRUE(w->action(QStringLiteral("colorAsTheme"))->isChecked());

    // Ctrl+D belongs to the first item in menu order; the second only shows it.
    EXPECT_EQ(w->action(QStringLiteral("diary"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_TRUE(w->action(QStringLiteral("dateCalculator"))->shortcut().isEmpty());
    EXPECT_EQ(w->action(QStringLiteral("dateCalculator"))->text(), QStringLiteral("Калькулятор дат\tCtrl+D"));
    EXPECT_EQ(w->action(QStringLiteral("shutdown"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Shift+F12")));

    // CD drive items wait hidden for a drive; "О программе" lines are decoded.
    EXPECT_FALSE(w->action(QStringLiteral("cd1"))->isVisible());
    EXPECT_EQ(w->action(QStringLiteral("about1"))->text(), QStringLiteral("Говорящие часы с будильником"));

    // What works is enabled; what is not part of the program yet is greyed out.
    for (const char *id : {"saveSettings", "exit", "help", "hide", "remember1", "goto3", "autoOffset",
                           "stayOnTop", "drag", "utilitiesHelp", "appearanceHelp", "utilities",
                           "place", "appearance", "about", "shutdown", "cdrom",
                           "checkDiscs", "quick1", "scrollLine", "stickyNotes", "autostart",
                           "chooseFont", "transparencyOn", "settings"})
        EXPECT_TRUE(w->action(QString::fromLatin1(id))->isEnabled()) << id;
    for (const char *id : {"notes", "calculator", "sms", "calculators", "informer"})
        EXPECT_FALSE(w->action(QString::fromLatin1(id))->isEnabled()) << id;
}

TEST_F(ClockWindowTest, ShortcutsWorkWhileTheClockHasFocus)
{
    auto w = start();
    QApplication::setActiveWindow(w.get());
    w->setFocus();
    QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(w->isHiddenAway());
    EXPECT_EQ(w->action(QStringLiteral("hide"))->text(), QStringLiteral("Отобразить"));
}

TEST_F(ClockWindowTest, OpeningTheMenuStopsTheInformationDelay)
{
    auto w = start();
    w->timer(TimerId::InfoWindowDelay).start();
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.get(), &ev);
    EXPECT_FALSE(w->timer(TimerId::InfoWindowDelay).isActive());
    EXPECT_TRUE(w->popupMenu()->isVisible());
    w->popupMenu()->close();
}

TEST_F(ClockWindowTest, SaveSettingsWritesEveryDefault)
{
    auto w = start();
    w->tick();
    w->action(QStringLiteral("saveSettings"))->trigger();
    const IniFile ini(settingsFile());
    EXPECT_EQ(ini.keys(u"Настройки").first(), QStringLiteral("Слева"));
    EXPECT_EQ(ini.keys(u"Настройки").last(), QStringLiteral("Индикатор_клавиатуры"));
    EXPECT_EQ(ini.keys(u"Настройки").size(), 56);
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Слева", 0), w->x());
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Длина", 0), w->width());
    EXPECT_EQ(ini.readString(u"Настройки", u"Шрифт", {}), QStringLiteral("Arial"));
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Размер_шрифта", 0), 12);
    EXPECT_EQ(ini.readString(u"Настройки", u"Шкура", {}), QStringLiteral("Pulsar"));
}

TEST_F(ClockWindowTest, RememberedPositions)
{
    auto w = start();
    w->move(1200, 0);
    w->action(QStringLiteral("remember1"))->trigger();
    EXPECT_EQ(w->action(QStringLiteral("goto1"))->text(), QStringLiteral("1200/0"));
    w->move(5, 5);
    w->action(QStringLiteral("goto1"))->trigger();
    EXPECT_EQ(w->pos(), QPoint(1200, 0));
}

TEST_F(ClockWindowTest, AutomaticPositionOffsets)
{
    auto w = start();
    w->tick();
    prompts.inputAnswers = {QStringLiteral("50"), QStringLiteral("10")};
    w->action(QStringLiteral("autoOffset"))->trigger();
    EXPECT_EQ(prompts.inputs,
              (QStringList{QStringLiteral("Смещение автопозиции|Смещение влево на ... пикселей|0"),
                           QStringLiteral("Смещение автопозиции|Смещение вниз на ... пикселей|0")}));
    EXPECT_EQ(w->settings().autoOffsetLeft, 50);
    EXPECT_EQ(w->settings().autoOffsetDown, 10);
    EXPECT_EQ(w->pos(), QPoint(1920 - 50 - w->width() - 90 - 20, 11));

    // A word in the second box: the error is shown, the first value stays.
    prompts.inputAnswers = {QStringLiteral("70"), QStringLiteral("вниз")};
    w->action(QStringLiteral("autoOffset"))->trigger();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("'вниз' is not a valid integer value"));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(w->settings().autoOffsetLeft, 70);
    EXPECT_EQ(w->settings().autoOffsetDown, 10);

    // "На автопозицию" with no metrics leaves the window alone.
    captionWidth = std::nullopt;
    w->move(3, 3);
    w->action(QStringLiteral("toAutoPosition"))->trigger();
    EXPECT_EQ(w->pos(), QPoint(3, 3));
}

TEST_F(ClockWindowTest, HideSlidesAwayAndComesBack)
{
    auto w = start();
    const QPoint target(1910, 216);
    w->move(target);
    w->action(QStringLiteral("hide"))->trigger(); // already there: only the state flips
    EXPECT_TRUE(w->isHiddenAway());
    EXPECT_FALSE(w->isSliding());
    EXPECT_EQ(w->action(QStringLiteral("hide"))->text(), QStringLiteral("Отобразить"));
    w->action(QStringLiteral("hide"))->trigger();
    EXPECT_FALSE(w->isHiddenAway());
    EXPECT_EQ(w->action(QStringLiteral("hide"))->text(), QStringLiteral("Скрыть"));

    w->move(1800, 150);
    w->action(QStringLiteral("hide"))->trigger();
    EXPECT_TRUE(w->isSliding());
    QTRY_VERIFY_WITH_TIMEOUT(!w->isSliding(), 5000);
    EXPECT_EQ(w->pos(), target);
    w->action(QStringLiteral("hide"))->trigger();
    EXPECT_EQ(w->pos(), QPoint(1800, 150));
}

TEST_F(ClockWindowTest, ToolWindowExistsOnceAndIsReleasedAfterClosing)
{
    writeHelp(500, QStringLiteral("Главная справка"));
    auto w = start();
    w->action(QStringLiteral("help"))->trigger();
    ToolWindow *first = w->tools().find(HelpWindow::windowName());
    ASSERT_TRUE(first);
    w->showHelp(501);
    EXPECT_EQ(w->tools().find(HelpWindow::windowName()), first);
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    const int helpWindows = int(std::count_if(topLevel.cbegin(), topLevel.cend(), [](QWidget *t) {
        return t->objectName() == HelpWindow::windowName();
    }));
    EXPECT_EQ(helpWindows, 1);

    QPointer<ToolWindow> closed = first;
    first->close();
    EXPECT_EQ(w->tools().pendingCount(), 1);
    EXPECT_TRUE(w->timer(TimerId::ReleaseWindows).isActive());
    // Opened again before the release tick: a fresh, working window.
    w->showHelp(500);
    auto *second = qobject_cast<HelpWindow *>(w->tools().find(HelpWindow::windowName()));
    ASSERT_TRUE(second);
    EXPECT_NE(second, closed.data());
    QTRY_COMPARE(second->text(), QStringLiteral("Главная справка"));
    QTRY_VERIFY_WITH_TIMEOUT(closed.isNull(), 2000);
    EXPECT_FALSE(w->timer(TimerId::ReleaseWindows).isActive());
    EXPECT_TRUE(second->isVisible());
}

TEST_F(ClockWindowTest, HelpTopicsReplaceTheTextAndAMissingFileKeepsIt)
{
    writeHelp(3, QStringLiteral("Настройки: справка"));
    writeHelp(12, QStringLiteral("Биоритмы: справка"));
    auto w = start();
    w->showHelp(3);
    auto *help = qobject_cast<HelpWindow *>(w->tools().find(HelpWindow::windowName()));
    ASSERT_TRUE(help);
    QTRY_COMPARE(help->text(), QStringLiteral("Настройки: справка"));
    w->showHelp(12);
    EXPECT_EQ(w->tools().find(HelpWindow::windowName()), help);
    QTRY_COMPARE(help->text(), QStringLiteral("Биоритмы: справка"));

    w->showHelp(77);
    QTRY_COMPARE(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Cannot open file \"")));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("help/77.txt")));
    EXPECT_EQ(help->text(), QStringLiteral("Биоритмы: справка"));
}

TEST_F(ClockWindowTest, ExitSavesAndEndsWithStatusOne)
{
    auto w = start();
    w->move(640, 20);
    QTimer::singleShot(0, w.get(), [&] { w->action(QStringLiteral("exit"))->trigger(); });
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Настройки", u"Слева", 0), 640);
}

TEST_F(ClockWindowTest, ClosingSavesAndEndsTheLoop)
{
    auto w = start();
    w->move(700, 30);
    QTimer::singleShot(0, w.get(), [&] { w->close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(IniFile(settingsFile()).readInteger(u"Настройки", u"Слева", 0), 700);
}

TEST_F(ClockWindowTest, JournalFollowsItsSwitch)
{
    const QString log = dir.filePath(QStringLiteral("ClockLog.ini"));
    {
        auto w = start();
        QTimer::singleShot(0, w.get(), [&] { w->close(); });
        QApplication::exec();
    }
    EXPECT_FALSE(QFile::exists(log)); // off: nothing, not even the start

    test::writeAll(settingsFile(), toCp1251(QStringLiteral("[Настройки]\r\nЖурнал=1\r\n")));
    {
        auto w = start();
        now = now.addSecs(5);
        QTimer::singleShot(0, w.get(), [&] { w->close(); });
        QApplication::exec();
    }
    {
        now = now.addSecs(60);
        auto w = start();
        now = now.addSecs(5);
        QTimer::singleShot(0, w.get(), [&] { w->action(QStringLiteral("exit"))->trigger(); });
        QApplication::exec();
    }
    const IniFile ini(log);
    const QStringList day = ini.keys(u"15.12.2026");
    QStringList values;
    for (const QString &k : day)
        values << k + u'=' + ini.readString(u"15.12.2026", k, {});
    EXPECT_EQ(values, (QStringList{QStringLiteral("7:00:00=Старт >ivan<"),
                                   QStringLiteral("7:00:05=Неизвестное выключение >ivan<"),
                                   QStringLiteral("7:01:05=Старт >ivan<"),
                                   QStringLiteral("7:01:10=Выход из программы >ivan<")}));
    EXPECT_EQ(ini.readInteger(u"Statistics", u"Runs", 0), 4);
    EXPECT_EQ(ini.readInteger(u"Statistics", u"Runs-(Starts+Reboots+Exits+Logoffs)", 0), 1);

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
    EXPECT_EQ(viewer->lineList()->item(0)->text(), QStringLiteral("Starts=3"));
}
