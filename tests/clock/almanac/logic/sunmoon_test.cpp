// The tab "Солнце, луна" without its window: the Julian day, the Sun's place,
// sunrise and sunset with their lines, the lunar-day rule, and the location
// fields with their keys.
#include "clock/almanac/logic/Location.h"
#include "clock/almanac/logic/SunMoon.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "common/NumberText.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vremix;
using namespace vremix::almanac;

namespace {

const Observer kSimferopol{45 + 43 / 60.0, 33 + 52 / 60.0, 3};

QString text(const QStringList &lines)
{
    return lines.join(u'|');
}

} // namespace

TEST(SunMoonTest, DaysSinceJ2000FollowTheCalendarReform)
{
    struct Case
    {
        int y, m, d;
        double hour;
        double days;
    } const cases[] = {
        {2000, 1, 1, 12, 0.0},       // the epoch itself
        {2026, 12, 14, 0, 9843.5},   // the example's midnight
        {2026, 12, 14, 9, 9843.875}, // its noon for a zone of +3
        {1858, 11, 17, 0, -51544.5}, // MJD 0
        // The rule switches calendars after 15 October 1582, which it still
        // takes as a Julian date (JD 2299170.5); the 16th is Gregorian.
        {1582, 10, 16, 0, -152383.5},
        {1582, 10, 15, 0, -152374.5},
        {1582, 10, 4, 0, -152385.5},
        {1000, 1, 1, 0, -365237.5},    // Julian calendar: JD 2086307.5
        {-4712, 1, 1, 12, -2451545.0}, // JD 0
        {2026, 12, 14, -12, 9843.0},   // hours outside the day
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(daysSinceJ2000(c.y, c.m, c.d, c.hour), c.days)
            << c.y << '-' << c.m << '-' << c.d << ' ' << c.hour;
    EXPECT_DOUBLE_EQ(daysSinceJ2000(2000, 1, 1, 18, 30, 36), 0.25 + 30 / 1440.0 + 36 / 86400.0);
}

TEST(SunMoonTest, TheSunOverSimferopolOnTheFourteenthOfDecember2026)
{
    const SunDay day = sunDay(QDate(2026, 12, 14), kSimferopol);
    ASSERT_EQ(day.kind, SunDay::Kind::RiseAndSet);
    EXPECT_NEAR(day.sun.longitude, 262.3786, 0.00005);
    EXPECT_NEAR(day.sun.distance, 0.98441, 0.000005);
    EXPECT_NEAR(day.sun.declination, -23.2166, 0.00005);
    EXPECT_NEAR(day.sun.rightAscension, 17.4468, 0.00005);
    EXPECT_NEAR(day.localSidereal, 7.7698, 0.00005);
    EXPECT_NEAR(day.rise, 8.3049, 0.00005);
    EXPECT_NEAR(day.set, 16.9963, 0.00005);
    EXPECT_NEAR(day.semidiameter, 961.18 / day.sun.distance, 1e-9);
    EXPECT_NEAR(day.zenith, 90.575 + (961.18 - 8.794) / day.sun.distance / 3600, 1e-12);
    EXPECT_EQ(text(sunLines(day)), QStringLiteral("Время восхода солнца 8 ч. 18 мин.|"
                                                  "Время захода солнца 16 ч. 59 мин.|"
                                                  "Долгота дня 8 ч. 41 мин."));
}

TEST(SunMoonTest, OnlyTheWholeHoursOfTheZoneMoveTheNoonInstant)
{
    // +3.5 computes the Sun at the same instant as +3 and shifts both times
    // by the half hour.
    const SunDay whole = sunDay(QDate(2026, 12, 14), kSimferopol);
    Observer half = kSimferopol;
    half.zone = 3.5;
    const SunDay shifted = sunDay(QDate(2026, 12, 14), half);
    EXPECT_DOUBLE_EQ(shifted.sun.longitude, whole.sun.longitude);
    EXPECT_NEAR(shifted.rise - whole.rise, 0.5, 1e-12);
    EXPECT_NEAR(shifted.set - whole.set, 0.5, 1e-12);
    // −3.7 takes its noon instant at 15 h UT, as −3 does.
    const Observer west{40, -75, -3.7};
    const Observer westWhole{40, -75, -3};
    EXPECT_DOUBLE_EQ(sunDay(QDate(2026, 6, 1), west).sun.longitude,
                     sunDay(QDate(2026, 6, 1), westWhole).sun.longitude);
}

TEST(SunMoonTest, PolarDayAndNight)
{
    struct Case
    {
        double latitude;
        QDate date;
        SunDay::Kind kind;
        const char16_t *line;
    } const cases[] = {
        {70, QDate(2026, 6, 24), SunDay::Kind::NeverSets, u"Солнце не заходит"},
        {70, QDate(2026, 12, 24), SunDay::Kind::NeverRises, u"Солнце не всходит"},
        {-70, QDate(2026, 6, 24), SunDay::Kind::NeverRises, u"Солнце не всходит"},
        {-70, QDate(2026, 12, 24), SunDay::Kind::NeverSets, u"Солнце не заходит"},
        {89.9, QDate(2026, 3, 25), SunDay::Kind::NeverSets, u"Солнце не заходит"},
        {89.9, QDate(2026, 9, 30), SunDay::Kind::NeverRises, u"Солнце не всходит"},
    };
    for (const Case &c : cases) {
        const SunDay day = sunDay(c.date, {c.latitude, 20, 2});
        EXPECT_EQ(day.kind, c.kind)
            << c.latitude << ' ' << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(text(sunLines(day)), QString::fromUtf16(c.line));
    }
    // Just inside the polar circle on a day the Sun still rises.
    EXPECT_EQ(sunDay(QDate(2026, 12, 24), {66, 20, 2}).kind, SunDay::Kind::RiseAndSet);
}

TEST(SunMoonTest, TimesReadAsTheRuleWritesThem)
{
    // No leading zeros; hours toward zero and minutes from x − floor(x), so a
    // negative day length reads with its whole hours and the minutes above the
    // hour below it; a negative time gets 24 added once only.
    struct Case
    {
        double rise, set;
        const char16_t *lines;
    } const cases[] = {
        {6.09, 18.5,
         u"Время восхода солнца 6 ч. 5 мин.|Время захода солнца 18 ч. 30 мин.|"
         u"Долгота дня 12 ч. 24 мин."},
        {23.5, 1.25,
         u"Время восхода солнца 23 ч. 30 мин.|Время захода солнца 1 ч. 15 мин.|"
         u"Долгота дня -22 ч. 45 мин."},
        {0, 0.999,
         u"Время восхода солнца 0 ч. 0 мин.|Время захода солнца 0 ч. 59 мин.|"
         u"Долгота дня 0 ч. 59 мин."},
        {-2.25, 30,
         u"Время восхода солнца -2 ч. 45 мин.|Время захода солнца 30 ч. 0 мин.|"
         u"Долгота дня 32 ч. 15 мин."},
    };
    for (const Case &c : cases) {
        SunDay day;
        day.rise = c.rise;
        day.set = c.set;
        EXPECT_EQ(text(sunLines(day)), QString::fromUtf16(c.lines)) << c.rise << ' ' << c.set;
    }
}

TEST(SunMoonTest, ZonesFarOffPushTheTimesPastTheDay)
{
    // A zone of −30 h: each time gets 24 added once, and may stay negative.
    Observer o = kSimferopol;
    o.zone = -30;
    const SunDay day = sunDay(QDate(2026, 12, 14), o);
    ASSERT_EQ(day.kind, SunDay::Kind::RiseAndSet);
    EXPECT_LT(day.rise, 0);
    EXPECT_GT(day.rise, -24);
    EXPECT_GE(day.set, 0);
}

TEST(SunMoonTest, ATimeWithoutValueIsTheInvalidOperationError)
{
    struct Case
    {
        const char *what;
        double rise;
    } const cases[] = {
        {"no value", std::numeric_limits<double>::quiet_NaN()},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"beyond 64 bits", 1e19},
    };
    for (const Case &c : cases) {
        SunDay day;
        day.rise = c.rise;
        day.set = 12;
        try {
            sunLines(day);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid floating point operation")) << c.what;
        }
    }
    // A latitude so large that its sum overflows leaves no number to show.
    const double huge = std::numeric_limits<double>::max();
    EXPECT_THROW(sunLines(sunDay(QDate(2026, 12, 14), {huge + huge, 0, 0})), ConvertError);
}

