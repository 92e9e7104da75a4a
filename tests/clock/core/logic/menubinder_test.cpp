// The menu binder: commands by item id, the state of every item, and what
// nobody bound.
#include "clock/core/logic/MenuBinder.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vremix::clock;

namespace {

MenuEntry item(const char *id, bool checkable = false)
{
    MenuEntry e;
    e.id = QString::fromLatin1(id);
    e.caption = e.id.toUpper();
    e.checkable = checkable;
    return e;
}

MenuEntry submenu(const char *id, QList<MenuEntry> children, bool hidden = false)
{
    MenuEntry e = item(id);
    e.children = std::move(children);
    e.hidden = hidden;
    return e;
}

// tools (save, toggle), drives (hidden d1 (open)), about (info line).
QList<MenuEntry> tree()
{
    MenuEntry info = item("info");
    info.informational = true;
    return {submenu("tools", {item("save"), item("toggle", true), item("later")}),
            submenu("drives", {submenu("d1", {item("open")}, true), item("later2")}),
            submenu("about", {info})};
}

} // namespace

TEST(MenuBinder, ClicksRunTheBoundCommandAndFlipChecks)
{
    MenuBinder menu(tree());
    QStringList ran;
    menu.bind(QStringLiteral("save"), [&] { ran << QStringLiteral("save"); });
    menu.bind(QStringLiteral("toggle"), [&] {
        ran << QStringLiteral("toggle %1").arg(menu.isChecked(QStringLiteral("toggle")));
    });
    menu.finishBinding();
    menu.trigger(QStringLiteral("save"));
    menu.trigger(QStringLiteral("toggle"));
    menu.trigger(QStringLiteral("toggle"));
    // The widget has flipped the check already: the binder takes its word.
    menu.activate(QStringLiteral("toggle"), true);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("save"), QStringLiteral("toggle 1"),
                                QStringLiteral("toggle 0"), QStringLiteral("toggle 1")}));
    EXPECT_FALSE(menu.isChecked(QStringLiteral("save"))); // not checkable: never checked
}

TEST(MenuBinder, UnboundItemsAreGreyedWithAReason)
{
    MenuBinder menu(tree());
    menu.bind(QStringLiteral("save"), [] {});
    menu.bind(QStringLiteral("open"), [] {});
    menu.finishBinding();
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("save")));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("later")));
    EXPECT_EQ(menu.toolTip(QStringLiteral("later")), MenuBinder::notBuiltToolTip());
    EXPECT_TRUE(menu.toolTip(QStringLiteral("save")).isEmpty());
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("info"))); // a line to read needs no command
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("tools")));
    // Only a hidden item could be chosen in "drives": the submenu is greyed,
    // and gives the reason of its one shown item, as it cannot be opened.
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("drives")));
    EXPECT_EQ(menu.toolTip(QStringLiteral("drives")), MenuBinder::notBuiltToolTip());

    // A greyed item does nothing when clicked.
    bool ran = false;
    MenuBinder other(tree());
    other.bind(QStringLiteral("save"), [&] { ran = true; });
    other.setEnabled(QStringLiteral("save"), false, QStringLiteral("занято"));
    other.finishBinding();
    other.trigger(QStringLiteral("save"));
    EXPECT_FALSE(ran);
}

TEST(MenuBinder, SubmenusFollowTheirItemsAfterTheStart)
{
    MenuBinder menu(tree());
    menu.bind(QStringLiteral("save"), [] {});
    menu.bind(QStringLiteral("open"), [] {});
    menu.finishBinding();
    QSignalSpy changes(&menu, &MenuBinder::itemChanged);

    menu.setVisible(QStringLiteral("d1"), true); // a drive appeared
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("drives")));
    menu.setEnabled(QStringLiteral("save"), false, QStringLiteral("занято"));
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("tools")));
    // A greyed item and its greyed submenu say why; enabled, they say nothing.
    EXPECT_EQ(menu.toolTip(QStringLiteral("save")), QStringLiteral("занято"));
    // Its items are greyed for different reasons: the submenu names none.
    EXPECT_EQ(menu.toolTip(QStringLiteral("tools")), MenuBinder::emptySubmenuToolTip());
    menu.setEnabled(QStringLiteral("save"), true, QStringLiteral("занято"));
    EXPECT_TRUE(menu.isEnabled(QStringLiteral("tools")));
    EXPECT_TRUE(menu.toolTip(QStringLiteral("save")).isEmpty());
    EXPECT_TRUE(menu.toolTip(QStringLiteral("tools")).isEmpty());

    QStringList ids;
    for (const QList<QVariant> &c : changes)
        ids << c.at(0).toString();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("d1"), QStringLiteral("drives"),
                                QStringLiteral("save"), QStringLiteral("tools"),
                                QStringLiteral("save"), QStringLiteral("tools")}));

    // The drive went again: "drives" greys with the reason its shown item gives.
    menu.setVisible(QStringLiteral("d1"), false);
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("drives")));
    EXPECT_EQ(menu.toolTip(QStringLiteral("drives")), MenuBinder::notBuiltToolTip());

    // Setting what is already there says nothing.
    changes.clear();
    menu.setText(QStringLiteral("save"), QStringLiteral("SAVE"));
    menu.setChecked(QStringLiteral("toggle"), false);
    EXPECT_EQ(changes.count(), 0);
}

TEST(MenuBinder, TheClockMenuHasUniqueIds)
{
    // The binder takes every item of the real menu; ids must not repeat.
    MenuBinder menu(clockMenu());
    EXPECT_TRUE(menu.contains(QStringLiteral("settings")));
    EXPECT_TRUE(menu.contains(QStringLiteral("cd5Close")));
    EXPECT_EQ(menu.text(QStringLiteral("hide")), QStringLiteral("Скрыть "));
    EXPECT_TRUE(menu.isChecked(QStringLiteral("stayOnTop")));
    EXPECT_FALSE(menu.isVisible(QStringLiteral("cd1")));
}
