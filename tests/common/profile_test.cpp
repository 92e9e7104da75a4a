/*
 * Checks how Profile turns a program folder, a data folder, a share folder and a user name into
 * file paths. A Profile is built either straight from those four values or by detect() from the
 * program folder, which picks where per-user files live: beside the programs when that folder is
 * writable and nothing else is found, otherwise under $XDG_DATA_HOME/Vremix when share and module
 * folders sit beside the program folder. The SystemInstall fixture builds such a tree in a
 * temporary folder and points XDG_DATA_HOME into it for each test, putting the old value back
 * afterwards.
 */
#include "common/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;

TEST(Profile, PerUserFilesDifferOnlyInTheUserName)
{
    const Profile ivan(QStringLiteral("/opt/clock"), QStringLiteral("/opt/clock"), QString(),
                       QStringLiteral("Ivan"));
    // Given with a trailing slash, the folder yields the same paths as without one, so a single
    // slash always joins folder and file.
    const Profile olga(QStringLiteral("/opt/clock/"), QStringLiteral("/opt/clock/"), QString(),
                       QStringLiteral("Olga"));
    // The suffix is appended right after the user name, so its leading space becomes part of the
    // file name.
    EXPECT_EQ(ivan.userFile(u" Vremix.ini"), QStringLiteral("/opt/clock/Ivan Vremix.ini"));
    EXPECT_EQ(olga.userFile(u" Vremix.ini"), QStringLiteral("/opt/clock/Olga Vremix.ini"));
    EXPECT_EQ(ivan.sharedFile(u"ClockLog.ini"), QStringLiteral("/opt/clock/ClockLog.ini"));
}

TEST(Profile, UserNameFitsTheOldBuffer)
{
    EXPECT_EQ(Profile::fitUserName(QStringLiteral("ivan")), QStringLiteral("ivan"));
    // A longer name is cut to its first 19 characters.
    EXPECT_EQ(Profile::fitUserName(QStringLiteral("a_very_long_user_name_indeed")),
              QStringLiteral("a_very_long_user_na"));
    // Even an empty name gives a non-empty one, so a per-user file name keeps a user part.
    EXPECT_FALSE(Profile::fitUserName(QString()).isEmpty());
    // Never a way into another folder.
    EXPECT_EQ(Profile::fitUserName(QStringLiteral("../../etc/x")), QStringLiteral(".._.._etc_x"));
    // An embedded NUL is replaced by an underscore like the slashes above, while the dots are
    // kept.
    EXPECT_EQ(Profile::fitUserName(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")),
              QStringLiteral("a_b"));
}

TEST(Profile, DataFolderIsTheProgramFolderWhenWritable)
{
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("portable"));
    ASSERT_TRUE(QDir().mkpath(program));
    // The temporary folder is writable and has no share folder beside it, so detect() keeps the
    // data beside the programs.
    const Profile p = Profile::detect(program);
    EXPECT_EQ(p.programDir(), program + u'/');
    EXPECT_EQ(p.dataDir(), p.programDir());
    EXPECT_TRUE(p.prefix().endsWith(p.userName()));
}

// A system-style install: the programs in bin, their data in the share
// folder beside it. The bin folder is writable here (a temporary folder, as
// /usr/bin is for root), yet per-user files go to $XDG_DATA_HOME/Vremix.
class SystemInstall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(QDir().mkpath(Profile::shareDirFor(bin)));
        ASSERT_TRUE(QDir().mkpath(Profile::moduleDirFor(bin)));
        // The old value is kept for TearDown, since qputenv changes the environment of the whole
        // test process.
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("xdg")).toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", saved); }

    static void touch(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
    // root is declared before bin, so it is already constructed when bin's initialiser asks it for
    // a path; swapping the two members would break that.
    QString bin = root.filePath(QStringLiteral("usr/bin"));
    QByteArray saved;
};

TEST_F(SystemInstall, PerUserFilesStayOutOfTheInstalledTree)
{
    const Profile p = Profile::detect(bin);
    EXPECT_EQ(p.programDir(), bin + u'/');
    // Though bin is writable, per-user data goes under the XDG folder, ending in a slash like
    // programDir().
    EXPECT_EQ(p.dataDir(), root.filePath(QStringLiteral("xdg/Vremix/")));
    // detect() creates that folder; SetUp did not.
    EXPECT_TRUE(QFileInfo(p.dataDir()).isDir());
    EXPECT_TRUE(p.userFile(u" Vremix.ini").startsWith(p.dataDir()));
}

TEST_F(SystemInstall, DataAndModulesAreFoundBesideTheProgramsFirst)
{
    const QString share = Profile::shareDirFor(bin) + u'/';
    const QString modules = Profile::moduleDirFor(bin) + u'/';
    EXPECT_TRUE(share.startsWith(root.filePath(QStringLiteral("usr/"))));
    EXPECT_TRUE(modules.startsWith(root.filePath(QStringLiteral("usr/"))));
    touch(share + QStringLiteral("keybord.ini"));
    touch(modules + QStringLiteral("libvremix_sound.so"));
    touch(modules + QStringLiteral("libvremix_keys.so"));
    // libvremix_keys.so is now in both places, and the copy beside the programs is the one chosen.
    touch(bin + QStringLiteral("/libvremix_keys.so"));

    const Profile p = Profile::detect(bin);
    EXPECT_EQ(p.deliveredFile(u"keybord.ini"), share + QStringLiteral("keybord.ini"));
    EXPECT_EQ(p.moduleFile(u"libvremix_sound.so"), modules + QStringLiteral("libvremix_sound.so"));
    EXPECT_EQ(p.moduleFile(u"libvremix_keys.so"), bin + QStringLiteral("/libvremix_keys.so"));
    // A module in neither place is looked for beside the programs, which
    // the loader's message then names.
    EXPECT_EQ(p.moduleFile(u"libvremix_crypt.so"), bin + QStringLiteral("/libvremix_crypt.so"));
}

TEST(Profile, DeliveredFilesFallBackToTheShareFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir(root.path()).mkpath(QStringLiteral("share/help"));
    QFile f(root.filePath(QStringLiteral("share/help/500.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Built directly: bin is both program and data folder, and the third value is the share
    // folder.
    const Profile p(root.filePath(QStringLiteral("bin")), root.filePath(QStringLiteral("bin")),
                    root.filePath(QStringLiteral("share")), QStringLiteral("u"));
    EXPECT_EQ(p.deliveredFile(u"help/500.txt"),
              root.filePath(QStringLiteral("share/help/500.txt")));
    // A file found in neither folder gets the path beside the programs.
    EXPECT_EQ(p.deliveredFile(u"help/501.txt"), root.filePath(QStringLiteral("bin/help/501.txt")));
}
