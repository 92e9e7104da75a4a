#pragma once

#include <QDate>

#include <array>

namespace vremix::organizer {

// One month of a calendar page: six weeks from the Monday on or before the
// first, so every month takes the same room, and the ISO week number of
// each row (the Russian rule: weeks start on Monday, week 1 holds 4 January).
struct MonthGrid
{
    static constexpr int kRows = 6;

    QDate first; // the first of the month
    std::array<QDate, kRows * 7> days;
    std::array<int, kRows> weeks{};

    bool inMonth(QDate date) const
    {
        return date.year() == first.year() && date.month() == first.month();
    }
};

MonthGrid monthGrid(int year, int month);

// A selected range of days from `anchor` to `to`, in date order, at most
// `maxDays` long: beyond that it stops short on the side of `to`.
struct DayRange
{
    QDate first;
    QDate last;
    friend bool operator==(const DayRange &, const DayRange &) = default;
};

DayRange dayRange(QDate anchor, QDate to, int maxDays);

} // namespace vremix::organizer
