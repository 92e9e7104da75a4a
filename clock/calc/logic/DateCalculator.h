#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace vremix::calc {

// The span of a day count in the date calculator's three approximate fields;
// the count is taken without its sign.
struct ApproximateSpan
{
    qint64 years = 0;
    qint64 months = 0;
    qint64 weeks = 0;
    bool operator==(const ApproximateSpan &) const = default;
};
ApproximateSpan approximateSpan(qint64 days);

// "Что приблизительно равно : Y (года)лет M месяц(а)ев D (дня)дней ": years,
// then months of 30.42 days, then days, each truncated toward zero.
QString approximationText(qint64 days);

// The day count as the key-release handler reads it: an optional sign and the
// digits after it, 0 when there are none ("12abc" is 12, "-" is 0), at most
// the largest 32-bit count.
qint64 leadingWholeNumber(QStringView text);

// The second date minus the first, in whole days.
qint64 daysBetween(QDate first, QDate second);

} // namespace vremix::calc
