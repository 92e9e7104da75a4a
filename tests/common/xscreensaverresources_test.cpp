/*
 * Tests a reader and editor for xscreensaver preferences text. It covers looking up resources by
 * name, the backslash-continued "programs" list, escapes, and shell quoting of saver commands. It
 * also checks that changing one resource rewrites only that resource's lines. Each test builds an
 * XScreenSaverResources from raw bytes, reads or changes it, and often parses text() again to
 * confirm that what was written reads back the same. kUserFile mixes xscreensaver's own layout
 * with a "!" line holding bytes that are not valid UTF-8, so the tests also show that lines the
 * class does not own pass through untouched.
 */
#include "common/XScreenSaverResources.h"

#include <gtest/gtest.h>

using namespace vremix;

namespace {

// A file as xscreensaver 6 writes it, shortened, with a user's own lines.
const QByteArray kUserFile = "# XScreenSaver Preferences File\n"
                             "timeout:\t0:10:00\n"
                             "mode:\t\trandom\n"
                             "selected:\t-1\n"
                             "! my own note \xff\xfe kept as bytes\n"
                             "textLiteral:\tXScreenSaver\n"
                             "programs:\t\t\t\t\t\t\t      \\\n"
                             "\t\t\t\tmaze -root\t\t\t    \\n\\\n"
                             "  GL: \t\t\t\tsuperquadrics -root\t\t    \\n\\\n"
                             "-\t\t\t\txflame -root\t\t\t    \\n\\\n"
                             "  \"Qix (solid)\" \tqix -root -solid\t    \\n\\\n"
                             "- GL: \"My saver\"\t'/opt/my savers/x' -root \\n\\\n"
                             "\n"
                             "pointerPollTime:\t0:00:05\n";

} // namespace

TEST(XScreenSaverResources, ReadsWhatXScreenSaverWrites)
{
    const XScreenSaverResources r(kUserFile);
    // With nothing changed, text() gives back the input byte for byte, including the invalid bytes
    // on the "!" line.
    EXPECT_EQ(r.text(), kUserFile);
    // Blanks after the colon are not part of the value, so "mode:\t\trandom" reads as "random".
    EXPECT_EQ(r.rawValue("mode"), QByteArray("random"));
    EXPECT_EQ(r.rawValue("pointerPollTime"), QByteArray("0:00:05"));
    EXPECT_EQ(r.rawValue("Mode"), std::nullopt); // names are case-sensitive
    // A line starting with "!" yields no resource, even though its text could pass for a name.
    EXPECT_EQ(r.rawValue("my own note"), std::nullopt);

    struct Expected
    {
        const char *program;
        bool enabled;
        const char *command;
    };
    // A leading "-" marks an entry as switched off. "GL:" and a quoted title come before the
    // command and are not part of it. The program is the command's first word as the shell splits
    // it, so the single-quoted path keeps its space.
    const std::vector<Expected> expected = {
        {"maze", true, "maze -root"},
        {"superquadrics", true, "superquadrics -root"},
        {"xflame", false, "xflame -root"},
        {"qix", true, "qix -root -solid"},
        {"/opt/my savers/x", false, "'/opt/my savers/x' -root"},
    };
    const QList<XScreenSaverResources::Program> list = r.programs();
    ASSERT_EQ(list.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].program(), QString::fromUtf8(expected[i].program));
        EXPECT_EQ(list[i].enabled, expected[i].enabled);
        EXPECT_EQ(list[i].command, QByteArray(expected[i].command));
    }
}

TEST(XScreenSaverResources, ChangesOnlyTheResourceThatIsSet)
{
    XScreenSaverResources r(kUserFile);
    r.setRawValue("mode", "off");
    QByteArray expected = kUserFile;
    // Only the set line is rewritten, as name, colon, one tab and value: the two tabs after
    // "mode:" become one, and every other byte of kUserFile stays.
    expected.replace("mode:\t\trandom\n", "mode:\toff\n");
    EXPECT_EQ(r.text(), expected);

    // A new resource goes to the end, before nothing else.
    r.setRawValue("lock", "False");
    EXPECT_EQ(r.text(), expected + "lock:\tFalse\n");

    // The line added ends with a line break, whatever the last one did.
    XScreenSaverResources bare("timeout:\t0:10:00");
    bare.setRawValue("mode", "one");
    EXPECT_EQ(bare.text(), QByteArray("timeout:\t0:10:00\nmode:\tone\n"));
    // An empty text gets just the new line, with no break before it.
    XScreenSaverResources empty{QByteArray()};
    empty.setRawValue("mode", "off");
    EXPECT_EQ(empty.text(), QByteArray("mode:\toff\n"));
}

