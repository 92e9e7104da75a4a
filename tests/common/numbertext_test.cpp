/*
 * Exercises the NumberText conversions. formatGeneral prints a double with a given decimal
 * separator and count of significant digits, switching to E notation by magnitude. tryStrToInt and
 * tryStrToFloat return an empty optional where strToInt and strToFloat throw ConvertError, and
 * each table row checks that both forms agree. The last test checks that the error message quotes
 * the rejected text unchanged.
 */
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

using namespace vremix;

// Readable failure messages: gtest finds this for QString by argument lookup.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Formats an optional for failure messages; std::to_string prints six decimals, so very small
// values show as zero.
std::string show(std::optional<double> v)
{
    return v ? std::to_string(*v) : std::string("none");
}

} // namespace

TEST(NumberText, FormatGeneral)
{
    struct Case
    {
        double value;
        QChar sep;
        int precision;
        QString expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Precision counts significant digits: 1/3 gives fifteen threes, and 1234.5678 at 6 gives
    // 1234,57. The choice of notation is made after rounding: 9.999999999999999e-6 rounds to 1E-5
    // and so prints in fixed form. 100000 needs six digits, so at precision 5 it switches to 1E5.
    // Negative zero prints without a sign.
    const Case cases[] = {
        {0.0, u',', 15, QStringLiteral("0")},
        {-0.0, u',', 15, QStringLiteral("0")},
        {1.0, u',', 15, QStringLiteral("1")},
        {-1.5, u',', 15, QStringLiteral("-1,5")},
        {0.5, u'.', 15, QStringLiteral("0.5")},
        {0.1 + 0.2, u',', 15, QStringLiteral("0,3")},
        {1.0 / 3, u',', 15, QStringLiteral("0,333333333333333")},
        {2.0 / 3, u',', 15, QStringLiteral("0,666666666666667")},
        {123456.789, u',', 15, QStringLiteral("123456,789")},
        {1e14, u',', 15, QStringLiteral("100000000000000")},
        // The whole part may have 15 digits; a 16th switches to E notation.
        {123456789012345.0, u',', 15, QStringLiteral("123456789012345")},
        {1234567890123456.0, u',', 15, QStringLiteral("1,23456789012346E15")},
        {1e15, u',', 15, QStringLiteral("1E15")},
        // Rounding decides: 999999999999999.875 becomes 1E15.
        {999999999999999.9, u',', 15, QStringLiteral("1E15")},
        {1e20, u',', 15, QStringLiteral("1E20")},
        // Exact ties at the last digit go away from zero.
        {100000000000000.5, u',', 15, QStringLiteral("100000000000001")},
        {-100000000000000.5, u',', 15, QStringLiteral("-100000000000001")},
        {0.125, u',', 2, QStringLiteral("0,13")},
        // Small magnitudes: 0.00001 is the last fixed one.
        {0.0001, u',', 15, QStringLiteral("0,0001")},
        {0.00001, u',', 15, QStringLiteral("0,00001")},
        {0.000015, u',', 15, QStringLiteral("0,000015")},
        {9.999999999999999e-6, u',', 15, QStringLiteral("0,00001")},
        {0.000001, u',', 15, QStringLiteral("1E-6")},
        {-1.5e-7, u',', 15, QStringLiteral("-1,5E-7")},
        {1.5e-7, u'.', 15, QStringLiteral("1.5E-7")},
        {DBL_MAX, u',', 15, QStringLiteral("1,79769313486232E308")},
        {std::numeric_limits<double>::denorm_min(), u',', 15,
         QStringLiteral("4,94065645841247E-324")},
        // Other precisions.
        {1234.5678, u',', 6, QStringLiteral("1234,57")},
        {12345.0, u',', 5, QStringLiteral("12345")},
        {100000.0, u',', 5, QStringLiteral("1E5")},
        {std::nan(""), u',', 15, QStringLiteral("NAN")},
        {inf, u',', 15, QStringLiteral("INF")},
        {-inf, u',', 15, QStringLiteral("-INF")},
    };
    // The value is streamed too, since the expected text alone does not show which row failed.
    for (const auto &c : cases) {
        EXPECT_EQ(formatGeneral(c.value, c.sep, c.precision), c.expected)
            << "value " << c.value << " expected " << c.expected.toStdString();
    }
}

TEST(NumberText, StrToInt)
{
    struct Case
    {
        QString text;
        std::optional<int> expected;
    };
    const std::optional<int> none;
    // Leading spaces are allowed but no tab or trailing blank. A sign may precede $, and hex takes
    // up to eight digits as a 32-bit pattern, so $FFFFFFFF is -1 and negating it gives 1.
    // -2147483647 - 1 is written that way so the expression stays an int.
    const Case cases[] = {
        {QStringLiteral("0"), 0},
        {QStringLiteral("123"), 123},
        {QStringLiteral("-123"), -123},
        {QStringLiteral("+7"), 7},
        {QStringLiteral("   42"), 42},
        {QStringLiteral("00000000000000000012"), 12},
        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("-2147483648"), -2147483647 - 1},
        {QStringLiteral("2147483648"), none},
        {QStringLiteral("-2147483649"), none},
        {QStringLiteral("99999999999999999999"), none},
        // Hexadecimal: a 32-bit pattern, so the upper half reads as negative.
        {QStringLiteral("$FF"), 255},
        {QStringLiteral("$ff"), 255},
        {QStringLiteral("0x1A"), 26},
        {QStringLiteral("0X1a"), 26},
        {QStringLiteral(" -$10"), -16},
        {QStringLiteral("$7FFFFFFF"), 2147483647},
        {QStringLiteral("$80000000"), -2147483647 - 1},
        {QStringLiteral("$FFFFFFFF"), -1},
        {QStringLiteral("-$FFFFFFFF"), 1},
        {QStringLiteral("$100000000"), none},
        {QStringLiteral("$"), none},
        {QStringLiteral("0x"), none},
        {QStringLiteral("$G"), none},
        {QStringLiteral("$-1"), none},
        {QStringLiteral("x10"), none},
        // Nothing else is allowed around or inside the number.
        {QString(), none},
        {QStringLiteral(" "), none},
        {QStringLiteral("-"), none},
        {QStringLiteral("+"), none},
        {QStringLiteral("42 "), none},
        {QStringLiteral("\t5"), none},
        {QStringLiteral("- 5"), none},
        {QStringLiteral("5-"), none},
        {QStringLiteral("12a"), none},
        {QStringLiteral("1.5"), none},
        {QStringLiteral("1e3"), none},
        {QStringLiteral("１２"), none}, // full-width digits
    };
    // Both forms run on every row, so the throwing form can never accept what the optional form
    // rejects.
    for (const auto &c : cases) {
        EXPECT_EQ(tryStrToInt(c.text), c.expected) << '"' << c.text.toStdString() << '"';
        if (c.expected)
            EXPECT_EQ(strToInt(c.text), *c.expected) << '"' << c.text.toStdString() << '"';
        else
            EXPECT_THROW(strToInt(c.text), ConvertError) << '"' << c.text.toStdString() << '"';
    }
}

