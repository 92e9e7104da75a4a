/*
 * Tests how message lines are split into numbered parts under a length limit, how a message length
 * is counted, and how text is transliterated through a scheme read from a code page 1251 INI file.
 * Each case builds its input in memory or in a temporary directory and compares the result with a
 * value spelled out in the test.
 */
#include "clock/net/logic/MessageParts.h"
#include "clock/net/logic/Transliteration.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::net;
using namespace Qt::StringLiterals;

namespace {

// Lines of the given lengths, each made of its own letter.
QStringList linesOf(std::initializer_list<int> lengths)
{
    // Each line uses the next letter, so the lines can be told apart: {2, 3} gives "aa" and "bbb".
    QStringList lines;
    char16_t letter = u'a';
    for (const int n : lengths)
        lines.append(QString(n, QChar(letter++)));
    return lines;
}

TEST(MessageParts, PartsFollowTheRunningLength)
{
    struct Case
    {
        std::initializer_list<int> lengths;
        int max;
        // For every part, the indexes of its lines; the marker follows.
        QList<QList<int>> parts;
    };
    // A line that would bring the running length to the limit or past it starts a new part, but
    // the last line joins the part before it: with {10, 10, 10, 10} and max 20, 10+10 reaches 20
    // twice, so the parts are {0}, {1} and {2, 3}. Zero as the limit still leaves one line in a
    // single part.
    const Case cases[] = {
        {{30, 40, 10}, 64, {{0}, {1, 2}}},
        {{30, 30, 30}, 64, {{0, 1, 2}}},  // the last line always joins
        {{30, 34, 5}, 64, {{0}, {1, 2}}}, // reaching 64 exactly starts a part
        {{70, 10}, 64, {{}, {0, 1}}},     // a first part of its marker alone
        {{200}, 64, {{0}}},               // a long line is never cut
        {{}, 64, {}},                     // nothing to send
        {{10, 10, 10, 10}, 20, {{0}, {1}, {2, 3}}},
        {{5}, 0, {{0}}},
    };
    for (const Case &c : cases) {
        const QStringList lines = linesOf(c.lengths);
        QList<QStringList> expected;
        for (const QList<int> &part : c.parts) {
            QStringList text;
            for (const int i : part)
                text.append(lines[i]);
            // Each part ends with a marker made of its 1-based number and the total number of
            // parts, so two parts end with "-1of2-" and "-2of2-".
            text.append(u"-%1of%2-"_s.arg(expected.size() + 1).arg(c.parts.size()));
            expected.append(text);
        }
        EXPECT_EQ(splitIntoParts(lines, c.max), expected)
            << "lines " << c.lengths.size() << ", max " << c.max;
    }
}

TEST(MessageParts, LengthLeavesLineBreaksOut)
{
    EXPECT_EQ(messageLength({}), 0);
    EXPECT_EQ(messageLength({u"Привет"_s, QString(), u"ab"_s}), 8);
}

class TransliterationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file is encoded in code page 1251 with CR LF line ends. Only lowercase keys are
        // given, "ъ" maps to an empty value, and [other] maps "п" alone.
        test::writeAll(path, toCp1251(u"[default]\r\nп=p\r\nр=r\r\nи=i\r\nв=v\r\nе=e\r\n"
                                      u"т=t\r\nщ=sch\r\nъ=\r\n"
                                      u"[other]\r\nп=P_\r\n"_s));
    }
    // dir must be declared before path, because members are initialised in declaration order and
    // path is built from dir.
    QTemporaryDir dir;
    QString path = dir.filePath(u"translit.ini"_s);
};

TEST_F(TransliterationTest, CharactersAreReplacedDroppedOrKept)
{
    const IniFile ini(path);
    struct Case
    {
        QString scheme, text, expected;
    };
    // Letters that have no key, such as "м", are kept. Scheme names match regardless of case, and
    // a scheme that is not in the file leaves the text unchanged.
    const Case cases[] = {
        {u"default"_s, u"привет"_s, u"privet"_s},
        {u"default"_s, u"ПРИВЕТ, мир!"_s, u"privet, мir!"_s}, // one key for both cases
        {u"default"_s, u"щъщ"_s, u"schsch"_s},                // an empty value drops
        {u"DEFAULT"_s, u"п"_s, u"p"_s},
        {u"other"_s, u"пр"_s, u"P_р"_s},
        {u"missing"_s, u"привет"_s, u"привет"_s},
        {u"default"_s, QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Transliteration(ini, c.scheme).apply(c.text), c.expected) << c.text.toStdString();
}

TEST_F(TransliterationTest, AMissingFileChangesNothing)
{
    const IniFile none(dir.filePath(u"absent.ini"_s));
    // An INI file that does not exist gives no mappings, so the default scheme changes nothing.
    EXPECT_EQ(Transliteration(none, Transliteration::defaultScheme()).apply(u"щука"_s), u"щука"_s);
}

} // namespace
