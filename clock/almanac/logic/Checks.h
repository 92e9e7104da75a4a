#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace vremix::almanac {

// A Ukrainian taxpayer number: its first five digits count the days from
// 31.12.1899 to the birth, the ninth is odd for men. Characters that are no
// digits where a number is read throw ConvertError with the platform's text.
struct TaxCode
{
    std::optional<QDate> birthDate; // unchanged when the text is no number yet
    QStringList memo;
};
TaxCode decodeTaxCode(const QString &text);

// The estimate of "Расчет веса" from height (cm), age (years) and weight
// (kg): ideal mass, fat, density, volume, Boyd's surface area, each with two
// decimals. A weight of 0 or less, or figures that give no number, are said
// in the memo instead of dividing by zero.
QStringList weightReport(double height, double age, double weight, bool male,
                         QChar decimalSeparator);

// A euro banknote's serial number: the letter's place in the alphabet plus
// its eleven digits, reduced to one digit, is 8 for a genuine note.
QString euroCheck(const QString &letter, const QString &digits);

} // namespace vremix::almanac
