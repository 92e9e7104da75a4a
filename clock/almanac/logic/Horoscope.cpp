/*
 * Turns a birth date into the fixed texts of one person's column. The zodiac sign and the druid
 * tree are found by scanning a table of month-and-day stretches in order; the Chinese colour and
 * animal come from cycles over the year number; the time lived is a day count that is also shown
 * as years. readPerson calls each piece once and fills every field of PersonReading.
 */
#include "clock/almanac/logic/Horoscope.h"

#include <array>

namespace vremix::almanac {
namespace {

// A stretch of the year from one month and day to another, both included;
// it may wrap over the new year.
struct Stretch
{
    int fromMonth;
    int fromDay;
    int toMonth;
    int toDay;
    // Points at a static UTF-16 literal, which is turned into a QString only for the stretch that
    // matches.
    const char16_t *name;
};

// Month and day as a number that orders the days of any year.
constexpr int dayKey(int month, int day)
{
    // The day never exceeds 99, so months cannot overlap: 12 March gives 312 and 1 April gives
    // 401.
    return month * 100 + day;
}

bool within(const Stretch &s, int month, int day)
{
    const int key = dayKey(month, day);
    const int from = dayKey(s.fromMonth, s.fromDay);
    const int to = dayKey(s.toMonth, s.toDay);
    // When from > to, the stretch wraps over the new year and either bound may match: Козерог runs
    // from 1222 to 120, so 5 January (105) and 30 December (1230) both fall in it.
    return from <= to ? key >= from && key <= to : key >= from || key <= to;
}

// The first stretch in table order that holds the day wins; a key that no stretch holds gives an
// empty QString.
template <std::size_t N> QString lookUp(const std::array<Stretch, N> &table, int month, int day)
{
    for (const Stretch &s : table) {
        if (within(s, month, day))
            return QString::fromUtf16(s.name);
    }
    return {};
}

// Each stretch ends the day before the next begins, and the last wraps back to the first, so every
// valid month and day (29 February falls in 220..320) matches exactly one sign.
constexpr std::array<Stretch, 12> kZodiac = {{
    {1, 21, 2, 19, u"Водолей (Воздух)"},
    {2, 20, 3, 20, u"Рыбы (Вода)"},
    {3, 21, 4, 19, u"Овен (Огонь)"},
    {4, 20, 5, 20, u"Телец (Земля)"},
    {5, 21, 6, 20, u"Близнецы (Воздух)"},
    {6, 21, 7, 22, u"Рак (Вода)"},
    {7, 23, 8, 22, u"Лев (Огонь)"},
    {8, 23, 9, 22, u"Дева (Земля)"},
    {9, 23, 10, 23, u"Весы (Воздух)"},
    {10, 24, 11, 22, u"Скорпион (Вода)"},
    {11, 23, 12, 21, u"Стрелец (Огонь)"},
    {12, 22, 1, 20, u"Козерог (Земля)"},
}};

// Most trees have two stretches half a year apart; Дуб, Береза and Маслина have a single day each.
// Only Яблоня's 1223..101 wraps, and Сосна runs to 229 so that the leap day is covered.
constexpr std::array<Stretch, 40> kDruid = {{
    {12, 23, 1, 1, u"Яблоня"},   {6, 25, 7, 4, u"Яблоня"},   {1, 2, 1, 11, u"Пихта"},
    {7, 5, 7, 14, u"Пихта"},     {1, 12, 1, 24, u"Вяз"},     {7, 15, 7, 25, u"Вяз"},
    {1, 25, 2, 3, u"Кипарис"},   {7, 26, 8, 4, u"Кипарис"},  {2, 4, 2, 8, u"Тополь"},
    {8, 5, 8, 13, u"Тополь"},    {2, 9, 2, 18, u"Картас"},   {8, 14, 8, 23, u"Картас"},
    {2, 19, 2, 29, u"Сосна"},    {8, 24, 9, 2, u"Сосна"},    {3, 1, 3, 10, u"Ива"},
    {9, 3, 9, 12, u"Ива"},       {3, 11, 3, 20, u"Липа"},    {9, 13, 9, 22, u"Липа"},
    {3, 21, 3, 21, u"Дуб"},      {3, 22, 3, 31, u"Орешник"}, {9, 24, 10, 3, u"Орешник"},
    {4, 1, 4, 10, u"Рябина"},    {10, 4, 10, 13, u"Рябина"}, {4, 11, 4, 20, u"Клен"},
    {10, 14, 10, 23, u"Клен"},   {4, 21, 4, 30, u"Орех"},    {10, 24, 11, 2, u"Орех"},
    {5, 1, 5, 14, u"Жасмин"},    {11, 3, 11, 11, u"Жасмин"}, {5, 15, 5, 24, u"Каштан"},
    {11, 12, 11, 21, u"Каштан"}, {5, 25, 6, 3, u"Ясень"},    {11, 22, 12, 1, u"Ясень"},
    {6, 4, 6, 13, u"Граб"},      {12, 2, 12, 11, u"Граб"},   {6, 14, 6, 23, u"Инжир"},
    {12, 12, 12, 20, u"Инжир"},  {6, 24, 6, 24, u"Береза"},  {9, 23, 9, 23, u"Маслина"},
    {12, 21, 12, 22, u"Бук"},
}};

// Indexed by the year mod 12: 2024 mod 12 = 8 gives "Дракона".
constexpr std::array<const char16_t *, 12> kAnimals = {u"Обезьяны", u"Петуха", u"Собаки", u"Кабана",
                                                       u"Крысы",    u"Быка",   u"Тигра",  u"Зайца",
                                                       u"Дракона",  u"Змеи",   u"Лошади", u"Овцы"};

constexpr std::array<const char16_t *, 5> kColours = {
    u"Белого(ой)", u"Чёрного(ой)", u"Зелёного(ой)", u"Красного(ой)", u"Желтого(ой)"};

// Division and remainder that round down, so a year before the era still
// finds its place in the cycles.
constexpr int floorDiv(int a, int b)
{
    // C++ division truncates toward zero, so one is taken off when the signs differ and there is a
    // remainder: floorDiv(-1, 12) is 0 - 1 = -1, and floorMod(-1, 12) is -1 + 12 = 11, which gives
    // "Овцы".
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

constexpr int floorMod(int a, int b)
{
    return a - floorDiv(a, b) * b;
}

} // namespace

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

QString leapYearText(int year)
{
    return isLeapYear(year) ? QStringLiteral("Високосный") : QStringLiteral("Не високосный");
}

QString zodiacSign(int month, int day)
{
    return lookUp(kZodiac, month, day);
}

QString druidTree(int month, int day)
{
    return lookUp(kDruid, month, day);
}

QString chineseColour(int year)
{
    // The colour stays the same for twelve years at a time: 2024 / 12 = 168, and 168 mod 5 = 3
    // gives "Красного(ой)".
    return QString::fromUtf16(kColours[floorMod(floorDiv(year, 12), 5)]);
}

QString chineseAnimal(int year)
{
    return QString::fromUtf16(kAnimals[floorMod(year, 12)]);
}

qint64 daysLived(QDate birth, QDate chart)
{
    // QDate::daysTo returns 0 when either date is invalid.
    return birth.daysTo(chart);
}

QString yearsLivedText(qint64 days, QChar decimalSeparator)
{
    // Hundredths of a year of 365.25 days, rounded in whole numbers: days ×
    // 400 / 1461 never ends in exactly one half, so no tie rule is needed.
    const qint64 scaled = 2 * days * 400 + 1461;
    // Adding 1461 to twice the numerator is adding one half before dividing. For 18340 days,
    // 14673461 / 2922 = 5021 hundredths, which reads "50,21".
    qint64 hundredths = scaled / (2 * 1461);
    // The division truncates, so a negative quotient is moved down by one to round down: for -183
    // days, -144939 / 2922 truncates to -49 and becomes -50, which reads "-0,5".
    if (scaled % (2 * 1461) != 0 && scaled < 0)
        --hundredths;
    const bool negative = hundredths < 0;
    // The digits are built from the magnitude so that the sign is placed once, in front; zero
    // hundredths read "0" with no sign.
    const qint64 magnitude = negative ? -hundredths : hundredths;
    QString text = QString::number(magnitude / 100);
    if (const qint64 fraction = magnitude % 100) {
        text += decimalSeparator;
        // Only one trailing zero can be dropped: 20 hundredths read "2" and 5 read "05".
        text += fraction % 10 == 0 ? QString::number(fraction / 10)
                                   : QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    }
    return negative ? u'-' + text : text;
}

PersonReading readPerson(QDate birth, QDate chart, QChar decimalSeparator)
{
    const qint64 days = daysLived(birth, chart);
    // The values follow the declaration order of PersonReading's members. The day count is
    // computed once and feeds both yearsLived and daysLived.
    return {leapYearText(birth.year()),
            zodiacSign(birth.month(), birth.day()),
            druidTree(birth.month(), birth.day()),
            chineseColour(birth.year()),
            chineseAnimal(birth.year()),
            yearsLivedText(days, decimalSeparator),
            QString::number(days)};
}

} // namespace vremix::almanac
