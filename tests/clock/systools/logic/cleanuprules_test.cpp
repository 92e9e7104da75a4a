// The cleanup rules as their texts say and as the settings file keeps them.
#include "clock/systools/logic/CleanupRules.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace Qt::StringLiterals;
using namespace vremix::systools;

namespace {

// One row of the parse table: a rule text and the kind, folder, mask and extensions
// parseCleanupRule must give for it.
struct RuleCase
{
    const char *text;
    CleanupRuleKind kind;
    const char *folder;
    const char *mask;
    QStringList extensions;
};

const RuleCase kRules[] = {
    // The end tokens in any case, "$sclear" only in lower case and anywhere.
    {"C:\\Temp\\$CLEAR", CleanupRuleKind::EmptyFolder, "C:\\Temp\\", "", {}},
    {"D:\\Old$kills", CleanupRuleKind::RemoveFolder, "D:\\Old", "", {}},
    {"/home/ivan/old$KiLlS", CleanupRuleKind::RemoveFolder, "/home/ivan/old", "", {}},
    {"/w$sclear tmp bak", CleanupRuleKind::Tree, "/w", "", {u"tmp"_s, u"bak"_s}},
    {"/w$sclear", CleanupRuleKind::Tree, "/w", "", {}},
    {"/w $sclear  TMP, Bak;old\t", CleanupRuleKind::Tree, "/w", "", {u"tmp"_s, u"bak"_s, u"old"_s}},
    {"/w$sclear bak$clear", CleanupRuleKind::Tree, "/w", "", {u"bak$clear"_s}},
    {"/a$sclear b$sclear c", CleanupRuleKind::Tree, "/a", "", {u"b$sclear"_s, u"c"_s}},
    // Upper-case "$SCLEAR" is no tree rule, and its end is not "$clear".
    {"/w$SCLEAR bak", CleanupRuleKind::Mask, "/", "w$SCLEAR bak", {}},
    {"/w/x$SCLEAR", CleanupRuleKind::Mask, "/w", "x$SCLEAR", {}},
    {"/w/x$$CLEAR", CleanupRuleKind::EmptyFolder, "/w/x$", "", {}},
    {"/home/ivan/tmp/*.tmp", CleanupRuleKind::Mask, "/home/ivan/tmp", "*.tmp", {}},
    {"/*.log", CleanupRuleKind::Mask, "/", "*.log", {}},
    {"/home/ivan/tmp/", CleanupRuleKind::Mask, "/home/ivan/tmp", "", {}},
    {"  /x/$clear  ", CleanupRuleKind::EmptyFolder, "/x/", "", {}},
    // Rules from Windows and the missing rule have no folder here.
    {"C:\\TMP\\*.tmp", CleanupRuleKind::Mask, "", "C:\\TMP\\*.tmp", {}},
    {"none", CleanupRuleKind::Mask, "", "none", {}},
    {"", CleanupRuleKind::Mask, "", "", {}},
    {"$clear", CleanupRuleKind::EmptyFolder, "", "", {}},
};

} // namespace

// The rule text is streamed with each check so that a failing row names itself.
TEST(CleanupRuleTest, KindFolderMaskAndExtensionsComeFromTheText)
{
    for (const RuleCase &c : kRules) {
        const CleanupRule rule = parseCleanupRule(QString::fromUtf8(c.text));
        EXPECT_EQ(int(rule.kind), int(c.kind)) << c.text;
        EXPECT_EQ(rule.folder, QString::fromUtf8(c.folder)) << c.text;
        EXPECT_EQ(rule.mask, QString::fromUtf8(c.mask)) << c.text;
        EXPECT_EQ(rule.extensions, c.extensions) << c.text;
    }
}

