// The expression calculator: what the result field shows for what is typed,
// with the Russian regional profile (decimal comma), and the parser beneath.
#include "clock/calc/logic/ExpressionCalculator.h"
#include "common/DateTime.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::calc;

namespace {

// Built with this separator, the calculator shows results with a comma, and the rewrite turns a
// typed comma into the parser's point (2,5 becomes 2.5).
const QChar kComma = FormatSettings::russian().decimalSeparator;
// The expected texts are compared character for character, so the trailing space of kCheck and the
// spelling in kBrackets must match exactly what calculate returns.
const QString kCheck = QStringLiteral("Ошибка, проверьте выражение !!! ");
const QString kBrackets = QStringLiteral("Ошибка, проерьте скобки в выражении !!!");
const QString kByZero = QStringLiteral("Ошибка деление на ноль !!!");
const QString kOverflow = QStringLiteral("Ошибка переполнение !!!");

// One typed input, the exact text the result field should show, and the error code the calculator
// should hold after it.
struct Typed
{
    const char16_t *typed;
    QString shown;
    int error;
};

void expectShown(std::initializer_list<Typed> cases)
{
    // One calculator serves every case. A case expecting code 0 after a failing one therefore also
    // checks that calculate clears the previous error.
    ExpressionCalculator calc(kComma);
    for (const Typed &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(calc.calculate(typed), c.shown) << '"' << typed.toStdString() << '"';
        EXPECT_EQ(calc.error(), c.error) << '"' << typed.toStdString() << '"';
    }
}

} // namespace

TEST(ExpressionCalculator, OperatorsAndPrecedence)
{
    // The ':' operator is a remainder a - b*q, where q is the truncated quotient wrapped to signed
    // 32 bits. 7,5:2 gives 7,5 - 2*3 = 1,5. For 1E10:3, q = 3333333333 wraps to -961633963, so the
    // result is 1E10 + 3*961633963 = 12884901889.
    expectShown({
        {u"2+2*2", QStringLiteral("6"), 0},
        {u"(2+2)*2", QStringLiteral("8"), 0},
        {u"7:3", QStringLiteral("1"), 0},
        {u"-7:3", QStringLiteral("-1"), 0},
        {u"7,5:2", QStringLiteral("1,5"), 0},
        {u"2*3^2", QStringLiteral("18"), 0},
        {u"10-2-3", QStringLiteral("5"), 0},
        {u"8/2/2", QStringLiteral("2"), 0},
        {u"2^3^2", QStringLiteral("64"), 0}, // left-associative
        {u"-3^2", QStringLiteral("9"), 0},   // the unary minus binds tighter
        {u"-2^0", QStringLiteral("1"), 0},
        {u"2*(-3)", QStringLiteral("-6"), 0},
        {u"(-(-3))", QStringLiteral("3"), 0},
        {u"()-3", QStringLiteral("-3"), 0}, // ")" keeps the unary minus possible
        {u"-0", QStringLiteral("0"), 0},
        {u"  2 +\t2 ", QStringLiteral("4"), 0},
        {u"((((1))))", QStringLiteral("1"), 0},
        {u"0,1+0,2", QStringLiteral("0,3"), 0},        // 15 digits hide the binary noise
        {u"1E10:3", QStringLiteral("12884901889"), 0}, // the quotient wraps to 32 bits
        {u"2147483648:1", QStringLiteral("4294967296"), 0},
    });
}

TEST(ExpressionCalculator, PercentOperators)
{
    // The expected values fit these rules. %+ adds b percent of a and %- takes it away, while %*
    // gives b percent of a. %/ gives the part that a b percent rise added (220*10/110 = 20). %%
    // gives b as a percent of a (50*100/200 = 25). A zero divisor in any of these gives code 12,
    // and 0%%0 is 0/0, code 10.
    expectShown({
        {u"200%+10", QStringLiteral("220"), 0},
        {u"200%-10", QStringLiteral("180"), 0},
        {u"200%*10", QStringLiteral("20"), 0},
        {u"220%/10", QStringLiteral("20"), 0},
        {u"200%%50", QStringLiteral("25"), 0},
        // The parser's own characters typed directly.
        {u"200@10", QStringLiteral("220"), 0},
        {u"200&10", QStringLiteral("180"), 0},
        {u"200?10", QStringLiteral("20"), 0},
        {u"220#10", QStringLiteral("20"), 0},
        {u"200$50", QStringLiteral("25"), 0},
        // A "%" of no pair is part of a name.
        {u"50%", kCheck, 9},
        {u"5%3", kCheck, 9},
        {u"200%/(-100)", kByZero, 12},
        {u"0%%5", kByZero, 12},
        {u"0%%0", kCheck, 10},
    });
}

