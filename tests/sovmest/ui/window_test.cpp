/*
 * Drives the compatibility window with real clicks and checks several things: its note, the files
 * its conversion writes into a temporary profile folder, what it hands the recording shell on exit
 * or close, and how often it calls its quit callback. One test makes password sealing wait on a
 * held key request, and the last checks the application's names and Russian translations.
 */
#include "common/Cp1251.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "sovmest/ui/CompatibilityWindow.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::test;

namespace {

class CompatibilityWindowTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The program folder and the user folder are both the temporary folder, so every file the
    // window reads or writes lands there for the user "ivan".
    Profile profile{dir.path(), dir.path(), QString(), QStringLiteral("ivan")};
    FakeShell shell;
    FakeProtection protection;
    int quits = 0;
    // The callback only counts calls, so the tests can tell the exit button, which calls it, from
    // a plain close, which does not.
    sovmest::CompatibilityWindow window{profile, shell, &protection, [this] { ++quits; }};
    QPlainTextEdit *memo() { return window.findChild<QPlainTextEdit *>(QStringLiteral("memo")); }
    QPushButton *button(const char *name)
    {
        return window.findChild<QPushButton *>(QLatin1String(name));
    }
    // Leaving the window must open both targets, in this order: the clock program in the program
    // folder, then the project page.
    QStringList expectedStart() const
    {
        return {dir.path() + QStringLiteral("/clock"),
                QStringLiteral("https://vremix.sourceforge.io/")};
    }
};

} // namespace

TEST_F(CompatibilityWindowTest, ShowsTheNoteAndConverts)
{
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Совместимость версий Vremix"));
    const QStringList lines = memo()->toPlainText().split(u'\n');
    // The note is 17 lines long; the picked lines pin its wording, a blank line and the final
    // line.
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[2], QStringLiteral("\"Совместимость\"  при этом  будут "));
    EXPECT_EQ(lines[13], QString());
    EXPECT_EQ(lines[16], QStringLiteral("КНОПКУ \"ВЫХОД\""));
    EXPECT_TRUE(memo()->font().bold());
    EXPECT_EQ(memo()->font().pixelSize(), 13);

    QTest::mouseClick(button("convert"), Qt::LeftButton);
    EXPECT_EQ(memo()->toPlainText(),
              QStringLiteral("Обработка произведена, выйдите из программы  и проверьте в Vremix "
                             "указанные настройки."));
    // Converting with no earlier files present still writes a settings file, here with 4 alarms in
    // total.
    EXPECT_EQ(IniFile(profile.userFile(u" Vremix.ini"))
                  .readInteger(u"Настройки", u"Всего_будильников", 0),
              4);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(shell.opened.isEmpty());

    // Closing after a conversion opens both targets once, yet leaves the quit callback uncalled.
    window.close();
    EXPECT_EQ(shell.opened, expectedStart());
    EXPECT_EQ(quits, 0);
}

TEST_F(CompatibilityWindowTest, ExitRightAwayChangesNoFileAndStartsTheClock)
{
    window.show();
    QTest::mouseClick(button("exit"), Qt::LeftButton);
    EXPECT_EQ(shell.opened, expectedStart());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The close that follows starts nothing a second time.
    window.close();
    EXPECT_EQ(shell.opened.size(), 2);
}

TEST_F(CompatibilityWindowTest, PasswordsToSealWaitForTheKeyWithoutFreezingTheWindow)
{
    writeAll(profile.userFile(u" mail.ini"),
             toCp1251(QStringLiteral("[0]\r\nХост=pop.example.test\r\nПароль=pw-old-1\r\n")));
    // With no key at hand and the request held, the conversion must stop at prepareKey until
    // release() runs its callback.
    protection.keyAtHand = false;
    protection.hold = true;
    window.show();
    QTest::mouseClick(button("convert"), Qt::LeftButton);
    // The keyring may be asking the person; the conversion waits for its answer.
    EXPECT_TRUE(window.isConverting());
    EXPECT_FALSE(button("convert")->isEnabled());
    EXPECT_EQ(protection.requests, QList<DataProtection::KeyNeed>{DataProtection::KeyNeed::Seal});
    // Until then the password stays stored as it was written, so nothing half-done reaches the
    // file.
    EXPECT_EQ(IniFile(profile.userFile(u" mail.ini")).readString(u"0", u"Пароль", QString()),
              QStringLiteral("pw-old-1"));
    protection.release();
    EXPECT_FALSE(window.isConverting());
    const QString stored =
        IniFile(profile.userFile(u" mail.ini")).readString(u"0", u"Пароль", QString());
    // The stored value is now sealed; reading it back through the codec with the same fake
    // protection gives the old password.
    EXPECT_EQ(CredentialCodec(&protection).readPassword(stored, QString()).value,
              QStringLiteral("pw-old-1"));
    EXPECT_TRUE(memo()->toPlainText().startsWith(QStringLiteral("Обработка произведена")));
}

TEST(SovmestApplication, IsTitledAsItsWindowAndSpeaksRussian)
{
    sovmest::configureApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Совместимость версий Vremix"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(),
              QStringLiteral("Совместимость версий Vremix"));
    // Qt's own buttons and dialogs, whatever the session's locale (C here).
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"),
              QStringLiteral("Выбор цвета"));
}
