#pragma once

#include "clock/core/logic/ClockSettings.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

namespace vremix::clock {

// Whether the alarm fires in the minute of `now`: enabled, on a listed weekday
// when that switch is on, at its hour and minute, on a matching date.
bool alarmFires(const AlarmRecord &alarm, const QDateTime &now);
// Indexes of the alarms that fire in this minute, in index order.
QList<int> firingAlarms(const QList<AlarmRecord> &alarms, const QDateTime &now);

// The ringing of timer 2: 700 ms, one millisecond longer after every ring,
// silent from 850 ms on, so at most 150 rings.
class AlarmRing
{
public:
    static constexpr int kFirstPeriodMs = 700;
    static constexpr int kLastPeriodMs = 850;

    void start() { m_periodMs = kFirstPeriodMs; }
    int periodMs() const { return m_periodMs; }
    // After a ring: the next period, or nullopt when the ringing is over.
    std::optional<int> afterRing()
    {
        ++m_periodMs;
        if (m_periodMs >= kLastPeriodMs)
            return std::nullopt;
        return m_periodMs;
    }

private:
    int m_periodMs = kFirstPeriodMs;
};

// Snooze: the caption of the box's second button, and when an alarm put off at
// `pressed` rings again: at the start of the minute `minutes` later, as alarms
// ring by the minute.
QString snoozeButtonCaption(int minutes);
QDateTime snoozeDue(const QDateTime &pressed, int minutes);

// The record a new, empty alarm starts with ("Добавить").
AlarmRecord newEmptyAlarm();

// Operations of the alarm editor on the in-memory list.
// "Записать": replaces the record at index; false when there is none.
bool storeAlarm(QList<AlarmRecord> &alarms, int index, const AlarmRecord &alarm);
// "Записать как новый" and "Добавить": the new index, or nullopt when the list
// already holds the most alarms it can.
std::optional<int> appendAlarm(QList<AlarmRecord> &alarms, const AlarmRecord &alarm);
// "Удалить": the records after it move up; false when index selects nothing.
bool removeAlarm(QList<AlarmRecord> &alarms, int index);
// The names the editor's list shows: each record's message, in index order.
QStringList alarmNames(const QList<AlarmRecord> &alarms);
// What the editor says when a 51st alarm is asked for.
QString alarmListFullMessage();

} // namespace vremix::clock
