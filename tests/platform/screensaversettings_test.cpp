// The one writer of the screen saver's settings: xscreensaver's file or the
// per-user platform store.
#include "common/IniFile.h"
#include "common/XScreenSaverResources.h"
#include "common/platform/linux/ScreenSaverSettings.h"
#include "common/platform/linux/XdgDesktop.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;

namespace {

// A sample xscreensaver file that every test starts from. Its list has four entries, maze,
// superquadrics (marked GL:), xflame (switched off by its leading "-") and qix (under a quoted
// name), numbered 0 to 3, which are the values "selected" takes in the tests. The list is
// continued by backslash-newline and ends at the blank line. The 0xff byte in the note is not
// valid UTF-8, so it shows whether the writer keeps lines it does not own byte for byte.
const QByteArray kUserFile = "# XScreenSaver Preferences File\n"
                             "timeout:\t0:10:00\n"
                             "mode:\t\trandom\n"
                             "selected:\t-1\n"
                             "! my own note \xff kept as bytes\n"
                             "programs:\t\t\t\t\t\t\t      \\\n"
                             "\t\t\t\tmaze -root\t\t\t    \\n\\\n"
                             "  GL: \t\t\t\tsuperquadrics -root\t\t    \\n\\\n"
                             "-\t\t\t\txflame -root\t\t\t    \\n\\\n"
                             "  \"Qix (solid)\" \tqix -root -solid\t    \\n\\\n"
                             "\n"
                             "pointerPollTime:\t0:00:05\n";

// Each test gets a fresh temporary directory, so both the xscreensaver file and the store start
// absent unless a test writes them.
class ScreenSaverSettingsTest : public ::testing::Test
{
protected:
    QString xscreensaver() const { return dir.filePath(QStringLiteral(".xscreensaver")); }
    // The per-user store; tests that use the xscreensaver file check that this file is never
    // created.
    QString store() const { return dir.filePath(QStringLiteral("config/Vremix/platform.ini")); }
    ScreenSaverSettings settings() const { return ScreenSaverSettings(xscreensaver(), store()); }
    // "(absent)" as the default tells a missing key apart from one stored empty.
    QString stored(const char *section, const char *key) const
    {
        return IniFile(store()).readString(QString::fromLatin1(section), QString::fromLatin1(key),
                                           QStringLiteral("(absent)"));
    }
    QByteArray file() const { return test::readAll(xscreensaver()); }
    // The user's file with some of its lines changed.
    static QByteArray userFileWith(std::initializer_list<std::pair<const char *, const char *>> r)
    {
        QByteArray out = kUserFile;
        for (const auto &[from, to] : r)
            out.replace(from, to);
        return out;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ScreenSaverSettingsTest, WithoutXScreenSaverTheStoreKeepsTheValues)
{
    // No .xscreensaver exists here, so every value goes to and comes from the store.
    ScreenSaverSettings s = settings();
    EXPECT_FALSE(s.usesXScreenSaver());
    EXPECT_EQ(s.saverProgram(), QStringLiteral("none"));
    EXPECT_EQ(s.shell(), QStringLiteral("Нету"));
    EXPECT_EQ(s.installPath(), QString());

    // A path with a space and Cyrillic letters is stored verbatim, with no quoting.
    ASSERT_TRUE(s.setSaverProgram(QStringLiteral("/opt/my savers/Марс.scr")));
    EXPECT_EQ(stored("Control Panel\\Desktop", "SCRNSAVE.EXE"),
              QStringLiteral("/opt/my savers/Марс.scr"));
    EXPECT_EQ(s.saverProgram(), QStringLiteral("/opt/my savers/Марс.scr"));
    // Switching off writes "none" into the same key that holds the chosen program.
    ASSERT_TRUE(s.disableSaver());
    EXPECT_EQ(stored("Control Panel\\Desktop", "SCRNSAVE.EXE"), QStringLiteral("none"));

    ASSERT_TRUE(s.setShell(QStringLiteral("explorer.exe")));
    EXPECT_EQ(stored("Winlogon", "Shell"), QStringLiteral("explorer.exe"));
    EXPECT_EQ(s.shell(), QStringLiteral("explorer.exe"));
    ASSERT_TRUE(s.setInstallPath(QStringLiteral("/media/cdrom/")));
    EXPECT_EQ(stored("Setup", "SourcePath"), QStringLiteral("/media/cdrom/"));
    EXPECT_EQ(s.installPath(), QStringLiteral("/media/cdrom/"));
    // An empty shell is kept as empty and read back as empty, not as the "Нету" shown when the key
    // is missing.
    ASSERT_TRUE(s.setShell(QString()));
    EXPECT_EQ(s.shell(), QString());

    // The store is in code page 1251: what it cannot hold is refused whole.
    EXPECT_FALSE(s.setInstallPath(QStringLiteral("/媒体/")));
    // The refused write left the earlier value in place.
    EXPECT_EQ(s.installPath(), QStringLiteral("/media/cdrom/"));
    EXPECT_FALSE(s.usesXScreenSaver());
}

TEST_F(ScreenSaverSettingsTest, ChoosingASaverWritesXScreenSaversListAndKeepsTheRest)
{
    struct Case
    {
        const char *chosen;
        QByteArray after; // the file afterwards
        const char *shown;
    };
    // Only the new saver's line comes in, before the blank line that ends the list.
    const QByteArray appended = userFileWith(
        {{"mode:\t\trandom", "mode:\tone"},
         {"selected:\t-1", "selected:\t4"},
         {"qix -root -solid\t    \\n\\\n", "qix -root -solid\t    \\n\\\n"
                                           "\t\t\t\t'/home/ivan/my saver' -root\t\\n\\\n"}});
    // Every case starts from a fresh copy of kUserFile, so no case builds on another's result.
    const std::vector<Case> cases = {
        // Listed: only the choice and the mode change.
        {"/usr/libexec/xscreensaver/qix",
         userFileWith({{"mode:\t\trandom", "mode:\tone"}, {"selected:\t-1", "selected:\t3"}}),
         "qix"},
        {"maze",
         userFileWith({{"mode:\t\trandom", "mode:\tone"}, {"selected:\t-1", "selected:\t0"}}),
         "maze"},
        // A switched-off saver is switched on.
        {"/usr/lib/xscreensaver/xflame",
         userFileWith({{"mode:\t\trandom", "mode:\tone"},
                       {"selected:\t-1", "selected:\t2"},
                       {"-\t\t\t\txflame", " \t\t\t\txflame"}}),
         "xflame"},
        // A program of the same name elsewhere is another program: it is added.
        {"/home/ivan/my saver", appended, "/home/ivan/my saver"},
        // Nothing chosen: no saver.
        {"", userFileWith({{"mode:\t\trandom", "mode:\toff"}}), "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        // Rewritten for each case, and a new ScreenSaverSettings is made, so nothing carries over
        // from the previous case.
        test::writeAll(xscreensaver(), kUserFile);
        ScreenSaverSettings s = settings();
        ASSERT_TRUE(s.usesXScreenSaver());
        ASSERT_TRUE(s.setSaverProgram(QString::fromUtf8(c.chosen)));
        EXPECT_EQ(file(), c.after);
        EXPECT_EQ(s.saverProgram(), QString::fromUtf8(c.shown));
    }
    // No case fell back to the store, because the xscreensaver file was present throughout.
    EXPECT_FALSE(QFile::exists(store()));
}

TEST_F(ScreenSaverSettingsTest, SwitchingOffWritesModeOff)
{
    test::writeAll(xscreensaver(), kUserFile);
    ScreenSaverSettings s = settings();
    ASSERT_TRUE(s.disableSaver());
    // Only the mode line changes; "selected" keeps -1.
    EXPECT_EQ(file(), userFileWith({{"mode:\t\trandom", "mode:\toff"}}));
    EXPECT_EQ(s.saverProgram(), QStringLiteral("none"));
    EXPECT_FALSE(QFile::exists(store()));
    // Choosing again brings the list's saver back.
    ASSERT_TRUE(s.setSaverProgram(QStringLiteral("superquadrics")));
    EXPECT_EQ(s.saverProgram(), QStringLiteral("superquadrics"));
}

TEST_F(ScreenSaverSettingsTest, TheShownSaverFollowsTheMode)
{
    const std::vector<std::pair<QByteArray, const char *>> cases = {
        {"mode:\trandom\n", "random"},
        {"mode:\tblank\n", "blank"},
        {"mode:\toff\n", "none"},
        {"mode:\tone\nselected:\t1\n", "superquadrics"},
        {"mode:\tone\nselected:\t99\n", "one"},
        {"mode:\tone\nselected:\tx\n", "one"},
        {"", "random"}, // xscreensaver's own default
    };
    for (const auto &[lines, shown] : cases) {
        SCOPED_TRACE(lines.toStdString());
        QByteArray text = kUserFile;
        // Both lines are removed from the base text, and the case's lines are appended after the
        // list, so the file holds only the mode and selection under test.
        text.replace("mode:\t\trandom\n", "").replace("selected:\t-1\n", "");
        test::writeAll(xscreensaver(), text + lines);
        EXPECT_EQ(settings().saverProgram(), QString::fromUtf8(shown));
    }
}

TEST_F(ScreenSaverSettingsTest, WhatCannotBeWrittenLeavesTheFileAlone)
{
    test::writeAll(xscreensaver(), kUserFile);
    ScreenSaverSettings s = settings();
    // A line break would end the entry and start a command of its own.
    EXPECT_FALSE(s.setSaverProgram(QStringLiteral("/tmp/a\nreboot")));
    // The refused program left the file byte for byte as it was.
    EXPECT_EQ(file(), kUserFile);

    // A folder where the file should be is nothing to read, nor to replace.
    QFile::remove(xscreensaver());
    ASSERT_TRUE(QDir().mkdir(xscreensaver()));
    // A directory at the path still counts as using xscreensaver, so writes fail instead of going
    // to the store.
    EXPECT_TRUE(s.usesXScreenSaver());
    EXPECT_FALSE(s.disableSaver());
    EXPECT_FALSE(s.setMarqueeText(QStringLiteral("x")));
    // An empty string, not "none" or "random": nothing could be read.
    EXPECT_EQ(s.saverProgram(), QString());
    EXPECT_FALSE(QFile::exists(store()));
    EXPECT_TRUE(QFileInfo(xscreensaver()).isDir());
}

TEST_F(ScreenSaverSettingsTest, TheMarqueeTextSharesTheWriter)
{
    // The clock's menu writes the text through the desktop, into the same file.
    QDir(dir.path()).mkpath(QStringLiteral("home"));
    // The desktop is given the config and home directories under the temporary directory and the
    // user name "ivan". The xscreensaver file and the store come from it.
    XdgDesktop desktop(dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("home")),
                       QStringLiteral("ivan"));
    test::writeAll(desktop.xscreensaverFile(), kUserFile);
    ScreenSaverSettings s(desktop.xscreensaverFile(), desktop.platformStoreFile());
    ASSERT_TRUE(s.setSaverProgram(QStringLiteral("qix")));
    // Written after the saver choice by another object on the same file; the checks below show the
    // second write kept the first.
    ASSERT_TRUE(desktop.setMarqueeText(QStringLiteral("Обед в час")));
    const XScreenSaverResources r(test::readAll(desktop.xscreensaverFile()));
    EXPECT_EQ(r.rawValue("textLiteral"), QStringLiteral("Обед в час").toUtf8());
    EXPECT_EQ(r.rawValue("mode"), QByteArray("one"));
    EXPECT_EQ(r.rawValue("selected"), QByteArray("3"));
    EXPECT_EQ(r.programs().size(), 4);
    // Four programs means the marquee write added no entry.
    EXPECT_TRUE(r.text().contains("! my own note \xff kept as bytes\n"));
}

TEST_F(ScreenSaverSettingsTest, AFileWithoutAListGetsOne)
{
    // An almost empty file: xscreensaver's own defaults are in force.
    test::writeAll(xscreensaver(), "timeout:\t0:05:00\n");
    // With no mode line the default "random" is shown.
    ScreenSaverSettings s = settings();
    EXPECT_EQ(s.saverProgram(), QStringLiteral("random"));
    // A file without a list gets a new one holding just this program, with " -root" added. Its
    // only entry is 0, and the other lines, here the timeout, stay.
    ASSERT_TRUE(s.setSaverProgram(QStringLiteral("/usr/libexec/xscreensaver/maze")));
    const XScreenSaverResources r(file());
    EXPECT_EQ(r.rawValue("timeout"), QByteArray("0:05:00"));
    ASSERT_EQ(r.programs().size(), 1);
    EXPECT_EQ(r.programs()[0].command, QByteArray("/usr/libexec/xscreensaver/maze -root"));
    EXPECT_EQ(r.rawValue("selected"), QByteArray("0"));
    EXPECT_EQ(s.saverProgram(), QStringLiteral("/usr/libexec/xscreensaver/maze"));
}
