#include "clock/organizer/logic/Notebook.h"
#include "common/Cp1251.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::organizer;

namespace {

TEST(NotebookPasswords, OpenAndSaveAskInTheirOwnOrder)
{
    struct Case
    {
        const char *what;
        bool userName, remember;
        const char *remembered, *field;
        const char *opens, *fieldAfterOpen; // nullptr: "Введите пароль"
        const char *saves, *fieldAfterSave;
    } cases[] = {
        {"nothing at all", false, false, "", "", nullptr, "", nullptr, ""},
        {"typed", false, false, "", "abc", "abc", "abc", "abc", "abc"},
        {"user name", true, false, "", "", "ivan", "ivan", "ivan", ""},
        {"remembered", false, true, "old", "", "old", "old", "old", "old"},
        {"remembered wins over typed", false, true, "old", "new", "old", "old", "old", "old"},
        {"both: open remembered, save user name", true, true, "old", "", "old", "old", "ivan", ""},
        {"remember without one yet", false, true, "", "abc", "abc", "abc", "abc", "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SecretPasswords open{c.userName, c.remember, QString::fromUtf8(c.remembered)};
        QString field = QString::fromUtf8(c.field);
        const auto opened = open.forOpening(field, QStringLiteral("ivan"));
        EXPECT_EQ(opened.has_value(), c.opens != nullptr);
        if (opened) {
            EXPECT_EQ(*opened, QString::fromUtf8(c.opens));
        }
        EXPECT_EQ(field, QString::fromUtf8(c.fieldAfterOpen));

        SecretPasswords save{c.userName, c.remember, QString::fromUtf8(c.remembered)};
        field = QString::fromUtf8(c.field);
        const auto saved = save.forSaving(field, QStringLiteral("ivan"));
        EXPECT_EQ(saved.has_value(), c.saves != nullptr);
        if (saved) {
            EXPECT_EQ(*saved, QString::fromUtf8(c.saves));
        }
        EXPECT_EQ(field, QString::fromUtf8(c.fieldAfterSave));
    }
}

TEST(NotebookPasswords, RememberedOnlyWhileRememberIsOn)
{
    SecretPasswords p;
    QString field = QStringLiteral("secret");
    p.forOpening(field, QStringLiteral("ivan"));
    EXPECT_TRUE(p.remembered.isEmpty());
    p.remember = true;
    p.forSaving(field, QStringLiteral("ivan"));
    EXPECT_EQ(p.remembered, QStringLiteral("secret"));
    // The next opening needs no typing.
    field.clear();
    EXPECT_EQ(p.forOpening(field, QStringLiteral("ivan")), QStringLiteral("secret"));
    EXPECT_EQ(field, QStringLiteral("secret"));
}

TEST(NotebookPages, BytesAreCp1251WithCrLfAfterEveryLine)
{
    EXPECT_EQ(pageBytes(QString()), QByteArray());
    EXPECT_EQ(pageBytes(QStringLiteral("a")), QByteArray("a\r\n"));
    EXPECT_EQ(pageBytes(QStringLiteral("a\n\nб")), QByteArray("a\r\n\r\n\xE1\r\n"));
    EXPECT_EQ(pageBytes(QStringLiteral("a\n")), QByteArray("a\r\n"));
    // What is written reads back as it was typed.
    for (const QString &text : {QStringLiteral("строка\nещё"), QStringLiteral("\n"),
                                QStringLiteral("x\n\n")}) {
        const QString back = pageFromBytes(pageBytes(text));
        EXPECT_EQ(pageBytes(back), pageBytes(text)) << text.toStdString();
    }
}

TEST(NotebookPages, MissingIsEmptyAndUnreadableIsKept)
{
    QTemporaryDir dir;
    const PageText missing = readPage(dir.filePath(QStringLiteral("ivan zapisi.txt")));
    EXPECT_TRUE(missing.text.isEmpty());
    EXPECT_FALSE(missing.problem);

    const QString page = dir.filePath(QStringLiteral("ivan zapisi2.txt"));
    test::writeAll(page, QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n"));
    EXPECT_EQ(readPage(page).text, QStringLiteral("Привет"));

    const QString folder = dir.filePath(QStringLiteral("ivan zapisi3.txt"));
    QDir().mkpath(folder);
    EXPECT_TRUE(readPage(folder).problem.has_value());
}

} // namespace
