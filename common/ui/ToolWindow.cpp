/*
 * A top-level window that stays alive after closing, reports an accepted close through closed, and
 * closes itself on a bare Escape.
 */
#include "common/ui/ToolWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace vremix {

ToolWindow::ToolWindow(const QString &name, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A tool window never keeps the program alive on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void ToolWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed(this);
}

void ToolWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape with any modifier held goes to the base handler instead.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vremix
