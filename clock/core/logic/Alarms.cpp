/*
 * Decides which alarms fire in a given minute and when a put-off alarm rings again, and edits the
 * in-memory alarm list by index. Firing compares only hour and minute, so any call within the
 * matching minute answers true. The list operations report a bad index or a full list and leave
 * the list unchanged.
 */
#include "clock/core/logic/Alarms.h"

#include "clock/core/logic/SettingsTable.h"

namespace vremix::clock {

bool alarmFires(const AlarmRecord &a, const QDateTime &now)
{
    if (!a.enabled)
        return false;
    const QDate today = now.date();
    const QTime t = tDateTimeTime(a.time);
    // Seconds and the stored time's date part are ignored.
    if (t.hour() != now.time().hour() || t.minute() != now.time().minute())
        return false;
    // The weekdays text is searched for the digit of Qt's day number, 1 for Monday to 7 for
    // Sunday.
    if (a.useWeekdays && !a.weekdays.contains(QString::number(today.dayOfWeek())))
        return false;
    const QDate d = tDateTimeDate(a.date);
    if (a.matchDay && d.day() != today.day())
        return false;
    if (a.matchMonth && d.month() != today.month())
        return false;
    if (a.matchYear && d.year() != today.year())
        return false;
    return true;
}

QList<int> firingAlarms(const QList<AlarmRecord> &alarms, const QDateTime &now)
{
    QList<int> out;
    for (int i = 0; i < alarms.size(); ++i) {
        if (alarmFires(alarms[i], now))
            out.append(i);
    }
    return out;
}

QString snoozeButtonCaption(int minutes)
{
    return QStringLiteral("Отложить на %1 мин.").arg(minutes);
}

QDateTime snoozeDue(const QDateTime &pressed, int minutes)
{
    const QTime t = pressed.time();
    // Take a press at 10:15:42.300 with 5 minutes: 258 s are added, giving 10:20:00.300, then 300
    // ms are taken off, giving 10:20:00.000.
    return pressed.addSecs(60LL * minutes - t.second()).addMSecs(-t.msec());
}

AlarmRecord newEmptyAlarm()
{
    AlarmRecord a = defaultAlarm();
    a.time = toTDateTime(QDate(1899, 12, 30), QTime(1, 1, 1));
    a.message = QStringLiteral("Новый пустой");
    a.date = toTDateTime(QDate(2001, 1, 1));
    return a;
}

bool storeAlarm(QList<AlarmRecord> &alarms, int index, const AlarmRecord &alarm)
{
    if (index < 0 || index >= alarms.size())
        return false;
    alarms[index] = alarm;
    return true;
}

std::optional<int> appendAlarm(QList<AlarmRecord> &alarms, const AlarmRecord &alarm)
{
    // Below kMaxAlarms, the new record goes last, so its index is size - 1.
    if (alarms.size() >= kMaxAlarms)
        return std::nullopt;
    alarms.append(alarm);
    return int(alarms.size()) - 1;
}

bool removeAlarm(QList<AlarmRecord> &alarms, int index)
{
    if (index < 0 || index >= alarms.size())
        return false;
    alarms.removeAt(index);
    return true;
}

QStringList alarmNames(const QList<AlarmRecord> &alarms)
{
    QStringList names;
    for (const AlarmRecord &a : alarms)
        names << a.message;
    return names;
}

QString alarmListFullMessage()
{
    return QStringLiteral("Будильников может быть не больше %1. Удалите ненужный или измените "
                          "существующий.")
        .arg(kMaxAlarms);
}

} // namespace vremix::clock
