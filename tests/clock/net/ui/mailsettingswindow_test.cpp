/*
 * These tests drive the mail-check settings window against a MailCheck and the fixture's fake
 * protection, prompts and settings store. Each test opens a window on the check's current
 * settings, types into child widgets found by object name, presses named buttons, and then reads
 * what the check took over and what was written to the mail ini file. The password cases steer the
 * protection fake through keyAtHand, hold, broken and release. They show that sealing waits for a
 * key, that a missing key keeps the typed text, and that passwords in the text form are sealed
 * once a key is at hand.
 */
#include "clock/net/logic/MailCheck.h"
#include "clock/net/ui/MailSettingsWindow.h"
#include "clock/net/ui/NoticeBox.h"
#include "common/Cp1251.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "common/Xxe.h"
#include "tests/support/FeatureFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vremix;
using namespace vremix::net;
using namespace vremix::test;

namespace {

class MailSettingsWindowTest : public FeatureFixture
{
protected:
    QString mailFile() const { return dir.filePath(QStringLiteral("ivan mail.ini")); }

    // Replaces any earlier window, so each open starts from the check's current settings. The
    // comma is the decimal separator the window reads with. The save callback saves the settings
    // store along with the mail file, and the help callback records topic numbers.
    MailSettingsWindow &open()
    {
        window = std::make_unique<MailSettingsWindow>(
            mail, &protection, prompts, u',', [this] { return store.save(); },
            [this](int topic) { helpTopics.append(topic); });
        window->show();
        return *window;
    }
    // Finds a child by object name; findChild gives null when no child of that type has the name.
    template <class W> W *child(const char *name)
    {
        return window->findChild<W *>(QLatin1String(name));
    }
    void type(const char *name, const QString &text) { child<QLineEdit>(name)->setText(text); }
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

    NoticeBox notice;
    MailCheck mail{ctx, notice, [] {}};
    std::unique_ptr<MailSettingsWindow> window;
    QList<int> helpTopics;
};

} // namespace

TEST_F(MailSettingsWindowTest, ShowsTheSettingsWithMaskedPasswords)
{
    MailSettings s = mail.settings();
    // 150000 ms is 2.5 minutes, and the box shows whole minutes only, so it shows 2.
    s.intervalMs = 150000; // 2.5 minutes show as 2
    s.accounts[1].host = QStringLiteral("pop.example.ru");
    s.accounts[1].password = QStringLiteral("secret");
    s.accounts[1].port = 995;
    s.accounts[1].enabled = true;
    mail.apply(s);
    MailSettingsWindow &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Настройка проверки E-Mail "));
    EXPECT_EQ(child<QLineEdit>("interval")->text(), QStringLiteral("2"));
    EXPECT_EQ(child<QLineEdit>("account1Host")->text(), QStringLiteral("pop.example.ru"));
    EXPECT_EQ(child<QLineEdit>("account1Port")->text(), QStringLiteral("995"));
    EXPECT_TRUE(child<QCheckBox>("account1Enabled")->isChecked());
    // All five accounts, 0 to 4, must mask their password boxes.
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "account" + QByteArray::number(i) + "Password";
        EXPECT_EQ(child<QLineEdit>(name.constData())->echoMode(), QLineEdit::Password) << i;
    }
    EXPECT_EQ(child<QPushButton>("save")->text(), QStringLiteral("Сохранить "));
    click("help");
    EXPECT_EQ(helpTopics, QList<int>{20});
    // Cancel hides the window and writes no mail file.
    click("cancel");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFile::exists(mailFile()));
}

