#pragma once

#include <QList>
#include <QString>

namespace vremix::clock {

// One item of the clock's pop-up menu. Captions are exact, trailing blanks
// included. A shortcut marked displayOnly is shown but not bound, because an
// earlier item of the menu already owns the same keys.
struct MenuEntry
{
    QString id;
    QString caption;
    QString shortcut; // portable text, e.g. "Ctrl+Alt+K"
    bool checkable = false;
    bool checked = false;
    bool isDefault = false;
    bool hidden = false;
    bool displayOnly = false;
    bool informational = false; // a line of text to read, with no command behind it
    QList<MenuEntry> children;  // non-empty for a submenu

    bool isSubmenu() const { return !children.isEmpty(); }
};

// The whole menu tree of the clock window, top level first.
const QList<MenuEntry> &clockMenu();

} // namespace vremix::clock
