// The biorhythm values, the chart as a list of strokes, and the dates the
// window keeps in the settings file.
#include "clock/almanac/logic/Biorhythm.h"
#include "clock/almanac/logic/BiorhythmDates.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::almanac;

// Each multiplier is a full turn over the rhythm's period: plain health is 2π / 23 ≈ 0.273182.
// Intuition's multiplier is the same in both rows, so its period is the one not refined.
TEST(BiorhythmTest, MultipliersAreTheShortTurnOverThePeriod)
{
    const struct
    {
        Rhythm rhythm;
        bool refined;
        double k;
    } cases[] = {{Rhythm::Health, false, 0.273182},
                 {Rhythm::Emotions, false, 0.2243995},
                 {Rhythm::Intellect, false, 0.190399575757576},
                 {Rhythm::Intuition, false, 0.165347},
                 {Rhythm::Health, true, 0.265243156988242},
                 {Rhythm::Emotions, true, 0.221035808640656},
                 {Rhythm::Intellect, true, 0.189459169335241},
                 {Rhythm::Intuition, true, 0.165347}};
    for (const auto &c : cases)
        // The given digits carry the last place or two of another float type.
        EXPECT_NEAR(kFullTurn / rhythmPeriod(c.rhythm, c.refined), c.k, 1e-12)
            << int(c.rhythm) << " refined " << c.refined;
}

// A value is 100 × sin(full turn × day / period) with the fraction dropped. Day 6 of 23 gives
// sin(1.639) ≈ 0.9977, so 99.
TEST(BiorhythmTest, ValuesAreTruncatedTowardZero)
{
    const struct
    {
        qint64 day;
        double period;
        int value;
    } cases[] = {
        {0, 23, 0},           {0, 23.6884, 0}, {6, 23, 99}, // 99.77: not rounded up
        {7, 28, 99},          // a whole cycle short of the true 2π: 99.9999…
        {17, 23, -99},        // -99.77: toward zero
        {18, 28, -78},        // -78.18
        {5, 38, 73},          // 73.57
        {-3, 38, -47},        // before birth
        {17, 23.6884, -97},   // -97.94
        {18, 23.6884, -99},   // -99.81
        {1000, 28, -97},      // -97.49
        {1000, 28.4261, 90},  // 90.20
        {18340, 33, -99},     // -99.88
        {18340, 33.1638, 7},  // 7.96
        {18340, 28, 0},       // 0.045
        {18340, 23.6884, 98}, // 98.07
    };
    for (const auto &c : cases)
        EXPECT_EQ(biorhythmValue(c.day, c.period), c.value) << c.day << " / " << c.period;
}

TEST(BiorhythmTest, TheLegendsNamesAndColours)
{
    const struct
    {
        Rhythm rhythm;
        const char *name;
        std::uint32_t colour;
    } cases[] = {{Rhythm::Health, "Здоровье", 0xFF00FF},
                 {Rhythm::Emotions, "Эмоции", 0x00FF00},
                 {Rhythm::Intellect, "Интелект", 0x0000FF},
                 {Rhythm::Intuition, "Интуиция", 0xFF0000}};
    for (const auto &c : cases) {
        EXPECT_EQ(rhythmName(c.rhythm), QString::fromUtf8(c.name));
        EXPECT_EQ(rhythmColour(c.rhythm), c.colour) << c.name;
    }
}

TEST(BiorhythmTest, APassIsTheGridThenEachCurveWithItsDots)
{
    const ChartPass pass = chartPass(0, false, true);
    EXPECT_TRUE(pass.clearFirst);
    const QList<ChartStroke> &s = pass.strokes;
    ASSERT_EQ(s.size(), 6 + 1 + kRhythmCount * 13);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s[i], (ChartStroke{{85 * (i + 1), 0}, {85 * (i + 1), 200}, 1, 0x000000})) << i;
    EXPECT_EQ(s[6], (ChartStroke{{0, 100}, {600, 100}, 3, 0x000000}));

    // Born on the chart date: every curve starts on the zero line. The
    // health curve: 0, 26, 51, 73, 88, 97, 99.
    const int health[kChartDays] = {0, 26, 51, 73, 88, 97, 99};
    int at = 7;
    // Day i sits at x 42 + 85 × i and a value v at y 100 - v; a dot is a zero-length stroke of
    // width 9.
    EXPECT_EQ(s[at], (ChartStroke{{42, 100}, {42, 100}, 9, 0xFF00FF}));
    for (int i = 1; i < kChartDays; ++i) {
        const QPoint from(42 + 85 * (i - 1), 100 - health[i - 1]);
        const QPoint to(42 + 85 * i, 100 - health[i]);
        EXPECT_EQ(s[at + 2 * i - 1], (ChartStroke{from, to, 3, 0xFF00FF})) << i;
        EXPECT_EQ(s[at + 2 * i], (ChartStroke{to, to, 9, 0xFF00FF})) << i;
    }
    // Then emotions, intellect and intuition, each from its dot at day 0.
    const std::uint32_t colours[] = {0x00FF00, 0x0000FF, 0xFF0000};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(s[7 + 13 * (r + 1)], (ChartStroke{{42, 100}, {42, 100}, 9, colours[r]})) << r;
    // Day 6 of intuition: x is 42 + 85 × 6 = 552, and a value of 83 gives y 100 - 83 = 17.
    EXPECT_EQ(s.last(), (ChartStroke{{552, 17}, {552, 17}, 9, 0xFF0000})); // intuition 83

    // The second person draws thin lines over the first without clearing.
    const ChartPass second = chartPass(0, false, false);
    EXPECT_FALSE(second.clearFirst);
    ASSERT_EQ(second.strokes.size(), s.size());
    for (int i = 0; i < s.size(); ++i) {
        // Curve lines are the strokes after the seventh whose ends differ. The second pass draws
        // them at width 1, while dots and grid keep their widths and every stroke keeps its start.
        const bool curveLine = i >= 7 && s[i].from != s[i].to;
        EXPECT_EQ(second.strokes[i].width, curveLine ? 1 : s[i].width) << i;
        EXPECT_EQ(second.strokes[i].from, s[i].from) << i;
    }
}