TEST(NumberText, StrToFloat)
{
    struct Case
    {
        QString text;
        QChar sep;
        std::optional<double> expected;
    };
    const std::optional<double> none;
    // Unlike integers, blanks are allowed on both sides, and one digit on either side of the
    // separator is enough. A result below the smallest double becomes zero, while one above the
    // largest is rejected. INF and NAN are rejected even though formatGeneral prints them.
    const Case cases[] = {
        {QStringLiteral("1,5"), u',', 1.5},
        {QStringLiteral("1.5"), u'.', 1.5},
        {QStringLiteral("0,1"), u',', 0.1},
        {QStringLiteral(" -2,25  "), u',', -2.25},
        {QStringLiteral("+3"), u',', 3.0},
        {QStringLiteral(",5"), u',', 0.5},
        {QStringLiteral("5,"), u',', 5.0},
        {QStringLiteral("1E3"), u',', 1000.0},
        {QStringLiteral("1e-3"), u',', 0.001},
        {QStringLiteral("2,5E+2"), u',', 250.0},
        {QStringLiteral("123456789012345678901234567890"), u',', 1.2345678901234568e29},
        {QStringLiteral("1,7976931348623157E308"), u',', DBL_MAX},
        // Below the smallest double is zero; above the largest is no value.
        {QStringLiteral("1E-400"), u',', 0.0},
        {QStringLiteral("0E999999"), u',', 0.0},
        {QStringLiteral("1E400"), u',', none},
        {QStringLiteral("-1E400"), u',', none},
        // Only the given separator, at most once.
        {QStringLiteral("1.5"), u',', none},
        {QStringLiteral("1,5"), u'.', none},
        {QStringLiteral("1,2,3"), u',', none},
        {QStringLiteral("1 000"), u',', none},
        // A digit is needed before the exponent and in it.
        {QStringLiteral(","), u',', none},
        {QStringLiteral("E5"), u',', none},
        {QStringLiteral("1E"), u',', none},
        {QStringLiteral("1E+"), u',', none},
        {QString(), u',', none},
        {QStringLiteral("   "), u',', none},
        {QStringLiteral("- 1"), u',', none},
        {QStringLiteral("\t1"), u',', none},
        {QStringLiteral("1a"), u',', none},
        {QStringLiteral("$10"), u',', none},
        {QStringLiteral("0x10"), u',', none},
        {QStringLiteral("INF"), u',', none},
        {QStringLiteral("NAN"), u',', none},
    };
    for (const auto &c : cases) {
        const auto got = tryStrToFloat(c.text, c.sep);
        // The parsed value is printed on failure because an optional alone prints poorly.
        EXPECT_EQ(got, c.expected) << '"' << c.text.toStdString() << "\" gave " << show(got);
        if (c.expected)
            EXPECT_EQ(strToFloat(c.text, c.sep), *c.expected) << '"' << c.text.toStdString() << '"';
        else
            EXPECT_THROW(strToFloat(c.text, c.sep), ConvertError)
                << '"' << c.text.toStdString() << '"';
    }
    // A plain comparison cannot tell -0 from 0, so the sign bit is checked directly.
    EXPECT_TRUE(std::signbit(*tryStrToFloat(QStringLiteral("-0"), u',')));
}

// The message quotes the text exactly as given, leading space and non-ASCII letter included.
TEST(NumberText, ConversionErrorsQuoteTheText)
{
    try {
        strToInt(QStringLiteral(" 12ф"));
        // Reached only when no exception is thrown.
        FAIL() << "no error";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("' 12ф' is not a valid integer value"));
        // what() must hold the same text as narrow bytes matching this literal.
        EXPECT_STREQ(e.what(), "' 12ф' is not a valid integer value");
    }
    try {
        strToFloat(QStringLiteral("1.5"), u',');
        FAIL() << "no error";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1.5' is not a valid floating point value"));
        EXPECT_STREQ(e.what(), "'1.5' is not a valid floating point value");
    }
}
