#include "common/Profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;

TEST(Profile, PerUserFilesDifferOnlyInTheUserName)
{
    const Profile ivan(QStringLiteral("/opt/clock"), QStringLiteral("/opt/clock"), QString(),
                       QStringLiteral("Ivan"));
    const Profile olga(QStringLiteral("/opt/clock/"), QStringLiteral("/opt/clock/"), QString(),
                       QStringLiteral("Olga"));
    EXPECT_EQ(ivan.userFile(u" Vremix.ini"), QStringLiteral("/opt/clock/Ivan Vremix.ini"));
    EXPECT_EQ(olga.userFile(u" Vremix.ini"), QStringLiteral("/opt/clock/Olga Vremix.ini"));
    EXPECT_EQ(ivan.sharedFile(u"ClockLog.ini"), QStringLiteral("/opt/clock/ClockLog.ini"));
}

TEST(Profile, UserNameFitsTheOldBuffer)
{
    EXPECT_EQ(Profile::fitUserName(QStringLiteral("ivan")), QStringLiteral("ivan"));
    EXPECT_EQ(Profile::fitUserName(QStringLiteral("a_very_long_user_name_indeed")),
              QStringLiteral("a_very_long_user_na"));
    EXPECT_FALSE(Profile::fitUserName(QString()).isEmpty());
    // Never a way into another folder.
    EXPECT_EQ(Profile::fitUserName(QStringLiteral("../../etc/x")), QStringLiteral(".._.._etc_x"));
    EXPECT_EQ(Profile::fitUserName(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")),
              QStringLiteral("a_b"));
}

TEST(Profile, DataFolderIsTheProgramFolderWhenWritable)
{
    QTemporaryDir program;
    const Profile p = Profile::detect(program.path());
    EXPECT_EQ(p.programDir(), program.path() + u'/');
    EXPECT_EQ(p.dataDir(), p.programDir());
    EXPECT_TRUE(p.prefix().endsWith(p.userName()));
}

TEST(Profile, DeliveredFilesFallBackToTheShareFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir(root.path()).mkpath(QStringLiteral("share/help"));
    QFile f(root.filePath(QStringLiteral("share/help/500.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const Profile p(root.filePath(QStringLiteral("bin")), root.filePath(QStringLiteral("bin")),
                    root.filePath(QStringLiteral("share")), QStringLiteral("u"));
    EXPECT_EQ(p.deliveredFile(u"help/500.txt"),
              root.filePath(QStringLiteral("share/help/500.txt")));
    EXPECT_EQ(p.deliveredFile(u"help/501.txt"), root.filePath(QStringLiteral("bin/help/501.txt")));
}
