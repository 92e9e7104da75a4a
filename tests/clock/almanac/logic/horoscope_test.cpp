// The horoscope tables of the window "Биоритмы" and the time lived.
#include "clock/almanac/logic/Horoscope.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vremix::almanac;

namespace {

// The day each sign or tree begins, walking through a leap year from 1
// January: a walk finds every gap, overlap and misplaced border of a table.
struct Start
{
    int month;
    int day;
    const char *name;
};

// "1/21 Водолей (Воздух)": where a name begins, as a failure shows it.
QString startText(int month, int day, const QString &name)
{
    return QStringLiteral("%1/%2 %3").arg(month).arg(day).arg(name);
}

// Walks every day of 2000, a leap year, so 29 February is looked up too. It records "month/day
// name" whenever the name differs from the day before. The list of these changes must equal the
// expected starts exactly and in order. Because previous starts out empty, 1 January always makes
// an entry, which is why every list begins with a {1, 1, ...} start.
template <class LookUp> void expectStarts(LookUp lookUp, std::initializer_list<Start> starts)
{
    QStringList found;
    QString previous;
    // addDays carries the date into 2001 after 31 December, and that ends the walk.
    for (QDate d(2000, 1, 1); d.year() == 2000; d = d.addDays(1)) {
        const QString name = lookUp(d.month(), d.day());
        // An empty name fails here on its own. Without this check, an empty result on 1 January
        // would equal the empty previous and add no start, so the gap would go unseen.
        EXPECT_FALSE(name.isEmpty()) << d.toString(Qt::ISODate).toStdString();
        if (name != previous)
            found.append(startText(d.month(), d.day(), name));
        previous = name;
    }
    QStringList expected;
    for (const Start &s : starts)
        expected.append(startText(s.month, s.day, QString::fromUtf8(s.name)));
    // A name that comes back later, such as Козерог on 12/22, counts as a new start. A border one
    // day off shows as a mismatched "month/day" entry.
    EXPECT_EQ(found, expected);
}

} // namespace

