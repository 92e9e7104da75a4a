/*
 * Keeps a flat, id-keyed table of menu item state built from the MenuEntry tree, where each item
 * records its parent and child ids, plus an optional command per id. Features bind commands first;
 * finishBinding then greys unbound leaves and derives each submenu's enabled state from the leaves
 * up. After that, each change made through changed() re-derives the parent chain. Every change
 * emits itemChanged so a widget can mirror it. Unknown or repeated ids stop the program through
 * qFatal.
 */
#include "clock/core/logic/MenuBinder.h"

namespace vremix::clock {

MenuBinder::MenuBinder(const QList<MenuEntry> &tree, QObject *parent)
    : QObject(parent), m_tree(tree)
{
    for (const MenuEntry &e : m_tree)
        add(e, QString());
}

void MenuBinder::add(const MenuEntry &e, const QString &parent)
{
    // Ids key the hash across the whole tree, so a repeat, even under another submenu, would
    // overwrite an item and is fatal.
    if (m_items.contains(e.id))
        qFatal("MenuBinder: the menu id %s is used twice", qPrintable(e.id));
    Item it;
    it.text = e.caption;
    it.parent = parent;
    it.checkable = e.checkable;
    it.checked = e.checked;
    it.visible = !e.hidden;
    it.informational = e.informational;
    // Child ids are listed in tree order before recursing, so the parent's order matches the
    // menu's.
    for (const MenuEntry &child : e.children)
        it.children << child.id;
    m_items.insert(e.id, it);
    for (const MenuEntry &child : e.children)
        add(child, e.id);
}

const MenuBinder::Item &MenuBinder::item(const QString &id) const
{
    const auto it = m_items.constFind(id);
    if (it == m_items.constEnd())
        qFatal("MenuBinder: the menu has no item %s", qPrintable(id));
    return *it;
}

MenuBinder::Item &MenuBinder::item(const QString &id)
{
    const auto it = m_items.find(id);
    if (it == m_items.end())
        qFatal("MenuBinder: the menu has no item %s", qPrintable(id));
    return *it;
}

void MenuBinder::bind(const QString &id, std::function<void()> handler)
{
    // Looked up only for its qFatal on an unknown id.
    item(id); // an id the menu does not have is a fault
    m_handlers.insert(id, std::move(handler));
}

QString MenuBinder::notBuiltToolTip()
{
    return QStringLiteral("Эта функция ещё не готова в этой версии программы.");
}

void MenuBinder::finishBinding()
{
    // Leaves first, so every submenu sees its items' final state.
    std::function<bool(const QString &)> settle = [&](const QString &id) {
        Item &it = item(id);
        if (!it.children.isEmpty()) {
            bool any = false;
            for (const QString &child : std::as_const(it.children))
                any = settle(child) || any;
            it.enabled = any;
            it.toolTip = any ? QString() : greyedSubmenuToolTip(it);
        } else if (!it.informational && !m_handlers.contains(id)) {
            it.enabled = false;
            it.toolTip = notBuiltToolTip();
        }
        emit itemChanged(id);
        // A hidden item never makes its parent enabled.
        return it.enabled && it.visible;
    };
    for (const MenuEntry &e : m_tree)
        settle(e.id);
    m_finished = true;
}

void MenuBinder::trigger(const QString &id)
{
    const Item &it = item(id);
    if (!it.enabled)
        return;
    // A non-checkable item passes its current check unchanged, so only the command runs.
    activate(id, it.checkable ? !it.checked : it.checked);
}

void MenuBinder::activate(const QString &id, bool checked)
{
    Item &it = item(id);
    if (it.checkable && it.checked != checked) {
        it.checked = checked;
        emit itemChanged(id);
    }
    // The command runs even when the check did not change.
    if (const auto h = m_handlers.constFind(id); h != m_handlers.constEnd())
        (*h)();
}

void MenuBinder::changed(const QString &id)
{
    emit itemChanged(id);
    // Before finishBinding, parents are left alone; finishBinding settles them all at once.
    if (m_finished)
        updateParent(id);
}

void MenuBinder::updateParent(const QString &id)
{
    const QString parent = item(id).parent;
    if (parent.isEmpty())
        return;
    Item &p = item(parent);
    bool any = false;
    for (const QString &child : std::as_const(p.children)) {
        const Item &c = item(child);
        any = any || (c.enabled && c.visible);
    }
    if (p.enabled != any) {
        p.enabled = any;
        p.toolTip = any ? QString() : greyedSubmenuToolTip(p);
        // The update climbs upward only while a level's enabled state flips, and stops at the
        // first level that stays the same.
        changed(parent);
    }
}

template <class T> void MenuBinder::set(const QString &id, T Item::*field, const T &value)
{
    Item &it = item(id);
    if (it.*field == value)
        return;
    it.*field = value;
    changed(id);
}

void MenuBinder::setChecked(const QString &id, bool on)
{
    set(id, &Item::checked, on);
}

void MenuBinder::setEnabled(const QString &id, bool on, const QString &whyNot)
{
    Item &it = item(id);
    const QString tip = on ? QString() : whyNot;
    // Greying an already greyed item with a new reason still updates its tooltip and notifies.
    if (it.enabled == on && it.toolTip == tip)
        return;
    it.enabled = on;
    it.toolTip = tip;
    changed(id);
}

QString MenuBinder::greyedSubmenuToolTip(const Item &submenu) const
{
    // A greyed submenu cannot be opened to read its items' tooltips: when its
    // shown items are greyed for one reason, the submenu gives that reason.
    QString shared;
    for (const QString &child : submenu.children) {
        const Item &c = item(child);
        if (!c.visible)
            continue;
        // With visible children tipped "A" and "A", the result is "A". With "A" and "B", or with
        // any empty tip, the generic text is used. Hidden children are skipped, and having none
        // visible also gives the generic text.
        if (c.toolTip.isEmpty() || (!shared.isEmpty() && c.toolTip != shared))
            return emptySubmenuToolTip();
        shared = c.toolTip;
    }
    return shared.isEmpty() ? emptySubmenuToolTip() : shared;
}

QString MenuBinder::emptySubmenuToolTip()
{
    return QStringLiteral("Ни один пункт этого меню сейчас недоступен");
}

void MenuBinder::setVisible(const QString &id, bool on)
{
    set(id, &Item::visible, on);
}

void MenuBinder::setText(const QString &id, const QString &text)
{
    set(id, &Item::text, text);
}

void MenuBinder::setToolTip(const QString &id, const QString &text)
{
    set(id, &Item::toolTip, text);
}

} // namespace vremix::clock
