// The biorhythm chart as pixels: the grid, the zero line, the round dots and
// the widths of both people's lines.
#include "clock/almanac/ui/BiorhythmChart.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace vremix::almanac;

namespace {

enum Colour : QRgb
{
    White = 0xFFFFFFFF,
    Black = 0xFF000000,
    Fuchsia = 0xFFFF00FF,
    Lime = 0xFF00FF00,
    Blue = 0xFF0000FF,
    Red = 0xFFFF0000,
};

struct Pixel
{
    int x;
    int y;
    Colour colour;
    const char *what;
};

void expectPixels(const QImage &image, std::initializer_list<Pixel> pixels)
{
    for (const Pixel &p : pixels)
        EXPECT_EQ(QColor(image.pixel(p.x, p.y)).name(), QColor(p.colour).name())
            << p.what << " at " << p.x << "," << p.y;
}

// The first person born on the chart date: every curve rises from (42, 100).
// Day 6 ends at health 99, emotions 97, intellect 90 and intuition 83.
QImage firstPersonBornToday()
{
    QImage image = newChartImage();
    paintChartPass(image, chartPass(0, false, true));
    return image;
}

} // namespace

TEST(BiorhythmChartTest, GridAndZeroLine)
{
    const QImage image = firstPersonBornToday();
    ASSERT_EQ(image.size(), QSize(600, 200));
    for (int x : {85, 170, 255, 340, 425, 510}) {
        expectPixels(image, {{x, 150, Black, "grid line"},
                             {x, 199, Black, "grid line at the bottom"},
                             {x - 1, 150, White, "left of a grid line"},
                             {x + 1, 150, White, "right of a grid line"}});
    }
    expectPixels(image, {{595, 150, White, "no line after the last day"},
                         {0, 98, White, "above the zero line"},
                         {0, 99, Black, "zero line, three pixels wide"},
                         {0, 100, Black, "zero line"},
                         {0, 101, Black, "zero line"},
                         {0, 102, White, "below the zero line"},
                         {599, 100, Black, "zero line to the right edge"},
                         {300, 180, White, "background"}});
}

TEST(BiorhythmChartTest, DotsAreRoundSpotsNinePixelsAcross)
{
    const QImage image = firstPersonBornToday();
    // All four curves start at P0; intuition, drawn last, covers the others.
    expectPixels(image, {{42, 100, Red, "P0"},
                         {38, 100, Red, "P0's left edge"},
                         {37, 100, Black, "zero line beside P0"},
                         {46, 100, Red, "P0's right edge"},
                         {42, 96, Red, "P0's top"},
                         {42, 95, White, "above P0"},
                         {42, 104, Red, "P0's bottom"},
                         {42, 105, White, "below P0"},
                         {39, 97, Red, "P0 is round, not square"},
                         {38, 96, White, "the corner of P0's square"}});
    // Day 6: each curve's dot over the dots drawn before it.
    expectPixels(image, {{552, 17, Red, "intuition at 83"},
                         {552, 13, Red, "intuition's dot over intellect's"},
                         {552, 12, Blue, "intellect at 90"},
                         {552, 6, Blue, "intellect's dot over emotions'"},
                         {552, 5, Lime, "emotions at 97"}});
}

TEST(BiorhythmChartTest, TheSecondPersonDrawsThinLinesOverTheFirst)
{
    QImage image = firstPersonBornToday();
    // Intuition from day 4 (382, 39) to day 5 (467, 27): three pixels thick.
    expectPixels(image, {{403, 35, Red, "thick line, upper row"},
                         {403, 36, Red, "thick line"},
                         {403, 37, Red, "thick line, lower row"},
                         {403, 33, White, "above the thick line"}});

    // Born 17 days before the chart date: health -99, emotions -62,
    // intellect -9 and intuition 32 on day 0.
    paintChartPass(image, chartPass(17, false, false));
    expectPixels(image, {{42, 104, Red, "the first person's P0 stays"},
                         {42, 105, Blue, "the second person's intellect dot"},
                         {42, 199, Fuchsia, "the second person's health dot at -99"},
                         {403, 35, Red, "the thick line stays"},
                         {403, 37, Red, "the thick line stays"},
                         {0, 100, Black, "zero line"}});
}
