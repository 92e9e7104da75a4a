/*
 * Computes the Sun's apparent place from a series of periodic terms, the day's sunrise and sunset
 * at a place from it, and a lunar day by a calendar rule. daysSinceJ2000 turns a date into the day
 * count that sunPosition and greenwichSiderealTime take. sunDay takes the Sun at local noon and
 * the sidereal time at midnight and solves for the hour angle at which the Sun meets the horizon;
 * sunLines then formats the result and throws when a time cannot become whole hours. lunarDay does
 * not use the rest.
 */
#include "clock/almanac/logic/SunMoon.h"

#include "common/NumberText.h"

#include <array>
#include <cmath>
#include <numbers>

namespace vremix::almanac {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The remainder of the division by `m`, plus `m` when it is negative.
double reduce(double x, double m)
{
    const double r = std::fmod(x, m);
    // std::fmod keeps the sign of x, so the sign is corrected here: reduce(-30, 360) gives -30 +
    // 360 = 330.
    return r < 0 ? r + m : r;
}

// A polynomial in T of arc seconds, as degrees 0..360.
double arcSeconds(double c0, double c1, double c2, double c3, double t)
{
    // The polynomial is evaluated in nested form, then turned from arc seconds into degrees before
    // it is wrapped.
    return reduce((c0 + t * (c1 + t * (c2 + t * c3))) / 3600.0, 360.0);
}

// Floor division; the day numbers of years before −4800 go negative.
long long floorDiv(long long a, long long b)
{
    const long long q = a / b;
    // For example, floorDiv(-7, 12) truncates to 0, and because there is a remainder and the signs
    // differ it becomes -1.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

long long floorMod(long long a, long long b)
{
    return a - b * floorDiv(a, b);
}

// One row of the Sun's series: multipliers of l', gV, gMa, gJ, gS; the
// longitude's sine and cosine coefficients (radians) and the distance's
// (log10 of AU). The rows marked poly in the tables get their T1900 terms in
// sunPosition().
struct SeriesRow
{
    std::array<int, 5> m;
    double a;
    double b;
    double ra;
    double rb;
};

// clang-format off
constexpr std::array<SeriesRow, 49> kSeries = {{
    {{0, 0, 0, 0, 0}, 0, 0, 0, 0},
    {{1, 0, 0, 0, 0}, 0, 0, 0, 0},
    {{2, 0, 0, 0, 0}, 0, 0, 0, 0},
    {{3, 0, 0, 0, 0}, 5e-6, 0, 0, 0},
    {{0, 1, 0, 0, 0}, 0, 0, 0, 8.5e-8},
    {{1, -1, 0, 0, 0}, -2e-5, 1.1e-5, -1.146e-6, -2.062e-6},
    {{1, -2, 0, 0, 0}, 0, 0, 1.36e-7, 8.4e-8},
    {{2, -2, 0, 0, 0}, 1.4e-5, 9e-6, 5.822e-6, 3.593e-6},
    {{3, -2, 0, 0, 0}, -8e-6, -3e-6, -6.32e-7, -5.96e-7},
    {{3, -3, 0, 0, 0}, 0, 0, 1.044e-6, 0},
    {{4, -3, 0, 0, 0}, -2e-6, 7e-6, -1.448e-6, -3.81e-7},
    {{5, -3, 0, 0, 0}, -3e-6, 4e-6, 1.48e-7, 1.26e-7},
    {{4, -4, 0, 0, 0}, 0, -1e-6, 3.37e-7, -1.66e-7},
    {{5, -4, 0, 0, 0}, 0, 0, 1.89e-7, 0},
    {{6, -4, 0, 0, 0}, 0, 1e-6, -9.1e-8, 0},
    {{5, -5, 0, 0, 0}, 0, 0, 9.3e-8, -1.34e-7},
    {{6, -6, 0, 0, 0}, 0, 0, 0, -8e-8},
    {{7, -5, 0, 0, 0}, 0, 0, 1.36e-7, 0},
    {{8, -5, 0, 0, 0}, 0, 1e-6, 0, 0},
    {{1, 0, -1, 0, 0}, 1e-6, -1e-6, -1.19e-7, -9.2e-8},
    {{2, 0, -2, 0, 0}, 3e-6, 1e-5, 1.976e-6, -5.73e-7},
    {{1, 0, -2, 0, 0}, 3e-6, -8e-6, 1.37e-7, 0},
    {{2, 0, -3, 0, 0}, 1e-6, 2e-6, 2.01e-7, -7.7e-8},
    {{2, 0, -4, 0, 0}, 1e-6, 3e-6, -9.6e-8, 0},
    {{3, 0, -4, 0, 0}, -2e-6, 0, -1.25e-7, 4.61e-7},
    {{3, 0, -5, 0, 0}, -1e-6, 0, 0, 8.7e-8},
    {{3, 0, -3, 0, 0}, 0, 0, 0, -1.54e-7},
    {{4, 0, -3, 0, 0}, 0, 0, -9.4e-8, -1.02e-7},
    {{4, 0, -5, 0, 0}, 0, 0, 0, 8.7e-8},
    {{0, 0, 0, 1, 0}, -1.3e-5, -1e-6, -8.9e-8, 2.27e-7},
    {{1, 0, 0, -3, 0}, -1e-6, 0, 0, 1.72e-7},
    {{1, 0, 0, -2, 0}, -7e-6, -3e-6, -4.86e-7, 1.376e-6},
    {{1, 0, 0, -1, 0}, 0, -3.5e-5, -7.067e-6, 0},
    {{1, 0, 0, 1, 0}, 0, 0, 0, 7.9e-8},
    {{2, 0, 0, -4, 0}, 0, 0, 0, 1.1e-7},
    {{2, 0, 0, -3, 0}, -3e-6, 0, 1.04e-7, 7.96e-7},
    {{2, 0, 0, -2, 0}, -1.3e-5, 0, 2.03e-7, 4.021e-6},
    {{2, 0, 0, -1, 0}, 0, -1e-6, -1.93e-7, -7.8e-8},
    {{3, 0, 0, -4, 0}, 0, 0, -7.3e-8, 0},
    {{3, 0, 0, -3, 0}, 0, -1e-6, -2.78e-7, 0},
    {{3, 0, 0, -2, 0}, 0, 0, 0, 1.02e-7},
    {{0, 0, 0, 0, 1}, -2e-6, 0, 0, 0},
    {{1, 0, 0, 0, -2}, 0, 0, 0, -1.03e-7},
    {{1, 0, 0, 0, -1}, -2e-6, 0, -7.9e-8, 4.22e-7},
    {{2, 0, 0, 0, -2}, 0, 0, 0, -1.52e-7},
    {{0, 0, 0, 0, 1}, 0, 0, 0, 9.1e-8},
    {{1, 0, 0, 0, -2}, 2.5e-5, 1.8e-5, 0, 0},
    {{1, 0, 0, 0, -1}, 0, 0, 0, -9.1e-8},
    {{2, 0, 0, 0, -2}, 0, -1e-6, 0, 0},
}};
// clang-format on

// Zenith distance of the horizon for the Sun's centre: 34.5' of refraction.
constexpr double kRefraction = 0.575;
// Sidereal hours to solar hours.
constexpr double kSolarPerSidereal = 0.9972695664;

QString invalidOperation()
{
    return QStringLiteral("Invalid floating point operation");
}

// Delphi's Trunc: a whole 64-bit number, or the invalid-operation error.
long long truncated(double x)
{
    const double t = std::trunc(x);
    // 2^63 is exact as a double and is one past the largest long long, so it must be excluded,
    // while -2^63 itself still fits. NaN and both infinities fail the isfinite test.
    if (!std::isfinite(t) || t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        throw ConvertError(invalidOperation());
    return static_cast<long long>(t);
}

// "<h> ч. <m> мин." with the hours toward zero and the minutes of frac(x) =
// x − floor(x), so a negative time reads its whole hours up and its minutes
// from the floor ("-2 ч. 30 мин." for −2.5).
QString hoursAndMinutes(double x)
{
    const long long hours = truncated(x);
    // The minutes are truncated, not rounded: 7.9999 h gives 60 × 0.9999 = 59.994, which reads 59
    // minutes.
    const long long minutes = truncated(60.0 * (x - std::floor(x)));
    return QString::number(hours) + QStringLiteral(" ч. ") + QString::number(minutes) +
           QStringLiteral(" мин.");
}

} // namespace

double daysSinceJ2000(int year, int month, int day, double hour, double minute, double second)
{
    // The months are counted from March of year -4800, so January and February are counted with
    // the year before. For 1 January 2000, a = 81598, b = 2481941, and d = 2481941 + 1 + 1699 -
    // 32083 = 2451558.
    const long long a = 12LL * (year + 4800LL) + month - 3;
    const long long b = floorDiv(2 * floorMod(a, 12) + 7 + 365 * a, 12);
    long long d = b + day + floorDiv(a, 48) - 32083;
    // Only day numbers past 2299171 get the century corrections. For 1 January 2000 the correction
    // is 16 - 67 + 38 = -13, which gives 2451545, and the result at 0 h is then -0.5.
    if (d > 2299171)
        d += floorDiv(a, 4800) - floorDiv(a, 1200) + 38;
    return double(d - 2451545) + hour / 24.0 + minute / 1440.0 + second / 86400.0 - 0.5;
}

SunPosition sunPosition(double days)
{
    // t counts Julian centuries from J2000; t1900 is the same count plus one, so it counts from a
    // century earlier.
    const double t = days / 36525.0;
    const double t1900 = (days + 36525.0) / 36525.0;

    // Each planet's angle is the difference of two polynomials. Only l1 and the four planet angles
    // feed the table, while l and d are used only in the four terms after it.
    const double l = arcSeconds(485866.733, 1717915922.633, 31.31, 0.064, t);
    const double l1 = arcSeconds(1287099.804, 129596581.224, -0.577, -0.012, t);
    // The Moon's argument of latitude F has no term in this series.
    const double d = arcSeconds(1072261.307, 1602961601.328, -6.891, 0.019, t);
    const double venus = arcSeconds(655127.283, 210669166.909, 1.1182, 0.0001, t) -
                         arcSeconds(473629.346, 5047.994, -3.8618, -0.0189, t);
    const double mars = arcSeconds(1279559.789, 68910107.309, 1.1195, 0.0001, t) -
                        arcSeconds(1209816.842, 6627.759, 0.4864, 0.001, t);
    const double jupiter = arcSeconds(123665.342, 10930690.04, 0.8055, 0.0001, t) -
                           arcSeconds(51592.713, 5805.497, 3.7132, -0.0159, t);
    const double saturn = arcSeconds(180278.897, 4404639.651, 1.8703, 0, t) -
                          arcSeconds(335004.434, 7069.538, 3.015, 0.0181, t);
    const double meanLongitude = arcSeconds(1009667.85, 129602771.27, 1.089, 0, t);

    SunPosition p;
    // The same arc-second polynomial in nested form as arcSeconds, wrapped to 0..360 degrees.
    p.obliquity =
        reduce((84381.448 + t * (-46.815 + t * (-0.00059 + t * 0.001813))) / 3600.0, 360.0);

    const std::array<double, 5> args = {l1 * kDegree, venus * kDegree, mars * kDegree,
                                        jupiter * kDegree, saturn * kDegree};
    double s = 0;
    double r = 0;
    for (size_t k = 0; k < kSeries.size(); ++k) {
        // The row is copied so that the t1900-dependent values of rows 0 to 3 can replace their
        // zeros in the constexpr table.
        SeriesRow row = kSeries[k];
        switch (k) {
        case 0:
            row.rb = 0.00003057 - 1.5e-7 * t1900;
            break;
        case 1:
            row.a = 0.033502 - 0.00008358 * t1900 - 2.5e-7 * t1900 * t1900;
            row.rb = -0.00727412 + 0.00001814 * t1900 + 5e-9 * t1900 * t1900;
            break;
        case 2:
            row.a = 0.000351 - 1.75e-6 * t1900;
            row.rb = -0.00009138 + 4.6e-7 * t1900;
            break;
        case 3:
            row.rb = -1.45e-6 + 1e-8 * t1900;
            break;
        default:
            break;
        }
        double phi = 0;
        // The phase is the dot product of the row's multipliers with args: the row {2, -2, 0, 0,
        // 0} gives 2·l1 - 2·venus, in radians.
        for (size_t i = 0; i < args.size(); ++i)
            phi += row.m[i] * args[i];
        const double sinPhi = std::sin(phi);
        const double cosPhi = std::cos(phi);
        // s sums the longitude correction in radians and r sums the log10 of the distance.
        s += row.a * sinPhi + row.b * cosPhi;
        r += row.ra * sinPhi + row.rb * cosPhi;
    }

    // A single further term whose phase drifts with t1900; it is added outside the table.
    const double tau = 13 * args[0] - 8 * args[1] + 3.8990655 + 0.0785398 * t1900;
    s += 6e-6 * std::cos(tau) + 7e-6 * std::sin(tau);

    const double dr = d * kDegree;
    const double lr = l * kDegree;
    const std::array<double, 4> psi = {dr, lr + dr, lr - dr, args[0] - dr};
    const std::array<double, 4> c = {3.1e-5, 1e-6, 2e-6, -1e-6};
    const std::array<double, 4> cr = {1.336e-5, 0, -1.33e-6, 0};
    // Each c adds to the longitude through a sine and each cr adds to the distance through a
    // cosine of the same phase.
    for (size_t j = 0; j < psi.size(); ++j) {
        s += c[j] * std::sin(psi[j]);
        r += cr[j] * std::cos(psi[j]);
    }

    // s is in radians, so it is turned into degrees before it is added to the mean longitude.
    p.longitude = reduce(meanLongitude + s / kDegree, 360.0);
    // r is a base-10 logarithm, so the distance in AU is 10^r.
    p.distance = std::pow(10.0, r);

    const double eps = p.obliquity * kDegree;
    const double lambda = p.longitude * kDegree;
    // These are the standard conversions from ecliptic to equatorial coordinates with the ecliptic
    // latitude taken as zero.
    p.declination = std::asin(std::sin(eps) * std::sin(lambda)) / kDegree;
    // atan2 keeps the quadrant; the angle is wrapped to 0..360 degrees and divided by 15 to give
    // hours.
    p.rightAscension =
        reduce(std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda)) / kDegree, 360.0) /
        15.0;
    return p;
}

