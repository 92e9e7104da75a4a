/*
 * Prepares typed text for ExpressionParser, turns the parser's outcome into the result field's
 * text, and turns a result text back into binary and hexadecimal digits. calculate calls
 * setExpression, parse and evaluate in that order on the one parser it owns, so error() reports
 * the outcome of the latest call.
 */
#include "clock/calc/logic/ExpressionCalculator.h"

#include "common/NumberText.h"

#include <cmath>
#include <cstdint>

namespace vremix::calc {

QString ExpressionCalculator::rewrite(QStringView typed)
{
    QString out;
    out.reserve(typed.size() + 8);
    const qsizetype n = typed.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = typed[i];
        const bool last = i + 1 == n;
        if (c == u'e') {
            // An "e" at the end, or before anything but "x", becomes "ke", so "2*e" is "2*ke"
            // while "exp(1)" passes unchanged.
            if (last || typed[i + 1] != u'x')
                out += u"ke";
            else
                out += u'e';
        } else if (c == u',') {
            out += u'.';
        } else if (c == u'%' && !last) {
            QChar op;
            switch (typed[i + 1].unicode()) {
            case u'+':
                op = u'@';
                break;
            case u'-':
                op = u'&';
                break;
            case u'*':
                op = u'?';
                break;
            case u'/':
                op = u'#';
                break;
            case u'%':
                op = u'$';
                break;
            default:
                break;
            }
            // Any other following character leaves the "%" as typed and is handled on the next
            // pass of the loop.
            if (op.isNull()) {
                out += u'%'; // the next character is read on its own
            } else {
                out += op;
                // The second character is consumed with the first: "5%+10" becomes "5@10", and
                // "%%%" becomes "$%".
                ++i;
            }
        } else {
            out += c;
        }
    }
    return out;
}

QString ExpressionCalculator::errorMessage(int code)
{
    switch (code) {
    case ExpressionParser::NoError:
        return QString();
    case ExpressionParser::UnbalancedBrackets:
        return QStringLiteral("Ошибка, проерьте скобки в выражении !!!");
    case ExpressionParser::DivisionByZero:
        return QStringLiteral("Ошибка деление на ноль !!!");
    case ExpressionParser::Underflow:
        return QStringLiteral("Ошибка недостаточно точности !!!");
    case ExpressionParser::Overflow:
        return QStringLiteral("Ошибка переполнение !!!");
    default:
        return QStringLiteral("Ошибка, проверьте выражение !!! ");
    }
}

QString ExpressionCalculator::calculate(QStringView typed)
{
    m_parser.setExpression(rewrite(typed));
    double value = 0;
    // parse runs only when setExpression left no error (it flags an empty text), and evaluate runs
    // only after a successful parse.
    if (m_parser.error() == ExpressionParser::NoError && m_parser.parse())
        value = m_parser.evaluate();
    // This one check covers an error from any of the three steps, so a failure shows its message
    // rather than the value 0.
    if (m_parser.error() != ExpressionParser::NoError)
        return errorMessage(m_parser.error());
    return formatGeneral(value, m_separator, 15);
}

ExpressionCalculator::Bits ExpressionCalculator::bits(const QString &resultText) const
{
    const std::optional<double> value = tryStrToFloat(resultText, m_separator);
    if (!value)
        return {};
    // Toward zero into 64 bits; beyond their range the whole part counts as 0.
    const double whole = std::trunc(*value);
    std::int64_t wide = 0;
    // The range test comes first because converting a double outside int64's range is undefined
    // behaviour; -2^63 is exact and inside the range, while 2^63 is not.
    if (whole >= -9223372036854775808.0 && whole < 9223372036854775808.0)
        wide = std::int64_t(whole);
    const auto low = std::int32_t(std::uint32_t(std::uint64_t(wide)));
    // The magnitude; -2^31 has none in 32 bits and keeps its pattern.
    const std::uint32_t magnitude =
        low < 0 ? std::uint32_t(0) - std::uint32_t(low) : std::uint32_t(low);

    Bits out;
    out.binary = QString::number(magnitude, 2).rightJustified(32, u'0');
    out.hex = QString::number(magnitude, 16).toUpper().rightJustified(8, u'0');
    return out;
}

} // namespace vremix::calc
