// The units file delivered beside the programs: every factor pair and the
// conversions people know.
#include "clock/calc/logic/UnitTable.h"
#include "common/IniFile.h"
#include "common/NumberText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vremix;
using namespace vremix::calc;

TEST(DeliveredUnits, FactorsAreInversesAndConversionsAreRight)
{
    // The path is built from the environment variable `VREMIX_DATA_DIR`. When that variable is
    // unset, the name is looked up at the root, and `ASSERT_FALSE` stops the test on any read
    // problem reported.
    const IniFile ini(qEnvironmentVariable("VREMIX_DATA_DIR") + QStringLiteral("/Edenici.ini"));
    ASSERT_FALSE(ini.readProblem());
    const UnitTable table(ini);
    // At least ten areas, each with at least three units, keeps the loop below from passing on a
    // nearly empty table.
    EXPECT_GE(table.areas().size(), 10);
    // Every unit's two factors are each other's inverse.
    for (const QString &area : table.areas()) {
        EXPECT_GE(table.units(area).size(), 3) << area.toStdString();
        for (const QString &unit : table.units(area)) {
            const UnitFactors f = table.factors(area, unit);
            // The factors are kept as text with a comma as the decimal separator, so they are
            // parsed with that separator.
            const double a = strToFloat(f.a, u',');
            const double b = strToFloat(f.b, u',');
            // Each unit's two factors must multiply to 1 within 1e-12, whatever their size.
            EXPECT_NEAR(a * b, 1.0, 1e-12) << QString(area + u'/' + unit).toStdString();
        }
    }
    // The value is formatted as comma-separated text before converting, so it passes through the
    // same text form a user would enter.
    auto convert = [&](const char *area, const char *from, const char *to, double value) {
        const QString a = QString::fromUtf8(area);
        return convertUnits(table.factors(a, QString::fromUtf8(from)),
                            table.factors(a, QString::fromUtf8(to)), formatGeneral(value, u','),
                            u',');
    };
    struct Known
    {
        const char *area, *from, *to;
        double value, expected;
    };
    // For example, 36 km/h = 36000 m / 3600 s = 10 m/s. The radian row passes pi to 15 digits, so
    // its result lands within the tolerance of 180.
    const Known known[] = {
        {"Длина", "миля", "метр", 1, 1609.344},
        {"Длина", "километр", "метр", 2, 2000},
        {"Длина", "фут", "дюйм", 1, 12},
        {"Длина", "верста", "сажень", 1, 500},
        {"Площадь", "гектар", "ар (сотка)", 1, 100},
        {"Площадь", "акр", "квадратный фут", 1, 43560},
        {"Объём", "кубический метр", "литр", 1, 1000},
        {"Объём", "галлон США", "кварта США", 1, 4},
        {"Масса", "фунт", "унция", 1, 16},
        {"Масса", "пуд", "фунт русский", 1, 40},
        {"Время", "сутки", "час", 1, 24},
        {"Время", "неделя", "минута", 1, 10080},
        {"Скорость", "километр в час", "метр в секунду", 36, 10},
        {"Скорость", "узел", "километр в час", 1, 1.852},
        {"Давление", "атмосфера физическая", "паскаль", 1, 101325},
        {"Давление", "миллиметр ртутного столба", "паскаль", 1, 133.322387415},
        {"Давление", "бар", "килопаскаль", 1, 100},
        {"Энергия", "киловатт-час", "мегаджоуль", 1, 3.6},
        {"Энергия", "килокалория", "джоуль", 1, 4186.8},
        {"Мощность", "киловатт", "ватт", 1, 1000},
        {"Объём информации", "кибибайт (1024)", "байт", 1, 1024},
        {"Объём информации", "байт", "бит", 1, 8},
        {"Угол", "оборот", "градус", 1, 360},
        {"Угол", "радиан", "градус", 3.14159265358979, 180},
        {"Частота", "мегагерц", "килогерц", 1, 1000},
        {"Сила", "килограмм-сила", "ньютон", 1, 9.80665},
    };
    for (const Known &k : known) {
        const double got = convert(k.area, k.from, k.to, k.value);
        // The tolerance is relative: 1e-9 of the expected value, for example ±0.000101325 for
        // 101325 pascals.
        EXPECT_NEAR(got, k.expected, std::abs(k.expected) * 1e-9) << k.from << " -> " << k.to;
    }
}
