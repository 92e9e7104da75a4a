#pragma once

#include "clock/core/logic/ClockSettings.h"

#include <QDateTime>

namespace vremix::clock {

// What the minute block asks of the rest of the program; the program hands
// each step to the feature that serves it.
class MinuteEffects
{
public:
    virtual ~MinuteEffects() = default;
    virtual void speakTime(int hour, int minute) = 0;
    virtual void checkAlarms(const QDateTime &now) = 0;
    virtual void halfHourChime() = 0;
    virtual void checkPowerSchedule(const QDateTime &now) = 0;
};

// The minute block runs on the first tick and then whenever the minute changes.
class MinuteBlock
{
public:
    // Returns true when the block ran for this tick.
    bool onTick(const ClockSettings &settings, const QDateTime &now, MinuteEffects &effects);

    int lastMinute() const { return m_lastMinute; }

private:
    int m_lastMinute = 90; // no real minute, so the first tick always runs the block
};

// Whether a say-time slot (a time of day, 0.0 = unused) falls on hour:minute.
bool sayTimeSlotMatches(TDateTime slot, int hour, int minute);

} // namespace vremix::clock
