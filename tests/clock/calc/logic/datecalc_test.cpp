// The date calculator's arithmetic and the countdown's dates.
#include "clock/calc/logic/Countdown.h"
#include "clock/calc/logic/DateCalculator.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::calc;

// Each case ties one day count to both the structured span and the sentence the window shows, so
// the two cannot drift apart.
TEST(DateCalculator, SpansOfADayCount)
{
    struct Case
    {
        qint64 days;
        // The fields are expected without a sign: -7 gives 0, 0 and 1. The label puts the minus on
        // each nonzero part, so -400 shows -1, -1 and -3.
        ApproximateSpan fields; // without the sign
        const char *label;
    };
    const Case cases[] = {
        {366, {1, 12, 52}, "1 (года)лет 0 месяц(а)ев 0 (дня)дней "},
        {45, {0, 1, 6}, "0 (года)лет 1 месяц(а)ев 14 (дня)дней "},
        {-7, {0, 0, 1}, "0 (года)лет 0 месяц(а)ев -7 (дня)дней "},
        {0, {0, 0, 0}, "0 (года)лет 0 месяц(а)ев 0 (дня)дней "},
        {30, {0, 0, 4}, "0 (года)лет 0 месяц(а)ев 30 (дня)дней "},
        {31, {0, 1, 4}, "0 (года)лет 1 месяц(а)ев 0 (дня)дней "},
        {-400, {1, 13, 57}, "-1 (года)лет -1 месяц(а)ев -3 (дня)дней "},
        {3653, {10, 120, 521}, "10 (года)лет 0 месяц(а)ев 0 (дня)дней "},
        {2147483647,
         {5879489, 70553877, 306783378},
         "5879489 (года)лет 9 месяц(а)ев 15 (дня)дней "},
    };
    // The day count streamed after each expectation names the failing case.
    for (const Case &c : cases) {
        EXPECT_EQ(approximateSpan(c.days), c.fields) << c.days;
        EXPECT_EQ(approximationText(c.days),
                  QStringLiteral("Что приблизительно равно : ") + QString::fromUtf8(c.label))
            << c.days;
    }
}

// The expected values give the reading rule. Leading spaces are skipped and one sign may come
// first. Digits are read up to the first other character, and text with no digits gives 0. A value
// beyond 32 bits stops at 2147483647 in either direction, so -3000000000 becomes -2147483647, not
// -2147483648.
TEST(DateCalculator, LeadingWholeNumberReadsWhatItCan)
{
    const struct
    {
        const char *text;
        qint64 value;
    } cases[] = {{"12", 12},
                 {"12abc", 12},
                 {"-7", -7},
                 {"+5", 5},
                 {"-", 0},
                 {"", 0},
                 {"abc", 0},
                 {"  30", 30},
                 {"1 2", 1},
                 {"99999999999999999999999", 2147483647},
                 {"-3000000000", -2147483647}};
    for (const auto &c : cases)
        EXPECT_EQ(leadingWholeNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    // daysBetween counts from the first date to the second: the leap year 2024 gives 366, and an
    // earlier second date gives a negative count.
    EXPECT_EQ(daysBetween(QDate(2024, 1, 1), QDate(2025, 1, 1)), 366);
    EXPECT_EQ(daysBetween(QDate(2024, 1, 11), QDate(2024, 1, 1)), -10);
}

TEST(Countdown, DatesOfTheSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ivan Vremix.ini"));
    // Nothing stored, or something unreadable: day 0, 30.12.1899.
    test::writeAll(
        path, toCp1251(QStringLiteral("[Настройки]\r\nОтсчет_2=вчера\r\nОтсчет_3=31.02.2026\r\n")));
    // The unreadable word, the impossible 31 February and the absent Отсчет_1 all read back as the
    // same day 0.
    const auto empty = readCountdownDates(IniFile(path));
    for (const QDate &d : empty)
        EXPECT_EQ(d, QDate(1899, 12, 30));

    IniFile ini(path);
    // Dates are written as dd.MM.yyyy with a leading zero on day and month, as the 01.01.2027 read
    // back shows.
    writeCountdownDates(ini, {QDate(2027, 1, 1), QDate(2026, 12, 31), QDate(2027, 3, 8)});
    ASSERT_TRUE(ini.save());
    const IniFile back(path);
    EXPECT_EQ(back.readString(u"Настройки", u"Отсчет_1", {}), QStringLiteral("01.01.2027"));
    EXPECT_EQ(back.readString(u"Настройки", u"Отсчет_2", {}), QStringLiteral("31.12.2026"));
    EXPECT_EQ(readCountdownDates(back)[2], QDate(2027, 3, 8));
    // Top to bottom the window shows the first, the third and the second.
    EXPECT_EQ(kCountdownRows, (std::array<int, 3>{0, 2, 1}));

    // The day keeps two digits (08), the month appears capitalised in its nominative form, and the
    // weekday is in lower case.
    EXPECT_EQ(countdownToday(QDate(2026, 12, 15), FormatSettings::russian()),
              QStringLiteral("вторник 15 Декабрь 2026 года"));
    EXPECT_EQ(countdownToday(QDate(2027, 3, 8), FormatSettings::russian()),
              QStringLiteral("понедельник 08 Март 2027 года"));
}