TEST_F(MailSettingsWindowTest, SaveTakesTheBoxesOverAndWritesSealedPasswords)
{
    open();
    child<QCheckBox>("enabled")->setChecked(true);
    child<QCheckBox>("notify")->setChecked(true);
    child<QCheckBox>("onlyOnSizeChange")->setChecked(false);
    // "1,5" is read with the comma as the decimal point: 1.5 minutes, or 90000 ms, which is both
    // the timer interval and the value written.
    type("interval", QStringLiteral("1,5"));
    type("account0Host", QStringLiteral("pop.example.ru"));
    type("account0Login", QStringLiteral("ivan"));
    type("account0Password", QStringLiteral("пароль"));
    type("account0Port", QStringLiteral("995"));
    type("account0Name", QStringLiteral("Дом"));
    child<QCheckBox>("account0Enabled")->setChecked(true);
    click("save");
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages[0].text.toStdString();
    EXPECT_FALSE(window->isVisible());

    EXPECT_TRUE(mail.timer().isActive());
    EXPECT_EQ(mail.timer().interval(), 90000);
    const IniFile ini(mailFile());
    EXPECT_EQ(ini.readInteger(u"Общие", u"Интервал", 0), 90000);
    EXPECT_TRUE(ini.readBool(u"Общие", u"Оповещение", false));
    EXPECT_FALSE(ini.readBool(u"Общие", u"От_размера", true));
    EXPECT_EQ(ini.readString(u"0", u"Название", QString()), QStringLiteral("Дом"));
    EXPECT_EQ(ini.readInteger(u"0", u"Порт", 0), 995);
    const QString password = ini.readString(u"0", u"Пароль", QString());
    // The stored password must be in the sealed form and must read back through the same
    // protection as the typed text.
    EXPECT_TRUE(CredentialCodec::isPasswordForm(password));
    EXPECT_EQ(CredentialCodec(&protection).readPassword(password, QString()).value,
              QStringLiteral("пароль"));
    // The settings file itself is part of the same save.
    EXPECT_TRUE(QFile::exists(settingsFile()));
}

TEST_F(MailSettingsWindowTest, ABoxThatFailsStopsTheSaveAndKeepsTheWindow)
{
    struct Case
    {
        const char *box;
        QString text;
        QString message;
    };
    const Case cases[] = {
        {"interval", QStringLiteral("abc"),
         QStringLiteral("'abc' is not a valid floating point value")},
        {"account2Port", QStringLiteral("11x"),
         QStringLiteral("'11x' is not a valid integer value")},
        {"account3Port", QStringLiteral("70000"), QStringLiteral("«Четвертый»")},
        {"account1Login", QString(64, u'л'), QStringLiteral("«Логин» ящика «Второй»")},
        {"account4Host", QString(70, u'h'), QStringLiteral("«Хост» ящика «Пятый»")},
    };
    // A fresh window for each case means text typed for an earlier case does not carry over. Each
    // bad box must give exactly one message, keep the window open and leave the mail file
    // unwritten.
    for (const Case &c : cases) {
        open();
        prompts.messages.clear();
        child<QCheckBox>("enabled")->setChecked(true);
        child<QCheckBox>("notify")->setChecked(true);
        type(c.box, c.text);
        click("save");
        ASSERT_EQ(prompts.messages.size(), 1) << c.box;
        EXPECT_TRUE(prompts.messages[0].text.contains(c.message))
            << prompts.messages[0].text.toStdString();
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(QFile::exists(mailFile()));
        // The two switches before the boxes are taken over all the same.
        EXPECT_TRUE(mail.settings().checkEnabled);
        EXPECT_TRUE(mail.settings().notify);
        EXPECT_EQ(mail.settings().accounts[1].login, mail.settings().accounts[0].login);
    }
}

TEST_F(MailSettingsWindowTest, NoticeIsAnOwnerlessTopmostBoxTheNextRunCloses)
{
    // The check's notice box has no parent, is not modal, stays on top and uses the Information
    // icon.
    notice.show(QStringLiteral("Проверка почты от Vremix"),
                QStringLiteral("У Вас есть неполученная почта !!! \n Дом"));
    QMessageBox *box = notice.box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Проверка почты от Vremix"));
    EXPECT_EQ(box->text(), QStringLiteral("У Вас есть неполученная почта !!! \n Дом"));
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A run closes it.
    mail.run();
    EXPECT_FALSE(box->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.box() == nullptr; }, 2000));
}

