#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

namespace vremix::clock {

// What the features may do with the clock strip (the main window). The window
// implements it; feature tests use a recording fake, so no feature needs the
// window to be tested.
class ClockStrip
{
public:
    virtual ~ClockStrip() = default;

    virtual QPoint position() const = 0;
    virtual void moveTo(QPoint topLeft) = 0;
    virtual QSize stripSize() const = 0;
    virtual void resizeStrip(QSize size) = 0;

    // Shows the clock text and its tooltip (empty: none) and sizes the strip
    // to the text.
    virtual void showTime(const QString &text, const QString &toolTip) = 0;
    // Whether the strip is the window the user works in.
    virtual bool isActiveStrip() const = 0;
    virtual void setStayOnTop(bool on) = 0;
    // While on, the left mouse button drags the strip.
    virtual void setDraggable(bool on) = 0;
};

} // namespace vremix::clock
