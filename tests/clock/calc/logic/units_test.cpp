// Units and currencies: the units file, conversions, the currency rows.
#include "clock/calc/logic/Currency.h"
#include "clock/calc/logic/UnitTable.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "common/NumberText.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace vremix;
using namespace vremix::calc;

namespace {

// Each test gets its own temporary directory, which is deleted together with the fixture.
class UnitsTest : public ::testing::Test
{
protected:
    // The text is encoded as CP1251 before it is written, the encoding the units file is read in.
    // Each call overwrites the same Edenici.ini and returns its path.
    QString file(const QString &text)
    {
        const QString path = dir.filePath(QStringLiteral("Edenici.ini"));
        test::writeAll(path, toCp1251(text));
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(UnitsTest, AreasUnitsAndFactorsFromTheFile)
{
    // A unit line holds two factors joined by "*". The third unit has no "*" at all, which tests
    // the fallback.
    const IniFile ini(file(QStringLiteral("[Длина]\r\nкм=0,001*1000\r\nм=1*1\r\nстранная=2,5\r\n"
                                          "[Масса]\r\nкг=1*1\r\n")));
    // Areas come from the section names and units from the keys, both in file order.
    const UnitTable table(ini);
    EXPECT_EQ(table.areas(), (QStringList{QStringLiteral("Длина"), QStringLiteral("Масса")}));
    EXPECT_EQ(table.units(QStringLiteral("Длина")),
              (QStringList{QStringLiteral("км"), QStringLiteral("м"), QStringLiteral("странная")}));
    EXPECT_EQ(table.factors(QStringLiteral("Длина"), QStringLiteral("км")),
              (UnitFactors{QStringLiteral("0,001"), QStringLiteral("1000")}));
    // Not listed: the base unit. No "*": no A, the whole value as B.
    EXPECT_EQ(table.factors(QStringLiteral("Длина"), QStringLiteral("миля")),
              (UnitFactors{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(table.factors(QStringLiteral("Длина"), QStringLiteral("странная")),
              (UnitFactors{QString(), QStringLiteral("2,5")}));
}

// km is {0,001; 1000} and m is {1; 1}. So 2 km gives 2000 m and 500 m gives 0.5 km.
TEST_F(UnitsTest, ConversionsBothWays)
{
    const UnitFactors km{QStringLiteral("0,001"), QStringLiteral("1000")};
    const UnitFactors m{QStringLiteral("1"), QStringLiteral("1")};
    EXPECT_EQ(convertUnits(km, m, QStringLiteral("2"), u','), 2000);
    EXPECT_EQ(convertUnits(m, km, QStringLiteral("500"), u','), 0.5);
    // Factors with a point read as well: the file is data, not typing.
    EXPECT_EQ(convertUnits({QStringLiteral("0.001"), QStringLiteral("1000")}, m,
                           QStringLiteral("1,5"), u','),
              1500);

    // In every row the value is parsed with the ',' separator passed in. An empty factor fails the
    // same way as an empty value, with "''" as the text it could not read.
    const struct
    {
        UnitFactors from;
        UnitFactors to;
        const char *value;
        const char *error;
    } bad[] = {
        {km, m, "два", "'два' is not a valid floating point value"},
        {km, m, "", "'' is not a valid floating point value"},
        {km, m, "2.5",
         "'2.5' is not a valid floating point value"},           // the reader's separator is ","
        {{}, {}, "1", "'' is not a valid floating point value"}, // nothing chosen yet
        {km, {QString(), QStringLiteral("2,5")}, "1", "'' is not a valid floating point value"},
    };
    // A row that converts without throwing counts as a failure, because each of them must raise
    // ConvertError.
    for (const auto &c : bad) {
        try {
            convertUnits(c.from, c.to, QString::fromUtf8(c.value), u',');
            ADD_FAILURE() << c.value;
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
        }
    }
}

// A path whose file was never created gives the defaults: base "ГРН." at rate 1, and every row "-"
// at 0.
TEST(Currency, DefaultsAndStoredRates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ivan Vremix.ini"));
    CurrencyRates fresh = readCurrencyRates(IniFile(path));
    EXPECT_EQ(fresh.baseName, QStringLiteral("ГРН."));
    EXPECT_EQ(fresh.baseRate, 1.0);
    for (int i = 0; i < kCurrencyRows; ++i) {
        EXPECT_EQ(fresh.names[i], QStringLiteral("-"));
        EXPECT_EQ(fresh.rates[i], 0.0);
    }

    IniFile ini(path);
    // Index 0 is written as the base. Index n from 1 up is stored under the key "Валюта<n>", which
    // is read back into names[n-1] and rates[n-1]. So index 5 lands in rates[4].
    writeCurrencyName(ini, 0, QStringLiteral("РУБ."));
    writeCurrencyName(ini, 1, QStringLiteral("USD"));
    writeCurrencyRate(ini, 0, 1);
    writeCurrencyRate(ini, 1, 0.037);
    writeCurrencyRate(ini, 5, 1e-20);
    // A value that is not a number, written straight to the file; it must read back as the default
    // 0.
    ini.writeString(u"ВК", u"Валюта2_курс", QStringLiteral("много"));
    ASSERT_TRUE(ini.save());
    const IniFile back(path);
    EXPECT_EQ(back.readString(u"ВК", u"Валюта1_курс", {}),
              QStringLiteral("0,037")); // the file's comma
    const CurrencyRates r = readCurrencyRates(back);
    EXPECT_EQ(r.baseName, QStringLiteral("РУБ."));
    EXPECT_EQ(r.names[0], QStringLiteral("USD"));
    EXPECT_EQ(r.rates[0], 0.037);
    EXPECT_EQ(r.rates[1], 0.0); // unreadable: the default
    EXPECT_EQ(r.rates[4], 1e-20);
}

// Rates are read whether their separator is a comma or a point, but always written back with a
// comma.
TEST(Currency, RatesReadWithEitherSeparatorAndWrittenWithTheComma)
{
    // Files edited by hand or written elsewhere may carry a decimal point.
    const struct
    {
        const char *stored;
        double rate;
    } cases[] = {{"0,037", 0.037}, {"0.037", 0.037}, {"1.5E-7", 1.5e-7}, {"-2.25", -2.25},
                 {"12", 12},       {"1.2.3", 0},     {"0,1.5", 0},       {"много", 0}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ivan Vremix.ini"));
    for (const auto &c : cases) {
        const QString text = QStringLiteral("[ВК]\r\nВалюта1_курс=") + QString::fromUtf8(c.stored);
        test::writeAll(path, toCp1251(text));
        const CurrencyRates read = readCurrencyRates(IniFile(path));
        EXPECT_EQ(read.rates[0], c.rate) << c.stored;

        // Written back as the window does at closing: the comma, the value kept.
        IniFile ini(path);
        // Index 1 is written under "Валюта1_курс", the same key that was just read, so the value
        // makes a round trip.
        writeCurrencyRate(ini, 1, read.rates[0]);
        ASSERT_TRUE(ini.save());
        const IniFile back(path);
        EXPECT_FALSE(back.readString(u"ВК", u"Валюта1_курс", {}).contains(u'.')) << c.stored;
        EXPECT_EQ(readCurrencyRates(back).rates[0], c.rate) << c.stored;
    }
}

// The cases fit amount × rate / base rate for a row (100 × 3 / 2 = 150) and row amount × base rate
// / row rate for the base (37 × 1 / 0.04 = 925).
TEST(Currency, RowsAndTheBase)
{
    EXPECT_NEAR(rowAmount(1000, 0.037, 1), 37, 1e-9);
    EXPECT_NEAR(rowAmount(1000, 0.04, 1), 40, 1e-9);
    EXPECT_NEAR(baseAmountFor(37, 0.04, 1), 925, 1e-9);
    EXPECT_NEAR(baseAmountFor(74, 0.037, 1), 2000, 1e-9);
    EXPECT_NEAR(rowAmount(100, 3, 2), 150, 1e-9); // a base rate other than 1
    // A zero base rate in either function, or a zero row rate in baseAmountFor, must raise
    // ConvertError instead of returning infinity.
    for (auto compute : {std::function<void()>([] { rowAmount(1, 1, 0); }),
                         std::function<void()>([] { baseAmountFor(1, 1, 0); }),
                         std::function<void()>([] { baseAmountFor(1, 0, 1); })}) {
        try {
            compute();
            ADD_FAILURE() << "no division by zero";
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Floating point division by zero"));
        }
    }
}