TEST(XScreenSaverResources, TheLastSettingWinsAndIsTheOneChanged)
{
    XScreenSaverResources r("mode:\tone\nmode:\tblank\n");
    // Of two lines with the same name, the later one is read and also the one rewritten, so the
    // first "mode:\tone" stays as it was.
    EXPECT_EQ(r.rawValue("mode"), QByteArray("blank"));
    r.setRawValue("mode", "off");
    EXPECT_EQ(r.text(), QByteArray("mode:\tone\nmode:\toff\n"));
}

TEST(XScreenSaverResources, AContinuedValueIsReplacedWhole)
{
    XScreenSaverResources r("textLiteral:\tone \\\ntwo\nlock:\tTrue\n");
    // A trailing backslash carries the value onto the next line; the backslash and the break are
    // dropped, so "one \\\ntwo" reads as "one two". Setting the value then replaces both physical
    // lines with one.
    EXPECT_EQ(r.rawValue("textLiteral"), QByteArray("one two"));
    // escape turns the line break into a backslash and "n" and writes the Cyrillic as UTF-8, so
    // the whole value fits on one line.
    r.setRawValue("textLiteral", XScreenSaverResources::escape(QStringLiteral("Обед\nв час")));
    EXPECT_EQ(r.text(), QStringLiteral("textLiteral:\tОбед\\nв час\nlock:\tTrue\n").toUtf8());
    // A value ending in a backslash does not swallow the next line.
    r.setRawValue("textLiteral", "a\\");
    EXPECT_EQ(XScreenSaverResources(r.text()).rawValue("lock"), QByteArray("True"));
    // Nor does a file whose last line goes on take in a resource added after it.
    XScreenSaverResources open("lock:\tTrue \\");
    open.setRawValue("mode", "off");
    const XScreenSaverResources back(open.text());
    EXPECT_EQ(back.rawValue("mode"), QByteArray("off"));
    EXPECT_EQ(back.rawValue("lock"), QByteArray("True"));
}

TEST(XScreenSaverResources, EscapesReadBackAsWritten)
{
    // Non-ASCII text, a backslash, a line break, a tab, a control character and the empty string;
    // each escaped form must hold no raw line break and unescape to the same text.
    const QStringList texts = {QStringLiteral("Нет текста"), QStringLiteral("a\\b"),
                               QStringLiteral("line\nnext"), QStringLiteral("tab\there"),
                               QStringLiteral("bell\a"),     QString()};
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        const QByteArray raw = XScreenSaverResources::escape(t);
        EXPECT_FALSE(raw.contains('\n'));
        EXPECT_EQ(XScreenSaverResources::unescape(raw), t);
    }
}

TEST(XScreenSaverResources, TheProgramListIsRewrittenAndReadBack)
{
    XScreenSaverResources r(kUserFile);
    // Each current entry is kept as its raw bytes, with "-" marks and "GL:" tags. One more entry
    // is built by shell-quoting a path with a space and an apostrophe and escaping the result for
    // the file.
    QList<QByteArray> entries;
    for (const XScreenSaverResources::Program &p : r.programs())
        entries.append(p.entry);
    // Resource escapes come on top of the shell's quotes: "'\''" holds a backslash.
    entries.append(XScreenSaverResources::escape(QString::fromUtf8(
        XScreenSaverResources::shellQuote(QStringLiteral("/home/ivan/it's mine")) + " -root")));
    r.setPrograms(entries);

    const XScreenSaverResources back(r.text());
    const QList<XScreenSaverResources::Program> list = back.programs();
    ASSERT_EQ(list.size(), 6);
    // The switched-off xflame entry comes back with its "-" and tabs exactly, so setPrograms
    // writes entries as given.
    EXPECT_EQ(list[2].entry, QByteArray("-\t\t\t\txflame -root"));
    EXPECT_EQ(list[5].program(), QStringLiteral("/home/ivan/it's mine"));
    // What follows the list is still there, and so is what came before.
    EXPECT_EQ(back.rawValue("pointerPollTime"), QByteArray("0:00:05"));
    // Everything before "programs:" in kUserFile is still the start of the rewritten text.
    EXPECT_TRUE(back.text().startsWith(kUserFile.left(kUserFile.indexOf("programs:"))));

    // Programs whose names look like the list's own marks keep their names.
    for (const char *name : {"-x", "GL:", ":", "\"Name\"", "/a\\n b"}) {
        SCOPED_TRACE(name);
        // Shell quoting makes a leading "-", "GL:", a colon, quotes or an escaped n part of the
        // program word, not the list's off mark, tag, title or entry separator.
        const QString program = QString::fromUtf8(name);
        XScreenSaverResources one;
        one.setPrograms({XScreenSaverResources::escape(
            QString::fromUtf8(XScreenSaverResources::shellQuote(program) + " -root"))});
        const QList<XScreenSaverResources::Program> read =
            XScreenSaverResources(one.text()).programs();
        ASSERT_EQ(read.size(), 1);
        EXPECT_TRUE(read[0].enabled);
        EXPECT_EQ(read[0].program(), program);
    }
}

