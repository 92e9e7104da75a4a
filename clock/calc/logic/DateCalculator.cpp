/*
 * Turns a signed day count into the date calculator's approximate figures, reads a day count out
 * of typed text, and measures the days between two dates.
 */
#include "clock/calc/logic/DateCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vremix::calc {
namespace {

// The reciprocals the label has always used, at extended precision.
constexpr long double kPerYear = 0.0027378507871321013L; // 1 / 365.25
constexpr long double kPerMonth = 0.03287310979618672L;  // 1 / 30.42

qint64 truncated(long double v)
{
    return static_cast<qint64>(std::trunc(v));
}

} // namespace

ApproximateSpan approximateSpan(qint64 days)
{
    const long double span = std::fabs(static_cast<long double>(days));
    // Each field divides the whole span on its own, so 400 days give 1 year, 13 months (400 /
    // 30.4375) and 57 weeks.
    return {truncated(span / 365.25L), truncated(span / 30.4375L), truncated(span / 7.0L)};
}

QString approximationText(qint64 days)
{
    // The sign is kept here: 400 days give years 1, rest trunc(34.75) = 34, months trunc(1.12) = 1
    // and days trunc(3.58) = 3, while -400 gives -1, -1 and -3.
    const qint64 years = truncated(days * kPerYear);
    const qint64 rest = truncated(days - years * 365.25L);
    const qint64 months = truncated(rest * kPerMonth);
    const qint64 dayCount = truncated(rest - months * 30.42L);
    return QStringLiteral("Что приблизительно равно : %1 (года)лет %2 месяц(а)ев %3 (дня)дней ")
        .arg(years)
        .arg(months)
        .arg(dayCount);
}

qint64 leadingWholeNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    // A day count is a 32-bit number: more digits stop at its largest.
    constexpr qint64 kLargest = std::numeric_limits<int>::max();
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(kLargest, value * 10 + (text[i].unicode() - u'0'));
    return negative ? -value : value;
}

qint64 daysBetween(QDate first, QDate second)
{
    return first.daysTo(second);
}

} // namespace vremix::calc
