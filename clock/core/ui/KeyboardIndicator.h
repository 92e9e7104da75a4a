#pragma once

#include "clock/core/logic/LayoutIndicator.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>

namespace vremix::clock {

struct ClockContext;
class ClockStrip;
class LayoutIndicatorWindow;

// "Индикатор клавиатуры": names the keyboard layout beside the mouse when it
// changes in another window. It follows the desktop's change events; timer 14
// asks once a second only where the desktop sends none.
class KeyboardIndicator : public QObject
{
    Q_OBJECT
public:
    KeyboardIndicator(const ClockContext &ctx, ClockStrip &strip, std::function<QPoint()> cursorPos,
                      QObject *parent = nullptr);
    ~KeyboardIndicator() override;

    // Greys the item out where the session gives no layout, else starts
    // listening when the settings say so.
    void start();

    LayoutIndicatorWindow &window() { return *m_window; }
    QTimer &pollTimer() { return m_poll; }
    bool isListening() const { return m_listening; }

    // The layout may have changed: shows it when it did, outside the clock.
    void check();

private:
    void setOn(bool on);

    const ClockContext &m_ctx;
    ClockStrip &m_strip;
    std::function<QPoint()> m_cursorPos;
    LayoutIndicator m_layout;
    std::unique_ptr<LayoutIndicatorWindow> m_window;
    QTimer m_poll; // timer 14
    bool m_listening = false;
};

} // namespace vremix::clock
