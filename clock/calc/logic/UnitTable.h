#pragma once

#include <QString>
#include <QStringList>

namespace vremix {
class IniFile;
}

namespace vremix::calc {

// A unit's two factors as the units file gives them, "A*B": A units of it make
// one base unit, one of it makes B base units.
struct UnitFactors
{
    QString a;
    QString b;
    bool operator==(const UnitFactors &) const = default;
};

// The units file "Edenici.ini": one section per area, one key per unit.
class UnitTable
{
public:
    explicit UnitTable(const IniFile &file);

    const QStringList &areas() const { return m_areas; }
    QStringList units(const QString &area) const;
    // A unit the area does not list counts as the base unit, "1*1"; a value
    // without "*" has an empty A and the whole value as B.
    UnitFactors factors(const QString &area, const QString &unit) const;

private:
    const IniFile &m_file;
    QStringList m_areas;
};

// The value in the other unit: toA * (fromB * value). The factors are read with
// either decimal separator (the file is data shipped with the program); the
// value strictly, with the reader's. Throws ConvertError for what is no
// number.
double convertUnits(const UnitFactors &from, const UnitFactors &to, const QString &value,
                    QChar decimalSeparator);

} // namespace vremix::calc
