#pragma once

#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace vremix::clock {

class MenuBinder;
struct MenuEntry;

// The clock's pop-up menu: Qt menus and actions that mirror the menu binder,
// with the shortcuts bound on the clock window so they work whenever it has
// the focus.
class PopupMenu : public QObject
{
    Q_OBJECT
public:
    PopupMenu(MenuBinder &binder, QWidget *shortcutHost);
    ~PopupMenu() override;

    // The menu, made on first use.
    QMenu *menu();
    QAction *action(const QString &id);
    void popup(QPoint globalPos);

private:
    QAction *makeAction(const MenuEntry &entry);
    void add(QMenu *menu, const MenuEntry &entry);
    void sync(const QString &id);

    MenuBinder &m_binder;
    QWidget *m_host;
    QPointer<QMenu> m_menu;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QString> m_shownShortcuts; // shown beside the caption, bound elsewhere
};

} // namespace vremix::clock
