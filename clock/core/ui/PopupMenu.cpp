#include "clock/core/ui/PopupMenu.h"

#include "clock/core/logic/MenuBinder.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace vremix::clock {
namespace {

// Captions hold no mnemonics: an '&' is a letter like any other.
QString literal(const QString &caption)
{
    QString text = caption;
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

PopupMenu::PopupMenu(MenuBinder &binder, QWidget *shortcutHost)
    : QObject(shortcutHost), m_binder(binder), m_host(shortcutHost), m_menu(new QMenu(shortcutHost))
{
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_menu->setToolTipsVisible(true);
    for (const MenuEntry &e : m_binder.tree())
        add(m_menu, e);
    connect(&m_binder, &MenuBinder::itemChanged, this, &PopupMenu::sync);
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        sync(it.key());
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::add(QMenu *menu, const MenuEntry &e)
{
    QAction *a = nullptr;
    if (e.isSubmenu()) {
        QMenu *sub = menu->addMenu(literal(e.caption));
        sub->setToolTipsVisible(true);
        a = sub->menuAction();
        for (const MenuEntry &child : e.children)
            add(sub, child);
    } else {
        a = new QAction(menu);
        if (!e.displayOnly && !e.shortcut.isEmpty()) {
            a->setShortcut(QKeySequence(e.shortcut, QKeySequence::PortableText));
            a->setShortcutContext(Qt::WindowShortcut);
            m_host->addAction(a); // shortcuts work whenever the clock has focus
        }
        if (e.displayOnly)
            m_shownShortcuts.insert(e.id, e.shortcut);
        a->setCheckable(e.checkable);
        if (e.isDefault) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
            menu->setDefaultAction(a);
        }
        menu->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, id = e.id](bool checked) { m_binder.activate(id, checked); });
    }
    a->setObjectName(e.id);
    m_actions.insert(e.id, a);
}

void PopupMenu::sync(const QString &id)
{
    QAction *a = m_actions.value(id);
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
    m_menu->popup(globalPos);
}

} // namespace vremix::clock

