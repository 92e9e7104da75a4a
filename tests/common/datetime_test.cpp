/*
 * Tests the day-count date-time value and its text forms. formatDateTime expands runs of format
 * letters under a FormatSettings profile, taking either a QDateTime or a day count. toTDateTime
 * converts Qt dates and times into a double that counts days from 1899-12-30, with the fraction as
 * the time of day, and tDateTimeDate, tDateTimeTime and fromTDateTime convert back, rounding to
 * the millisecond. parseDate and parseTime read text back under the same settings and return
 * nullopt on malformed input. FormatSettings::fromLocale derives separators, names and nested
 * formats from a QLocale.
 */
#include "common/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace vremix;
using namespace Qt::StringLiterals;

// gtest uses this overload for QString values in failure messages, so texts show quoted and
// readable instead of as raw objects.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Thursday 2026-03-05, 14:07:09.045.
const QDate kDay(2026, 3, 5);
// Each time field is distinct, and the milliseconds are 45 so that z and zz print "45" while zzz
// prints "045".
const QTime kAfternoon(14, 7, 9, 45);

// One case: the format, the text it must produce, and the time of day on kDay, which is the
// afternoon unless a case gives another.
struct FormatCase
{
    QString format;
    QString expected;
    QTime time = kAfternoon;
};

// Formats each case at kDay plus its own time, and reports the format and the time when the result
// differs.
void expectFormats(const std::vector<FormatCase> &cases, const FormatSettings &settings)
{
    for (const auto &c : cases) {
        EXPECT_EQ(formatDateTime(c.format, QDateTime(kDay, c.time), settings), c.expected)
            << "format " << c.format.toStdString() << " at "
            << c.time.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString();
    }
}

} // namespace

TEST(FormatDateTime, EveryTokenWithTheRussianProfile)
{
    // The '/' in "dd/mm/yy" prints the profile's date separator, which is why the result has dots.
    // Runs past a field's longest form are capped, so "hhh" still gives "09". After an hour, a
    // quoted literal or a separator keeps "mm" as minutes, but a bare letter ends that, so "h x
    // mm" gives the month "03".
    const std::vector<FormatCase> cases = {
        // Day, day names, whole date formats.
        {u"d"_s, u"5"_s},
        {u"dd"_s, u"05"_s},
        {u"ddd"_s, u"Чт"_s},
        {u"dddd"_s, u"четверг"_s},
        {u"ddddd"_s, u"05.03.2026"_s},
        {u"dddddd"_s, u"5 Март 2026 г."_s},
        {u"ddddddd"_s, u"5 Март 2026 г."_s},
        {u"aaa aaaa"_s, u"Чт четверг"_s},
        // Month number and names.
        {u"m"_s, u"3"_s},
        {u"mm"_s, u"03"_s},
        {u"mmm"_s, u"мар"_s},
        {u"mmmm"_s, u"Март"_s},
        {u"mmmmm"_s, u"Март"_s},
        // Year.
        {u"y"_s, u"26"_s},
        {u"yy"_s, u"26"_s},
        {u"yyy"_s, u"2026"_s},
        {u"yyyy"_s, u"2026"_s},
        // Time fields, counts capped.
        {u"h"_s, u"9"_s, QTime(9, 0)},
        {u"hh"_s, u"09"_s, QTime(9, 0)},
        {u"hhh"_s, u"09"_s, QTime(9, 0)},
        {u"n nn nnn"_s, u"7 07 07"_s},
        {u"s ss sss"_s, u"9 09 09"_s},
        {u"z zz zzz zzzz"_s, u"45 45 045 045"_s},
        {u"z"_s, u"5"_s, QTime(0, 0, 0, 5)},
        {u"t"_s, u"14:07"_s},
        {u"tt"_s, u"14:07:09"_s},
        // Letters are case-insensitive; a run is made of the same character.
        {u"DD.MM.YYYY HH:NN"_s, u"05.03.2026 14:07"_s},
        {u"Mm"_s, u"33"_s},
        {u"dD"_s, u"55"_s},
        // m after h means minutes, even across separators and quoted text.
        {u"hh:mm"_s, u"14:07"_s},
        {u"h 'x' mm"_s, u"14 x 07"_s},
        {u"h x mm"_s, u"14 x 03"_s},
        {u"hh:mm:mm"_s, u"14:07:03"_s},
        {u"mm hh"_s, u"03 14"_s},
        // Separators and literal text.
        {u"dd/mm/yy"_s, u"05.03.26"_s},
        {u"'dd' \"mm\" yy"_s, u"dd mm 26"_s},
        {u"'it''s'"_s, u"its"_s},
        {u"\"it's\""_s, u"it's"_s},
        {u"yy 'open dd"_s, u"26 open dd"_s},
        {u"[d] № б"_s, u"[5] № б"_s},
        {u"b"_s, u"b"_s},
        // c: the time only when it is not midnight (milliseconds do not count).
        {u"c"_s, u"05.03.2026 14:07:09"_s},
        {u"c"_s, u"05.03.2026"_s, QTime(0, 0)},
        {u"c"_s, u"05.03.2026"_s, QTime(0, 0, 0, 500)},
        {u""_s, u"05.03.2026 14:07:09"_s},
        // The two formats a new user gets.
        {u"ddd/dd/mmm hh:mm:ss"_s, u"Чт.05.мар 14:07:09"_s},
        {u"Сегодня - dddd dd mmmm yyyy года.  Сейчас - hh:mm"_s,
         u"Сегодня - четверг 05 Март 2026 года.  Сейчас - 14:07"_s},
        // The result is cut at 256 characters.
        {QString(300, u'x'), QString(256, u'x')},
    };
    expectFormats(cases, FormatSettings::russian());
}