// The cases cover the century rules: 1900 and 2100 divide by 100 and are not leap years, while
// 1600 and 2000 divide by 400 and are.
TEST(HoroscopeTest, LeapYears)
{
    const struct
    {
        int year;
        bool leap;
    } cases[] = {{1900, false}, {2000, true},  {2024, true}, {2100, false},
                 {1976, true},  {2023, false}, {1600, true}, {2026, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(leapYearText(c.year),
                  c.leap ? QStringLiteral("Високосный") : QStringLiteral("Не високосный"))
            << c.year;
    }
}

TEST(HoroscopeTest, ZodiacSignsBeginOnTheirDays)
{
    expectStarts(zodiacSign, {{1, 1, "Козерог (Земля)"},
                              {1, 21, "Водолей (Воздух)"},
                              {2, 20, "Рыбы (Вода)"},
                              {3, 21, "Овен (Огонь)"},
                              {4, 20, "Телец (Земля)"},
                              {5, 21, "Близнецы (Воздух)"},
                              {6, 21, "Рак (Вода)"},
                              {7, 23, "Лев (Огонь)"},
                              {8, 23, "Дева (Земля)"},
                              {9, 23, "Весы (Воздух)"},
                              {10, 24, "Скорпион (Вода)"},
                              {11, 23, "Стрелец (Огонь)"},
                              {12, 22, "Козерог (Земля)"}});
}

// Some trees last a single day: Дуб on 3/21, Береза on 6/24 and Маслина on 9/23. Бук lasts two
// days, 12/21 and 12/22. Яблоня from 12/23 runs on into 1 January, so it also opens the walk.
TEST(HoroscopeTest, DruidTreesBeginOnTheirDays)
{
    expectStarts(druidTree,
                 {{1, 1, "Яблоня"},  {1, 2, "Пихта"},    {1, 12, "Вяз"},     {1, 25, "Кипарис"},
                  {2, 4, "Тополь"},  {2, 9, "Картас"},   {2, 19, "Сосна"},   {3, 1, "Ива"},
                  {3, 11, "Липа"},   {3, 21, "Дуб"},     {3, 22, "Орешник"}, {4, 1, "Рябина"},
                  {4, 11, "Клен"},   {4, 21, "Орех"},    {5, 1, "Жасмин"},   {5, 15, "Каштан"},
                  {5, 25, "Ясень"},  {6, 4, "Граб"},     {6, 14, "Инжир"},   {6, 24, "Береза"},
                  {6, 25, "Яблоня"}, {7, 5, "Пихта"},    {7, 15, "Вяз"},     {7, 26, "Кипарис"},
                  {8, 5, "Тополь"},  {8, 14, "Картас"},  {8, 24, "Сосна"},   {9, 3, "Ива"},
                  {9, 13, "Липа"},   {9, 23, "Маслина"}, {9, 24, "Орешник"}, {10, 4, "Рябина"},
                  {10, 14, "Клен"},  {10, 24, "Орех"},   {11, 3, "Жасмин"},  {11, 12, "Каштан"},
                  {11, 22, "Ясень"}, {12, 2, "Граб"},    {12, 12, "Инжир"},  {12, 21, "Бук"},
                  {12, 23, "Яблоня"}});
}

// 2/29 must give the same tree and sign as 2/28, so the leap day falls inside Сосна and Рыбы
// rather than shifting a border.
TEST(HoroscopeTest, BordersAroundTheAutumnEquinoxAndTheLeapDay)
{
    const struct
    {
        int month;
        int day;
        const char *tree;
        const char *sign;
    } cases[] = {{9, 22, "Липа", "Дева (Земля)"},       {9, 23, "Маслина", "Весы (Воздух)"},
                 {9, 24, "Орешник", "Весы (Воздух)"},   {2, 28, "Сосна", "Рыбы (Вода)"},
                 {2, 29, "Сосна", "Рыбы (Вода)"},       {3, 1, "Ива", "Рыбы (Вода)"},
                 {12, 31, "Яблоня", "Козерог (Земля)"}, {1, 20, "Вяз", "Козерог (Земля)"}};
    for (const auto &c : cases) {
        EXPECT_EQ(druidTree(c.month, c.day), QString::fromUtf8(c.tree)) << c.month << "/" << c.day;
        EXPECT_EQ(zodiacSign(c.month, c.day), QString::fromUtf8(c.sign)) << c.month << "/" << c.day;
    }
}

// Only the year is passed, so any date in a year takes that year's colour and animal. The animals
// repeat every 12 years: 1980, 1992, 2004 and 2016 all give Обезьяны.
TEST(HoroscopeTest, ChineseColourAndAnimalComeFromTheYearAlone)
{
    const struct
    {
        int year;
        const char *colour;
        const char *animal;
    } cases[] = {{2020, "Красного(ой)", "Крысы"},    {2024, "Красного(ой)", "Дракона"},
                 {2016, "Красного(ой)", "Обезьяны"}, {1980, "Белого(ой)", "Обезьяны"},
                 {1976, "Желтого(ой)", "Дракона"},   {1991, "Белого(ой)", "Овцы"},
                 {1992, "Чёрного(ой)", "Обезьяны"},  {2003, "Чёрного(ой)", "Овцы"},
                 {2004, "Зелёного(ой)", "Обезьяны"}, {2019, "Красного(ой)", "Кабана"}};
    for (const auto &c : cases) {
        EXPECT_EQ(chineseColour(c.year), QString::fromUtf8(c.colour)) << c.year;
        EXPECT_EQ(chineseAnimal(c.year), QString::fromUtf8(c.animal)) << c.year;
    }
}

TEST(HoroscopeTest, YearsLivedAreRoundedToTheHundredthWithoutTrailingZeros)
{
    const struct
    {
        qint64 days;
        const char *years;
    } cases[] = {{0, "0"},          {1, "0"},        {2, "0,01"},    {365, "1"},
                 {18339, "50,21"},  {18334, "50,2"}, {18263, "50"},  {36525, "100"},
                 {-1, "0"},         {-183, "-0,5"},  {-184, "-0,5"}, {-18339, "-50,21"},
                 {3652500, "10000"}};
    for (const auto &c : cases)
        EXPECT_EQ(yearsLivedText(c.days, u','), QString::fromUtf8(c.years)) << c.days;
    // The separator argument alone picks the decimal mark.
    EXPECT_EQ(yearsLivedText(18339, u'.'), QStringLiteral("50.21"));
}

TEST(HoroscopeTest, APersonsColumnFromTheBirthAndChartDates)
{
    // The sign, tree, colour, animal and leap year come from the birth date of 1976-09-28. The
    // days lived run from that date to the chart date: 18339 days, which is 50,21 years.
    const PersonReading r = readPerson(QDate(1976, 9, 28), QDate(2026, 12, 14), u',');
    EXPECT_EQ(r.year, QStringLiteral("Високосный"));
    EXPECT_EQ(r.zodiac, QStringLiteral("Весы (Воздух)"));
    EXPECT_EQ(r.druid, QStringLiteral("Орешник"));
    EXPECT_EQ(r.chineseColour, QStringLiteral("Желтого(ой)"));
    EXPECT_EQ(r.chineseAnimal, QStringLiteral("Дракона"));
    EXPECT_EQ(r.yearsLived, QStringLiteral("50,21"));
    EXPECT_EQ(r.daysLived, QStringLiteral("18339"));

    // Born after the chart date: the time lived is negative.
    const PersonReading later = readPerson(QDate(2027, 1, 1), QDate(2026, 12, 14), u',');
    EXPECT_EQ(later.daysLived, QStringLiteral("-18"));
    // -18 / 365.25 ≈ -0.049, which rounds to -0,05.
    EXPECT_EQ(later.yearsLived, QStringLiteral("-0,05"));
}
