// How far the tab "Солнце, луна" puts sunrise and sunset from an independent
// reference, over a grid of latitudes, longitudes and dates. The reference is
// libnova: its VSOP87 Sun with the altitude solved for the standard horizon
// (−0°50'), and, as a second opinion, its own rise-and-set routine fed with
// the same Sun. libnova 0.16 gives the Sun's place referred to J2000 (0.1° off
// the place of date by 1992, Meeus's example 25.a), so it is precessed to the
// date first. The tab's algorithm stays as it is; this only measures it.
//
// Usage: sun_accuracy [years...]   (default 1990 2026 2050)
#include "clock/almanac/logic/SunMoon.h"

#include <libnova/precession.h>
#include <libnova/rise_set.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

#include <QDate>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

using namespace vremix::almanac;

namespace {

constexpr double kJ2000 = 2451545.0;

// The Sun's apparent place referred to the equinox of the date.
void sunOfDate(double jd, ln_equ_posn *out)
{
    ln_equ_posn j2000{};
    ln_get_solar_equ_coords(jd, &j2000);
    ln_get_equ_prec2(&j2000, kJ2000, jd, out);
}

double altitude(double jd, const Observer &o)
{
    ln_equ_posn equ{};
    sunOfDate(jd, &equ);
    ln_lnlat_posn where{o.longitude, o.latitude};
    ln_hrz_posn hrz{};
    ln_get_hrz_from_equ(&equ, &where, jd, &hrz);
    return hrz.alt - LN_SOLAR_STANDART_HORIZON;
}

struct Events
{
    std::optional<double> rise; // local hours
    std::optional<double> set;
};

// The first upward and downward crossings of the horizon within the local
// day, found on a 10-minute scan and refined by bisection.
Events solved(QDate date, const Observer &o)
{
    const double midnight =
        kJ2000 + daysSinceJ2000(date.year(), date.month(), date.day()) - o.zone / 24.0;
    Events e;
    constexpr int kSteps = 144;
    double t0 = midnight;
    double a0 = altitude(t0, o);
    for (int i = 1; i <= kSteps; ++i) {
        const double t1 = midnight + i / double(kSteps);
        const double a1 = altitude(t1, o);
        if ((a0 < 0) != (a1 < 0)) {
            double lo = t0, hi = t1, alo = a0;
            for (int k = 0; k < 40; ++k) {
                const double mid = (lo + hi) / 2;
                const double am = altitude(mid, o);
                if ((am < 0) == (alo < 0)) {
                    lo = mid;
                    alo = am;
                } else {
                    hi = mid;
                }
            }
            const double hours = ((lo + hi) / 2 - midnight) * 24.0;
            if (a0 < 0 && !e.rise)
                e.rise = hours;
            if (a0 >= 0 && !e.set)
                e.set = hours;
        }
        t0 = t1;
        a0 = a1;
    }
    return e;
}

// libnova's own routine for the UT days around the date, keeping the events
// that fall within the local day.
Events libnovaRst(QDate date, const Observer &o)
{
    const double midnight =
        kJ2000 + daysSinceJ2000(date.year(), date.month(), date.day()) - o.zone / 24.0;
    Events e;
    ln_lnlat_posn where{o.longitude, o.latitude};
    for (int shift = -1; shift <= 1; ++shift) {
        ln_rst_time rst{};
        if (ln_get_body_rst_horizon(midnight + 0.5 + shift, &where, sunOfDate,
                                    LN_SOLAR_STANDART_HORIZON, &rst) != 0)
            continue;
        for (auto [jd, out] : {std::pair{rst.rise, &e.rise}, std::pair{rst.set, &e.set}}) {
            const double hours = (jd - midnight) * 24.0;
            if (hours >= 0 && hours < 24 && !*out)
                *out = hours;
        }
    }
    return e;
}

// Minutes between two local times, across midnight the short way.
double minutesApart(double a, double b)
{
    return std::fabs(std::remainder(a - b, 24.0)) * 60.0;
}

// What the memo shows: whole hours and minutes, as minutes of the day.
double shownMinutes(double hours)
{
    return std::trunc(hours) * 60 + std::trunc(60 * (hours - std::floor(hours)));
}

struct Worst
{
    double minutes = 0;
    QString where;
    void take(double m, const QString &w)
    {
        if (m > minutes) {
            minutes = m;
            where = w;
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    std::vector<int> years;
    for (int i = 1; i < argc; ++i)
        years.push_back(std::atoi(argv[i]));
    if (years.empty())
        years = {1990, 2026, 2050};

    const std::vector<double> longitudes = {-120, -45, 0, 37.5, 150};
    std::vector<double> latitudes;
    for (int lat = -65; lat <= 65; lat += 5)
        latitudes.push_back(lat);

    // Per latitude: the worst against the solved horizon, and overall figures.
    std::map<double, Worst> byLatitude;
    std::map<double, Worst> byLongitude; // |lat| <= 60
    Worst within60, within65, shown60, againstRst60, referencesApart60;
    long compared = 0, polarMismatch = 0;
    for (int year : years) {
        for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(3)) {
            for (double lon : longitudes) {
                for (double lat : latitudes) {
                    // The zone of the meridian, so local noon is near 12 h.
                    const Observer o{lat, lon, lon / 15.0};
                    const SunDay day = sunDay(date, o);
                    const Events ref = solved(date, o);
                    const bool ours = day.kind == SunDay::Kind::RiseAndSet;
                    if (ours != (ref.rise && ref.set)) {
                        ++polarMismatch;
                        continue;
                    }
                    if (!ours)
                        continue;
                    ++compared;
                    const QString where = QStringLiteral("%1 lat %2 lon %3")
                                              .arg(date.toString(Qt::ISODate))
                                              .arg(lat)
                                              .arg(lon);
                    const double worst = std::max(minutesApart(day.rise, *ref.rise),
                                                  minutesApart(day.set, *ref.set));
                    byLatitude[lat].take(worst, where);
                    within65.take(worst, where);
                    if (std::fabs(lat) > 60)
                        continue;
                    within60.take(worst, where);
                    byLongitude[lon].take(worst, where);
                    // The memo's truncated minutes against the exact reference.
                    shown60.take(std::max(std::fabs(shownMinutes(day.rise) - *ref.rise * 60),
                                          std::fabs(shownMinutes(day.set) - *ref.set * 60)),
                                 where);
                    const Events rst = libnovaRst(date, o);
                    if (rst.rise && rst.set) {
                        againstRst60.take(std::max(minutesApart(day.rise, *rst.rise),
                                                   minutesApart(day.set, *rst.set)),
                                          where);
                        referencesApart60.take(std::max(minutesApart(*ref.rise, *rst.rise),
                                                        minutesApart(*ref.set, *rst.set)),
                                               where);
                    }
                }
            }
        }
    }

    std::printf("Sunrise and sunset of the tab against libnova (VSOP87 Sun of date,"
                " horizon -0.8333 deg)\n");
    std::printf("years:");
    for (int y : years)
        std::printf(" %d", y);
    std::printf("; every 3rd day; longitudes -120 -45 0 37.5 150 with zone = lon/15;"
                " latitudes -65..65 step 5\n");
    std::printf("days compared: %ld; days one says polar and the other not: %ld\n\n", compared,
                polarMismatch);
    std::printf("latitude  largest difference, minutes  at\n");
    for (const auto &[lat, w] : byLatitude)
        std::printf("%8.0f  %28.2f  %s\n", lat, w.minutes, qPrintable(w.where));
    std::printf("\nlongitude  largest difference for |lat| <= 60, minutes  at\n");
    for (const auto &[lon, w] : byLongitude)
        std::printf("%9.1f  %43.2f  %s\n", lon, w.minutes, qPrintable(w.where));
    std::printf("\nlargest, |lat| <= 60: %.2f min (%s)\n", within60.minutes,
                qPrintable(within60.where));
    std::printf("largest, |lat| <= 65: %.2f min (%s)\n", within65.minutes,
                qPrintable(within65.where));
    std::printf("memo's whole minutes vs reference, |lat| <= 60: %.2f min (%s)\n", shown60.minutes,
                qPrintable(shown60.where));
    std::printf("against libnova's rise-and-set routine, |lat| <= 60: %.2f min (%s)\n",
                againstRst60.minutes, qPrintable(againstRst60.where));
    std::printf("the two references apart, |lat| <= 60: %.2f min (%s)\n", referencesApart60.minutes,
                qPrintable(referencesApart60.where));
    return 0;
}