TEST(FormatDateTime, TwelveHourClock)
{
    // "am/pm" and "a/p" copy the letter case written in the format, while "ampm" prints the
    // settings' AM and PM strings. Either way, hours run 12, 1..11: 0:15 shows "12 A", 12:00 shows
    // "12 PM" and 11:59 shows "11 AM".
    const std::vector<FormatCase> cases = {
        {u"h am/pm"_s, u"2 pm"_s},
        {u"h AM/PM"_s, u"2 PM"_s},
        {u"h Am/pM"_s, u"2 pM"_s},
        {u"hh:nn am/pm"_s, u"09:30 am"_s, QTime(9, 30)},
        {u"h a/p"_s, u"2 p"_s},
        {u"h A/P"_s, u"12 A"_s, QTime(0, 15)},
        {u"h ampm"_s, u"12 PM"_s, QTime(12, 0)},
        {u"h ampm"_s, u"11 AM"_s, QTime(11, 59)},
        {u"h:nn:ss am/pm"_s, u"11:59:59 pm"_s, QTime(23, 59, 59)},
        // The marker is looked for after the hour, outside quotes, before the next h.
        {u"h x am/pm"_s, u"2 x pm"_s},
        {u"h 'am/pm'"_s, u"14 am/pm"_s},
        {u"h h am/pm"_s, u"14 2 pm"_s},
        {u"h a am/pm"_s, u"14 a pm"_s},
        // Once seen, the marker switches later hours of the same format too.
        {u"am/pm h"_s, u"pm 2"_s},
        {u"h am/pm h"_s, u"2 pm 2"_s},
        // An 'a' that starts no marker and no day name is copied.
        {u"a"_s, u"a"_s},
        {u"A b"_s, u"A b"_s},
    };
    expectFormats(cases, FormatSettings::russian());
}

TEST(FormatDateTime, SeparatorsAndNestedFormatsComeFromTheSettings)
{
    FormatSettings s = FormatSettings::russian();
    // A '/' in a format prints dateSeparator and a ':' prints timeSeparator, as the first case
    // below shows with '-' and '.'.
    s.dateSeparator = u'-';
    s.timeSeparator = u'.';
    s.timeAMString = u"дп"_s;
    s.timePMString = u"пп"_s;
    // shortDateFormat is what "ddddd" and "c" expand to, and longTimeFormat is what "tt" and "c"
    // expand to; the case for 8:00 shows that "ampm" now prints "дп".
    s.shortDateFormat = u"dd/mm/yyyy (t)"_s;
    s.longTimeFormat = u"h:nn ampm"_s;
    const std::vector<FormatCase> cases = {
        {u"dd/mm/yy hh:nn"_s, u"05-03-26 14.07"_s},
        {u"ampm"_s, u"дп"_s, QTime(8, 0)},
        {u"tt"_s, u"2.07 пп"_s},
        // The nested short date expands, its own nested "t" does not.
        {u"ddddd"_s, u"05-03-2026 ()"_s},
        {u"c"_s, u"05-03-2026 () 2.07 пп"_s},
    };
    expectFormats(cases, s);
}

