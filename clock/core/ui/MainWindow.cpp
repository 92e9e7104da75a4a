/*
 * Implements the clock strip: a frameless, stay-on-top tool window with a panel frame that holds a
 * centred label. showTime sets the text and tooltip, then resizes the window to the text. The
 * font, colours, corner radius and style sheet are changed through the StripLook setters, and the
 * radius becomes a window mask that is rebuilt on every show and resize. User actions are not
 * acted on here but emitted as signals. Left-button drags move the window, through the system move
 * where possible.
 */
#include "clock/core/ui/MainWindow.h"

#include "clock/core/logic/ClockApp.h"
#include "common/skins/Skin.h"
#include "common/ui/X11Desktop.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace vremix::clock {

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(applicationTitle());
    // Closing the strip must not end the application by itself; closedByUser lets the owner
    // decide.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("PANEL"));
    // The skin (or the themes-off colour) paints the panel; a filled
    // rectangle behind it would show past its rounded corners.
    m_label = new QLabel(QStringLiteral("--==Ortiva==--"), m_panel);
    m_label->setObjectName(QStringLiteral("clockText"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAccessibleName(QStringLiteral("Часы"));
    m_label->installEventFilter(this);
    auto *panelLayout = new QHBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_label);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    // The tick sizes the window from the text; a skin's padding must not
    // make the layout insist on more.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    panelLayout->setSizeConstraint(QLayout::SetNoConstraint);
    // Ignored size policies, together with the unconstrained layouts, let resize() shrink the
    // window below the label's size hint, for example after switching to a smaller font.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_label->setMinimumSize(0, 0);
}

MainWindow::~MainWindow() = default;

void MainWindow::showTime(const QString &text, const QString &toolTip)
{
    m_label->setText(text);
    m_label->setToolTip(toolTip);
    // 14 pixels is the width slack used on each tick.
    refit(14);
}

void MainWindow::refit(int widthExtra)
{
    // A skin's border and padding can take more than the classic margin
    // leaves beside the text, and the label clips what does not fit.
    m_panel->ensurePolished();
    m_label->ensurePolished();
    // The insets are the space the panel and label styles take around their content. For example,
    // a 2-pixel panel border gives 4 and 4 pixels of label padding gives 8, so insets is 12 and
    // max(14, 12) keeps 14. With 10 pixels of padding the insets would be 24, and they would win.
    const int insets = m_panel->width() - m_panel->contentsRect().width() + m_label->width() -
                       m_label->contentsRect().width();
    const QFontMetrics fm(m_label->font());
    resize(fm.horizontalAdvance(m_label->text()) + std::max(widthExtra, insets),
           fm.height() + m_heightMargin);
}

void MainWindow::setStayOnTop(bool on)
{
    const bool wasVisible = isVisible();
    // The flags change only when they differ, because setWindowFlag hides the window; it is shown
    // again only if it was visible.
    if (on != bool(windowFlags() & Qt::WindowStaysOnTopHint)) {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (wasVisible)
            show(); // changing the flags hides the window
    }
    // The window is raised even when the flag was already set, to bring it back to the top.
    if (on && wasVisible)
        raise();
}

QFont MainWindow::clockFont() const
{
    return m_label->font();
}

void MainWindow::setClockFont(const QFont &font, int heightMargin)
{
    m_label->setFont(font);
    m_heightMargin = heightMargin;
}

void MainWindow::setColours(const std::optional<QColor> &text, const std::optional<QColor> &panel)
{
    // An empty optional clears that widget's sheet, so the inherited style applies again.
    m_panel->setStyleSheet(
        panel ? QStringLiteral("QFrame#PANEL { background-color: %1; }").arg(panel->name())
              : QString());
    m_label->setStyleSheet(text ? QStringLiteral("color: %1;").arg(text->name()) : QString());
}

QColor MainWindow::textColour() const
{
    return m_label->palette().color(m_label->foregroundRole());
}

QColor MainWindow::panelColour() const
{
    return m_panel->palette().color(m_panel->backgroundRole());
}

void MainWindow::setStripStyleSheet(const QString &sheet)
{
    // Unchanged sheets are skipped, because setting a style sheet re-polishes the widgets.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void MainWindow::setCornerRadius(int radius)
{
    m_radius = radius;
    applyShape();
}

void MainWindow::applyShape()
{
    if (m_radius > 0)
        setMask(roundedWindowRegion(size(), m_radius));
    else
        clearMask();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closedByUser();
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    emit menuRequested(event->globalPos());
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_draggable) {
        QWindow *w = windowHandle();
        // startSystemMove hands the drag to the window manager. If there is no native window, or
        // the call fails, the press point's offset is stored and mouseMoveEvent moves the window
        // by hand.
        if (!w || !w->startSystemMove())
            m_dragOffset = event->globalPosition().toPoint() - pos();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    // The window moves only during a manual drag started here, and only while the left button is
    // still held.
    if (m_dragOffset && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *m_dragOffset);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // Any release ends a manual drag.
    m_dragOffset.reset();
    QWidget::mouseReleaseEvent(event);
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

bool MainWindow::event(QEvent *event)
{
    // Staying on top: raised again whenever it is activated.
    if (event->type() == QEvent::WindowActivate && (windowFlags() & Qt::WindowStaysOnTopHint))
        raise();
    return QWidget::event(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The label fills the panel, and the panel fills the window with zero margins, so enter and
    // leave are taken from the label.
    if (watched == m_label) {
        if (event->type() == QEvent::Enter)
            emit mouseEntered();
        else if (event->type() == QEvent::Leave)
            emit mouseLeft();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // No taskbar button: the desktop must be told after the window is mapped.
    QTimer::singleShot(0, this, [this] { x11::setSkipTaskbar(this); });
    // The mask depends on the size, so it is rebuilt on show and after every resize.
    applyShape();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyShape();
}

} // namespace vremix::clock