TEST(XScreenSaverResources, FirstWordsAsTheShellReadsThem)
{
    // Leading blanks, single quotes, double quotes with escaped quotes inside, a backslash-escaped
    // space, the '\'' form of an apostrophe, a semicolon ending the word, and an empty command
    // giving an empty word.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"maze -root", "maze"},       {"  /usr/bin/x", "/usr/bin/x"},
        {"'/a b/c' -root", "/a b/c"}, {"\"/a \\\"b\\\"\"/c -x", "/a \"b\"/c"},
        {"/a\\ b", "/a b"},           {"'it'\\''s' x", "it's"},
        {"prog;rm -rf /", "prog"},    {"", ""},
    };
    for (const auto &[command, word] : cases) {
        SCOPED_TRACE(command);
        EXPECT_EQ(XScreenSaverResources::firstWord(command), QString::fromUtf8(word));
    }
    // shellQuote followed by firstWord must return the word unchanged, even with $( ), backquotes,
    // a backslash, a space in Cyrillic, or an empty word.
    for (const char *word : {"/usr/libexec/xscreensaver/maze", "/a b/c", "it's", "$(reboot)", "`x`",
                             "a\\b", "/путь/к файлу", ""}) {
        SCOPED_TRACE(word);
        const QString w = QString::fromUtf8(word);
        EXPECT_EQ(XScreenSaverResources::firstWord(
                      QByteArray(XScreenSaverResources::shellQuote(w) + " -root")),
                  w);
    }
}

TEST(XScreenSaverResources, SaversAreAddedAndSwitchedOnWhateverTheListsLayout)
{
    // Parses the text again and puts "+ " before enabled entries, so each expected item shows both
    // the raw entry and its state.
    auto entries = [](const XScreenSaverResources &r) {
        QList<QByteArray> out;
        for (const XScreenSaverResources::Program &p : XScreenSaverResources(r.text()).programs())
            out.append((p.enabled ? "+ " : "") + p.entry);
        return out;
    };
    // The list on one line, none at all, and xscreensaver's own layout.
    const std::vector<std::pair<QByteArray, QList<QByteArray>>> cases = {
        {"programs:\tmaze -root\\n- qix -root\nlock:\tTrue\n",
         {"+ maze -root", "+ qix -root", "+ x -root"}},
        {"lock:\tTrue\n", {"+ x -root"}},
        {kUserFile,
         {"+ maze -root", "+ GL: \t\t\t\tsuperquadrics -root", "+ xflame -root",
          "+ \"Qix (solid)\" \tqix -root -solid", "+ GL: \"My saver\"\t'/opt/my savers/x' -root",
          "+ x -root"}},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        XScreenSaverResources r(text);
        // The new entry goes last. Enabling every index then drops the off marks: "-\t\t\t\txflame
        // -root" reads back as "xflame -root", and a text with no programs resource gains one.
        r.appendProgram("x -root");
        const QList<XScreenSaverResources::Program> list = r.programs();
        for (qsizetype i = 0; i < list.size(); ++i)
            r.enableProgram(i);
        EXPECT_EQ(entries(r), expected);
        // The lock line around the list survives the rewrite, and where the text had none, none
        // appears.
        EXPECT_EQ(XScreenSaverResources(r.text()).rawValue("lock"),
                  text.contains("lock") ? std::optional<QByteArray>("True") : std::nullopt);
    }
}
