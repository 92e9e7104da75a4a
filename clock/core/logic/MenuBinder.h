#pragma once

#include "clock/core/logic/MenuModel.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace vremix::clock {

// The state of the pop-up menu's items (caption, check, enabled, shown,
// tooltip) and the command behind each, kept apart from any widget: features
// bind their items by id and change them here, the window's menu mirrors them,
// and a test clicks an item with trigger().
class MenuBinder : public QObject
{
    Q_OBJECT
public:
    explicit MenuBinder(const QList<MenuEntry> &tree, QObject *parent = nullptr);

    const QList<MenuEntry> &tree() const { return m_tree; }
    bool contains(const QString &id) const { return m_items.contains(id); }

    // One command per item; binding an id the menu does not have is a fault.
    void bind(const QString &id, std::function<void()> handler);
    bool isBound(const QString &id) const { return m_handlers.contains(id); }
    // Items nobody bound are greyed out with a tooltip that says why; from
    // now on a submenu is enabled while one of its shown items is.
    void finishBinding();

    // A click: a checkable item flips its check, then its command runs.
    void trigger(const QString &id);
    // The same when the menu widget has flipped the check itself.
    void activate(const QString &id, bool checked);

    bool isChecked(const QString &id) const { return item(id).checked; }
    bool isEnabled(const QString &id) const { return item(id).enabled; }
    bool isVisible(const QString &id) const { return item(id).visible; }
    QString text(const QString &id) const { return item(id).text; }
    QString toolTip(const QString &id) const { return item(id).toolTip; }

    void setChecked(const QString &id, bool on);
    // A greyed item always says why: `whyNot` becomes its tooltip while it is
    // greyed, and the tooltip goes when it is enabled again.
    void setEnabled(const QString &id, bool on, const QString &whyNot);
    void setVisible(const QString &id, bool on);
    void setText(const QString &id, const QString &text);
    void setToolTip(const QString &id, const QString &text);

    static QString notBuiltToolTip();
    // The tooltip of a submenu none of whose items can be chosen, unless its
    // shown items all give the same reason, which it then gives too.
    static QString emptySubmenuToolTip();

signals:
    void itemChanged(const QString &id);

private:
    struct Item
    {
        QString text;
        QString toolTip;
        QString parent;
        QStringList children;
        bool checkable = false;
        bool checked = false;
        bool enabled = true;
        bool visible = true;
        bool informational = false;
    };

    void add(const MenuEntry &entry, const QString &parent);
    const Item &item(const QString &id) const;
    Item &item(const QString &id);
    template <class T> void set(const QString &id, T Item::*field, const T &value);
    void changed(const QString &id);
    // A submenu follows its items: enabled while one of the shown ones is.
    void updateParent(const QString &id);
    QString greyedSubmenuToolTip(const Item &submenu) const;

    QList<MenuEntry> m_tree;
    QHash<QString, Item> m_items;
    QHash<QString, std::function<void()>> m_handlers;
    bool m_finished = false;
};

} // namespace vremix::clock