TEST(ExpressionCalculator, PowerRules)
{
    // 0^0 is refused with code 10 whatever the sign of the zero. A negative base passes only with
    // a whole exponent that fits 32 bits, so (-8)^(1/3) and (-1)^3000000000 both fail. A result
    // too large gives code 14; one too small shows 0.
    expectShown({
        {u"2^0", QStringLiteral("1"), 0},
        {u"0^0", kCheck, 10},
        {u"(-0)^0", kCheck, 10},
        {u"0^2", QStringLiteral("0"), 0},
        {u"(-2)^3", QStringLiteral("-8"), 0}, // whole powers allow a negative base
        {u"2^(-1)", QStringLiteral("0,5"), 0},
        {u"4^0,5", QStringLiteral("2"), 0},
        {u"2^0,5", QStringLiteral("1,4142135623731"), 0},
        {u"0^(-1)", kByZero, 12},
        {u"0^(-0,5)", kByZero, 12},
        {u"(-8)^(1/3)", kCheck, 10},
        // Beyond 32 bits a whole power takes the logarithm too.
        {u"(-1)^3000000000", kCheck, 10},
        {u"10^400", kOverflow, 14},
        {u"2^2147483647", kOverflow, 14},
        {u"1E10^1E10", kOverflow, 14},
        {u"0,5^2147483647", QStringLiteral("0"), 0}, // underflow does not trap
        {u"2^(-2147483647)", QStringLiteral("0"), 0},
        // 0,5^20000 vanishes even in extended precision: its reciprocal overflows.
        {u"0,5^(-20000)", kOverflow, 14},
    });
}

TEST(ExpressionCalculator, FunctionsInDegrees)
{
    // Angles are in degrees, and function names ignore case. sqr is the square root and ld the
    // decimal logarithm. A zero argument to ld or ln gives code 12, while ln(-1), sqr(-1) and
    // asn(2) give 10. int rounds toward minus infinity and wraps to signed 32 bits: 3000000000
    // becomes 3000000000 - 4294967296 = -1294967296.
    expectShown({
        {u"sin(30)", QStringLiteral("0,5"), 0},
        {u"sin 30", QStringLiteral("0,5"), 0}, // no parentheses needed
        {u"SIN(30)", QStringLiteral("0,5"), 0},
        {u"cos(60)", QStringLiteral("0,500000000000001"), 0}, // pi has 15 digits
        {u"tg(90)", QStringLiteral("629806605754976"), 0},
        {u"acs(-1)", QStringLiteral("180"), 0},
        {u"acs(1)", QStringLiteral("0"), 0},
        {u"atg(1)", QStringLiteral("45"), 0},
        {u"asn(2)", kCheck, 10},
        {u"acs(-1,5)", kCheck, 10},
        {u"sqr(16)", QStringLiteral("4"), 0},
        {u"Sqr(4)", QStringLiteral("2"), 0},
        {u"sqr(-1)", kCheck, 10},
        {u"ld(1000)", QStringLiteral("3"), 0},
        {u"ld(0)", kByZero, 12},
        {u"ln(0)", kByZero, 12},
        {u"ln(-1)", kCheck, 10},
        {u"ln(e)", QStringLiteral("0,999999999999998"), 0}, // e has 15 digits
        {u"exp(1)", QStringLiteral("2,71828182845905"), 0}, // "exp" keeps its "e"
        {u"EXP(0)", QStringLiteral("1"), 0},
        {u"exp(709)", QStringLiteral("8,21840746155497E307"), 0},
        {u"exp(1000)", kOverflow, 14},
        {u"exp(-1000)", QStringLiteral("0"), 0},
        {u"abs(-2)", QStringLiteral("2"), 0},
        {u"sgn(-7)", QStringLiteral("-1"), 0},
        {u"int(-2.5)", QStringLiteral("-3"), 0},
        {u"int(2147483647,5)", QStringLiteral("2147483647"), 0},
        {u"int(3000000000)", QStringLiteral("-1294967296"), 0}, // wraps to 32 bits
        {u"int(-2147483649)", QStringLiteral("2147483647"), 0},
        {u"sin 90 + cos 0", QStringLiteral("2"), 0},
        {u"-(sin(30))", QStringLiteral("-0,5"), 0},
        // A prefix operator meeting another one leaves for the queue first.
        {u"-sin 30", kCheck, 7},
        {u"sin cos 0", kCheck, 7},
        {u"sin()", kCheck, 7},
        {u"sin30", kCheck, 9},
        {u"0sin()", kCheck, 9},
    });
}

