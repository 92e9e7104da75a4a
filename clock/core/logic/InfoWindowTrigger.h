#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

namespace vremix::clock {

struct ClockContext;
class ClockStrip;

// The small window shown beside the clock while the mouse rests on it.
class InfoPopup
{
public:
    virtual ~InfoPopup() = default;
    virtual QSize popupSize() const = 0;
    virtual void showPopupAt(QPoint topLeft) = 0;
    virtual void closePopup() = 0;
};

// The information window goes at the clock's left edge, 3 pixels below it, or
// 3 pixels above it when it would not fit above the bottom of the screen. A
// clock near the right edge has the window moved left just enough to be seen
// whole, as it is wider than the clock.
QPoint infoWindowPosition(QPoint clockPos, QSize clockSize, QSize infoSize, QSize screen);

// Timer 11: the mouse on the clock starts the delay, after which the
// information window shows when "Инф. окно" is checked; the mouse leaving the
// clock closes it; opening the menu stops the delay and closes it too.
class InfoWindowTrigger : public QObject
{
    Q_OBJECT
public:
    InfoWindowTrigger(const ClockContext &ctx, ClockStrip &strip, QObject *parent = nullptr);

    // The window to show; until one is given the menu item stays greyed out.
    void setPopup(InfoPopup *popup);

    void mouseEntered();
    void mouseLeft();
    void menuOpened();

    QTimer &delayTimer() { return m_delay; }

private:
    void followSettings();
    void delayPassed();

    const ClockContext &m_ctx;
    ClockStrip &m_strip;
    InfoPopup *m_popup = nullptr;
    QTimer m_delay; // timer 11
};

} // namespace vremix::clock