TEST(SunMoonTest, TheLunarDayRule)
{
    struct Case
    {
        QDate date;
        int day;
        QDate newMoon, fullMoon, nextNewMoon;
    } const cases[] = {
        // m = 11·12 − 3 = 129 → 9; N = 9 + 12 + 14 = 35 → 5.
        {QDate(2026, 12, 14), 5, QDate(2026, 12, 9), QDate(2026, 12, 24), QDate(2027, 1, 8)},
        // 2014 mod 19 = 0: m = −3, so early January gives −1 and 0.
        {QDate(2014, 1, 1), -1, QDate(2014, 1, 2), QDate(2014, 1, 17), QDate(2014, 2, 1)},
        {QDate(2014, 1, 2), 0, QDate(2014, 1, 2), QDate(2014, 1, 17), QDate(2014, 2, 1)},
        {QDate(2014, 1, 3), 1, QDate(2014, 1, 2), QDate(2014, 1, 17), QDate(2014, 2, 1)},
        // 2017 mod 19 = 3: m = 30 stays; 30 + 12 + 18 = 60 → 0.
        {QDate(2017, 12, 18), 0, QDate(2017, 12, 18), QDate(2018, 1, 2), QDate(2018, 1, 17)},
        // Exactly 30 is kept.
        {QDate(2026, 3, 18), 30, QDate(2026, 2, 16), QDate(2026, 3, 3), QDate(2026, 3, 18)},
        // 2018 mod 19 = 4: m = 41 → 11; 11 + 2 + 28 = 41 → 11.
        {QDate(2018, 2, 28), 11, QDate(2018, 2, 17), QDate(2018, 3, 4), QDate(2018, 3, 19)},
    };
    for (const Case &c : cases) {
        const LunarDay moon = lunarDay(c.date);
        const std::string at = c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(moon.day, c.day) << at;
        EXPECT_EQ(moon.newMoon, c.newMoon) << at;
        EXPECT_EQ(moon.fullMoon, c.fullMoon) << at;
        EXPECT_EQ(moon.nextNewMoon, c.nextNewMoon) << at;
    }
    EXPECT_EQ(lunarDayTip(5), QStringLiteral("Текущий лунный день 5"));
    EXPECT_EQ(lunarDayTip(-1), QStringLiteral("Текущий лунный день -1"));
}

