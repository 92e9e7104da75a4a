#include "clock/calc/logic/ExpressionParser.h"

#include "common/NumberText.h"

#include <array>
#include <cmath>

namespace vremix::calc {
namespace {

using Kind = ExpressionParser::Kind;
using Code = ExpressionParser::Code;

// The constants carry 15 digits, not the full double, and the results of the
// functions in degrees follow from them (tg(90) is large but finite).
constexpr double kPi = 3.14159265358979;
constexpr double kE = 2.71828182845904;
constexpr double kDegree = kPi / 180;
constexpr double kRadian = 180 / kPi;
static_assert(kDegree == 0.017453292519943278);
static_assert(kRadian == 57.29577951308238);

constexpr std::array<std::u16string_view, 13> kFunctions = {
    u"sin", u"cos", u"tg",  u"atg", u"abs", u"sgn", u"int",
    u"exp", u"ln",  u"asn", u"acs", u"sqr", u"ld",
};

constexpr char16_t kOperators[] = u"()+-*/^@&?#:$";
constexpr std::array<std::uint8_t, 13> kOperatorPriority = {1, 2, 3, 3, 4, 4, 5, 4, 4, 4, 4, 4, 4};
constexpr std::uint8_t kPrefixPriority = 6;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

int operatorIndex(QChar c)
{
    for (int i = 0; kOperators[i]; ++i) {
        if (c == kOperators[i])
            return i;
    }
    return -1;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Function names match in any letter case, but only Latin letters fold: a
// look-alike from another script is an unknown name, not a function.
bool sameName(QStringView word, std::u16string_view name)
{
    if (std::size_t(word.size()) != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char16_t c = word[qsizetype(i)].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        if (c != name[i])
            return false;
    }
    return true;
}

int functionIndex(QStringView word)
{
    for (std::size_t i = 0; i < kFunctions.size(); ++i) {
        if (sameName(word, kFunctions[i]))
            return int(i);
    }
    return -1;
}

// Digits with at most one "." and at most one "E" or "e"; none is required.
bool looksLikeNumber(QStringView word)
{
    int points = 0;
    int exponents = 0;
    for (QChar c : word) {
        if (c == u'.')
            ++points;
        else if (c == u'E' || c == u'e')
            ++exponents;
        else if (!isDigit(c))
            return false;
    }
    return points <= 1 && exponents <= 1;
}

// A whole number held as a 32-bit signed integer: the low 32 bits of its
// two's complement, whatever its size. fmod is exact, so nothing is lost and
// no conversion goes out of range.
std::int32_t wrap32(long double whole)
{
    constexpr long double kSpan = 4294967296.0L;
    long double r = std::fmod(whole, kSpan);
    if (r < 0)
        r += kSpan;
    return std::int32_t(std::uint32_t(r));
}

} // namespace

QStringView ExpressionParser::operatorCharacters()
{
    return QStringView(kOperators);
}

void ExpressionParser::setExpression(const QString &text)
{
    m_parsed = false;
    m_error = text.isEmpty() ? EmptyExpression : NoError;
    m_text = text;
}

bool ExpressionParser::nextToken(Token &token)
{
    const qsizetype n = m_text.size();
    while (m_pos < n && isBlank(m_text[m_pos]))
        ++m_pos;
    if (m_pos >= n)
        return false;

    token.start = m_pos;
    if (const int op = operatorIndex(m_text[m_pos]); op >= 0) {
        ++m_pos;
        token.length = 1;
        token.kind = Kind::Operator;
        token.priority = kOperatorPriority[std::size_t(op)];
        token.code = Code(Open + op);
        if (token.code == Open) {
            m_unaryMinus = true;
        } else if (token.code == Minus && m_unaryMinus) {
            token.kind = Kind::Prefix;
            token.priority = kPrefixPriority;
            token.code = UnaryMinus;
            m_unaryMinus = false;
        }
        return true;
    }

    while (m_pos < n && !isBlank(m_text[m_pos]) && operatorIndex(m_text[m_pos]) < 0)
        ++m_pos;
    token.length = m_pos - token.start;
    m_unaryMinus = false;
    const QStringView word = textOf(token);
    if (const int f = functionIndex(word); f >= 0) {
        token.kind = Kind::Prefix;
        token.priority = kPrefixPriority;
        token.code = Code(f);
    } else {
        token.kind = looksLikeNumber(word) ? Kind::Number : Kind::Name;
        token.priority = 0;
        token.code = NoCode;
    }
    return true;
}

bool ExpressionParser::parse()
{
    m_parsed = false;
    // Only the counts are compared: ")2(" gets past here.
    if (m_text.count(u'(') != m_text.count(u')')) {
        m_error = UnbalancedBrackets;
        return false;
    }

    m_queue.clear();
    m_operators.clear();
    m_unaryMinus = true;
    m_pos = 0;
    Kind previous = Kind::Prefix;
    Token t;
    while (nextToken(t)) {
        const bool operand = t.kind == Kind::Number || t.kind == Kind::Name;
        const bool previousOperand = previous == Kind::Number || previous == Kind::Name;
        if (operand) {
            if (previousOperand) {
                m_error = TwoOperands;
                return false;
            }
            m_queue.push_back(t);
        } else {
            if (t.kind == Kind::Operator && t.code > Close && !previousOperand) {
                m_error = OperandExpected;
                return false;
            }
            if (t.kind == Kind::Prefix && previousOperand) {
                m_error = TwoOperands;
                return false;
            }
            if (m_operators.empty() || t.code == Open) {
                // A ")" on an empty stack is kept too; evaluation refuses it.
                m_operators.push_back(t);
            } else if (t.code == Close) {
                while (!m_operators.empty() && m_operators.back().code != Open) {
                    m_queue.push_back(m_operators.back());
                    m_operators.pop_back();
                }
                if (m_operators.empty()) {
                    m_error = ParseFailed;
                    return false;
                }
                m_operators.pop_back();
            } else {
                // Equal priorities leave first: every binary operator is
                // left-associative, "^" included, and a prefix operator meeting
                // another one sends it to the queue ahead of its operand.
                while (!m_operators.empty() && m_operators.back().priority >= t.priority) {
                    m_queue.push_back(m_operators.back());
                    m_operators.pop_back();
                }
                m_operators.push_back(t);
            }
        }
        if (t.code != Open && t.code != Close)
            previous = t.kind;
    }
    while (!m_operators.empty()) {
        m_queue.push_back(m_operators.back());
        m_operators.pop_back();
    }
    m_error = NoError;
    m_parsed = true;
    return true;
}

QStringList ExpressionParser::postfix() const
{
    QStringList out;
    for (const Token &t : m_queue)
        out << textOf(t).toString();
    return out;
}

bool ExpressionParser::numberValue(const Token &token, double &value) const
{
    const QStringView word = textOf(token);
    const qsizetype n = word.size();
    qsizetype i = 0;
    int digits = 0;
    for (; i < n && isDigit(word[i]); ++i)
        ++digits;
    if (i < n && word[i] == u'.') {
        for (++i; i < n && isDigit(word[i]); ++i)
            ++digits;
    }
    if (digits == 0) {
        value = 0; // ".", "E", "E5": nothing reads as a number
        return true;
    }
    if (i + 1 < n && (word[i] == u'E' || word[i] == u'e') && isDigit(word[i + 1])) {
        for (i += 2; i < n && isDigit(word[i]); ++i) {
        }
    }
    // The prefix is a valid number, so the only refusal left is overflow;
    // a value too small for a double reads as 0.
    const std::optional<double> v = tryStrToFloat(word.left(i), u'.');
    if (!v)
        return false;
    value = *v;
    return true;
}

bool ExpressionParser::push(long double value)
{
    // Work is done in extended precision; a value is checked when it is
    // stored, so only a result beyond a double's range overflows.
    if (std::isnan(value)) {
        m_error = InvalidOperation;
        return false;
    }
    const double stored = double(value);
    if (std::isinf(stored)) {
        m_error = Overflow;
        return false;
    }
    m_values.push_back(stored);
    return true;
}

bool ExpressionParser::applyBinary(Code code)
{
    if (m_values.size() < 2) {
        m_error = EvaluationFailed;
        return false;
    }
    const long double b = m_values.back();
    m_values.pop_back();
    const long double a = m_values.back();
    m_values.pop_back();

    // x / 0 is a division by zero, 0 / 0 an invalid operation.
    auto divisionFails = [this](long double numerator, long double divisor) {
        if (divisor != 0)
            return false;
        m_error = numerator == 0 ? InvalidOperation : DivisionByZero;
        return true;
    };

    switch (code) {
    case Plus:
        return push(a + b);
    case Minus:
        return push(a - b);
    case Times:
        return push(a * b);
    case Divide:
        if (divisionFails(a, b))
            return false;
        return push(a / b);
    case PercentPlus:
        return push(0.01L * a * b + a);
    case PercentMinus:
        return push(a - 0.01L * a * b);
    case PercentOf:
        return push(0.01L * a * b);
    case PercentShare:
        if (divisionFails(a, 100 + b))
            return false;
        return push(a / (100 + b) * b);
    case PercentRatio:
        if (divisionFails(b, 0.01L * a))
            return false;
        return push(b / (0.01L * a));
    case Remainder: {
        if (divisionFails(a, b))
            return false;
        const std::int32_t q = wrap32(std::trunc(a / b));
        return push(a - q * b);
    }
    case Power: {
        if (b == 0) {
            if (a == 0) {
                m_error = InvalidOperation; // 0^0
                return false;
            }
            return push(1);
        }
        if (a == 0 && b > 0)
            return push(0);
        if (b == std::floor(b) && std::fabs(b) <= 2147483647) {
            auto n = std::uint32_t(std::fabs(b));
            long double base = a;
            long double r = 1;
            while (n) {
                if (n & 1)
                    r *= base;
                n >>= 1;
                if (n)
                    base *= base;
            }
            if (b < 0) {
                // a^|b| can vanish below even extended precision while a is
                // not 0: then its reciprocal is too large, not a division by 0.
                if (r == 0) {
                    m_error = a == 0 ? DivisionByZero : Overflow;
                    return false;
                }
                r = 1 / r;
            }
            return push(r);
        }
        if (a < 0) {
            m_error = InvalidOperation; // a negative base, a fractional power
            return false;
        }
        if (a == 0) {
            m_error = DivisionByZero; // 0 to a negative power
            return false;
        }
        return push(std::exp(b * std::log(a)));
    }
    default:
        // A parenthesis left in the queue.
        m_error = EvaluationFailed;
        return false;
    }
}

bool ExpressionParser::applyPrefix(Code code)
{
    if (m_values.empty()) {
        m_error = EvaluationFailed;
        return false;
    }
    const long double x = m_values.back();
    m_values.pop_back();

    auto logarithmFails = [this, x] {
        if (x > 0)
            return false;
        m_error = x == 0 ? DivisionByZero : InvalidOperation;
        return true;
    };
    // asn and acs take sqrt(1 - x*x); beyond -1..1 it has no value.
    auto cosine = [this, x](long double &out) {
        const long double t = 1 - x * x;
        if (t < 0) {
            m_error = InvalidOperation;
            return false;
        }
        out = std::sqrt(t);
        return true;
    };

    switch (code) {
    case Sin:
        return push(std::sin(x * kDegree));
    case Cos:
        return push(std::cos(x * kDegree));
    case Tg:
        return push(std::tan(x * kDegree));
    case Atg:
        return push(std::atan(x) * kRadian);
    case Abs:
        return push(std::fabs(x));
    case Sgn:
        return push(x > 0 ? 1 : x < 0 ? -1 : 0);
    case Int:
        return push(wrap32(std::floor(x)));
    case Exp:
        return push(std::exp(x));
    case Ln:
        if (logarithmFails())
            return false;
        return push(std::log(x));
    case Ld:
        if (logarithmFails())
            return false;
        return push(std::log10(x));
    case Asn: {
        long double c = 0;
        if (!cosine(c))
            return false;
        return push(std::atan2(x, c) * kRadian);
    }
    case Acs: {
        long double c = 0;
        if (!cosine(c))
            return false;
        return push(std::atan2(c, x) * kRadian);
    }
    case Sqr:
        if (x < 0) {
            m_error = InvalidOperation;
            return false;
        }
        return push(std::sqrt(x));
    case UnaryMinus:
        return push(-x);
    default:
        m_error = EvaluationFailed;
        return false;
    }
}

double ExpressionParser::evaluate()
{
    if (!m_parsed) {
        m_error = NotParsed;
        return 0;
    }
    m_error = NoError;
    m_values.clear();
    for (const Token &t : m_queue) {
        bool ok = true;
        switch (t.kind) {
        case Kind::Number: {
            double v = 0;
            ok = numberValue(t, v);
            if (ok)
                m_values.push_back(v);
            else
                m_error = Overflow;
            break;
        }
        case Kind::Name: {
            const QStringView name = textOf(t);
            if (name == u"pi") {
                m_values.push_back(kPi);
            } else if (name == u"ke") {
                m_values.push_back(kE);
            } else {
                m_error = UnknownName;
                ok = false;
            }
            break;
        }
        case Kind::Operator:
            ok = applyBinary(t.code);
            break;
        case Kind::Prefix:
            ok = applyPrefix(t.code);
            break;
        }
        if (!ok)
            return 0;
    }
    if (m_values.empty()) {
        m_error = EvaluationFailed; // "()" or only blanks
        return 0;
    }
    return m_values.back();
}

} // namespace vremix::calc
