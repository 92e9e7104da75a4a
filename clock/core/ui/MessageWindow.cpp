/*
 * Builds the full-screen reminder: a frameless window kept on top, placed at 0,0 with the given
 * screen size, holding one bold 48-pixel wrapped label in fixed red on black. A double click on
 * the label closes it through the event filter, and Escape is swallowed.
 */
#include "clock/core/ui/MessageWindow.h"

#include "common/ui/FixedColours.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vremix::clock {

MessageWindow::MessageWindow(const QString &text, QSize screen, QWidget *parent)
    : ToolWindow(windowName(), parent), m_text(new QLabel(text, this))
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Сообщение"));
    setFixedColours(this, Qt::red, Qt::black);
    setAutoFillBackground(true);

    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(48);
    f.setBold(true);
    m_text->setFont(f);
    setFixedColours(m_text, Qt::red, Qt::black);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setAccessibleName(QStringLiteral("Сообщение"));
    m_text->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);

    setGeometry(0, 0, screen.width(), screen.height());
}

bool MessageWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::MouseButtonDblClick) {
        close();
        // Returning true keeps the double click from the label itself.
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

void MessageWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Accepted so Escape goes no further, not even to the base handler.
        event->accept();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

} // namespace vremix::clock
