/*
 * Checks two helpers used when picking a screen saver file. installFolderOf keeps a path up to and
 * including its last separator of either kind, or gives "" when there is none.
 * screenSaverFileFilter gives filters in the "Name (patterns)" form, joined by ";;".
 */
#include "clock/systools/logic/ScreenSaverChoice.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vremix::systools;

TEST(ScreenSaverChoice, TheInstallPathIsTheFolderWithItsSeparator)
{
    // "/mixed\\dir/file" is kept up to the last "/", which comes after the backslash. "file.exe"
    // and "" have no separator and give "".
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"/media/cdrom/i386/setup.exe", "/media/cdrom/i386/"},
        {"/media/cdrom/", "/media/cdrom/"},
        {"D:\\I386\\WINNT32.EXE", "D:\\I386\\"},
        {"/mixed\\dir/file", "/mixed\\dir/"},
        {"/file", "/"},
        {"file.exe", ""},
        {"", ""},
    };
    for (const auto &[path, folder] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(installFolderOf(QString::fromUtf8(path)), QString::fromUtf8(folder));
    }
}

TEST(ScreenSaverChoice, TheFileFilterIsInQtsForm)
{
    QStringList names;
    QStringList patterns;
    for (const QString &f : screenSaverFileFilter().split(QStringLiteral(";;"))) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^(.+) \\(([^()]+)\\)$")).match(f);
        ASSERT_TRUE(m.hasMatch()) << f.toStdString();
        names << m.captured(1);
        patterns << m.captured(2);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Все файлы"), QStringLiteral("Программы"),
                                  QStringLiteral("Заставки")}));
    EXPECT_EQ(patterns.first(), QStringLiteral("*"));
    // The programs' patterns are split on spaces and checked only for presence, not for order.
    for (const char *p : {"*.exe", "*.com", "*.bat", "*.sh"})
        EXPECT_TRUE(patterns[1].split(u' ').contains(QLatin1String(p))) << p;
    EXPECT_EQ(patterns[2], QStringLiteral("*.scr"));
}
