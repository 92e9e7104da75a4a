/*
 * Mirrors the menu binder's tree as Qt menus and actions. The constructor makes actions only for
 * entries that own a shortcut and adds them to the host window; the full menu is built on first
 * use and reuses those actions, so each id has one action in m_actions. sync copies the binder's
 * text, check, enabled and visible state and tooltip into an action, on each itemChanged and for
 * every action once the menu is built. Triggering an action calls the binder with its id and check
 * state.
 */
#include "clock/core/ui/PopupMenu.h"

#include "clock/core/logic/MenuBinder.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <functional>

namespace vremix::clock {
namespace {

// Captions hold no mnemonics: an '&' is a letter like any other.
QString literal(const QString &caption)
{
    QString text = caption;
    // For example, a caption Save & quit becomes Save && quit, which Qt draws with one ampersand.
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

PopupMenu::PopupMenu(MenuBinder &binder, QWidget *shortcutHost)
    : m_binder(binder), m_host(shortcutHost)
{
    // Only the items with keys exist from the start, bound on the clock
    // window; the menus themselves are made when first needed, which keeps
    // half a megabyte out of the idle clock.
    std::function<void(const QList<MenuEntry> &)> addShortcuts = [&](const QList<MenuEntry> &list) {
        for (const MenuEntry &e : list) {
            if (e.isSubmenu()) {
                addShortcuts(e.children);
            } else if (!e.displayOnly && !e.shortcut.isEmpty()) {
                QAction *a = makeAction(e);
                a->setShortcut(QKeySequence(e.shortcut, QKeySequence::PortableText));
                a->setShortcutContext(Qt::WindowShortcut);
                m_host->addAction(a); // shortcuts work whenever the clock has focus
                sync(e.id);
            }
        }
    };
    // addShortcuts is a std::function so it can call itself on submenus; it runs once here over
    // the whole tree.
    addShortcuts(m_binder.tree());
    connect(&m_binder, &MenuBinder::itemChanged, this, &PopupMenu::sync);
}

PopupMenu::~PopupMenu()
{
    // The menu is a child of the host; if the host went first the pointer is null and the delete
    // does nothing.
    delete m_menu;
}

QMenu *PopupMenu::menu()
{
    if (!m_menu) {
        m_menu = new QMenu(m_host);
        m_menu->setObjectName(QStringLiteral("PopupMenu1"));
        m_menu->setToolTipsVisible(true);
        for (const MenuEntry &e : m_binder.tree())
            add(m_menu, e);
        // Every action is synced once the menu exists, since items made just now missed earlier
        // itemChanged calls.
        for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
            sync(it.key());
    }
    return m_menu;
}

QAction *PopupMenu::action(const QString &id)
{
    // An unknown id builds the menu; an id still unknown after that yields nullptr.
    if (!m_actions.contains(id))
        menu();
    return m_actions.value(id);
}

QAction *PopupMenu::makeAction(const MenuEntry &e)
{
    auto *a = new QAction(this);
    a->setObjectName(e.id);
    a->setCheckable(e.checkable);
    connect(a, &QAction::triggered, this,
            [this, id = e.id](bool checked) { m_binder.activate(id, checked); });
    m_actions.insert(e.id, a);
    return a;
}

void PopupMenu::add(QMenu *menu, const MenuEntry &e)
{
    if (e.isSubmenu()) {
        // A submenu's own action is kept under its id, so sync can hide, disable or rename the
        // whole submenu.
        QMenu *sub = menu->addMenu(literal(e.caption));
        sub->setToolTipsVisible(true);
        QAction *a = sub->menuAction();
        a->setObjectName(e.id);
        m_actions.insert(e.id, a);
        for (const MenuEntry &child : e.children)
            add(sub, child);
        return;
    }
    // Actions made for shortcuts in the constructor are reused here rather than made twice.
    QAction *a = m_actions.value(e.id);
    if (!a)
        a = makeAction(e);
    if (e.displayOnly)
        m_shownShortcuts.insert(e.id, e.shortcut);
    if (e.isDefault) {
        QFont f = a->font();
        f.setBold(true);
        a->setFont(f);
        menu->setDefaultAction(a);
    }
    menu->addAction(a);
}

void PopupMenu::sync(const QString &id)
{
    QAction *a = m_actions.value(id);
    // Ids with no action yet are skipped; menu() syncs them all when it builds them.
    if (!a)
        return;
    QString text = literal(m_binder.text(id));
    // A shortcut another item owns is only shown.
    if (const QString shown = m_shownShortcuts.value(id); !shown.isEmpty())
        text += u'\t' + shown;
    a->setText(text);
    a->setChecked(m_binder.isChecked(id));
    a->setEnabled(m_binder.isEnabled(id));
    a->setVisible(m_binder.isVisible(id));
    a->setToolTip(m_binder.toolTip(id));
}

void PopupMenu::popup(QPoint globalPos)
{
    menu()->popup(globalPos);
}

} // namespace vremix::clock
