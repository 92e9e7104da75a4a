/*
 * Declares the clock strip window. It implements ClockStrip, which covers the position, size,
 * text, activity and stacking the clock logic drives, and StripLook, which covers the font,
 * colours, corner radius, opacity and style sheet. Other code reacts to it only through its
 * signals. The panel and label are created in the constructor and owned through Qt's parent chain.
 */
#pragma once

#include "clock/core/logic/ClockStrip.h"
#include "clock/core/ui/StripLook.h"

#include <QWidget>

#include <optional>

class QFrame;
class QLabel;

namespace vremix::clock {

// The clock strip: a borderless, always-on-top window with one panel and the
// clock text on it. It only shows and reports; the features decide.
class MainWindow : public QWidget, public ClockStrip, public StripLook
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QLabel *clockLabel() const { return m_label; }
    int heightMargin() const { return m_heightMargin; }
    int cornerRadius() const { return m_radius; }

    // ClockStrip
    QPoint position() const override { return pos(); }
    void moveTo(QPoint topLeft) override { move(topLeft); }
    QSize stripSize() const override { return size(); }
    void resizeStrip(QSize size) override { resize(size); }
    void showTime(const QString &text, const QString &toolTip) override;
    bool isActiveStrip() const override { return isActiveWindow(); }
    void setStayOnTop(bool on) override;
    void setDraggable(bool on) override { m_draggable = on; }

    // StripLook
    QFont clockFont() const override;
    void setClockFont(const QFont &font, int heightMargin) override;
    void refit(int widthExtra) override;
    void setColours(const std::optional<QColor> &text, const std::optional<QColor> &panel) override;
    QColor textColour() const override;
    QColor panelColour() const override;
    void setCornerRadius(int radius) override;
    void setOpacity(double opacity) override { setWindowOpacity(opacity); }
    void setStripStyleSheet(const QString &sheet) override;

signals:
    void doubleClicked();
    void menuRequested(QPoint globalPos);
    void mouseEntered();
    void mouseLeft();
    // Closed by the window manager or the session, not by the program.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyShape();

    QFrame *m_panel = nullptr;
    QLabel *m_label = nullptr;
    // Pixels added to the font height when the window is fitted; setClockFont replaces this value.
    int m_heightMargin = 5;
    // Zero or less means no rounded mask.
    int m_radius = 0;
    // Set through setDraggable; a left-button press starts a move only when this is true.
    bool m_draggable = false;
    // Holds a value only during a manual drag: the press point's offset from the window's top-left
    // corner.
    std::optional<QPoint> m_dragOffset;
};

} // namespace vremix::clock
