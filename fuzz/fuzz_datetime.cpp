// The strict date, time and number parsers and the formatters.
#include "common/DateTime.h"
#include "common/NumberText.h"
#include "fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>

using namespace vremix;
using namespace vremix::fuzz;

namespace {

// Locale data is Qt's own, so this does not depend on the machine.
const FormatSettings &settings(int which)
{
    // Built once on the first call; the four entries are chosen by `which` modulo 4, so a byte of
    // 6 picks the German settings.
    static const FormatSettings all[] = {
        FormatSettings::russian(),
        FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)),
        FormatSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany)),
        FormatSettings::fromLocale(QLocale(QLocale::Chinese, QLocale::China)),
    };
    return all[which % std::size(all)];
}

void checkDateAndTime(const QString &text, const FormatSettings &fs)
{
    // A parsed date must be a whole day number that names a valid calendar date.
    if (const auto date = parseDate(text, fs)) {
        FUZZ_CHECK(std::floor(*date) == *date);
        FUZZ_CHECK(tDateTimeDate(*date).isValid());
        // The short date format may lack the year or show two digits of it.
        if (fs.shortDateFormat == FormatSettings::russian().shortDateFormat)
            FUZZ_CHECK(parseDate(dateToStr(*date, fs), fs) == date);
    }
    // A parsed time is a fraction of one day, from midnight up to but not including the next
    // midnight.
    if (const auto time = parseTime(text, fs)) {
        FUZZ_CHECK(*time >= 0 && *time < 1);
        // Formatting the time and parsing it again must give a value under the same settings,
        // within one second of the first.
        const auto again = parseTime(timeToStr(*time, fs), fs);
        FUZZ_CHECK(again.has_value());
        // The long time shows whole seconds.
        FUZZ_CHECK(std::fabs(*again - *time) < 1.0 / 86400);
    }
}

void checkNumbers(const QString &text, QChar separator)
{
    // A parsed integer, printed in plain digits, must parse back to the same number.
    if (const auto n = tryStrToInt(text))
        FUZZ_CHECK(tryStrToInt(QString::number(*n)) == n);
    // The throwing parser runs only to find crashes; a ConvertError is the normal result for most
    // text, so it is swallowed.
    try {
        strToInt(text);
    } catch (const ConvertError &) {
    }
    if (const auto v = tryStrToFloat(text, separator)) {
        FUZZ_CHECK(std::isfinite(*v));
        // Seventeen significant digits are enough to write any finite double so that it reads back
        // exactly, so the round trip must match.
        FUZZ_CHECK(tryStrToFloat(formatGeneral(*v, separator, 17), separator) == v);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const FormatSettings &fs = settings(in.ConsumeIntegral<std::uint8_t>());
    // The range takes in negative precisions and precisions past 17, so formatGeneral sees both
    // edges.
    const int precision = in.ConsumeIntegralInRange(-2, 20);
    double value = 0;
    // With fewer than eight bytes left, the value stays 0; otherwise its raw bits come from the
    // input, so NaN, infinities and subnormal values all occur.
    const std::vector<std::uint8_t> raw = in.ConsumeBytes<std::uint8_t>(sizeof value);
    if (raw.size() == sizeof value)
        std::memcpy(&value, raw.data(), sizeof value);
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const auto *restData = reinterpret_cast<const std::uint8_t *>(rest.data());
    // The remaining bytes are read as Latin-1, one character per byte, and also through utf16Of.
    const QString latin1 = QString::fromLatin1(rest.data(), qsizetype(rest.size()));
    const QString utf16 = utf16Of(restData, rest.size());

    for (const QString &text : {latin1, utf16}) {
        checkDateAndTime(text, fs);
        checkNumbers(text, fs.decimalSeparator);
        // A comma is checked as well as the locale's own separator.
        checkNumbers(text, QChar(u','));
        // Any text is a format; the old runtime's buffer bounds the result.
        FUZZ_CHECK(formatDateTime(text, value, fs).size() <= 256);
        // Both the double and the QDateTime forms of the formatter must keep within the bound for
        // any format text.
        FUZZ_CHECK(
            formatDateTime(text, QDateTime(QDate(2026, 12, 14), QTime(9, 5, 3)), fs).size() <= 256);
    }

    const QString general = formatGeneral(value, fs.decimalSeparator, precision);
    // Below 17 digits a value may lose digits, so the exact read-back is checked only from 17 up
    // and only for finite values.
    if (std::isfinite(value) && precision >= 17)
        FUZZ_CHECK(tryStrToFloat(general, fs.decimalSeparator) == value);
    // The results are dropped; these calls only have to survive any double, NaN included.
    dateToStr(value, fs);
    timeToStr(value, fs);
    return 0;
}