TEST_F(MailSettingsWindowTest, ATypedPasswordWaitsForTheKeyHereAndNothingIsTakenOverWithout)
{
    // With no key at hand and the request held, the save must stop at the key request.
    protection.keyAtHand = false;
    protection.hold = true;
    open();
    type("account0Password", QStringLiteral("пароль"));
    type("account0Name", QStringLiteral("Дом"));
    click("save");
    // The key is asked for to seal, from this window; nothing is taken over
    // or written meanwhile, and the window waits.
    EXPECT_EQ(protection.requests, QList<DataProtection::KeyNeed>{DataProtection::KeyNeed::Seal});
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(QFile::exists(mailFile()));
    // The name typed for account 0 has not been taken over; the settings still hold "none".
    EXPECT_EQ(mail.settings().accounts[0].name, QStringLiteral("none"));

    // Release completes the held save: the window closes and the password is written in a form
    // that reads back as the typed text.
    protection.release();
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages[0].text.toStdString();
    EXPECT_FALSE(window->isVisible());
    const QString stored = IniFile(mailFile()).readString(u"0", u"Пароль", QString());
    EXPECT_EQ(CredentialCodec(&protection).readPassword(stored, QString()).value,
              QStringLiteral("пароль"));

    // No key to be had: said so, and the window keeps what was typed.
    protection.broken = true;
    open();
    type("account1Password", QStringLiteral("другой"));
    click("save");
    protection.release();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("Пароль не может быть сохранён")))
        << prompts.messages[0].text.toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(child<QLineEdit>("account1Password")->text(), QStringLiteral("другой"));
    EXPECT_EQ(IniFile(mailFile()).readString(u"0", u"Пароль", QString()), stored);
}

TEST_F(MailSettingsWindowTest, AnEmptyPasswordAndThePlaceholderNeedNoKey)
{
    protection.keyAtHand = false;
    open();
    // The placeholder is shown as in the sender's window; left as it is, or
    // emptied, nothing is sealed.
    EXPECT_EQ(child<QLineEdit>("account0Password")->text(), CredentialCodec::placeholderValue());
    type("account1Password", QString());
    click("save");
    EXPECT_TRUE(protection.requests.isEmpty());
    const IniFile ini(mailFile());
    // Both stored values are the fixed strings written when no password is sealed.
    EXPECT_EQ(ini.readString(u"0", u"Пароль", QString()), QStringLiteral("7nLNv"));
    EXPECT_EQ(ini.readString(u"1", u"Пароль", QString()), QStringLiteral("+"));
}

TEST_F(MailSettingsWindowTest, PasswordsLeftInTheTextFormAreSealedWhenTheWindowSaves)
{
    // An earlier release kept this password in today's text form; the mail
    // check looked for an existing key at start and found none.
    writeAll(mailFile(),
             toCp1251(QStringLiteral("[2]\r\nПароль=%1\r\n").arg(*xxeEncode(u"old-pw"))));
    protection.keyAtHand = false;
    protection.hold = true;
    // Building a check from this file asks for a key to open the stored password. A broken release
    // leaves that password in its text form.
    MailCheck fromFile{ctx, notice, [] {}};
    EXPECT_EQ(protection.requests, QList<DataProtection::KeyNeed>{DataProtection::KeyNeed::Open});
    protection.broken = true;
    protection.release();
    protection.broken = false;
    protection.requests.clear();
    window = std::make_unique<MailSettingsWindow>(
        fromFile, &protection, prompts, u',', [this] { return store.save(); }, [](int) {});
    window->show();
    type("account0Name", QStringLiteral("Дом"));
    click("save");
    // The save from the window asks for a key to seal the password still in text form.
    EXPECT_EQ(protection.requests, QList<DataProtection::KeyNeed>{DataProtection::KeyNeed::Seal});

    // No key to be had: the rest is saved all the same, the password as it was.
    protection.broken = true;
    protection.release();
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages[0].text.toStdString();
    // Without a key the save still writes the other fields, and the password stays in the text
    // form it had.
    EXPECT_EQ(IniFile(mailFile()).readString(u"2", u"Пароль", QString()), *xxeEncode(u"old-pw"));
    EXPECT_EQ(IniFile(mailFile()).readString(u"0", u"Название", QString()), QStringLiteral("Дом"));

    // With the key, the next save seals it.
    protection.broken = false;
    window = std::make_unique<MailSettingsWindow>(
        fromFile, &protection, prompts, u',', [this] { return store.save(); }, [](int) {});
    window->show();
    // With a working protection, this save seals the old password, and it reads back unchanged.
    click("save");
    protection.release();
    const QString stored = IniFile(mailFile()).readString(u"2", u"Пароль", QString());
    EXPECT_TRUE(CredentialCodec::isPasswordForm(stored)) << stored.toStdString();
    EXPECT_EQ(CredentialCodec(&protection).readPassword(stored, QString()).value,
              QStringLiteral("old-pw"));
}
