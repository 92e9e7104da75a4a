/*
 * Reads and writes the currency calculator's names and rates in section "ВК" of an IniFile, and
 * converts amounts between a row and the base by the ratio rate / baseRate. Row 0 is the base
 * currency, and rows 1 to kCurrencyRows are the others. For example, rowAmount(100, 0.037, 1) is
 * 3.7, and baseAmountFor(3.7, 0.037, 1) gives 100 back. A zero divisor throws ConvertError instead
 * of giving an infinity.
 */
#include "clock/calc/logic/Currency.h"

#include "common/IniFile.h"
#include "common/NumberText.h"

namespace vremix::calc {
namespace {

const QString kSection = QStringLiteral("ВК");
// The file keeps numbers with the decimal comma, whatever the reader's locale.
constexpr QChar kFileSeparator = u',';

QString nameKey(int row)
{
    // Row 0 has a key of its own; row 2, for example, is "Валюта2" and its rate is "Валюта2_курс".
    return row == 0 ? QStringLiteral("Основная_валюта") : QStringLiteral("Валюта%1").arg(row);
}

QString rateKey(int row)
{
    return nameKey(row) + QStringLiteral("_курс");
}

// Files written on a machine with the decimal point, or edited by hand, carry
// "0.037": read that too rather than lose the rate to the default.
double readRate(const IniFile &ini, int row, double def)
{
    const QString text = ini.readString(kSection, rateKey(row), QString());
    if (const std::optional<double> rate = tryStrToFloat(text, kFileSeparator))
        return *rate;
    // The point is tried only when the comma reading gives no value, and a text that neither
    // reading accepts yields def.
    return tryStrToFloat(text, u'.').value_or(def);
}

} // namespace

CurrencyRates readCurrencyRates(const IniFile &settings)
{
    CurrencyRates r;
    r.baseName = settings.readString(kSection, nameKey(0), QStringLiteral("ГРН."));
    r.baseRate = readRate(settings, 0, 1.0);
    // Row i of the arrays is row i + 1 of the file, because the file's row 0 is the base.
    for (int i = 0; i < kCurrencyRows; ++i) {
        r.names[i] = settings.readString(kSection, nameKey(i + 1), QStringLiteral("-"));
        r.rates[i] = readRate(settings, i + 1, 0.0);
    }
    return r;
}

void writeCurrencyName(IniFile &settings, int row, const QString &name)
{
    settings.writeString(kSection, nameKey(row), name);
}

void writeCurrencyRate(IniFile &settings, int row, double rate)
{
    settings.writeString(kSection, rateKey(row), formatGeneral(rate, kFileSeparator));
}

QString divisionByZeroMessage()
{
    return QStringLiteral("Floating point division by zero");
}

double rowAmount(double baseAmount, double rate, double baseRate)
{
    if (baseRate == 0)
        throw ConvertError(divisionByZeroMessage());
    return baseAmount * (rate / baseRate);
}

double baseAmountFor(double amount, double rate, double baseRate)
{
    if (baseRate == 0)
        throw ConvertError(divisionByZeroMessage());
    const double share = rate / baseRate;
    // A row rate of 0 makes the share 0, and dividing by it is refused just as a base rate of 0
    // is.
    if (share == 0)
        throw ConvertError(divisionByZeroMessage());
    return amount / share;
}

} // namespace vremix::calc
