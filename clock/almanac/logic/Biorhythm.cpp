/*
 * Reads each rhythm's legend text, colour and period from one table indexed by the enum's value,
 * and turns a day count into a curve value with a truncated sine. It builds one person's chart as
 * a list of strokes. chartPass appends the day grid, then the zero line, then for each rhythm in
 * kRhythms a dot on the first day, followed day by day by a line from the previous point and that
 * day's dot.
 */
#include "clock/almanac/logic/Biorhythm.h"

#include <cmath>

namespace vremix::almanac {
namespace {

struct RhythmRow
{
    const char16_t *name;
    std::uint32_t colour;
    double period;
    double refinedPeriod;
};

// Rows must stay in the enum's order, because row() picks a row by the enum's value.
constexpr std::array<RhythmRow, kRhythmCount> kTable = {{
    {u"Здоровье", 0xFF00FF, 23, 23.6884},
    {u"Эмоции", 0x00FF00, 28, 28.4261},
    {u"Интелект", 0x0000FF, 33, 33.1638},
    {u"Интуиция", 0xFF0000, 38, 38},
}};

constexpr std::uint32_t kBlack = 0x000000;

const RhythmRow &row(Rhythm rhythm)
{
    return kTable[static_cast<std::size_t>(rhythm)];
}

} // namespace

QString rhythmName(Rhythm rhythm)
{
    return QString::fromUtf16(row(rhythm).name);
}

std::uint32_t rhythmColour(Rhythm rhythm)
{
    return row(rhythm).colour;
}

double rhythmPeriod(Rhythm rhythm, bool refined)
{
    return refined ? row(rhythm).refinedPeriod : row(rhythm).period;
}

int biorhythmValue(qint64 day, double period)
{
    const double k = kFullTurn / period;
    // Worked: with period 28 and day 7 the angle is just past π/2, so sin is a hair under 1, and
    // trunc gives 99, not 100.
    return static_cast<int>(std::trunc(100.0 * std::sin(k * static_cast<double>(day))));
}

QPoint chartPoint(int day, int value)
{
    return {kDayStep / 2 + kDayStep * day, kZeroLine - value};
}

ChartPass chartPass(qint64 days, bool refined, bool firstPerson)
{
    ChartPass pass;
    pass.clearFirst = firstPerson;
    QList<ChartStroke> &s = pass.strokes;
    // A line between each two days.
    for (int i = 1; i < kChartDays; ++i)
        s.append({{kDayStep * i, 0}, {kDayStep * i, kChartHeight}, 1, kBlack});
    s.append({{0, kZeroLine}, {kChartWidth, kZeroLine}, 3, kBlack});

    const int width = firstPerson ? kThickLine : kThinLine;
    for (Rhythm rhythm : kRhythms) {
        const double period = rhythmPeriod(rhythm, refined);
        const std::uint32_t colour = rhythmColour(rhythm);
        QPoint previous = chartPoint(0, biorhythmValue(days, period));
        s.append({previous, previous, kDotWidth, colour});
        for (int i = 1; i < kChartDays; ++i) {
            const QPoint p = chartPoint(i, biorhythmValue(days + i, period));
            s.append({previous, p, width, colour});
            // Each day's dot comes after the line that reaches it, and the next line starts from
            // the same point.
            s.append({p, p, kDotWidth, colour});
            previous = p;
        }
    }
    return pass;
}

} // namespace vremix::almanac
