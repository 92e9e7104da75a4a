// The month pages of the large calendar and its selected ranges.
#include "clock/organizer/logic/MonthGrid.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vremix::organizer;

TEST(MonthGrid, SixWeeksFromMondayWithIsoWeekNumbers)
{
    struct Case
    {
        int year;
        int month;
        QDate firstCell;
        std::array<int, 6> weeks;
    };
    const Case cases[] = {
        // 2026 has 53 weeks; the last row is already week 1 of 2027.
        {2026, 12, QDate(2026, 11, 30), {49, 50, 51, 52, 53, 1}},
        // New year on a Friday: its first days belong to week 53.
        {2027, 1, QDate(2026, 12, 28), {53, 1, 2, 3, 4, 5}},
        {2024, 2, QDate(2024, 1, 29), {5, 6, 7, 8, 9, 10}},
        // A month starting on Monday has no days of the month before.
        {2021, 3, QDate(2021, 3, 1), {9, 10, 11, 12, 13, 14}},
        {2023, 1, QDate(2022, 12, 26), {52, 1, 2, 3, 4, 5}},
    };
    for (const Case &c : cases) {
        const MonthGrid g = monthGrid(c.year, c.month);
        EXPECT_EQ(g.first, QDate(c.year, c.month, 1));
        EXPECT_EQ(g.days.front(), c.firstCell) << c.year << '-' << c.month;
        EXPECT_EQ(g.days.back(), c.firstCell.addDays(41)) << c.year << '-' << c.month;
        EXPECT_EQ(g.weeks, c.weeks) << c.year << '-' << c.month;
        const int inMonth =
            int(std::count_if(g.days.begin(), g.days.end(), [&](QDate d) { return g.inMonth(d); }));
        EXPECT_EQ(inMonth, g.first.daysInMonth()) << c.year << '-' << c.month;
    }
}

TEST(MonthGrid, RangeRunsInDateOrderAndStopsAtItsLength)
{
    const QDate anchor(2026, 12, 10);
    struct Case
    {
        QDate to;
        int maxDays;
        DayRange range;
    };
    const Case cases[] = {
        {anchor, 31, {anchor, anchor}},
        {QDate(2026, 12, 15), 31, {anchor, QDate(2026, 12, 15)}},
        {QDate(2026, 12, 1), 31, {QDate(2026, 12, 1), anchor}},
        {anchor.addDays(30), 31, {anchor, anchor.addDays(30)}},
        {anchor.addDays(31), 31, {anchor, anchor.addDays(30)}},
        {anchor.addDays(-400), 31, {anchor.addDays(-30), anchor}},
        {anchor.addDays(5), 1, {anchor, anchor}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dayRange(anchor, c.to, c.maxDays), c.range) << qPrintable(c.to.toString());
}
