// The pop-up menu mirrors the menu binder and sends clicks back to it.
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/PopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vremix::clock;

namespace {

// Collects each top-level action's text in menu order; a submenu shows up only as the one action
// that owns it.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << a->text();
    return out;
}

} // namespace

TEST(PopupMenu, TheWholeTreeWithItsCaptionsAndShortcuts)
{
    QWidget host;
    // Nothing is bound here, so the test sees only the tree's shape and the attributes it is built
    // with.
    MenuBinder binder(clockMenu());
    PopupMenu popup(binder, &host);
    // Trailing and leading spaces are part of the captions and are compared exactly.
    EXPECT_EQ(captions(popup.menu()),
              (QStringList{
                  QStringLiteral("Утилиты "), QStringLiteral("CD-ROM"), QStringLiteral("Компьютер"),
                  QStringLiteral("Место"), QStringLiteral("Информер"), QStringLiteral("E-Mail"),
                  QStringLiteral("SMS"), QStringLiteral("Быстрые напоминания"),
                  QStringLiteral("Screen Saver"), QStringLiteral("Скрыть "),
                  QStringLiteral("Внешний вид"), QStringLiteral("Настройки"),
                  QStringLiteral("Сохранить настройки"), QStringLiteral("Автозагрузка"),
                  QStringLiteral("Выход"), QStringLiteral("О программе"), QStringLiteral("Help")}));
    // The settings item is the menu's default action and is drawn in bold.
    EXPECT_EQ(popup.menu()->defaultAction(), popup.action(QStringLiteral("settings")));
    EXPECT_TRUE(popup.action(QStringLiteral("settings"))->font().bold());
    EXPECT_EQ(captions(popup.action(QStringLiteral("place"))->menu()),
              (QStringList{QStringLiteral("Запомнить-1"), QStringLiteral("1"),
                           QStringLiteral("Запомнить-2"), QStringLiteral("2"),
                           QStringLiteral("Запомнить-3"), QStringLiteral("3"),
                           QStringLiteral("На автопозицию"), QStringLiteral("Автопозиция"),
                           QStringLiteral("Смещение автопозиции")}));
    // The count covers every action in the utilities submenu.
    EXPECT_EQ(popup.action(QStringLiteral("utilities"))->menu()->actions().size(), 25);
    EXPECT_EQ(popup.action(QStringLiteral("units"))->text(),
              QStringLiteral(" Перевод едениц измерения + ВК"));
    EXPECT_EQ(popup.action(QStringLiteral("quick2"))->text(),
              QStringLiteral("Напомнить через  ... минут о ..."));
    // stayOnTop and colorAsTheme start checked; cd1 stays hidden until a drive fills it.
    EXPECT_TRUE(popup.action(QStringLiteral("stayOnTop"))->isChecked());
    EXPECT_TRUE(popup.action(QStringLiteral("colorAsTheme"))->isChecked());
    EXPECT_FALSE(popup.action(QStringLiteral("cd1"))->isVisible());

    // Ctrl+D belongs to the first item in menu order; the second only shows it.
    EXPECT_EQ(popup.action(QStringLiteral("diary"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_TRUE(popup.action(QStringLiteral("dateCalculator"))->shortcut().isEmpty());
    // The key text follows a tab, so the menu still shows Ctrl+D for this item without a second
    // Ctrl+D shortcut, which Qt would treat as ambiguous.
    EXPECT_EQ(popup.action(QStringLiteral("dateCalculator"))->text(),
              QStringLiteral("Калькулятор дат\tCtrl+D"));
    EXPECT_EQ(popup.action(QStringLiteral("shutdown"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Shift+F12")));
    // The hide action is added to the host widget so its shortcut works while the menu is closed.
    EXPECT_TRUE(host.actions().contains(popup.action(QStringLiteral("hide"))));
}

TEST(PopupMenu, FollowsTheBinderAndClicksGoBack)
{
    QWidget host;
    MenuBinder binder(clockMenu());
    QStringList ran;
    binder.bind(QStringLiteral("hide"), [&] { ran << QStringLiteral("hide"); });
    binder.bind(QStringLiteral("drag"), [&] {
        // The handler reads the checked state as it runs, so "drag 1" shows the toggle happened
        // before the handler was called.
        ran << QStringLiteral("drag %1").arg(binder.isChecked(QStringLiteral("drag")));
    });
    PopupMenu popup(binder, &host);
    // finishBinding runs after the popup exists, and the popup still shows its result, so it
    // follows later binder changes too.
    binder.finishBinding();

    // Unbound items are greyed out with their reason; so is a submenu of them.
    EXPECT_FALSE(popup.action(QStringLiteral("calculator"))->isEnabled());
    EXPECT_EQ(popup.action(QStringLiteral("calculator"))->toolTip(), MenuBinder::notBuiltToolTip());
    // A submenu whose items are all unbound is disabled as well.
    EXPECT_FALSE(popup.action(QStringLiteral("calculators"))->isEnabled());
    EXPECT_TRUE(popup.action(QStringLiteral("hide"))->isEnabled());
    EXPECT_TRUE(popup.action(QStringLiteral("appearance"))->isEnabled());

    // Triggering a popup action runs the handler bound in the binder under the same name.
    popup.action(QStringLiteral("hide"))->trigger();
    popup.action(QStringLiteral("drag"))->trigger();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("hide"), QStringLiteral("drag 1")}));
    EXPECT_TRUE(popup.action(QStringLiteral("drag"))->isChecked());

    binder.setText(QStringLiteral("hide"), QStringLiteral("Отобразить & вернуть"));
    // A single ampersand from the binder is doubled so Qt shows it literally instead of reading it
    // as a mnemonic marker.
    EXPECT_EQ(popup.action(QStringLiteral("hide"))->text(),
              QStringLiteral("Отобразить && вернуть"));
    // Checked and visible states set on the binder reach the popup's actions.
    binder.setChecked(QStringLiteral("drag"), false);
    EXPECT_FALSE(popup.action(QStringLiteral("drag"))->isChecked());
    binder.setVisible(QStringLiteral("cd2"), true);
    EXPECT_TRUE(popup.action(QStringLiteral("cd2"))->isVisible());

    // Shortcuts work whenever the host window has the focus.
    host.show();
    // The host must be the active window with the focus before Ctrl+H can reach the hide shortcut.
    QApplication::setActiveWindow(&host);
    host.setFocus();
    QTest::keyClick(&host, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(ran.last(), QStringLiteral("hide"));
}