TEST(SunMoonTest, LocationFieldsBecomeDegrees)
{
    struct Case
    {
        Location typed;
        Observer expected;
    } const cases[] = {
        {{QStringLiteral("45"), QStringLiteral("43"), QStringLiteral("33"), QStringLiteral("52"),
          QStringLiteral("3")},
         kSimferopol},
        // The minutes are added to a negative degree value too.
        {{QStringLiteral("-33"), QStringLiteral("52"), QStringLiteral("-70"), QStringLiteral("30"),
          QStringLiteral("-4")},
         {-33 + 52 / 60.0, -69.5, -4}},
        {{QStringLiteral(" 10,5 "), QStringLiteral("0"), QStringLiteral("1E1"),
          QStringLiteral("-6"), QStringLiteral("5,75")},
         {10.5, 9.9, 5.75}},
    };
    for (const Case &c : cases) {
        const Observer o = observerOf(c.typed, u',');
        EXPECT_DOUBLE_EQ(o.latitude, c.expected.latitude) << c.typed.latitudeDegrees.toStdString();
        EXPECT_DOUBLE_EQ(o.longitude, c.expected.longitude)
            << c.typed.longitudeDegrees.toStdString();
        EXPECT_DOUBLE_EQ(o.zone, c.expected.zone) << c.typed.zone.toStdString();
    }
}

TEST(SunMoonTest, TheFirstFieldWithoutANumberStopsTheComputation)
{
    struct Case
    {
        Location typed;
        const char16_t *message;
    } const cases[] = {
        {{QStringLiteral("45°"), QStringLiteral("x"), QStringLiteral("33"), QStringLiteral("52"),
          QStringLiteral("3")},
         u"'45°' is not a valid floating point value"},
        {{QStringLiteral("45"), QStringLiteral(""), QStringLiteral("33"), QStringLiteral("52"),
          QStringLiteral("3")},
         u"'' is not a valid floating point value"},
        {{QStringLiteral("45"), QStringLiteral("43"), QStringLiteral("33"), QStringLiteral("52"),
          QStringLiteral("3.5")},
         u"'3.5' is not a valid floating point value"},
        {{QStringLiteral("45"), QStringLiteral("43"), QStringLiteral("33"), QStringLiteral("52"),
          QStringLiteral("1e999")},
         u"'1e999' is not a valid floating point value"},
    };
    for (const Case &c : cases) {
        try {
            observerOf(c.typed, u',');
            ADD_FAILURE() << "no error for " << c.typed.latitudeDegrees.toStdString();
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf16(c.message));
        }
    }
}

TEST(SunMoonTest, TheLocationIsKeptAsTyped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ivan Vremix.ini"));
    test::writeAll(path,
                   toCp1251(QStringLiteral("[Настройки]\r\nСлева=10\r\n"
                                           "Широта_градусы=55\r\nРазница_с_Гринвичем=3,5x\r\n")));
    // Missing keys read as "0"; a value that is no number comes back as it was.
    const Location read = readLocation(IniFile(path));
    EXPECT_EQ(read, (Location{QStringLiteral("55"), QStringLiteral("0"), QStringLiteral("0"),
                              QStringLiteral("0"), QStringLiteral("3,5x")}));

    const Location typed{QStringLiteral("-33"), QStringLiteral("52"), QStringLiteral("18,4"),
                         QStringLiteral("abc"), QStringLiteral("")};
    IniFile ini(path);
    writeLocation(ini, typed);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readLocation(IniFile(path)), typed);
    // Into the section the settings save writes, beside its keys.
    EXPECT_EQ(fromCp1251(test::readAll(path)),
              QStringLiteral("[Настройки]\r\nСлева=10\r\nШирота_градусы=-33\r\n"
                             "Разница_с_Гринвичем=\r\nШирота_минуты=52\r\n"
                             "Долгота_градусы=18,4\r\nДолгота_минуты=abc\r\n"));
}