TEST(ExpressionCalculator, NumbersAndNames)
{
    // Constant names are case-sensitive and must stand alone. The constant e holds 15 digits, so
    // it shows 2,71828182845904 where exp(1) shows ...905. A capital E is the exponent mark: E
    // alone reads 0, 1E reads 1, and 1E-5 is 1E minus 5. Results keep 15 significant digits and
    // switch to E notation from 1E15 up and below 0,00001.
    expectShown({
        {u"pi", QStringLiteral("3,14159265358979"), 0},
        {u"e", QStringLiteral("2,71828182845904"), 0},
        {u"e^1", QStringLiteral("2,71828182845904"), 0},
        {u"PI", kCheck, 9},
        {u"Pi", kCheck, 9},
        {u"ke", kCheck, 9}, // its own "e" is rewritten too
        {u"ex", kCheck, 9},
        {u"2pi", kCheck, 9},
        {u"E", QStringLiteral("0"), 0},
        {u".", QStringLiteral("0"), 0},
        {u".5", QStringLiteral("0,5"), 0},
        {u"5.", QStringLiteral("5"), 0},
        {u"2,5*2", QStringLiteral("5"), 0},
        {u"2.5*2", QStringLiteral("5"), 0},
        {u"1E3", QStringLiteral("1000"), 0},
        {u"1E", QStringLiteral("1"), 0},
        {u"1E3.5", QStringLiteral("1000"), 0}, // the longest prefix that is a number
        {u"1e3", kCheck, 9},
        {u"1E-5", QStringLiteral("-4"), 0}, // 1E minus 5
        {u"1.2.3", kCheck, 9},
        {u"1E3E", kCheck, 9},
        {u"1E400", kOverflow, 14},
        {u"1E308*10", kOverflow, 14},
        {u"1E15", QStringLiteral("1E15"), 0},
        {u"999999999999999", QStringLiteral("999999999999999"), 0},
        {u"1234567890123456", QStringLiteral("1,23456789012346E15"), 0},
        {u"0,00001", QStringLiteral("0,00001"), 0},
        {u"0,000001", QStringLiteral("1E-6"), 0},
    });
}

TEST(ExpressionCalculator, MisshapenExpressions)
{
    // Only unequal counts of parentheses give code 4 and the bracket message. Two operators in a
    // row, as in 2*-3 or --3, give code 3. An operand right after another, as in 2(3), gives 6.
    // Empty text gives 5, but blank text gives 7.
    expectShown({
        {u"", kCheck, 5},
        {u"   ", kCheck, 7},
        {u"()", kCheck, 7},
        {u"(2", kBrackets, 4},
        {u")2(", kCheck, 7}, // the counts agree; the parenthesis reaches the queue
        {u"2+3)(", kCheck, 2},
        {u"2(3)", kCheck, 6},
        {u"2*-3", kCheck, 3},
        {u"2^-1", kCheck, 3},
        {u"--3", kCheck, 3},
        {u"%%", kCheck, 3},
        {u"1/0", kByZero, 12},
        {u"7:0", kByZero, 12},
        {u"0:0", kCheck, 10},                       // 0/0 comes first
        {u"Ошибка деление на ноль !!!", kCheck, 6}, // a message put back as the expression
    });
}

