#include "common/NumberText.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace vremix {

ConvertError::ConvertError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

// A finite, nonzero magnitude as d1.d2d3... * 10^exponent; `digits` has no
// trailing zeros (at least one digit is kept).
struct Decimal
{
    std::string digits;
    int exponent = 0;
};

// Rounds |value| to `precision` significant digits, halves away from zero.
// The exact binary value is expanded first (a double never needs more than
// 767 significant digits), so there is no double rounding and a true tie is
// recognised as one; std::to_chars does not depend on the C locale.
Decimal roundedDecimal(double value, int precision)
{
    constexpr int kExactDigits = 770;
    char buf[kExactDigits + 32];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, kExactDigits);
    const std::string_view text(buf, std::size_t(res.ptr - buf));

    // "d.ddd...e[+-]xx"
    const auto ePos = text.find('e');
    std::string all;
    all.reserve(ePos);
    for (std::size_t i = 0; i < ePos; ++i) {
        if (text[i] != '.')
            all.push_back(text[i]);
    }
    int exponent = 0;
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);

    std::string digits = all.substr(0, std::size_t(precision));
    if (all[std::size_t(precision)] >= '5') {
        int i = precision - 1;
        while (i >= 0 && digits[std::size_t(i)] == '9') {
            digits[std::size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[std::size_t(i)];
        } else {
            // 9.99... became 10.0...: one more digit in the whole part.
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return {std::move(digits), exponent};
}

} // namespace

QString formatGeneral(double value, QChar decimalSeparator, int precision)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0"); // negative zero too

    // More digits than a double carries would only show binary noise.
    precision = std::clamp(precision, 1, 17);
    const Decimal d = roundedDecimal(value, precision);
    const int n = int(d.digits.size());

    QString out;
    if (value < 0)
        out += u'-';

    // The limits apply to the rounded value, which is what the reader sees:
    // 999999999999999.9 shows as 1E15 and 9.999999999999999E-6 as 0,00001.
    const bool fixed = d.exponent < precision && d.exponent >= -5;
    if (fixed && d.exponent >= 0) {
        const int whole = d.exponent + 1;
        for (int i = 0; i < whole; ++i)
            out += QChar(char16_t(i < n ? d.digits[std::size_t(i)] : '0'));
        if (n > whole) {
            out += decimalSeparator;
            out += QLatin1String(d.digits.data() + whole, n - whole);
        }
    } else if (fixed) {
        out += u'0';
        out += decimalSeparator;
        out += QString(-d.exponent - 1, u'0');
        out += QLatin1String(d.digits.data(), n);
    } else {
        out += QChar(char16_t(d.digits[0]));
        if (n > 1) {
            out += decimalSeparator;
            out += QLatin1String(d.digits.data() + 1, n - 1);
        }
        out += u'E';
        out += QString::number(d.exponent); // "-" only when negative, no leading zeros
    }
    return out;
}

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

std::optional<int> tryStrToInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return std::nullopt;

    if (hex) {
        // Hexadecimal is a 32-bit pattern: $80000000..$FFFFFFFF wrap to
        // negative numbers, as the old programs' conversion did.
        std::uint64_t magnitude = 0;
        for (; i < n; ++i) {
            const int h = hexValue(text[i]);
            if (h < 0)
                return std::nullopt;
            magnitude = magnitude * 16 + std::uint64_t(h);
            if (magnitude > 0xFFFFFFFFu)
                return std::nullopt;
        }
        std::uint32_t bits = std::uint32_t(magnitude);
        if (negative)
            bits = 0u - bits;
        return int(std::int32_t(bits));
    }

    // Decimal: the range is that of a signed 32-bit number, -2147483648 included.
    const std::int64_t limit = negative ? std::int64_t(2147483648) : std::int64_t(2147483647);
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return int(negative ? -magnitude : magnitude);
}

QString invalidIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString invalidFloatMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

int strToInt(const QString &text)
{
    if (const auto v = tryStrToInt(text))
        return *v;
    throw ConvertError(invalidIntegerMessage(text));
}

std::optional<double> tryStrToFloat(QStringView text, QChar decimalSeparator)
{
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    while (n > i && text[n - 1] == u' ')
        --n;

    // Validate by hand and build a plain ASCII copy with '.' as the point,
    // so the final conversion never sees the user's separator or locale.
    std::string ascii;
    ascii.reserve(std::size_t(n - i) + 1);
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    // Position of the first significant digit relative to the point, used
    // only to tell overflow from underflow when the conversion gives up.
    std::int64_t magnitude = 0;
    bool seenNonZero = false;
    int mantissaDigits = 0;
    for (; i < n && isDigit(text[i]); ++i) {
        ascii.push_back(char(text[i].unicode()));
        ++mantissaDigits;
        if (seenNonZero)
            ++magnitude;
        else if (text[i] != u'0')
            seenNonZero = true;
    }
    if (i < n && text[i] == decimalSeparator) {
        ascii.push_back('.');
        ++i;
        for (; i < n && isDigit(text[i]); ++i) {
            ascii.push_back(char(text[i].unicode()));
            ++mantissaDigits;
            if (!seenNonZero) {
                --magnitude;
                if (text[i] != u'0')
                    seenNonZero = true;
            }
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;

    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ascii.push_back('e');
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ascii.push_back(char(text[i].unicode()));
            ++i;
        }
        std::int64_t exponent = 0;
        const qsizetype expStart = i;
        for (; i < n && isDigit(text[i]); ++i) {
            ascii.push_back(char(text[i].unicode()));
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i].unicode() - u'0'), 1000000);
        }
        if (i == expStart)
            return std::nullopt;
        magnitude += expNegative ? -exponent : exponent;
    }
    if (i != n)
        return std::nullopt;

    double value = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small to represent is zero; too large is not a value.
        if (magnitude >= 0)
            return std::nullopt;
        value = 0;
    } else if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double strToFloat(const QString &text, QChar decimalSeparator)
{
    if (const auto v = tryStrToFloat(text, decimalSeparator))
        return *v;
    throw ConvertError(invalidFloatMessage(text));
}

} // namespace vremix
