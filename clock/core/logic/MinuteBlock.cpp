/*
 * Runs the once-a-minute duties when a tick's minute differs from the last one seen, asking
 * MinuteEffects to speak, chime and check alarms and the power schedule as the settings allow.
 */
#include "clock/core/logic/MinuteBlock.h"

namespace vremix::clock {

bool sayTimeSlotMatches(TDateTime slot, int hour, int minute)
{
    if (slot == 0.0)
        return false;
    const QTime t = tDateTimeTime(slot);
    return t.hour() == hour && t.minute() == minute;
}

bool MinuteBlock::onTick(const ClockSettings &s, const QDateTime &now, MinuteEffects &effects)
{
    const QTime t = now.time();
    const int minute = t.minute();
    if (minute == m_lastMinute)
        return false;
    m_lastMinute = minute;
    const int hour = t.hour();

    if (s.speech.hourly && minute == 0)
        effects.speakTime(hour, minute);
    if (s.speech.sayTimesOn) {
        // Each matching slot speaks, so duplicate slots, or a :00 slot with hourly speech on,
        // speak the time twice.
        for (TDateTime slot : s.speech.sayTimes) {
            if (sayTimeSlotMatches(slot, hour, minute))
                effects.speakTime(hour, minute);
        }
    }
    if (s.alarms.on)
        effects.checkAlarms(now);
    if (s.speech.halfHourChime && minute == 30)
        effects.halfHourChime();
    if (s.power.enabled)
        effects.checkPowerSchedule(now);
    return true;
}

} // namespace vremix::clock
