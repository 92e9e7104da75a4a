#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>

#include <array>
#include <optional>

namespace vremix {

// Dates and times in memory and in the old file layouts are day counts since
// 1899-12-30, the fraction being the time of day (local wall-clock time).
using TDateTime = double;

// A date or time that was never set.
inline constexpr TDateTime kUnsetDateTime = 99999.0;

// An invalid date gives kUnsetDateTime, an invalid time counts as midnight.
TDateTime toTDateTime(QDate date, QTime time = QTime(0, 0));
TDateTime toTDateTime(const QDateTime &wallClock);
// The wall-clock date and time of a day count (no time zone is involved),
// rounded to the millisecond; a value outside the years 1..9999 or not finite
// gives an invalid result.
QDate tDateTimeDate(TDateTime value);
QTime tDateTimeTime(TDateTime value);
QDateTime fromTDateTime(TDateTime value);

// Regional settings in the form the date-time formatter of the format language
// below expects. Day names are indexed 0 = Monday ... 6 = Sunday, months 0 = January.
struct FormatSettings
{
    QChar dateSeparator;
    QChar timeSeparator;
    QChar decimalSeparator;
    QString shortDateFormat; // in the format language, e.g. "dd/mm/yyyy"
    QString longDateFormat;
    QString shortTimeFormat;
    QString longTimeFormat;
    QString timeAMString;
    QString timePMString;
    std::array<QString, 7> shortDayNames;
    std::array<QString, 7> longDayNames;
    std::array<QString, 12> shortMonthNames;
    std::array<QString, 12> longMonthNames;

    // The Russian profile: what files always use and what tests pin.
    static FormatSettings russian();
    // Converts a Qt locale's formats and names; C/POSIX gives the Russian profile.
    static FormatSettings fromLocale(const QLocale &locale);
    // The system locale's settings, computed once.
    static const FormatSettings &system();

    friend bool operator==(const FormatSettings &, const FormatSettings &) = default;
};

// Formats with the Delphi/VCL date-time format language:
//   d dd ddd dddd ddddd dddddd  m mm mmm mmmm  yy yyyy  h hh  n nn  s ss  z zzz
//   am/pm a/p ampm  c  t tt  "/" ":" separators, '...' and "..." literal,
//   m/mm right after h/hh means minutes; any other character is copied.
QString formatDateTime(QStringView format, const QDateTime &wallClock,
                       const FormatSettings &settings);
QString formatDateTime(QStringView format, TDateTime value, const FormatSettings &settings);

// Strict parsers for the short date and long time texts of the given settings
// (the order of day, month and year follows shortDateFormat). nullopt when the
// text is not a valid date or time.
std::optional<TDateTime> parseDate(QStringView text, const FormatSettings &settings);
std::optional<TDateTime> parseTime(QStringView text, const FormatSettings &settings);

// The texts the INI layer writes: short date, long time.
QString dateToStr(TDateTime value, const FormatSettings &settings);
QString timeToStr(TDateTime value, const FormatSettings &settings);

} // namespace vremix
