/*
 * Checks the alarm rules against fixed local moments: when an enabled alarm fires by time, weekday
 * digits and day, month and year switches, and that alarms due in the same minute come back in
 * index order. It also checks that ringing stops after a fixed number of rings, what a new empty
 * alarm holds, and how the editor list grows, shrinks and refuses past `kMaxAlarms`. The snooze
 * cases show that the return time is taken from the start of the pressed minute. The helpers build
 * an enabled alarm whose time is a fraction of a day, and a local date-time at whole minutes.
 */
#include "clock/core/logic/Alarms.h"

#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;

namespace {

AlarmRecord at(int h, int m)
{
    AlarmRecord a;
    a.enabled = true;
    // Time as a fraction of a day: 7:30 is 450 / 1440 = 0.3125.
    a.time = (h * 60 + m) / 1440.0;
    return a;
}

// 2026-12-14 is a Monday; 2026-12-19 a Saturday, 2026-12-20 a Sunday.
QDateTime on(int y, int mo, int d, int h, int m)
{
    return QDateTime(QDate(y, mo, d), QTime(h, m, 0));
}

} // namespace

TEST(Alarms, Matching)
{
    struct Case
    {
        const char *name;
        AlarmRecord alarm;
        QDateTime now;
        bool fires;
    };
    AlarmRecord weekend = at(7, 30);
    weekend.useWeekdays = true;
    // Weekday digits as the cases show them: 6 and 7 fire on Saturday and Sunday but not on
    // Monday.
    weekend.weekdays = QStringLiteral("67");
    AlarmRecord never = weekend;
    never.weekdays = QStringLiteral("0");
    AlarmRecord fifteenth = at(7, 30);
    fifteenth.date = toTDateTime(QDate(2001, 3, 15));
    // With only the day switch on, just the day of the month of the 2001-03-15 date is compared,
    // so the 15th of any month matches.
    fifteenth.matchDay = true;
    AlarmRecord exact = fifteenth;
    exact.matchMonth = exact.matchYear = true;
    AlarmRecord off = at(7, 30);
    off.enabled = false;
    const AlarmRecord unsetTime = [] {
        AlarmRecord a;
        a.enabled = true;
        return a; // 99999.0: midnight
    }();
    const Case cases[] = {
        {"every day at its time", at(7, 30), on(2026, 12, 14, 7, 30), true},
        {"another minute", at(7, 30), on(2026, 12, 14, 7, 31), false},
        {"another hour", at(7, 30), on(2026, 12, 14, 8, 30), false},
        {"disabled", off, on(2026, 12, 14, 7, 30), false},
        {"67 on Monday", weekend, on(2026, 12, 14, 7, 30), false},
        {"67 on Saturday", weekend, on(2026, 12, 19, 7, 30), true},
        {"67 on Sunday", weekend, on(2026, 12, 20, 7, 30), true},
        {"0 never fires", never, on(2026, 12, 20, 7, 30), false},
        {"day switch alone: the 15th of any month", fifteenth, on(2026, 12, 15, 7, 30), true},
        {"day switch alone: not the 14th", fifteenth, on(2026, 12, 14, 7, 30), false},
        {"whole date, other year", exact, on(2026, 3, 15, 7, 30), false},
        {"whole date", exact, on(2001, 3, 15, 7, 30), true},
        {"unset time rings at midnight", unsetTime, on(2026, 12, 14, 0, 0), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(alarmFires(c.alarm, c.now), c.fires) << c.name;
}

TEST(Alarms, SeveralInOneMinuteFireInIndexOrder)
{
    // Alarms 0, 2 and 3 share 7:30 and come back in index order; alarm 1 at 8:00 is left out.
    const QList<AlarmRecord> list = {at(7, 30), at(8, 0), at(7, 30), at(7, 30)};
    EXPECT_EQ(firingAlarms(list, on(2026, 12, 14, 7, 30)), (QList<int>{0, 2, 3}));
}

TEST(Alarms, RingingStopsAfter150Rings)
{
    AlarmRing ring;
    // The first ring period is 700 ms. Each `afterRing` gives the next period, or nothing once
    // ringing stops; the loop counts the first ring too.
    ring.start();
    EXPECT_EQ(ring.periodMs(), 700);
    int rings = 0;
    std::optional<int> next = ring.periodMs();
    while (next) {
        ++rings;
        next = ring.afterRing();
    }
    EXPECT_EQ(rings, 150);
    EXPECT_EQ(ring.periodMs(), 850);
}

TEST(Alarms, NewEmptyAlarm)
{
    const AlarmRecord a = newEmptyAlarm();
    EXPECT_FALSE(a.enabled);
    EXPECT_EQ(a.message, QStringLiteral("Новый пустой"));
    EXPECT_EQ(tDateTimeTime(a.time), QTime(1, 1, 1));
    EXPECT_EQ(tDateTimeDate(a.date), QDate(2001, 1, 1));
    EXPECT_EQ(a.commandLine, QStringLiteral("NULL"));
    EXPECT_EQ(a.weekdays, QStringLiteral("0"));
}

TEST(Alarms, EditorOperations)
{
    QList<AlarmRecord> list;
    AlarmRecord a = at(6, 0);
    a.message = QStringLiteral("первый");
    AlarmRecord b = at(7, 0);
    b.message = QStringLiteral("второй");
    AlarmRecord c = at(8, 0);
    c.message = QStringLiteral("третий");
    // Each append returns the new alarm's index, counting from 0.
    EXPECT_EQ(appendAlarm(list, a), 0);
    EXPECT_EQ(appendAlarm(list, b), 1);
    EXPECT_EQ(appendAlarm(list, c), 2);

    // Deleting the second of three leaves the first and the third, renumbered.
    EXPECT_TRUE(removeAlarm(list, 1));
    EXPECT_EQ(alarmNames(list), (QStringList{QStringLiteral("первый"), QStringLiteral("третий")}));
    // Indices past the end and below zero are both refused.
    EXPECT_FALSE(removeAlarm(list, 5));
    EXPECT_FALSE(removeAlarm(list, -1));

    AlarmRecord changed = c;
    changed.message = QStringLiteral("изменён");
    EXPECT_TRUE(storeAlarm(list, 1, changed));
    // After the removal the list holds two alarms, so index 2 is past its end.
    EXPECT_FALSE(storeAlarm(list, 2, changed));
    EXPECT_EQ(list[1].message, QStringLiteral("изменён"));

    // The list holds fifty; a 51st is refused and nothing changes.
    while (list.size() < kMaxAlarms)
        ASSERT_TRUE(appendAlarm(list, newEmptyAlarm()));
    // With the list at `kMaxAlarms` the append returns no index, and the size stays the same.
    EXPECT_EQ(appendAlarm(list, a), std::nullopt);
    EXPECT_EQ(list.size(), kMaxAlarms);
    EXPECT_TRUE(alarmListFullMessage().contains(QStringLiteral("50")));
}

TEST(Alarms, SnoozeComesBackAtTheStartOfTheMinute)
{
    struct Case
    {
        QDateTime pressed;
        int minutes;
        QDateTime due;
    };
    const QDate day(2026, 12, 14);
    const Case cases[] = {
        {QDateTime(day, QTime(7, 30, 0)), 10, QDateTime(day, QTime(7, 40, 0))},
        {QDateTime(day, QTime(7, 30, 59, 999)), 10, QDateTime(day, QTime(7, 40, 0))},
        {QDateTime(day, QTime(7, 59, 30)), 1, QDateTime(day, QTime(8, 0, 0))},
        {QDateTime(day, QTime(23, 30, 5)), 60, QDateTime(day.addDays(1), QTime(0, 30, 0))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(snoozeDue(c.pressed, c.minutes), c.due) << qPrintable(c.pressed.toString());
    EXPECT_EQ(snoozeButtonCaption(25), QStringLiteral("Отложить на 25 мин."));
}