TEST(FormatDateTime, TakesTheWallClockOfADayCount)
{
    const FormatSettings ru = FormatSettings::russian();
    // The integer part picks the day and the fraction the time. 28031.75 is 1976-09-28 plus three
    // quarters of a day, so 18:00. For -1.25 the day is -1, 1899-12-29, and the 0.25 still counts
    // forward from midnight, giving 06:00 rather than 18:00.
    EXPECT_EQ(formatDateTime(u"dd.mm.yyyy hh:nn:ss.zzz", 28031.75, ru),
              u"28.09.1976 18:00:00.000"_s);
    EXPECT_EQ(formatDateTime(u"dd.mm.yyyy hh:nn", -1.25, ru), u"29.12.1899 06:00"_s);
}

TEST(TDateTime, KnownValues)
{
    struct Case
    {
        QDate date;
        QTime time;
        TDateTime value;
    };
    // Each case is checked five ways, both ways between the pair and the number. The range runs
    // from -693593 for 0001-01-01 to 2958465 for 9999-12-31, and kUnsetDateTime falls on
    // 2173-10-13 at midnight.
    const Case cases[] = {
        {QDate(1899, 12, 30), QTime(0, 0), 0.0},
        {QDate(1899, 12, 31), QTime(12, 0), 1.5},
        {QDate(1899, 12, 29), QTime(6, 0), -1.25},
        {QDate(1976, 9, 28), QTime(0, 0), 28031.0},
        {QDate(2026, 3, 5), QTime(18, 0), 46086.75},
        {QDate(2173, 10, 13), QTime(0, 0), kUnsetDateTime},
        {QDate(1, 1, 1), QTime(0, 0), -693593.0},
        {QDate(9999, 12, 31), QTime(0, 0), 2958465.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(toTDateTime(c.date, c.time), c.value);
        EXPECT_DOUBLE_EQ(toTDateTime(QDateTime(c.date, c.time)), c.value);
        EXPECT_EQ(tDateTimeDate(c.value), c.date);
        EXPECT_EQ(tDateTimeTime(c.value), c.time);
        EXPECT_EQ(fromTDateTime(c.value).date(), c.date);
        EXPECT_EQ(fromTDateTime(c.value).time(), c.time);
    }
}

TEST(TDateTime, RoundsToTheNearestMillisecond)
{
    // One millisecond as a fraction of a day, 1/86,400,000.
    const double ms = 1.0 / 86'400'000;
    struct Case
    {
        TDateTime value;
        QDate date;
        QTime time;
    };
    // 0.4 ms rounds down to midnight and 1.6 ms rounds up to 2 ms. 0.999999999 is only 0.0864 ms
    // short of a whole day, so it rounds to the next midnight rather than to 23:59:59.999.
    const Case cases[] = {
        {0.5, QDate(1899, 12, 30), QTime(12, 0)},
        {0.4 * ms, QDate(1899, 12, 30), QTime(0, 0)},
        {1.6 * ms, QDate(1899, 12, 30), QTime(0, 0, 0, 2)},
        {28031.49999999999, QDate(1976, 9, 28), QTime(12, 0)},
        // Just below midnight carries into the next day.
        {0.999999999, QDate(1899, 12, 31), QTime(0, 0)},
        {28031.9999999999, QDate(1976, 9, 29), QTime(0, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(tDateTimeDate(c.value), c.date);
        EXPECT_EQ(tDateTimeTime(c.value), c.time);
    }
}

TEST(TDateTime, EveryTimeOfDaySurvivesARoundTrip)
{
    for (const QDate date : {QDate(2026, 3, 5), QDate(1812, 9, 7)}) {
        // The 4,999 ms step leaves the seconds and milliseconds changing from one sample to the
        // next, giving 17,284 times a day. The 1812 date gives a negative day count for the same
        // checks.
        for (int msecs = 0; msecs < 86'400'000; msecs += 4'999) {
            const QTime time = QTime::fromMSecsSinceStartOfDay(msecs);
            const TDateTime value = toTDateTime(date, time);
            ASSERT_EQ(tDateTimeDate(value), date) << msecs;
            ASSERT_EQ(tDateTimeTime(value), time) << msecs;
        }
    }
}

TEST(TDateTime, InvalidInputs)
{
    // An invalid date maps to kUnsetDateTime, while an invalid time counts as midnight. The bad
    // values are NaN, infinity, and one day past each end of the range; they give invalid dates,
    // times and date-times.
    EXPECT_DOUBLE_EQ(toTDateTime(QDate()), kUnsetDateTime);
    EXPECT_DOUBLE_EQ(toTDateTime(QDate(2026, 3, 5), QTime()), 46086.0);
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 2958466.0, -693594.0}) {
        EXPECT_FALSE(tDateTimeDate(bad).isValid()) << bad;
        EXPECT_FALSE(tDateTimeTime(bad).isValid()) << bad;
        EXPECT_FALSE(fromTDateTime(bad).isValid()) << bad;
    }
}

TEST(DateTimeText, ShortDateAndLongTime)
{
    const FormatSettings ru = FormatSettings::russian();
    // kUnsetDateTime formats as an ordinary date, 13.10.2173 at 0:00:00. (9*60+5)/1440 is 545
    // minutes into the day, and the Russian long time shows that as "9:05:00", with no leading
    // zero on the hour.
    EXPECT_EQ(dateToStr(kUnsetDateTime, ru), u"13.10.2173"_s);
    EXPECT_EQ(timeToStr(kUnsetDateTime, ru), u"0:00:00"_s);
    EXPECT_EQ(dateToStr(28031.0, ru), u"28.09.1976"_s);
    EXPECT_EQ(timeToStr(46086.0 + (9 * 60 + 5) / 1440.0, ru), u"9:05:00"_s);
    // What is written reads back.
    EXPECT_EQ(parseDate(dateToStr(46086.75, ru), ru), 46086.0);
    EXPECT_EQ(tDateTimeTime(*parseTime(timeToStr(46086.75, ru), ru)), QTime(18, 0));
}

TEST(ParseDate, Valid)
{
    struct Case
    {
        QString text;
        QDate expected;
    };
    const Case cases[] = {
        {u"28.09.1976"_s, QDate(1976, 9, 28)},
        {u"  28.09.1976 "_s, QDate(1976, 9, 28)},
        {u"28 . 09 . 1976"_s, QDate(1976, 9, 28)},
        {u"1.2.2026"_s, QDate(2026, 2, 1)},
        {u"29.02.2024"_s, QDate(2024, 2, 29)},
        {u"13.10.2173"_s, QDate(2173, 10, 13)},
        // One or two year digits: 00..49 are 20xx, 50..99 are 19xx.
        {u"28.09.76"_s, QDate(1976, 9, 28)},
        {u"05.03.26"_s, QDate(2026, 3, 5)},
        {u"05.03.49"_s, QDate(2049, 3, 5)},
        {u"05.03.50"_s, QDate(1950, 3, 5)},
        {u"05.03.7"_s, QDate(2007, 3, 5)},
        // Three and four digits are the year itself.
        {u"05.03.976"_s, QDate(976, 3, 5)},
        {u"05.03.0026"_s, QDate(26, 3, 5)},
    };
    const FormatSettings ru = FormatSettings::russian();
    for (const auto &c : cases) {
        const auto value = parseDate(c.text, ru);
        ASSERT_TRUE(value.has_value()) << c.text.toStdString();
        // A parsed date carries no fraction, so its time is always midnight.
        EXPECT_EQ(*value, std::trunc(*value)) << c.text.toStdString();
        EXPECT_EQ(tDateTimeDate(*value), c.expected) << c.text.toStdString();
    }
}

TEST(ParseDate, Invalid)
{
    // Refused inputs include impossible days such as 31 February and 29 February 2025, parts too
    // long or missing, a different separator, signs, year zero, trailing text or a time, and
    // full-width digits.
    const QString cases[] = {
        u""_s,
        u"   "_s,
        u"31.02.2026"_s,
        u"29.02.2025"_s,
        u"00.01.2026"_s,
        u"28.13.1976"_s,
        u"28.09"_s,
        u"28.09.1976.1"_s,
        u"28/09/1976"_s,
        u"28..1976"_s,
        u"28.09.19761"_s,
        u"123.09.1976"_s,
        u"28.009.1976"_s,
        u"ab.09.1976"_s,
        u"28.09.1976x"_s,
        u"-1.09.1976"_s,
        u"+1.09.1976"_s,
        u"28.09.0000"_s,
        u"28.09.1976 9:05"_s,
        u"２８.09.1976"_s,
    };
    const FormatSettings ru = FormatSettings::russian();
    for (const auto &text : cases)
        EXPECT_EQ(parseDate(text, ru), std::nullopt) << text.toStdString();
}

TEST(ParseDate, FollowsTheOrderOfTheShortDateFormat)
{
    struct Case
    {
        QString format;
        QChar separator;
        QString text;
        std::optional<QDate> expected;
    };
    // Fields are read in the order of shortDateFormat, so with m/d/yyyy "28/9/1976" fails because
    // 28 is no month. Quoted text in the format is skipped when reading, so "28.09.76" matches
    // "'day' dd.mm.yy".
    const Case cases[] = {
        {u"m/d/yyyy"_s, u'/', u"9/28/1976"_s, QDate(1976, 9, 28)},
        {u"m/d/yyyy"_s, u'/', u"28/9/1976"_s, std::nullopt},
        {u"yyyy-mm-dd"_s, u'-', u"1976-09-28"_s, QDate(1976, 9, 28)},
        {u"yyyy-mm-dd"_s, u'-', u"28-09-1976"_s, std::nullopt},
        {u"'day' dd.mm.yy"_s, u'.', u"28.09.76"_s, QDate(1976, 9, 28)},
    };
    for (const auto &c : cases) {
        FormatSettings s = FormatSettings::russian();
        s.shortDateFormat = c.format;
        s.dateSeparator = c.separator;
        const auto value = parseDate(c.text, s);
        const std::optional<QDate> date =
            value ? std::optional<QDate>(tDateTimeDate(*value)) : std::nullopt;
        EXPECT_EQ(date, c.expected) << c.format.toStdString() << " " << c.text.toStdString();
    }
}

TEST(ParseTime, Valid)
{
    struct Case
    {
        QString text;
        QTime expected;
    };
    // The hour alone is enough, milliseconds follow '.' or ',' as exactly three digits, and the
    // marker is case-insensitive with or without a space. Both "AM"/"PM" and the settings' strings
    // are accepted, and 12 AM is midnight.
    const Case cases[] = {
        {u"0:00:00"_s, QTime(0, 0)},
        {u"9:05:00"_s, QTime(9, 5)},
        {u"09:05"_s, QTime(9, 5)},
        {u"9"_s, QTime(9, 0)},
        {u" 23:59:59 "_s, QTime(23, 59, 59)},
        {u"14:07:09.045"_s, QTime(14, 7, 9, 45)},
        {u"14:07:09,045"_s, QTime(14, 7, 9, 45)},
        {u"9:05 PM"_s, QTime(21, 5)},
        {u"9:05pm"_s, QTime(21, 5)},
        {u"12:00 AM"_s, QTime(0, 0)},
        {u"12:30 am"_s, QTime(0, 30)},
        {u"12:00 PM"_s, QTime(12, 0)},
        {u"9:05:30 пп"_s, QTime(21, 5, 30)},
        {u"9:05:30 ДП"_s, QTime(9, 5, 30)},
    };
    // The marker strings are set here so the "пп" and "ДП" cases read as PM and AM.
    FormatSettings s = FormatSettings::russian();
    s.timeAMString = u"дп"_s;
    s.timePMString = u"пп"_s;
    for (const auto &c : cases) {
        const auto value = parseTime(c.text, s);
        ASSERT_TRUE(value.has_value()) << c.text.toStdString();
        // A parsed time is a fraction of one day, at least 0 and below 1.
        EXPECT_GE(*value, 0.0);
        EXPECT_LT(*value, 1.0);
        EXPECT_EQ(tDateTimeTime(*value), c.expected) << c.text.toStdString();
    }
}

TEST(ParseTime, Invalid)
{
    // With a marker, the hour must be 1 to 12, so "13:00 PM" and "0:00 AM" fail. The marker must
    // follow the time and appear once, and milliseconds need exactly three digits after the
    // seconds.
    const QString cases[] = {
        u""_s,          u"  "_s,           u"24:00"_s,      u"12:60"_s,  u"12:00:60"_s,
        u"13:00 PM"_s,  u"0:00 AM"_s,      u"9:05:00:00"_s, u"9:"_s,     u":05"_s,
        u"9:05:00.5"_s, u"9:05:00.0450"_s, u"9:05.045"_s,   u"9.05"_s,   u"abc"_s,
        u"9:05 XM"_s,   u"9:05 PM PM"_s,   u"PM 9:05"_s,    u"123:00"_s, u"-1:00"_s,
    };
    const FormatSettings ru = FormatSettings::russian();
    for (const auto &text : cases)
        EXPECT_EQ(parseTime(text, ru), std::nullopt) << text.toStdString();
}

TEST(FormatSettingsTest, CLocaleGivesTheRussianLocalesWords)
{
    // The C and POSIX locales give the same settings as Russian/Russia. Unlike the russian()
    // profile, whose "mmmm" gives "Март", these write the month as it appears inside a date.
    const FormatSettings ru =
        FormatSettings::fromLocale(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(FormatSettings::fromLocale(QLocale::c()), ru);
    EXPECT_EQ(FormatSettings::fromLocale(QLocale(u"C"_s)), ru);
    EXPECT_EQ(FormatSettings::fromLocale(QLocale(u"POSIX"_s)), ru);
    // A month inside a date is in the form the Russian locale writes it.
    EXPECT_EQ(formatDateTime(u"dddd d mmmm yyyy года", QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
                             FormatSettings::fromLocale(QLocale::c())),
              u"вторник 15 декабря 2026 года"_s);
}

TEST(FormatSettingsTest, ConvertsQtLocaleFormats)
{
    // US English gives the '/', ':' and '.' separators and a twelve-hour clock. The 0:00:00.001
    // case shows "12:00:00 AM", because "tt" has no milliseconds.
    const FormatSettings en =
        FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(en.dateSeparator, u'/');
    EXPECT_EQ(en.timeSeparator, u':');
    EXPECT_EQ(en.decimalSeparator, u'.');
    const std::vector<FormatCase> enCases = {
        {u"ddddd"_s, u"3/5/26"_s},
        {u"dddddd"_s, u"Thursday, March 5, 2026"_s},
        {u"t"_s, u"2:07 PM"_s},
        {u"tt"_s, u"2:07:09 PM"_s},
        {u"tt"_s, u"12:00:00 AM"_s, QTime(0, 0, 0, 1)},
        {u"c"_s, u"3/5/26 2:07:09 PM"_s},
        {u"ddd mmm"_s, u"Thu Mar"_s},
    };
    expectFormats(enCases, en);
    // What the settings write, they read.
    EXPECT_EQ(tDateTimeDate(*parseDate(u"3/5/26", en)), kDay);
    EXPECT_EQ(tDateTimeTime(*parseTime(u"2:07:09 PM", en)), QTime(14, 7, 9));

    // Quoted text stays literal; month names are the ones used inside a date.
    const FormatSettings ru =
        FormatSettings::fromLocale(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(ru.decimalSeparator, u',');
    const std::vector<FormatCase> ruCases = {
        {u"ddddd"_s, u"05.03.2026"_s},
        {u"dddddd"_s, u"четверг, 5 марта 2026 г."_s},
        {u"tt"_s, u"14:07:09"_s},
    };
    expectFormats(ruCases, ru);
}