TEST(ExpressionCalculator, RewriteIntoTheParsersAlphabet)
{
    // rewrite turns each e not followed by a letter into ke, the parser's name for the constant,
    // and leaves the capital E of exponents alone. It reads percent pairs left to right, so %%%
    // becomes $ and a lone %.
    const struct
    {
        const char16_t *typed;
        const char16_t *rewritten;
    } cases[] = {
        {u"e", u"ke"},   {u"e+e", u"ke+ke"}, {u"exp(1)", u"exp(1)"}, {u"ex", u"ex"},
        {u"E", u"E"},    {u"1e3", u"1ke3"},  {u"2,5", u"2.5"},       {u"%+", u"@"},
        {u"%-", u"&"},   {u"%*", u"?"},      {u"%/", u"#"},          {u"%%", u"$"},
        {u"%%%", u"$%"}, {u"%e", u"%ke"},    {u"%x", u"%x"},         {u"5%", u"5%"},
        {u"%%+", u"$+"}, {u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpressionCalculator::rewrite(c.typed), QString::fromUtf16(c.rewritten))
            << QString::fromUtf16(c.typed).toStdString();
}

TEST(ExpressionCalculator, WholePartInBinaryAndHex)
{
    // bits reads the shown text in the regional format, takes its whole part toward zero, and
    // keeps the low 32 bits as a signed number. It then prints the magnitude. 3000000000 is
    // -1294967296 there, so 4D2FA200. 1E15 keeps A4C68000, which is printed as its magnitude
    // 5B398000.
    const QString zeros(32, u'0');
    const struct
    {
        QString result;
        QString binary;
        QString hex;
    } cases[] = {
        {QStringLiteral("6"), QStringLiteral("00000000000000000000000000000110"),
         QStringLiteral("00000006")},
        // The magnitude of the low 32 bits read as a signed number.
        {QStringLiteral("3000000000"), QStringLiteral("01001101001011111010001000000000"),
         QStringLiteral("4D2FA200")},
        {QStringLiteral("4294967295"), QStringLiteral("00000000000000000000000000000001"),
         QStringLiteral("00000001")},
        {QStringLiteral("2147483647"), QStringLiteral("01111111111111111111111111111111"),
         QStringLiteral("7FFFFFFF")},
        {QStringLiteral("-2147483648"), QStringLiteral("10000000000000000000000000000000"),
         QStringLiteral("80000000")},
        {QStringLiteral("-5,7"), QStringLiteral("00000000000000000000000000000101"),
         QStringLiteral("00000005")},
        {QStringLiteral("0,5"), zeros, QStringLiteral("00000000")},
        {QStringLiteral("1E15"), QStringLiteral("01011011001110011000000000000000"),
         QStringLiteral("5B398000")},
        // Beyond 64 bits the whole part counts as 0.
        {QStringLiteral("1E20"), zeros, QStringLiteral("00000000")},
        {QStringLiteral("-1E19"), zeros, QStringLiteral("00000000")},
        // Not a number in the regional format: both fields empty.
        {kCheck, QString(), QString()},
        {QStringLiteral("5.5"), QString(), QString()},
        {QString(), QString(), QString()},
    };
    const ExpressionCalculator calc(kComma);
    for (const auto &c : cases) {
        const ExpressionCalculator::Bits bits = calc.bits(c.result);
        EXPECT_EQ(bits.binary, c.binary) << c.result.toStdString();
        EXPECT_EQ(bits.hex, c.hex) << c.result.toStdString();
    }
}

TEST(ExpressionCalculator, MessagesByErrorCode)
{
    // Code 0 has no message. Only 4, 12, 13 and 14 have texts of their own, and every other listed
    // code falls back to kCheck.
    const struct
    {
        int code;
        QString message;
    } cases[] = {
        {0, QString()},  {2, kCheck},
        {3, kCheck},     {4, kBrackets},
        {5, kCheck},     {6, kCheck},
        {7, kCheck},     {8, kCheck},
        {9, kCheck},     {10, kCheck},
        {11, kCheck},    {12, kByZero},
        {14, kOverflow}, {13, QStringLiteral("Ошибка недостаточно точности !!!")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpressionCalculator::errorMessage(c.code), c.message) << c.code;
}

// The parser on its own alphabet, as the window never feeds it.
TEST(ExpressionParser, PostfixOrder)
{
    // A unary minus reaches the queue right after its operand, so -3^2 squares -3. @ and : share
    // one level and group to the left. The parentheses of )2( reach the queue, where evaluation
    // later fails with code 7.
    const struct
    {
        QString text;
        QString postfix;
    } cases[] = {
        {QStringLiteral("2+3*4"), QStringLiteral("2 3 4 * +")},
        {QStringLiteral("(2+3)*4"), QStringLiteral("2 3 + 4 *")},
        {QStringLiteral("2-3+4"), QStringLiteral("2 3 - 4 +")},
        {QStringLiteral("2^3^2"), QStringLiteral("2 3 ^ 2 ^")},
        {QStringLiteral("-3^2"), QStringLiteral("3 - 2 ^")},
        {QStringLiteral("2@10:3"), QStringLiteral("2 10 @ 3 :")},
        {QStringLiteral("-sin 30"), QStringLiteral("- 30 sin")},
        {QStringLiteral("sin cos 0"), QStringLiteral("sin 0 cos")},
        {QStringLiteral("-(sin(30))"), QStringLiteral("30 sin -")},
        {QStringLiteral(")2("), QStringLiteral("2 ( )")},
    };
    ExpressionParser parser;
    for (const auto &c : cases) {
        parser.setExpression(c.text);
        ASSERT_TRUE(parser.parse()) << c.text.toStdString();
        EXPECT_EQ(parser.postfix().join(u' '), c.postfix) << c.text.toStdString();
    }
}

TEST(ExpressionParser, ValuesAndErrorsOfRawText)
{
    // Raw text skips the rewrite. A lower-case e therefore still marks an exponent, and e alone
    // evaluates to 0, while ke is the constant. A literal beyond double range gives code 14, one
    // too small reads 0, and a leading + gives code 3.
    const struct
    {
        QString text;
        double value;
        int error;
    } cases[] = {
        {QStringLiteral("1e3"), 1000, 0}, // a lower-case exponent reads too
        {QStringLiteral("e"), 0, 0},
        {QStringLiteral("ke"), 2.71828182845904, 0},
        {QStringLiteral("pi*2"), 2 * 3.14159265358979, 0},
        {QStringLiteral("\r\n7\t"), 7, 0},
        {QStringLiteral("1E99999999999999999999"), 0, 14},
        {QStringLiteral("0E99999999999999999999"), 0, 0},
        {QStringLiteral("0.") + QString(400, u'0') + u'1', 0, 0}, // too small is 0
        {QStringLiteral("x"), 0, 9},
        {QStringLiteral("2 2"), 0, 6},
        {QStringLiteral("2 sin 3"), 0, 6},
        {QStringLiteral("+2"), 0, 3},
    };
    ExpressionParser parser;
    for (const auto &c : cases) {
        parser.setExpression(c.text);
        // A failed parse is not evaluated, so the value stays 0 and the error is the one the parse
        // left.
        const double v = parser.parse() ? parser.evaluate() : 0;
        EXPECT_EQ(v, c.value) << c.text.toStdString();
        EXPECT_EQ(parser.error(), c.error) << c.text.toStdString();
    }
}

TEST(ExpressionParser, EvaluateNeedsASuccessfulParse)
{
    ExpressionParser parser;
    EXPECT_EQ(parser.evaluate(), 0);
    EXPECT_EQ(parser.error(), ExpressionParser::NotParsed);

    // After a failed parse, evaluate still returns 0, and the code it leaves is NotParsed rather
    // than the bracket error.
    parser.setExpression(QStringLiteral("(2"));
    EXPECT_FALSE(parser.parse());
    EXPECT_EQ(parser.evaluate(), 0);
    EXPECT_EQ(parser.error(), ExpressionParser::NotParsed);

    parser.setExpression(QStringLiteral("2+2"));
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(parser.evaluate(), 4);
    // Setting a new text forgets the parse; an empty one is an error at once.
    parser.setExpression(QString());
    EXPECT_FALSE(parser.isParsed());
    EXPECT_EQ(parser.error(), ExpressionParser::EmptyExpression);
}
