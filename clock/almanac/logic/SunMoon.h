#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace vremix::almanac {

// Where and in which time zone the Sun is watched. Degrees, north and east
// positive; the zone in hours east of Greenwich.
struct Observer
{
    double latitude = 0;
    double longitude = 0;
    double zone = 0;
};

// Days since J2000.0 (JD 2451545.0) at a time of day in UT on a calendar
// date; dates up to 15 October 1582 are Julian-calendar dates. The hour may
// lie outside 0..23.
double daysSinceJ2000(int year, int month, int day, double hour = 0, double minute = 0,
                      double second = 0);

// The Sun seen from the Earth's centre at an instant (days since J2000).
struct SunPosition
{
    double obliquity = 0;      // mean obliquity of the ecliptic, degrees
    double longitude = 0;      // ecliptic longitude, degrees 0..360
    double distance = 0;       // astronomical units
    double rightAscension = 0; // hours 0..24
    double declination = 0;    // degrees −90..90
};
SunPosition sunPosition(double days);

// Greenwich mean sidereal time at 0 h UT of the day `days0` (days since
// J2000 at that midnight), hours 0..24.
double greenwichSiderealTime(double days0);

// One day's sunrise and sunset at a place, with what led to them.
struct SunDay
{
    enum class Kind
    {
        RiseAndSet,
        NeverRises,
        NeverSets,
    };
    Kind kind = Kind::RiseAndSet;
    SunPosition sun;          // at local noon
    double semidiameter = 0;  // arc seconds
    double parallax = 0;      // arc seconds
    double zenith = 0;        // zenith distance of the centre at rising, degrees
    double localSidereal = 0; // at 0 h UT, hours
    double cosHourAngle = 0;
    double hourAngle = 0; // hours; 0 unless the Sun rises and sets
    double rise = 0;      // local hours; 0 unless the Sun rises and sets
    double set = 0;
};
SunDay sunDay(QDate date, const Observer &observer);

// The memo's lines: rise, set and day length, or the one line for a polar
// day or night. Throws ConvertError with the platform's "Invalid floating
// point operation" when a time has no value or no whole number of hours.
QStringList sunLines(const SunDay &day);

// The lunar day by the calendar rule (a 30-day month, no astronomy): the day
// number, which may be 0 or negative early in a year with Y mod 19 = 0, and
// the last new moon, the full moon and the next new moon it implies.
struct LunarDay
{
    int day = 0;
    QDate newMoon;
    QDate fullMoon;
    QDate nextNewMoon;
};
LunarDay lunarDay(QDate date);
QString lunarDayTip(int day);

} // namespace vremix::almanac
