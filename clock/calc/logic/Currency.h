#pragma once

#include <QString>

#include <array>

namespace vremix {
class IniFile;
}

namespace vremix::calc {

inline constexpr int kCurrencyRows = 5;

// The currency calculator's names and rates, section "ВК" of the settings
// file. A rate is how many units of that currency answer to the base rate's
// number of base units.
struct CurrencyRates
{
    QString baseName;
    double baseRate = 1;
    std::array<QString, kCurrencyRows> names;
    std::array<double, kCurrencyRows> rates{};
    bool operator==(const CurrencyRates &) const = default;
};

// A missing or unreadable key gives its default: "ГРН." at rate 1, "-" at 0.
// Rates are read with the decimal comma or the decimal point.
CurrencyRates readCurrencyRates(const IniFile &settings);
// The keys as the file keeps them (numbers with the file's decimal comma).
void writeCurrencyName(IniFile &settings, int row, const QString &name); // row 0 = base
void writeCurrencyRate(IniFile &settings, int row, double rate);

// The amount of a row for a base amount: base * (rate / baseRate).
// Throws ConvertError with the division-by-zero report for a base rate of 0.
double rowAmount(double baseAmount, double rate, double baseRate);
// The base amount a row's amount stands for: amount / (rate / baseRate).
// Throws for a base rate or a row rate of 0.
double baseAmountFor(double rowAmount, double rate, double baseRate);

// The platform's report for a division by zero.
QString divisionByZeroMessage();

} // namespace vremix::calc
