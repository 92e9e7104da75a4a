/*
 * Reads unit factors from an IniFile and converts values with them: factors() splits a unit's
 * entry at '*', and convertUnits() turns both parts into numbers and multiplies. The table keeps a
 * reference to the file, which therefore has to outlive it.
 */
#include "clock/calc/logic/UnitTable.h"

#include "common/IniFile.h"
#include "common/NumberText.h"

namespace vremix::calc {
namespace {

double factor(const QString &text, QChar decimalSeparator)
{
    // With ',' as the separator, "0,5" reads at once, "0.5" reads on the second try, and "abc"
    // throws.
    if (const std::optional<double> v = tryStrToFloat(text, decimalSeparator))
        return *v;
    const QChar other = decimalSeparator == u',' ? u'.' : u',';
    if (const std::optional<double> v = tryStrToFloat(text, other))
        return *v;
    throw ConvertError(invalidFloatMessage(text));
}

} // namespace

UnitTable::UnitTable(const IniFile &file) : m_file(file), m_areas(file.sections()) {}

QStringList UnitTable::units(const QString &area) const
{
    return m_file.keys(area);
}

UnitFactors UnitTable::factors(const QString &area, const QString &unit) const
{
    const QString value = m_file.readString(area, unit, QStringLiteral("1*1"));
    const qsizetype star = value.indexOf(u'*');
    if (star < 0)
        return {QString(), value};
    return {value.left(star), value.mid(star + 1)};
}

double convertUnits(const UnitFactors &from, const UnitFactors &to, const QString &value,
                    QChar decimalSeparator)
{
    const double amount = strToFloat(value, decimalSeparator);
    // Only from.b and to.a take part: from "1*1000" to "0.001*1", a value of 2 becomes 0.001 *
    // (1000 * 2) = 2.
    return factor(to.a, decimalSeparator) * (factor(from.b, decimalSeparator) * amount);
}

} // namespace vremix::calc
