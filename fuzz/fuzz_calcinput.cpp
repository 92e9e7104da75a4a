// The small calculators' readers of what the user types and of their files:
// numbers in words, the network calculator's address and mask, the date
// calculator's day count, and the units file with the currency and countdown
// keys of the settings file.
#include "clock/calc/logic/Countdown.h"
#include "clock/calc/logic/Currency.h"
#include "clock/calc/logic/DateCalculator.h"
#include "clock/calc/logic/NetworkCalculation.h"
#include "clock/calc/logic/NumberWords.h"
#include "clock/calc/logic/UnitTable.h"
#include "common/IniFile.h"
#include "common/NumberText.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <limits>

using namespace vremix;
using namespace vremix::calc;
using namespace vremix::fuzz;

namespace {

// Any converter may refuse the text with ConvertError. Otherwise the words carry no outer spaces,
// and a sum ends in kopecks.
void checkWords(const QString &text)
{
    try {
        const QString words = integerInWords(text);
        FUZZ_CHECK(words == words.trimmed());
    } catch (const ConvertError &) {
    }
    try {
        const QString sum = sumInWords(text, QStringLiteral("руб."));
        FUZZ_CHECK(sum.endsWith(QStringLiteral(" коп.")));
    } catch (const ConvertError &) {
    }
    // Only the first three characters go to groupInWords, with each rank from 0 to 4, and nothing
    // is checked but that it returns or throws ConvertError.
    if (text.size() < 3)
        return;
    for (int rank = 0; rank <= 4; ++rank) {
        try {
            groupInWords(QStringView(text).left(3), rank);
        } catch (const ConvertError &) {
        }
    }
}

void checkNetwork(const QString &text)
{
    // The address is the text before the first newline and the mask is the rest; without a newline
    // the mask is empty.
    const qsizetype cut = text.indexOf(u'\n');
    const QString address = cut < 0 ? text : text.left(cut);
    const QString mask = cut < 0 ? QString() : text.mid(cut + 1);
    const NetworkCalculation r = calculateNetwork(address, mask);
    if (r.error.isEmpty()) {
        FUZZ_CHECK(r.addressBits.size() == 32 && r.maskBits.size() == 32);
        const auto first = parseIPv4(r.first);
        const auto last = parseIPv4(r.last);
        FUZZ_CHECK(first && last && *first <= *last);
        FUZZ_CHECK(r.count.toULongLong() == quint64(*last) - *first + 1);
    }
    // Any address that parses must print and parse back to the same value.
    if (const auto v = parseIPv4(address))
        FUZZ_CHECK(parseIPv4(dottedAddress(*v)) == v);
}

void checkDays(const QString &text)
{
    const qint64 days = leadingWholeNumber(text);
    // However many digits lead the text, the day count stays within the 32-bit range.
    FUZZ_CHECK(std::abs(days) <= std::numeric_limits<std::int32_t>::max());
    const ApproximateSpan span = approximateSpan(days);
    FUZZ_CHECK(span.years >= 0 && span.months >= 0 && span.weeks >= 0);
}

void checkFiles(const std::uint8_t *data, std::size_t size)
{
    const IniFile ini(fileWith("calc.ini", data, size));
    const UnitTable units(ini);
    for (const QString &area : units.areas()) {
        const QStringList names = units.units(area);
        // At most eight units per area are converted, each from the text 1 into the area's first
        // unit.
        for (qsizetype i = 0; i < names.size() && i < 8; ++i) {
            const UnitFactors f = units.factors(area, names[i]);
            try {
                convertUnits(f, units.factors(area, names.first()), QStringLiteral("1"), u',');
            } catch (const ConvertError &) {
            }
        }
    }
    const CurrencyRates rates = readCurrencyRates(ini);
    for (int i = 0; i < kCurrencyRows; ++i) {
        try {
            rowAmount(1, rates.rates[i], rates.baseRate);
        } catch (const ConvertError &) {
        }
    }
    for (const QDate &d : readCountdownDates(ini))
        FUZZ_CHECK(d.isValid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString latin1 =
        QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString utf16 = utf16Of(data, size);
    // Both readings of the bytes go through the checks, Latin-1 and UTF-16 code units, the latter
    // with unpaired surrogates.
    for (const QString &text : {latin1, utf16}) {
        checkWords(text);
        checkNetwork(text);
        checkDays(text);
    }
    checkFiles(data, size);
    return 0;
}
