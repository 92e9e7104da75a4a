// The mail check inside the running clock: the menu, the notice, the window.
#include "clock/net/ui/NoticeBox.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "common/Xxe.h"
#include "tests/clock/net/logic/DovecotServer.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace vremix;
using namespace vremix::clock;

namespace {

// Runs the clock in the ClockFixture's folder with its fake prompts, sound and clock, and adds one
// helper that writes the mail settings file the program reads at start.
class MailProgramTest : public test::ClockFixture
{
protected:
    void writeMail(const QString &text)
    {
        // Writes the text as CP1251 bytes into "ivan mail.ini" in the fixture's folder, replacing
        // any earlier content; tests call it before start() so the program loads it.
        test::writeAll(dir.filePath(QStringLiteral("ivan mail.ini")), toCp1251(text));
    }
};

} // namespace

// Runs a real mail check against a local Dovecot server with two accounts, and checks three
// things: the strip keeps ticking during the check, the notice names both boxes, and saving
// reseals the passwords.
TEST_F(MailProgramTest, CheckFromTheMenuWhileTheClockKeepsTicking)
{
    // unavailable() returns an empty string when the server can run, otherwise the reason, which
    // becomes the skip message.
    if (const QString why = test::DovecotServer::unavailable(); !why.isEmpty())
        VREMIX_SKIP_WITHOUT_TOOL(why.toStdString());
    test::DovecotServer server;
    server.addUser(QStringLiteral("alice"), QStringLiteral("secret"));
    server.addUser(QStringLiteral("bob"), QStringLiteral("hunter2"));
    // One message per user, 2500 bytes for alice and 900 for bob; the status checks below read
    // these sizes back.
    server.deliver(QStringLiteral("alice"), 2500);
    server.deliver(QStringLiteral("bob"), 900);
    ASSERT_TRUE(server.start());
    const auto account = [&](int i, const char16_t *name, const char16_t *login,
                             const char16_t *password) {
        return QStringLiteral("[%1]\r\nХост=%2\r\nЛогин=%3\r\nПароль=%4\r\nНазвание=%5\r\n"
                              "Включен=1\r\nПорт=%6\r\n")
            .arg(i)
            .arg(*xxeEncode(u"127.0.0.1"), *xxeEncode(login), *xxeEncode(password),
                 QString::fromUtf16(name))
            .arg(server.plainPort);
    };
    // Account 0 is Алиса and account 1 is Боб; Оповещение=1 in the "[Общие]" section makes the
    // finished check raise the notice box.
    writeMail(account(0, u"Алиса", u"alice", u"secret") + account(1, u"Боб", u"bob", u"hunter2") +
              QStringLiteral("[Общие]\r\nОповещение=1\r\n"));

    auto w = start();
    net::Pop3Options options;
    // The test server's certificates go to the POP3 client as extra CA certificates, set before
    // the check starts.
    options.extraCaCertificates = server.certificates;
    w->program.mail().setPop3Options(options);
    // The check item is live once the file is loaded, and its shortcut is Ctrl+Alt+E.
    EXPECT_TRUE(w->action(QStringLiteral("mailCheck"))->isEnabled());
    EXPECT_EQ(w->action(QStringLiteral("mailCheck"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Alt+E")));

    // The trigger only starts the check: it is still running when trigger() returns, so the result
    // is awaited below.
    w->action(QStringLiteral("mailCheck"))->trigger();
    ASSERT_TRUE(w->program.mail().isRunning());
    // The one-second pause between the two boxes lets the tick run.
    now = now.addSecs(5);
    // qWaitFor runs the event loop for up to 20 s; the tick timer fires during that wait, which
    // the label check below relies on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->program.mail().isRunning(); }, 20000));
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages[0].text.toStdString();
    // The fixture's start of 07:00:00 plus the 5 s added above; the label shows 07:00:05 only if a
    // tick ran while the check was under way.
    EXPECT_EQ(w->window().clockLabel()->text(), QStringLiteral("Вт.15.дек 07:00:05"));

    // The box names the accounts by their Название values, one per line in account order, after
    // the fixed notice text.
    QMessageBox *box = w->program.mailNotice().box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Проверка почты от Vremix"));
    EXPECT_EQ(box->text(), QStringLiteral("У Вас есть неполученная почта !!! \n Алиса \n Боб"));
    // Each entry of sound.played is one list of files played together; the notice plays the single
    // file mail.WAV.
    EXPECT_TRUE(sound.played.contains(QStringList{QStringLiteral("mail.WAV")}));
    const QList<net::MailStatus> status = w->program.mail().status();
    // Status is indexed in account order: alice's one message of 2500 bytes, then bob's 900 bytes.
    EXPECT_EQ(status[0].count, 1);
    EXPECT_EQ(status[0].size, 2500);
    EXPECT_EQ(status[1].size, 900);

    // The settings save seals the passwords read in the old form.
    w->action(QStringLiteral("saveSettings"))->trigger();
    const IniFile ini(dir.filePath(QStringLiteral("ivan mail.ini")));
    // Bob's password was read in the xxeEncode form and is now in CredentialCodec's password form,
    // while his login is written back in the xxeEncode form unchanged.
    EXPECT_TRUE(CredentialCodec::isPasswordForm(ini.readString(u"1", u"Пароль", QString())));
    EXPECT_EQ(ini.readString(u"1", u"Логин", QString()), *xxeEncode(u"bob"));
}

// A mail section with Включен=1 and Интервал=300000 starts the check timer at 300000 ms, five
// minutes, right at start. The settings item then opens its window, and a second trigger reuses
// it.
TEST_F(MailProgramTest, SettingsItemOpensTheWindowOnceAndTheTimerFollowsTheFile)
{
    writeMail(QStringLiteral("[Общие]\r\nВключен=1\r\nИнтервал=300000\r\n"));
    auto w = start();
    EXPECT_TRUE(w->timer(TimerId::MailCheck).isActive());
    EXPECT_EQ(w->timer(TimerId::MailCheck).interval(), 300000);
    w->action(QStringLiteral("mailSettings"))->trigger();
    // The window's name and title both end with a space, and the lookup must match it exactly.
    ToolWindow *window = w->tools().find(QStringLiteral("Настройка проверки E-Mail "));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Настройка проверки E-Mail "));
    w->action(QStringLiteral("mailSettings"))->trigger();
    // The same pointer comes back, so a second trigger brings up the open window instead of making
    // another.
    EXPECT_EQ(w->tools().find(QStringLiteral("Настройка проверки E-Mail ")), window);
}

// A password in the sealed form that cannot be opened is reported at start as one warning naming
// the field and the box.
TEST_F(MailProgramTest, AnUnreadableCredentialIsToldAtStart)
{
    writeMail(QStringLiteral("[3]\r\nПароль=*VXP1*bm90IHNlYWxlZA==\r\n"));
    auto w = start();
    ASSERT_FALSE(prompts.messages.isEmpty());
    // Box names count from one while sections count from zero, so section [3] is «Четвертый».
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("«Пароль» ящика «Четвертый»")))
        << prompts.messages[0].text.toStdString();
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
}

// With no mail file at all, the start raises no message and the save asks the protection for
// nothing.
TEST_F(MailProgramTest, AFreshUsersStartAndSaveAskForNoKey)
{
    auto w = start();
    EXPECT_TRUE(prompts.messages.isEmpty());
    w->action(QStringLiteral("saveSettings"))->trigger();
    // The placeholders of five empty accounts are no secrets: nothing sealed,
    // no key asked for, and the file is marked as in today's forms.
    EXPECT_TRUE(protection.requests.isEmpty());
    EXPECT_EQ(protection.protects, 0);
    const IniFile mail(dir.filePath(QStringLiteral("ivan mail.ini")));
    // An empty account's password is written as a fixed placeholder that is not sealed.
    EXPECT_EQ(mail.readString(u"0", u"Пароль", QString()), QStringLiteral("7nLNv"));
    // The main settings file's Совместимость section records mail.ini=1, so later starts treat the
    // mail file as already converted.
    EXPECT_EQ(IniFile(settingsFile()).readString(u"Совместимость", u"mail.ini", QString()),
              QStringLiteral("1"));
}

// An old user's plain credentials in mail.ini and sms.ini raise one box at start. A save then
// writes them back unchanged, without sealing them or marking the files as converted.
TEST_F(MailProgramTest, AnOldUsersFilesComeBackAsTheyWereAndOneBoxNamesThem)
{
    writeMail(QStringLiteral("[0]\r\nХост=pop.example.test\r\nЛогин=user1\r\nПароль=pw-old-1\r\n"
                             "Включен=1\r\n"));
    test::writeAll(dir.filePath(QStringLiteral("ivan sms.ini")),
                   toCp1251(QStringLiteral("[Настройки]\r\nСервер=smtp.example.test\r\n"
                                           "Пароль=s3cret-pw\r\n")));
    auto w = start();
    // One box, naming the files and the way out.
    ASSERT_EQ(prompts.messages.size(), 1);
    const QString text = prompts.messages[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("mail.ini, sms.ini"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("sovmest"))) << text.toStdString();
    // Its plain host is no damage to retype: sovmest mends it.
    EXPECT_FALSE(text.contains(QStringLiteral("Введите его заново"))) << text.toStdString();

    w->action(QStringLiteral("saveSettings"))->trigger();
    const IniFile mail(dir.filePath(QStringLiteral("ivan mail.ini")));
    // Host, login and password read back exactly as written, so the save neither encoded nor
    // sealed them.
    EXPECT_EQ(mail.readString(u"0", u"Хост", QString()), QStringLiteral("pop.example.test"));
    EXPECT_EQ(mail.readString(u"0", u"Логин", QString()), QStringLiteral("user1"));
    EXPECT_EQ(mail.readString(u"0", u"Пароль", QString()), QStringLiteral("pw-old-1"));
    EXPECT_EQ(protection.protects, 0);
    // Still open to the converter.
    EXPECT_TRUE(
        IniFile(settingsFile()).readString(u"Совместимость", u"mail.ini", QString()).isEmpty());
    // The conversion marker is written only to the main settings file, never into the mail file.
    EXPECT_FALSE(mail.sectionExists(u"Совместимость"));
}

TEST_F(MailProgramTest, UnreadableCredentialsAreToldInOneBox)
{
    // Section [0] has the login "!!", [2] a password in the sealed form that does not open, and
    // [4] the host "*broken*"; their boxes are «Первый», «Третий» and «Пятый».
    writeMail(QStringLiteral("[0]\r\nЛогин=!!\r\n[2]\r\nПароль=*VXP1*bm90IHNlYWxlZA==\r\n"
                             "[4]\r\nХост=*broken*\r\n"));
    // Converted before, so only the damage is told.
    start(QStringLiteral("[Совместимость]\r\nmail.ini=1\r\n"));
    ASSERT_EQ(prompts.messages.size(), 1);
    const QString text = prompts.messages[0].text;
    for (const char16_t *field :
         {u"«Логин» ящика «Первый»", u"«Пароль» ящика «Третий»", u"«Хост» ящика «Пятый»"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(field))) << text.toStdString();
    // With mail.ini=1 given to start, the box carries no advice to run sovmest.
    EXPECT_FALSE(text.contains(QStringLiteral("sovmest")));
}

// A sealed password whose key is not yet at hand keeps the mail part waiting while the clock runs.
// A check asked for meanwhile is held, and a save keeps the sealed text, until the key comes.
TEST_F(MailProgramTest, SealedPasswordsWaitForTheKeyWhileTheClockGoesOn)
{
    test::FakeProtection sealer;
    // A second FakeProtection with default settings seals "secret"; the fixture's protection opens
    // it later, as the password check after release() shows.
    const QString sealed =
        *CredentialCodec(&sealer).writePassword(QStringLiteral("secret"), QString()).value;
    writeMail(QStringLiteral("[0]\r\nПароль=%1\r\n").arg(sealed));
    // keyAtHand = false makes the start request the key, and hold keeps that request open until
    // protection.release() is called.
    protection.keyAtHand = false;
    protection.hold = true;
    auto w = start();
    EXPECT_TRUE(w->program.mail().waitsForKey());
    EXPECT_EQ(protection.requests, QList<DataProtection::KeyNeed>{DataProtection::KeyNeed::Open});
    // A check asked for meanwhile waits; a save keeps the sealed value as it is.
    w->action(QStringLiteral("mailCheck"))->trigger();
    // online.asked counts how often the check asked to go online; zero shows the check was held,
    // not run.
    EXPECT_EQ(online.asked, 0);
    w->action(QStringLiteral("saveSettings"))->trigger();
    EXPECT_EQ(
        IniFile(dir.filePath(QStringLiteral("ivan mail.ini"))).readString(u"0", u"Пароль", {}),
        sealed);

    // Releasing the key opens the password and lets the held check run once, with no message.
    protection.release();
    EXPECT_FALSE(w->program.mail().waitsForKey());
    EXPECT_EQ(w->program.mail().settings().accounts[0].password, QStringLiteral("secret"));
    EXPECT_EQ(online.asked, 1);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// A password sealed under another key is reported only after the key arrives, when opening it is
// first tried.
TEST_F(MailProgramTest, APasswordThatDoesNotOpenOnceTheKeyComesIsToldThen)
{
    test::FakeProtection other;
    // This key differs from the fixture protection's key, so the fixture cannot open what this one
    // seals.
    other.key = "K2:";
    writeMail(
        QStringLiteral("[1]\r\nПароль=%1\r\n")
            .arg(
                *CredentialCodec(&other).writePassword(QStringLiteral("secret"), QString()).value));
    protection.keyAtHand = false;
    protection.hold = true;
    auto w = start(QStringLiteral("[Совместимость]\r\nmail.ini=1\r\n"));
    // While the key is held nothing is reported, and the mail.ini=1 marker keeps the conversion
    // box out too.
    EXPECT_TRUE(prompts.messages.isEmpty());
    protection.release();
    ASSERT_EQ(prompts.messages.size(), 1);
    // Section [1] is the second box, «Второй».
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("«Пароль» ящика «Второй»")))
        << prompts.messages[0].text.toStdString();
}