TEST(CleanupRuleTest, MasksMatchWithoutRegardToCase)
{
    struct Case
    {
        const char *mask;
        const char *name;
        bool matches;
    };
    // From the rows: "*" matches any run of characters, including none, and "?" matches exactly
    // one. "readme.*" and "*.*" also match a name with no dot, and an empty mask matches nothing.
    const Case cases[] = {
        {"*.tmp", "a.tmp", true},
        {"*.tmp", "A.TMP", true},
        {"*.TMP", "файл.tmp", true},
        {"ФАЙЛ.*", "файл.txt", true},
        {"*.tmp", "a.tmpx", false},
        {"*.tmp", "atmp", false},
        {"*.*", "readme", true},
        {"*.*", "a.b.c", true},
        {"readme.*", "README", true},
        {"readme.*", "readme2", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*", ".hidden", true},
        {"*", "*x", true}, // a star in the name is a plain character
        {"*x", "**x", true},
        {"?", "*", true},
        {"[ab]", "a", false}, // no character classes: brackets are plain
        {"[ab]", "[AB]", true},
        {"", "a", false},
        {"report.txt", "REPORT.TXT", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cleanupMaskMatches(QString::fromUtf8(c.mask), QString::fromUtf8(c.name)),
                  c.matches)
            << c.mask << " ~ " << c.name;
}

TEST(CleanupRuleTest, CountersStopAtTheTopRatherThanWrap)
{
    struct Case
    {
        int counter;
        qint64 by;
        int result;
    };
    // 32760 plus 100 would be 32860, so the result stops at 32767. A step as large as 2^40 still
    // gives 32767, and a step of 0 leaves the counter as it was.
    const Case cases[] = {
        {0, 1, 1},           {41, 3, 44},        {32766, 1, 32767}, {32767, 1, 32767},
        {32760, 100, 32767}, {0, 100000, 32767}, {5, 0, 5},         {0, qint64(1) << 40, 32767}};
    for (const Case &c : cases)
        EXPECT_EQ(addToCleanupCounter(c.counter, c.by), c.result) << c.counter << " + " << c.by;
}

TEST(CleanupRuleTest, DefaultRuleIsTmpInTheHomeFolder)
{
    // A trailing separator on the home folder is not doubled in the rule.
    EXPECT_EQ(defaultCleanupRule(QStringLiteral("/home/ivan")),
              QStringLiteral("/home/ivan/tmp/*.tmp"));
    EXPECT_EQ(defaultCleanupRule(QStringLiteral("/home/ivan/")),
              QStringLiteral("/home/ivan/tmp/*.tmp"));
    // The default text parses as a mask rule whose folder is the home folder's tmp.
    const CleanupRule rule = parseCleanupRule(defaultCleanupRule(QStringLiteral("/home/ivan")));
    EXPECT_EQ(int(rule.kind), int(CleanupRuleKind::Mask));
    EXPECT_EQ(rule.folder, QStringLiteral("/home/ivan/tmp"));
}

namespace {

class CleanupFileTest : public ::testing::Test
{
protected:
    // Writes the text in CP1251 to the one settings path and opens it, so each call replaces
    // whatever the previous case left there.
    IniFile file(const QString &text)
    {
        test::writeAll(path(), toCp1251(text));
        return IniFile(path());
    }
    QString path() const { return dir.filePath(QStringLiteral("ivan Vremix.ini")); }

    QTemporaryDir dir;
    const QString home = QStringLiteral("/home/ivan");
    const QString def = QStringLiteral("/home/ivan/tmp/*.tmp");
};

} // namespace

TEST_F(CleanupFileTest, RulesReadAsTheCleanupsAndTheWindowSeeThem)
{
    struct Case
    {
        const char *text;
        QStringList forCleanups;
        QStringList forWindow;
    };
    const QString d = def;
    // With no section, the cleanups get no rules and the window gets the default. A listed key
    // that is absent reads as "none" for the cleanups but as the default for the window. Section
    // and key names match in any case, and values are trimmed. A count of zero or below empties
    // both lists. A count that is not a number, or is missing, gives the cleanups nothing and the
    // window key 1 alone.
    const Case cases[] = {
        {"[Настройки]\r\nДата=1\r\n", {}, {d}},
        {"[Чистка]\r\nCount=2\r\n1=/a$clear\r\n", {u"/a$clear"_s, u"none"_s}, {u"/a$clear"_s, d}},
        {"[чистка]\r\ncount=1\r\n1= /b/*.bak \r\n", {u"/b/*.bak"_s}, {u"/b/*.bak"_s}},
        {"[Чистка]\r\nCount=0\r\n1=/a$clear\r\n", {}, {}},
        {"[Чистка]\r\nCount=-3\r\n", {}, {}},
        {"[Чистка]\r\nCount=много\r\n1=/a$clear\r\n", {}, {u"/a$clear"_s}},
        {"[Чистка]\r\n1=/a$clear\r\n2=/b$kills\r\n", {}, {u"/a$clear"_s}},
    };
    for (const Case &c : cases) {
        const IniFile ini = file(QString::fromUtf8(c.text));
        EXPECT_EQ(readCleanupRules(ini), c.forCleanups) << c.text;
        EXPECT_EQ(readCleanupRulesForWindow(ini, home), c.forWindow) << c.text;
    }
}

TEST_F(CleanupFileTest, AnEndlessCountIsCutToTheLongestList)
{
    const IniFile ini = file(QStringLiteral("[Чистка]\r\nCount=2000000000\r\n"));
    // A count of 2000000000 is cut to kMaxCleanupRules for both readers.
    EXPECT_EQ(readCleanupRules(ini).size(), kMaxCleanupRules);
    EXPECT_EQ(readCleanupRulesForWindow(ini, home).size(), kMaxCleanupRules);
}

TEST_F(CleanupFileTest, AShorterListLeavesTheOldKeysUnread)
{
    IniFile ini = file(QStringLiteral("[Чистка]\r\nCount=3\r\n1=/a\r\n2=/b\r\n3=/c\r\n"
                                      "Запусков=4\r\n"));
    // Writing two rules over three sets the list length to two. Key 3 and the run counter stay in
    // the file untouched.
    writeCleanupRules(ini, {QStringLiteral("/x$clear"), QStringLiteral("-")});
    ASSERT_TRUE(ini.save());
    const IniFile again(path());
    EXPECT_EQ(readCleanupRules(again), (QStringList{u"/x$clear"_s, u"-"_s}));
    EXPECT_EQ(again.readString(cleanupkeys::section, u"3", QString()), QStringLiteral("/c"));
    EXPECT_EQ(readCleanupCounters(again).runs, 4);
}

TEST_F(CleanupFileTest, CountersReadAsSixteenBitValuesThatStoppedAtTheTop)
{
    struct Case
    {
        const char *text;
        int runs;
        int deleted;
    };
    // -32768, a counter that wrapped, and 40000, beyond 16 bits, both read as 32767. Text that is
    // no number reads as 0, as does a missing key.
    const Case cases[] = {
        {"", 0, 0},
        {"Запусков=7\r\nУдалено_файлов=12\r\n", 7, 12},
        {"Запусков=32767\r\nУдалено_файлов=0\r\n", 32767, 0},
        // A counter that wrapped before, or a value too large for 16 bits.
        {"Запусков=-32768\r\nУдалено_файлов=40000\r\n", 32767, 32767},
        {"Запусков=abc\r\n", 0, 0},
    };
    for (const Case &c : cases) {
        const IniFile ini = file(QStringLiteral("[Чистка]\r\n") + QString::fromUtf8(c.text));
        const CleanupCounters counters = readCleanupCounters(ini);
        EXPECT_EQ(counters.runs, c.runs) << c.text;
        EXPECT_EQ(counters.deleted, c.deleted) << c.text;
    }
    IniFile ini = file(QString());
    writeCleanupCounters(ini, {3, 9});
    ASSERT_TRUE(ini.save());
    // Writing into an empty file creates the section with the deleted count before the runs, using
    // CRLF line ends, in CP1251.
    EXPECT_EQ(fromCp1251(test::readAll(path())),
              QStringLiteral("[Чистка]\r\nУдалено_файлов=9\r\nЗапусков=3\r\n"));
}
