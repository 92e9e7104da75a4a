#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>

namespace vremix::almanac {

// The four rhythms in the order they are drawn.
enum class Rhythm
{
    Health,
    Emotions,
    Intellect,
    Intuition,
};
inline constexpr int kRhythmCount = 4;
inline constexpr std::array<Rhythm, kRhythmCount> kRhythms = {Rhythm::Health, Rhythm::Emotions,
                                                              Rhythm::Intellect, Rhythm::Intuition};

// The legend's text, "Здоровье" to "Интуиция".
QString rhythmName(Rhythm rhythm);
// The curve's colour as 0xRRGGBB: fuchsia, lime, blue, red.
std::uint32_t rhythmColour(Rhythm rhythm);
// Days of one cycle: 23, 28, 33, 38, or with "Уточненные" 23.6884, 28.4261,
// 33.1638 and 38.
double rhythmPeriod(Rhythm rhythm, bool refined);

// The full turn the curves are computed with: a little short of 2π, and the
// values keep that.
inline constexpr double kFullTurn = 6.283186;

// trunc(100 × sin(6.283186 / period × day)): -100 … 100, where `day` counts
// from the birth date.
int biorhythmValue(qint64 day, double period);

// The chart: 600×200 pixels, the seven days from the chart date at x = 42,
// 127, … 552, a value v at y = 100 − v.
inline constexpr int kChartWidth = 600;
inline constexpr int kChartHeight = 200;
inline constexpr int kChartDays = 7;
inline constexpr int kDayStep = 85;
inline constexpr int kZeroLine = 100;
QPoint chartPoint(int day, int value);

// Line widths: the first person's curves are thick, the second's thin; every
// day is marked by a dot of its own width.
inline constexpr int kThickLine = 3;
inline constexpr int kThinLine = 1;
inline constexpr int kDotWidth = 9;

// One stroke of the chart: a line of a pen's width and colour with round ends,
// or a round dot where both ends are the same point.
struct ChartStroke
{
    QPoint from;
    QPoint to;
    int width = 1;
    std::uint32_t colour = 0; // 0xRRGGBB
    bool operator==(const ChartStroke &) const = default;
};

// One person's pass over the chart: the grid, the zero line, then each
// rhythm's curve from its first day's dot on. `days` is the chart date less
// the birth date; the first person's pass starts on a white chart, the
// second's is drawn over it.
struct ChartPass
{
    bool clearFirst = false;
    QList<ChartStroke> strokes;
};
ChartPass chartPass(qint64 days, bool refined, bool firstPerson);

} // namespace vremix::almanac