double greenwichSiderealTime(double days0)
{
    const double t0 = days0 / 36525.0;
    // The polynomial is in seconds of time, so it is divided by 3600 to give hours and then
    // wrapped to 24.
    const double seconds = 24110.54841 + t0 * (8640184.812866 + t0 * (0.093104 - t0 * 0.0000062));
    return reduce(seconds / 3600.0, 24.0);
}

SunDay sunDay(QDate date, const Observer &observer)
{
    const int y = date.year();
    const int m = date.month();
    const int d = date.day();
    // Noon by the whole hours of the zone; the fraction counts only at the end.
    const double noon = daysSinceJ2000(y, m, d, 12.0 - std::trunc(observer.zone));
    const double midnight = daysSinceJ2000(y, m, d);

    SunDay out;
    out.sun = sunPosition(noon);
    // Both values are divided by the distance in AU, so they grow as the Sun comes nearer.
    out.semidiameter = 961.18 / out.sun.distance;
    out.parallax = 8.794 / out.sun.distance;
    // At 1 AU this gives 90 + 0.575 + 0.26699 - 0.00244 ≈ 90.8396 degrees.
    out.zenith = 90.0 + kRefraction + out.semidiameter / 3600.0 - out.parallax / 3600.0;

    // The local sidereal time in degrees: the east longitude plus 15 degrees per hour of Greenwich
    // sidereal time.
    double sidereal = observer.longitude + 15.0 * greenwichSiderealTime(midnight);
    if (sidereal < 0)
        sidereal += 360.0;
    out.localSidereal = std::fmod(sidereal, 360.0) / 15.0;

    const double phi = observer.latitude * kDegree;
    const double delta = out.sun.declination * kDegree;
    // The hour angle at which the Sun's centre reaches that zenith distance. Above 1, the Sun
    // stays farther from the zenith than that all day; below -1, it stays nearer all day.
    out.cosHourAngle = (std::cos(out.zenith * kDegree) - std::sin(phi) * std::sin(delta)) /
                       (std::cos(phi) * std::cos(delta));
    if (out.cosHourAngle > 1) {
        out.kind = SunDay::Kind::NeverRises;
        return out;
    }
    if (out.cosHourAngle < -1) {
        out.kind = SunDay::Kind::NeverSets;
        return out;
    }
    // π radians equal 12 hours of hour angle.
    out.hourAngle = std::acos(out.cosHourAngle) * 12.0 / std::numbers::pi;
    const double alpha = out.sun.rightAscension;
    // The fraction of the zone left out of noon is added back here. Only a negative result is
    // moved, by one day.
    out.rise = observer.zone + (alpha - out.hourAngle - out.localSidereal) * kSolarPerSidereal;
    out.set = observer.zone + (alpha + out.hourAngle - out.localSidereal) * kSolarPerSidereal;
    if (out.rise < 0)
        out.rise += 24.0;
    if (out.set < 0)
        out.set += 24.0;
    return out;
}

