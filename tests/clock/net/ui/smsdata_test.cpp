// The transliteration schemes and gateways delivered beside the programs.
#include "clock/net/logic/Transliteration.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::net;
using namespace Qt::StringLiterals;

namespace {

// Joins the data folder named by the VREMIX_DATA_DIR environment variable with a file name.
QString delivered(const QString &name)
{
    return qEnvironmentVariable("VREMIX_DATA_DIR") + u'/' + name;
}

// Each section of translit.ini is a scheme; every scheme must turn all lower and upper case
// letters of the alphabet into characters below 0x80.
TEST(DeliveredSmsData, EverySchemeCoversTheAlphabet)
{
    const IniFile ini(delivered(u"translit.ini"_s));
    ASSERT_FALSE(ini.readProblem());
    const QStringList schemes = ini.sections();
    EXPECT_GE(schemes.size(), 3);
    EXPECT_TRUE(schemes.contains(u"default"_s));
    const QString alphabet = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"_s;
    for (const QString &scheme : schemes) {
        const QString latin = Transliteration(ini, scheme).apply(alphabet + alphabet.toUpper());
        for (const QChar c : latin)
            EXPECT_LT(c.unicode(), 0x80)
                << scheme.toStdString() << " leaves " << QString(c).toStdString();
    }
    // For example, the default scheme gives lower case output even for a capital, and leaves
    // nothing for the hard sign.
    EXPECT_EQ(Transliteration(ini, u"default"_s).apply(u"Щука, ёжик и подъезд!"_s),
              u"schuka, yozhik i podezd!"_s);
}

// Each section is a gateway: its suffix must be empty or start with '@', and its note must exist.
TEST(DeliveredSmsData, GatewaysHaveASuffixAndANote)
{
    const IniFile ini(delivered(u"shluz.ini"_s));
    ASSERT_FALSE(ini.readProblem());
    const QStringList gateways = ini.sections();
    EXPECT_GE(gateways.size(), 4);
    for (const QString &g : gateways) {
        // The default "нету" does not start with '@', so a missing suffix key fails the check.
        const QString suffix = ini.readString(g, u"шлюз", u"нету"_s);
        EXPECT_TRUE(suffix.isEmpty() || suffix.startsWith(u'@')) << g.toStdString();
        EXPECT_NE(ini.readString(g, u"инфа", u"нету"_s), u"нету"_s) << g.toStdString();
    }
}

} // namespace
