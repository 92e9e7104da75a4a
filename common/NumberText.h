#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>

namespace vremix {

// A failed strict conversion. Handlers let it end the command and show its text
// in the error box, as the original platform did.
class ConvertError : public std::runtime_error
{
public:
    explicit ConvertError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// General number format: at most `precision` significant digits, no trailing
// zeros, the given decimal separator, fixed notation while the whole part has at
// most `precision` digits and |v| >= 0.00001, else "E" notation (1E20, 1,5E-7).
QString formatGeneral(double value, QChar decimalSeparator, int precision = 15);

// The platform's conversion error texts.
QString invalidIntegerMessage(const QString &text);
QString invalidFloatMessage(const QString &text);

// Whole numbers: optional blanks before, optional sign, decimal digits, or
// hexadecimal after "$" or "0x"; 32-bit range.
std::optional<int> tryStrToInt(QStringView text);
// Throws ConvertError("'<text>' is not a valid integer value").
int strToInt(const QString &text);

// Real numbers with the given decimal separator and an optional exponent;
// blanks around the number are allowed.
std::optional<double> tryStrToFloat(QStringView text, QChar decimalSeparator);
// Throws ConvertError("'<text>' is not a valid floating point value").
double strToFloat(const QString &text, QChar decimalSeparator);

} // namespace vremix