QStringList sunLines(const SunDay &day)
{
    switch (day.kind) {
    case SunDay::Kind::NeverRises:
        return {QStringLiteral("Солнце не всходит")};
    case SunDay::Kind::NeverSets:
        return {QStringLiteral("Солнце не заходит")};
    case SunDay::Kind::RiseAndSet:
        break;
    }
    // The day length is taken from rise and set after they have been wrapped.
    return {QStringLiteral("Время восхода солнца ") + hoursAndMinutes(day.rise),
            QStringLiteral("Время захода солнца ") + hoursAndMinutes(day.set),
            QStringLiteral("Долгота дня ") + hoursAndMinutes(day.set - day.rise)};
}

LunarDay lunarDay(QDate date)
{
    // For 2024, 2024 mod 19 = 10, so m = 110 - 3 = 107, and 107 % 30 = 17. A year with Y mod 19 =
    // 0 gives -3.
    int m = 11 * (date.year() % 19) - 3;
    if (m > 30)
        m %= 30;
    // For 15 March 2024, n = 17 + 3 + 15 = 35 → 5, so the new moon is 10 March, the full moon 20
    // March and the next new moon 9 April. An n of exactly 30 stays 30, while 60 becomes 0.
    int n = m + date.month() + date.day();
    if (n > 30)
        n %= 30;
    return {n, date.addDays(-n), date.addDays(15 - n), date.addDays(30 - n)};
}

QString lunarDayTip(int day)
{
    return QStringLiteral("Текущий лунный день ") + QString::number(day);
}

} // namespace vremix::almanac
