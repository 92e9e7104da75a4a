/*
 * A frameless, stay-on-top, tooltip-style label that never takes focus. Each showAt sets the text,
 * sizes the window to it, places it near the cursor and restarts a single-shot two-second timer
 * that hides it.
 */
#include "clock/core/ui/LayoutIndicatorWindow.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vremix::clock {

LayoutIndicatorWindow::LayoutIndicatorWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("LayoutIndicator"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing this window must not quit the application, even if it is the last one visible.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    f.setBold(true);
    m_label->setFont(f);
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_hide.setSingleShot(true);
    m_hide.setInterval(2000);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

QString LayoutIndicatorWindow::text() const
{
    return m_label->text();
}

void LayoutIndicatorWindow::showAt(const QString &text, QPoint cursor)
{
    m_label->setText(text);
    const QFontMetrics fm(m_label->font());
    // The window is 5 pixels wider and taller than the text, since the layout has no margins.
    setFixedSize(fm.horizontalAdvance(text) + 5, fm.height() + 5);
    move(cursor + QPoint(10, 10));
    show();
    raise();
    // Restarting the timer on each call keeps the window up for two seconds after the latest
    // change.
    m_hide.start();
}

} // namespace vremix::clock
