#pragma once

#include "clock/calc/logic/ExpressionParser.h"

#include <QChar>
#include <QString>
#include <QStringView>

namespace vremix::calc {

// The expression calculator without its window: what the result field shows
// for a typed expression, and what the binary and hexadecimal fields show for
// a result.
class ExpressionCalculator
{
public:
    // Results are shown with the reader's decimal separator.
    explicit ExpressionCalculator(QChar decimalSeparator) : m_separator(decimalSeparator) {}

    // The typed text in the parser's alphabet: a lower-case "e" is the
    // constant "ke" (except in "ex"), "," a decimal point, and "%+" "%-" "%*"
    // "%/" "%%" the percent operators "@" "&" "?" "#" "$".
    static QString rewrite(QStringView typed);

    // The whole chain for one change of the expression: the value in the
    // general format, or the message of its error.
    QString calculate(QStringView typed);
    // The error of the last calculation, 0 for none.
    int error() const { return m_parser.error(); }

    static QString errorMessage(int code);

    // The whole part of a result, without its sign, as 32 binary and 8
    // hexadecimal digits: the magnitude of its low 32 bits read as a signed
    // number. Both are empty when the text is not a number.
    struct Bits
    {
        QString binary;
        QString hex;
    };
    Bits bits(const QString &resultText) const;

private:
    QChar m_separator;
    ExpressionParser m_parser;
};

} // namespace vremix::calc
