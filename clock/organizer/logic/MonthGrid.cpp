/*
 * Builds the six-week page of a month with its week numbers, and orders and limits a selected span
 * of days.
 */
#include "clock/organizer/logic/MonthGrid.h"

#include <algorithm>

namespace vremix::organizer {

MonthGrid monthGrid(int year, int month)
{
    MonthGrid g;
    g.first = QDate(year, month, 1);
    // Steps back to Monday: a first falling on Wednesday (3) starts the grid two days earlier, and
    // a Monday first starts on itself.
    const QDate start = g.first.addDays(1 - g.first.dayOfWeek());
    for (int i = 0; i < int(g.days.size()); ++i)
        g.days[size_t(i)] = start.addDays(i);
    for (int row = 0; row < MonthGrid::kRows; ++row)
        g.weeks[size_t(row)] = g.days[size_t(row * 7)].weekNumber();
    return g;
}

DayRange dayRange(QDate anchor, QDate to, int maxDays)
{
    // maxDays 7 allows anchor ± 6 days; a maxDays of zero or less still allows one day.
    const qint64 span = std::max(1, maxDays) - 1;
    const qint64 distance = anchor.daysTo(to);
    if (distance > span)
        to = anchor.addDays(span);
    else if (distance < -span)
        to = anchor.addDays(-span);
    return anchor <= to ? DayRange{anchor, to} : DayRange{to, anchor};
}

} // namespace vremix::organizer