TEST(BiorhythmTest, RefinedPeriodsMoveAllCurvesButIntuition)
{
    // A start of 18339 puts the chart's day 1 at day 18340, the day the value table also uses,
    // where plain and refined periods give far-apart values.
    const qint64 days = 18339;
    const ChartPass plain = chartPass(days, false, true);
    const ChartPass refined = chartPass(days, true, true);
    ASSERT_EQ(plain.strokes.size(), refined.strokes.size());
    // Differing strokes are counted by colour: the grid is black and each curve keeps its rhythm's
    // colour, so red (intuition) and black must stay at zero.
    QMap<std::uint32_t, int> changed;
    for (int i = 0; i < plain.strokes.size(); ++i) {
        if (plain.strokes[i] != refined.strokes[i])
            ++changed[plain.strokes[i].colour];
    }
    EXPECT_GT(changed.value(0xFF00FF), 0);
    EXPECT_GT(changed.value(0x00FF00), 0);
    EXPECT_GT(changed.value(0x0000FF), 0);
    EXPECT_EQ(changed.value(0xFF0000), 0);
    EXPECT_EQ(changed.value(0x000000), 0);
    // A point is the day's value: intellect 33 days on day 1 is sin(k × 18340).
    EXPECT_EQ(plain.strokes[7 + 2 * 13 + 2].from, QPoint(127, 100 + 99));
    EXPECT_EQ(refined.strokes[7 + 2 * 13 + 2].from, QPoint(127, 100 - 7));
}

namespace {

class BiorhythmDatesTest : public ::testing::Test
{
protected:
    // A null text leaves no file, for the missing case; any other text is written in code page
    // 1251, the settings file's encoding.
    QString settings(const QString &text)
    {
        const QString path = dir.filePath(QStringLiteral("ivan Vremix.ini"));
        if (!text.isNull())
            test::writeAll(path, toCp1251(text));
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(BiorhythmDatesTest, MissingOrUnreadableDatesAreTheTwentyEighthOfSeptember1976)
{
    const QDate def(1976, 9, 28);
    const BiorhythmDates fresh = readBiorhythmDates(IniFile(settings(QString())));
    for (int person = 0; person < kPeople; ++person) {
        EXPECT_EQ(fresh.birth[person], def);
        for (QDate d : fresh.memory[person])
            EXPECT_EQ(d, def);
    }
    EXPECT_FALSE(fresh.linked);

    // Only day.month.year is read. An impossible day, a word, an empty value and year-first form
    // each fall back to the default, key by key, without touching the others.
    const BiorhythmDates read = readBiorhythmDates(IniFile(settings(
        QStringLiteral("[Настройки]\r\nДата_рождения=01.02.1990\r\nДата_рождения2=31.02.1990\r\n"
                       "Биосвязь=1\r\nДата_память12=вчера\r\nДата_память13=07.03.2001\r\n"
                       "Дата_память21=\r\nДата_память23=1990-02-01\r\n"))));
    EXPECT_EQ(read.birth[0], QDate(1990, 2, 1));
    EXPECT_EQ(read.birth[1], def); // no 31 February
    EXPECT_TRUE(read.linked);
    // Memory keys are numbered person then slot, so Дата_память13 is the first person's third
    // slot; none of the second person's values read, so all of that person's slots keep the
    // default.
    const std::array<std::array<QDate, kMemorySlots>, kPeople> memory = {
        {{def, def, QDate(2001, 3, 7)}, {def, def, def}}};
    EXPECT_EQ(read.memory, memory);
}

TEST_F(BiorhythmDatesTest, EveryKeyIsWrittenAsAShortDateAndReadsBack)
{
    // The file already holds an unrelated key and an old birth date, to show that writing keeps
    // the one and replaces the other in place.
    const QString path =
        settings(QStringLiteral("[Настройки]\r\nСлева=10\r\nДата_рождения=01.01.2000\r\n"));
    BiorhythmDates d;
    d.birth = {QDate(1985, 5, 9), QDate(2024, 2, 29)};
    d.linked = true;
    d.memory = {{{QDate(1950, 1, 2), QDate(1960, 3, 4), QDate(1970, 5, 6)},
                 {QDate(1980, 7, 8), QDate(1990, 9, 10), QDate(2000, 11, 12)}}};
    IniFile ini(path);
    writeBiorhythmDates(ini, d);
    ASSERT_TRUE(ini.save());
    // New keys follow the existing ones in a fixed order, with two-digit day and month and the
    // link written as 1.
    EXPECT_EQ(fromCp1251(test::readAll(path)),
              QStringLiteral("[Настройки]\r\nСлева=10\r\nДата_рождения=09.05.1985\r\n"
                             "Дата_рождения2=29.02.2024\r\nБиосвязь=1\r\n"
                             "Дата_память11=02.01.1950\r\nДата_память12=04.03.1960\r\n"
                             "Дата_память13=06.05.1970\r\nДата_память21=08.07.1980\r\n"
                             "Дата_память22=10.09.1990\r\nДата_память23=12.11.2000\r\n"));
    EXPECT_EQ(readBiorhythmDates(IniFile(path)), d);
}
