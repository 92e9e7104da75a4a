#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace vremix::calc {

// The calculator's parser: a text in its own alphabet (see
// ExpressionCalculator::rewrite) is split into tokens, put in postfix order by
// an operator-precedence pass and evaluated on a stack of doubles. Angles are
// in degrees; "pi" and "ke" are the only names it knows.
class ExpressionParser
{
public:
    // The error codes; the window shows a message for each.
    enum Error : std::uint8_t
    {
        NoError = 0,
        ParseFailed = 2,     // a ")" that finds no "(" on the operator stack
        OperandExpected = 3, // a binary operator at the start or after an operator
        UnbalancedBrackets = 4,
        EmptyExpression = 5,
        TwoOperands = 6,      // two operands, or an operand and a function, in a row
        EvaluationFailed = 7, // too few values, a parenthesis in the queue, no value
        NotParsed = 8,
        UnknownName = 9,
        InvalidOperation = 10,
        InvalidArgument = 11, // kept for its message; no function here reports one
        DivisionByZero = 12,
        Underflow = 13, // kept for its message; underflow gives 0 and no error
        Overflow = 14,
    };

    enum class Kind : std::uint8_t
    {
        Number = 0,
        Name = 1,
        Operator = 2, // a binary operator or a parenthesis
        Prefix = 3,   // a function or the unary minus
    };

    // Codes 0-12 are the functions, 13-25 the operator characters of
    // operatorCharacters() in order, 26 the unary minus.
    enum Code : std::uint8_t
    {
        Sin,
        Cos,
        Tg,
        Atg,
        Abs,
        Sgn,
        Int,
        Exp,
        Ln,
        Asn,
        Acs,
        Sqr,
        Ld,
        Open,
        Close,
        Plus,
        Minus,
        Times,
        Divide,
        Power,
        PercentPlus,
        PercentMinus,
        PercentOf,
        PercentShare,
        Remainder,
        PercentRatio,
        UnaryMinus,
        NoCode,
    };

    struct Token
    {
        qsizetype start = 0; // where its text lies in the expression
        qsizetype length = 0;
        Kind kind = Kind::Number;
        std::uint8_t priority = 0;
        Code code = NoCode;
    };

    // "()+-*/^@&?#:$": the characters that are tokens of their own.
    static QStringView operatorCharacters();

    // Clears the parsed flag and the error; an empty text is error 5.
    void setExpression(const QString &text);
    // Fills the postfix queue, or fails with an error code.
    bool parse();
    // The value of the parsed expression; 0 with an error code on failure.
    double evaluate();

    std::uint8_t error() const { return m_error; }
    bool isParsed() const { return m_parsed; }
    // The texts of the postfix queue, the unary minus as "-".
    QStringList postfix() const;

private:
    bool nextToken(Token &token);
    QStringView textOf(const Token &token) const
    {
        return QStringView(m_text).mid(token.start, token.length);
    }
    // A number token's value: the longest prefix that reads as a decimal
    // number, 0 when there is none; false when it is too large for a double.
    bool numberValue(const Token &token, double &value) const;
    // Applies an operator to the value stack; false with m_error set.
    bool applyBinary(Code code);
    bool applyPrefix(Code code);
    bool push(long double value);

    QString m_text;
    qsizetype m_pos = 0;
    bool m_unaryMinus = true;
    bool m_parsed = false;
    std::uint8_t m_error = NoError;
    std::vector<Token> m_queue;
    std::vector<Token> m_operators;
    std::vector<double> m_values;
};

} // namespace vremix::calc
