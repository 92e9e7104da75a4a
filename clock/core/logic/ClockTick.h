#pragma once

#include "clock/core/logic/MinuteBlock.h"

#include <QObject>
#include <QTimer>

namespace vremix::clock {

struct ClockContext;
class ClockStrip;
class Placement;

// Timer 1: once a minute the minute block, and on every tick the clock text,
// its tooltip, the strip's size and place.
class ClockTick : public QObject
{
    Q_OBJECT
public:
    ClockTick(const ClockContext &ctx, ClockStrip &strip, Placement &placement,
              MinuteEffects &minuteSteps, QObject *parent = nullptr);

    // Starts timer 1; the first tick comes after one period.
    void start();
    void tick();

    QTimer &timer() { return m_timer; }
    int minuteBlockRuns() const { return m_minuteBlockRuns; }

private:
    void followSettings();

    const ClockContext &m_ctx;
    ClockStrip &m_strip;
    Placement &m_placement;
    MinuteEffects &m_minuteSteps;
    MinuteBlock m_minuteBlock;
    QTimer m_timer; // timer 1
    int m_minuteBlockRuns = 0;
};

} // namespace vremix::clock
