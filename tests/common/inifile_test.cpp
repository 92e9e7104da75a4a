#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using vremix::test::readAll;
using vremix::test::writeAll;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("t.ini")) const { return dir.filePath(name); }
    void write(const QString &text) { writeAll(path(), toCp1251(text)); }
    QString onDisk() const { return fromCp1251(readAll(path())); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(IniFileTest, ReadsWithProfileStringRules)
{
    write(QStringLiteral("top=ignored\r\n"
                         "; comment=no\r\n"
                         "[НАСТРОЙКИ]\r\n"
                         "  СЛЕВА = 10 \r\n"
                         "Слева=20\r\n"
                         "Текст=  с пробелами  \r\n"
                         "Шестнадцать=$10\r\n"
                         "Буква=1a\r\n"
                         "Флаг=5\r\n"
                         "Пусто=\r\n"
                         "строка без знака\r\n"
                         "[Настройки]\r\n"
                         "Второй=1\r\n"
                         "[Other]\r\n"
                         "Key=x\r\n"));
    const IniFile ini(path());
    struct Case
    {
        const char16_t *section;
        const char16_t *key;
        int expected;
    };
    const Case ints[] = {
        {u"настройки", u"слева", 10},     // case-insensitive, first key wins, blanks trimmed
        {u"Настройки", u"Второй", -1},    // a repeated section is never reached
        {u"Настройки", u"Шестнадцать", 16},
        {u"Настройки", u"Буква", -1},     // not a number: the default
        {u"Настройки", u"Пусто", -1},
        {u"Настройки", u"Нет", -1},
        {u"Нет", u"Слева", -1},
        {u"", u"top", -1},                // lines before any section belong to none
    };
    for (const Case &c : ints)
        EXPECT_EQ(ini.readInteger(QStringView(c.section), QStringView(c.key), -1), c.expected)
            << QString::fromUtf16(c.key).toStdString();
    EXPECT_TRUE(ini.readBool(u"Настройки", u"Флаг", false));
    EXPECT_FALSE(ini.readBool(u"Настройки", u"Пусто", false));
    EXPECT_EQ(ini.readString(u"Настройки", u"Текст", QString()), QStringLiteral("с пробелами"));
    EXPECT_EQ(ini.readString(u"OTHER", u"key", QString()), QStringLiteral("x"));
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("НАСТРОЙКИ"), QStringLiteral("Настройки"),
                                           QStringLiteral("Other")}));
    EXPECT_EQ(ini.keys(u"Настройки").first(), QStringLiteral("СЛЕВА"));
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndSaveCreatesIt)
{
    IniFile ini(path());
    EXPECT_EQ(ini.readString(u"S", u"K", QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_TRUE(ini.sections().isEmpty());
    ini.writeString(u"S", u"K", QStringLiteral("значение"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path()), toCp1251(QStringLiteral("[S]\r\nK=значение\r\n")));
}

TEST_F(IniFileTest, WritesKeepOrderAndForeignLines)
{
    write(QStringLiteral("; head\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"));
    IniFile ini(path());
    ini.writeString(u"a", u"X", QStringLiteral("10")); // replaced in place, spelling kept
    ini.writeString(u"A", u"new", QStringLiteral("n"));  // appended before the blank line
    ini.writeString(u"C", u"k", QStringLiteral("c"));    // new section at the end
    ini.writeInteger(u"B", u"z", 3);                     // same value: no change
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(onDisk(), QStringLiteral("; head\r\n[A]\r\nx=10\r\ny=2\r\nnew=n\r\n\r\n[B]\r\nz=3\r\n"
                                       "[C]\r\nk=c\r\n"));
    EXPECT_EQ(IniFile(path()).keys(u"A"),
              (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("new")}));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    write(QStringLiteral("[A]\r\nx=1\r\n[B]\r\ny=2\r\nw=3\r\n[C]\r\nz=3\r\n"));
    IniFile ini(path());
    ini.eraseSection(u"b");
    ini.deleteKey(u"C", u"Z");
    ini.writeString(u"A", u"x", QStringLiteral("5"));
    EXPECT_FALSE(ini.sectionExists(u"B"));
    EXPECT_EQ(ini.readInteger(u"A", u"x", 0), 5);
    EXPECT_FALSE(ini.valueExists(u"C", u"z"));
    EXPECT_EQ(ini.toText(), QStringLiteral("[A]\r\nx=5\r\n[C]\r\n"));
}

TEST_F(IniFileTest, LineEndsOfEveryKind)
{
    writeAll(path(), QByteArray("[A]\rx=1\r[B]\ny=2\r\n[C]\r\r\nz=3"));
    const IniFile ini(path());
    EXPECT_EQ(ini.readInteger(u"A", u"x", 0), 1);
    EXPECT_EQ(ini.readInteger(u"B", u"y", 0), 2);
    EXPECT_EQ(ini.readInteger(u"C", u"z", 0), 3);
}

TEST_F(IniFileTest, DatesAndTimesUseTheGivenProfile)
{
    const FormatSettings ru = FormatSettings::russian();
    IniFile ini(path());
    ini.writeDate(u"S", u"d", 28031.0, ru);
    ini.writeTime(u"S", u"t", 0.5 + 5.0 / 1440, ru);
    ini.writeString(u"S", u"bad", QStringLiteral("25:61"));
    EXPECT_EQ(ini.readString(u"S", u"d", {}), QStringLiteral("28.09.1976"));
    EXPECT_EQ(ini.readString(u"S", u"t", {}), QStringLiteral("12:05:00"));
    EXPECT_DOUBLE_EQ(ini.readDate(u"S", u"d", 1.0, ru), 28031.0);
    EXPECT_NEAR(ini.readTime(u"S", u"t", 1.0, ru), 0.5 + 5.0 / 1440, 1e-9);
    EXPECT_DOUBLE_EQ(ini.readTime(u"S", u"bad", 7.0, ru), 7.0);
    EXPECT_DOUBLE_EQ(ini.readDate(u"S", u"missing", 99999.0, ru), 99999.0);
}

TEST_F(IniFileTest, LongValuesAreCutAndLineBreaksCannotSplitAValue)
{
    IniFile ini(path());
    ini.writeString(u"S", u"long", QString(5000, u'я'));
    ini.writeString(u"S", u"multi", QStringLiteral("a\r\n[Evil]\r\nb"));
    ASSERT_TRUE(ini.save());
    const IniFile back(path());
    EXPECT_EQ(back.readString(u"S", u"long", {}).size(), IniFile::kMaxValueLength);
    EXPECT_FALSE(back.sectionExists(u"Evil"));
    EXPECT_EQ(back.keys(u"S").size(), 2);
}

TEST_F(IniFileTest, SaveIsAtomicAndOnlyWhenChanged)
{
    write(QStringLiteral("[A]\r\nx=1\r\n"));
    IniFile ini(path());
    EXPECT_TRUE(ini.save()); // nothing changed: nothing written
    EXPECT_FALSE(ini.isModified());
    ini.writeInteger(u"A", u"x", 2);
    ASSERT_TRUE(ini.save());
    // No temporary file is left beside the result.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.ini")});

    IniFile nowhere(dir.filePath(QStringLiteral("missing/dir/t.ini")));
    nowhere.writeInteger(u"A", u"x", 1);
    EXPECT_FALSE(nowhere.save());
}
