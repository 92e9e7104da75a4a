/*
 * Drives SmsWindow through its widgets, found by object name, and checks what it writes to
 * sms.ini, the address book, the gateway lists and the user settings file. Before each test, SetUp
 * writes a two-scheme transliteration file and a delivered list with one gateway. open() builds a
 * fresh window around the test clock, the prompt recorder and a help callback that records topics.
 * SmsSendingTest adds a local SMTP test server and fills in the server fields, and SmsFaultsTest
 * sends once against a FaultyServer for each Fault value. The tests cover credential encoding and
 * waits for the key, validation that keeps the window open, list navigation, the wording of
 * errors, transliteration, and text split into numbered parts.
 */
#include "clock/net/logic/AddressBook.h"
#include "clock/net/ui/SmsWindow.h"
#include "common/Cp1251.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "common/Xxe.h"
#include "tests/clock/net/logic/SmtpTestServer.h"
#include "tests/support/FaultyServer.h"
#include "tests/support/FeatureFixture.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace vremix;
using namespace vremix::net;
using namespace vremix::test;
using namespace Qt::StringLiterals;

namespace {

class SmsWindowTest : public FeatureFixture
{
protected:
    void SetUp() override
    {
        // The default scheme maps only the letters the transliteration test uses; "other" exists
        // so that the scheme box has two entries.
        writeAll(files.transliteration,
                 toCp1251(u"[default]\r\nп=p\r\nр=r\r\nи=i\r\nв=v\r\nе=e\r\nт=t\r\nщ=sch\r\n"
                          u"[other]\r\nп=P\r\n"_s));
        // Recipients bound to this gateway get its suffix added to their address.
        writeAll(files.deliveredGateways,
                 toCp1251(u"[Оператор]\r\nшлюз=@sms.example.ru\r\nинфа=для теста\r\n"_s));
    }
    SmsWindow &open()
    {
        // The new window is built before the old one is destroyed, because the assignment only
        // happens after make_unique returns.
        window = std::make_unique<SmsWindow>(
            files, &protection, prompts, [this] { return now; },
            [this](int topic) { helpTopics.append(topic); });
        window->show();
        return *window;
    }
    template <class W> W *child(const char *name)
    {
        W *w = window->findChild<W *>(QLatin1String(name));
        // A missing widget is reported with its object name.
        EXPECT_TRUE(w) << name;
        return w;
    }
    void type(const char *name, const QString &text) { child<QLineEdit>(name)->setText(text); }
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Index 0 is the message memo, any other index the transliterated one.
    QPlainTextEdit *memo(int i) { return child<QPlainTextEdit>(i == 0 ? "message" : "translit"); }
    // A mouse click on the list's row that reads `text`.
    void pick(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // The list's tab is made current and the row scrolled into view first, so the click at the
        // row's center reaches that row through the viewport as a user's would.
        child<QTabWidget>("pages")->setCurrentIndex(2);
        list->scrollToItem(found[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found[0]).center());
    }

    QString shared(const QString &name) const { return dir.filePath(name); }
    // Fields in SmsFiles order: settings, book, gateways, delivered gateways, transliteration and
    // user settings; the first two and the last come from the user profile, the others from the
    // shared folder.
    SmsFiles files{profile.userFile(u" sms.ini"),   profile.userFile(u" book.ini"),
                   dir.filePath(u"shluz.ini"_s),    dir.filePath(u"delivered-shluz.ini"_s),
                   dir.filePath(u"translit.ini"_s), profile.userFile(u" Vremix.ini")};
    std::unique_ptr<SmsWindow> window;
    QList<int> helpTopics;
};

TEST_F(SmsWindowTest, SettingsAreShownAndKeptOnClose)
{
    SmsWindow &w = open();
    EXPECT_EQ(w.windowTitle(), u"Отправка SMS/E-Mail"_s);
    // A user who never saved sees the placeholder decoded, as in the mail settings.
    EXPECT_EQ(child<QLineEdit>("server")->text(), CredentialCodec::placeholderValue());
    EXPECT_EQ(child<QLineEdit>("password")->text(), CredentialCodec::placeholderValue());
    // Defaults for a never saved window: port 25 and the sender name "нету".
    EXPECT_EQ(child<QLineEdit>("port")->text(), u"25"_s);
    EXPECT_EQ(child<QLineEdit>("senderName")->text(), u"нету"_s);
    EXPECT_EQ(child<QLineEdit>("password")->echoMode(), QLineEdit::Password);

    type("server", u"smtp.example.ru"_s);
    type("port", u"587"_s);
    type("login", u"ivan"_s);
    type("password", u"тайна"_s);
    child<QCheckBox>("authenticate")->setChecked(true);
    type("senderName", u"Иван"_s);
    // close() returns true once the settings have been written.
    EXPECT_TRUE(w.close());

    const IniFile ini(files.settings);
    const QString section = u"Настройки"_s;
    EXPECT_EQ(ini.readString(section, u"От_кого", {}), u"Иван"_s);
    EXPECT_EQ(ini.readInteger(section, u"Порт", 0), 587);
    EXPECT_TRUE(ini.readBool(section, u"Аутентификация", false));
    // The server is stored in encoded form and decodes back to what was typed.
    EXPECT_EQ(*CredentialCodec::decodeText(ini.readString(section, u"Сервер", {}), {}).value,
              u"smtp.example.ru"_s);
    const QString stored = ini.readString(section, u"Пароль", {});
    EXPECT_TRUE(CredentialCodec::isPasswordForm(stored));
    // The password is kept in password form, and the typed text does not appear in it.
    EXPECT_FALSE(stored.contains(u"тайна"_s));

    open();
    EXPECT_EQ(child<QLineEdit>("server")->text(), u"smtp.example.ru"_s);
    EXPECT_EQ(child<QLineEdit>("password")->text(), u"тайна"_s);
    EXPECT_TRUE(child<QCheckBox>("authenticate")->isChecked());
    click("help");
    // The help button passes its topic number to the callback.
    EXPECT_EQ(helpTopics, QList<int>({21}));
}

TEST_F(SmsWindowTest, ANeverSavedWindowWritesThePlaceholdersBackAndAsksForNoKey)
{
    // With no key at hand, saving only the placeholders must not ask for one.
    protection.keyAtHand = false;
    SmsWindow &w = open();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(protection.requests.isEmpty());
    const IniFile ini(files.settings);
    for (const char16_t *key : {u"Сервер", u"Логин", u"Пароль"})
        EXPECT_EQ(ini.readString(u"Настройки", QString::fromUtf16(key), {}), u"7nLNv"_s);
    // Saving also sets the compatibility mark for sms.ini in the user settings file.
    EXPECT_EQ(IniFile(files.userSettings).readString(u"Совместимость", u"sms.ini", {}), u"1"_s);
}

TEST_F(SmsWindowTest, ATypedPasswordIsSealedOnceTheKeyComesAndTheWindowWaitsForIt)
{
    protection.keyAtHand = false;
    // With hold set, key requests wait until release() is called.
    protection.hold = true;
    SmsWindow &w = open();
    type("password", u"тайна"_s);
    // A typed password needs sealing, so close() fails, the window stays and nothing is written
    // until the key comes.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(files.settings));
    EXPECT_EQ(protection.requests, QList<DataProtection::KeyNeed>{DataProtection::KeyNeed::Seal});
    protection.release();
    // The released key lets the window seal, write the settings and hide itself.
    EXPECT_FALSE(w.isVisible());
    const QString stored = IniFile(files.settings).readString(u"Настройки", u"Пароль", {});
    EXPECT_EQ(CredentialCodec(&protection).readPassword(stored, {}).value, u"тайна"_s);

    // The next window opens the sealed password only once the key is at hand.
    protection.keyAtHand = false;
    open();
    // The sealed password stays blank until the key is released, and then fills in.
    EXPECT_EQ(child<QLineEdit>("password")->text(), QString());
    protection.release();
    EXPECT_EQ(child<QLineEdit>("password")->text(), u"тайна"_s);
}

TEST_F(SmsWindowTest, APortThatIsNoNumberKeepsTheWindowOpen)
{
    SmsWindow &w = open();
    type("port", u"25a"_s);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(prompts.messages.size(), 1);
    // The port check fails before anything is written, so no sms.ini exists; a valid port lets the
    // window close.
    EXPECT_EQ(prompts.messages[0].text, u"'25a' is not a valid integer value"_s);
    EXPECT_FALSE(QFile::exists(files.settings));
    type("port", u"25"_s);
    EXPECT_TRUE(w.close());
}

TEST_F(SmsWindowTest, TheAddressBookButtonsWriteTheFilesAtOnce)
{
    open();
    auto *people = child<QListWidget>("recipients");
    auto *gateways = child<QListWidget>("gateways");
    EXPECT_EQ(gateways->count(), 1); // the delivered list

    click("recipientAdd");
    // A second add with the same default name still leaves a single entry in the book.
    click("recipientAdd");
    // The book holds recipients only; its mark is in the settings file, where
    // it keeps the converter for old releases away.
    EXPECT_EQ(IniFile(files.book).sections(), QStringList({u"Новый адресат"_s}));
    EXPECT_EQ(IniFile(files.userSettings).readString(u"Совместимость", u"book.ini", {}), u"1"_s);
    EXPECT_EQ(people->count(), 1);
    pick(people, u"Новый адресат"_s);
    EXPECT_EQ(child<QLineEdit>("recipientAddress")->text(), u"нет"_s);

    // Renaming: replace the picked one with what the boxes say, bound to the shown gateway.
    pick(gateways, u"Оператор"_s);
    type("name", u"Мама"_s);
    type("recipientAddress", u"79161234567"_s);
    // Replace renames the picked recipient to the typed name and binds it to the gateway shown.
    click("recipientReplace");
    EXPECT_EQ(IniFile(files.book).sections(), QStringList({u"Мама"_s}));
    EXPECT_EQ(people->count(), 1);

    // The "Кому" list knows her and builds her address.
    auto *to = child<QComboBox>("to");
    ASSERT_EQ(to->count(), 1);
    emit to->textActivated(u"Мама"_s);
    // The address is the recipient's number followed by the gateway suffix.
    EXPECT_EQ(child<QLineEdit>("address")->text(), u"79161234567@sms.example.ru"_s);

    // A gateway change goes to the data folder's own list, starting from the delivered one.
    click("gatewayAdd");
    // The first gateway change copies the delivered list into the data folder's own file and
    // appends to it; the delivered file stays as it was.
    EXPECT_EQ(IniFile(files.gateways).sections(), QStringList({u"Оператор"_s, u"Новый шлюз"_s}));
    EXPECT_EQ(IniFile(files.deliveredGateways).sections(), QStringList({u"Оператор"_s}));
    pick(gateways, u"Новый шлюз"_s);
    click("gatewayRemove");
    EXPECT_EQ(gateways->count(), 1);
    pick(people, u"Мама"_s);
    // Picking a recipient also shows the suffix of the gateway it is bound to.
    EXPECT_EQ(child<QLineEdit>("gatewaySuffix")->text(), u"@sms.example.ru"_s);
    click("recipientRemove");
    EXPECT_EQ(people->count(), 0);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(SmsWindowTest, ArrowKeysChooseInBothListsAsAClickDoes)
{
    // Addresses are stored xxe-encoded, and each recipient names its gateway section.
    writeAll(
        files.book,
        toCp1251(
            u"[Мама]\r\nАдрес=%1\r\nШлюз=Оператор\r\n[Папа]\r\nАдрес=%2\r\nШлюз=Связь\r\n"_s.arg(
                *xxeEncode(u"79161234567"), *xxeEncode(u"79037654321"))));
    writeAll(files.deliveredGateways,
             toCp1251(u"[Оператор]\r\nшлюз=@sms.example.ru\r\nинфа=для теста\r\n"
                      u"[Связь]\r\nшлюз=@svyaz.example.ru\r\nинфа=второй\r\n"_s));
    open();
    child<QTabWidget>("pages")->setCurrentIndex(2);
    const QStringList fields = {u"name"_s, u"recipientAddress"_s, u"gatewayName"_s,
                                u"gatewaySuffix"_s, u"gatewayInfo"_s};
    const QStringList mama = {u"Мама"_s, u"79161234567"_s, u"Оператор"_s, u"@sms.example.ru"_s,
                              u"для теста"_s};
    const QStringList papa = {u"Папа"_s, u"79037654321"_s, u"Связь"_s, u"@svyaz.example.ru"_s,
                              u"второй"_s};
    // A gateway fills its own group only; the recipient's boxes keep what they had.
    const QStringList operatorGate = {u"Папа"_s, u"79037654321"_s, u"Оператор"_s,
                                      u"@sms.example.ru"_s, u"для теста"_s};
    const QStringList svyazGate = {u"Папа"_s, u"79037654321"_s, u"Связь"_s, u"@svyaz.example.ru"_s,
                                   u"второй"_s};
    // One key press on a list and the five box texts expected after it.
    struct Step
    {
        const char *list;
        Qt::Key key;
        QStringList shown; // the boxes of `fields` afterwards
    };
    // With no row chosen yet, any move key goes to the first row.
    const Step steps[] = {
        {"recipients", Qt::Key_Down, mama},       {"recipients", Qt::Key_End, papa},
        {"recipients", Qt::Key_Up, mama},         {"recipients", Qt::Key_Down, papa},
        {"gateways", Qt::Key_Down, operatorGate}, {"gateways", Qt::Key_End, svyazGate},
        {"gateways", Qt::Key_Home, operatorGate},
    };
    int n = 0;
    for (const Step &step : steps) {
        // Numbers each step in failure output.
        SCOPED_TRACE(n++);
        QTest::keyClick(child<QListWidget>(step.list), step.key);
        for (qsizetype i = 0; i < fields.size(); ++i)
            EXPECT_EQ(child<QLineEdit>(fields[i].toLatin1().constData())->text(), step.shown[i])
                << fields[i].toStdString();
    }

    // A click on the row already chosen shows it again over what was typed.
    type("recipientAddress", u"опечатка"_s);
    pick(child<QListWidget>("recipients"), u"Папа"_s);
    // Clicking the chosen row again reloads its stored address over the typo.
    EXPECT_EQ(child<QLineEdit>("recipientAddress")->text(), u"79037654321"_s);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(SmsWindowTest, AnUnreadableFieldIsNamedWithItsQuotesOnce)
{
    writeAll(files.settings, toCp1251(u"[Настройки]\r\nСервер=!!broken\r\n"_s));
    // Both values cannot be decoded: the settings one is reported on open, the book one only when
    // its recipient is picked.
    writeAll(files.book, toCp1251(u"[Мама]\r\nАдрес=!!broken\r\nШлюз=Оператор\r\n"_s));
    open();
    ASSERT_EQ(prompts.messages.size(), 1);
    pick(child<QListWidget>("recipients"), u"Мама"_s);
    ASSERT_EQ(prompts.messages.size(), 2); // one click, one box
    const QString names[] = {u"«Сервер» настроек SMS"_s, u"«Адрес» адресата «Мама»"_s};
    for (int i = 0; i < 2; ++i) {
        const QString &text = prompts.messages[i].text;
        EXPECT_TRUE(text.contains(names[i])) << text.toStdString();
        // Each field name carries its quotes exactly once.
        EXPECT_FALSE(text.contains(u"««"_s) || text.contains(u"»»"_s)) << text.toStdString();
    }
}

TEST_F(SmsWindowTest, TransliterationFillsTheSecondMemo)
{
    open();
    type("subject", u"Привет"_s);
    memo(0)->setPlainText(u"привет\nщит"_s);
    // Counts come out one below the character count including the line break: 9 here, and 11 below
    // for the 12 characters of the transliterated text.
    EXPECT_EQ(child<QLabel>("counter1")->text(), u"9"_s);
    click("transliterate");
    // Transliteration uses the default scheme and converts the subject too.
    EXPECT_EQ(child<QComboBox>("scheme")->currentText(), u"default"_s);
    EXPECT_EQ(child<QLineEdit>("subject")->text(), u"privet"_s);
    EXPECT_EQ(memo(1)->toPlainText(), u"privet\nschit"_s);
    EXPECT_EQ(child<QLabel>("counter2")->text(), u"11"_s);
}

class SmsSendingTest : public SmsWindowTest
{
protected:
    void SetUp() override
    {
        SmsWindowTest::SetUp();
        const QString why = SmtpTestServer::unavailable();
        if (!why.isEmpty())
            VREMIX_SKIP_WITHOUT_TOOL(why.toStdString());
        ASSERT_TRUE(server.start());
        open();
        window->smtpOptions().extraCaCertificates = server.certificates;
        window->smtpOptions().timeoutMs = 5000;
        // A 10 ms pause between parts keeps the part tests fast.
        window->partPause().setInterval(10);
        type("server", u"127.0.0.1"_s);
        type("port", QString::number(server.plainPort));
        child<QCheckBox>("authenticate")->setChecked(true);
        type("login", u"alice"_s);
        type("password", u"секрет"_s);
        type("senderAddress", u"clock@example.com"_s);
        type("address", u"ivan@example.com"_s);
        type("subject", u"Тест"_s);
    }
    // Returns the result of the send started by the button, or false if it does not finish within
    // 20 s.
    bool sendAndWait(const char *button)
    {
        std::optional<bool> done;
        // The connection ends with this call: a later sending must not reach `done`.
        QObject receiver;
        QObject::connect(window.get(), &SmsWindow::sendingFinished, &receiver,
                         [&](bool ok) { done = ok; });
        click(button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, 20000));
        return done.value_or(false);
    }
    QStringList body(int n)
    {
        // The first part of message n, decoded from base64 windows-1251 and split into lines, with
        // empty lines left out.
        const QJsonObject part = server.message(n)[u"parts"_s].toArray()[0].toObject();
        return fromCp1251(QByteArray::fromBase64(part[u"base64"_s].toString().toLatin1()))
            .split(u"\r\n"_s, Qt::SkipEmptyParts);
    }

    SmtpTestServer server;
};

TEST_F(SmsSendingTest, ATextGoesInNumberedPartsAndComesBack)
{
    // Lines of 30, 40 and 10 characters with a part length of 64: the first two lines together
    // (71) do not fit, so part 1 holds the 30-character line and part 2 the other two, each ending
    // with its "-NofM-" marker.
    const QString text = QString(30, u'а') + u'\n' + QString(40, u'б') + u'\n' + QString(10, u'в');
    memo(0)->setPlainText(text);
    type("partLength1", u"64"_s);
    ASSERT_TRUE(sendAndWait("sendParts1"));
    ASSERT_EQ(server.messageCount(), 2);
    EXPECT_EQ(body(1), QStringList({QString(30, u'а'), u"-1of2-"_s}));
    EXPECT_EQ(body(2), QStringList({QString(40, u'б'), QString(10, u'в'), u"-2of2-"_s}));
    EXPECT_EQ(server.message(1)[u"subject"_s].toString(), u"Тест"_s);
    // The message memo still holds the full text after sending.
    EXPECT_EQ(memo(0)->toPlainText(), text);
    EXPECT_TRUE(prompts.messages.isEmpty());

    // Whole, and the transliterated memo.
    memo(1)->setPlainText(u"privet"_s);
    ASSERT_TRUE(sendAndWait("sendTranslit"));
    // The transliterated memo is sent whole, as the third message.
    EXPECT_EQ(body(3), QStringList({u"privet"_s}));
}

TEST_F(SmsSendingTest, AFailedPartStopsTheRestAndTheTextComesBack)
{
    // The server turns this recipient away, and the prompt names the reply code 550.
    type("address", u"nobody@example.com"_s);
    const QString text = u"один\nдва\nтри"_s;
    memo(0)->setPlainText(text);
    type("partLength1", u"3"_s);
    // A part length of 3 gives several parts; the first failure stops the rest, so the server
    // keeps none of them.
    EXPECT_FALSE(sendAndWait("sendParts1"));
    EXPECT_EQ(server.messageCount(), 0);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(u"550"_s));
    EXPECT_EQ(memo(0)->toPlainText(), text);
    EXPECT_TRUE(child<QPushButton>("sendParts1")->isEnabled());
}

class SmsFaultsTest : public SmsWindowTest, public ::testing::WithParamInterface<Fault>
{
};

// An SMTP server's side of a message with a login, cut in its reply to RCPT.
const QList<QByteArray> kSmtpDialogue = {
    "220 loopback ESMTP\r\n",
    "250-loopback\r\n250-AUTH LOGIN\r\n250 8BITMIME\r\n", // EHLO
    "334 VXNlcm5hbWU6\r\n",                               // AUTH LOGIN
    "334 UGFzc3dvcmQ6\r\n",                               // the login
    "235 2.7.0 Authentication successful\r\n",            // the password
    "250 2.1.0 Ok\r\n",                                   // MAIL FROM
    "250 2.1.5 Ok\r\n",                                   // RCPT TO: cut in half
};

TEST_P(SmsFaultsTest, ASendThatFailsSaysWhyInTimeAndKeepsTheSettings)
{
    // 1500 ms is what the timeout message quotes as 1.5 s.
    constexpr int kTimeoutMs = 1500;
    const Fault fault = GetParam();
    // The rows follow the order of the Fault values, since a row is picked by int(fault).
    const struct
    {
        QString says;
        bool waitsForTimeout;
    } expected[] = {
        {u"сервер отказал в соединении"_s, false},
        {u"не ответил за 1.5 с"_s, true},
        {u"прислал ответ, который не похож на ответ SMTP"_s, false},
        {u"сервер закрыл соединение"_s, false},
    };
    const auto &e = expected[int(fault)];
    // The server answers with the dialogue lines in turn, then shows its fault.
    FaultyServer server(fault, kSmtpDialogue);
    ASSERT_NE(server.port(), 0);

    // The settings as an earlier session of the window left them.
    open();
    type("server", u"127.0.0.1"_s);
    type("port", QString::number(server.port()));
    child<QCheckBox>("authenticate")->setChecked(true);
    type("login", u"alice"_s);
    type("password", u"секрет"_s);
    type("senderName", u"Иван"_s);
    type("senderAddress", u"clock@example.com"_s);
    ASSERT_TRUE(window->close());
    const QByteArray smsBefore = readAll(files.settings);
    const QByteArray settingsBefore = readAll(files.userSettings);
    // The first session must already have stored the password in sealed form.
    ASSERT_TRUE(smsBefore.contains(toCp1251(u"Пароль=*VXP1*"_s))) << smsBefore.toStdString();

    open();
    window->smtpOptions().timeoutMs = kTimeoutMs;
    type("address", u"ivan@example.com"_s);
    const QString text = u"Сообщение\nв две строки"_s;
    memo(0)->setPlainText(text);
    std::optional<bool> done;
    QObject::connect(window.get(), &SmsWindow::sendingFinished, [&](bool ok) { done = ok; });
    // The send must not block the event loop; the longest gap between its turns has to stay under
    // 1000 ms.
    LoopWatch loop;
    QElapsedTimer elapsed;
    elapsed.start();
    click("sendText");
    // The button stays disabled while a send is running.
    EXPECT_FALSE(child<QPushButton>("sendText")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, kTimeoutMs + 5000));
    if (e.waitsForTimeout) {
        // A timeout takes at least 90% of 1500 ms (1350) and less than 3500 ms; the other faults
        // must end before 1300 ms.
        EXPECT_GE(elapsed.elapsed(), kTimeoutMs * 9 / 10);
        EXPECT_LT(elapsed.elapsed(), kTimeoutMs + 2000);
    } else {
        EXPECT_LT(elapsed.elapsed(), kTimeoutMs - 200);
    }
    EXPECT_LT(loop.longestGapMs(), 1000);

    EXPECT_FALSE(*done);
    ASSERT_EQ(prompts.messages.size(), 1);
    const QString says = prompts.messages[0].text;
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(says.contains(e.says)) << says.toStdString();
    EXPECT_FALSE(hasControlCharacters(says)) << says.toStdString();
    // A refused connection is never accepted, so the count is 0.
    EXPECT_EQ(server.connections, fault == Fault::Refuses ? 0 : 1);
    if (fault == Fault::ClosesMidReply) {
        // Six commands reach the server: EHLO, AUTH LOGIN, the login, the password, MAIL FROM and
        // RCPT TO.
        ASSERT_EQ(server.received.size(), 6);
        EXPECT_EQ(server.received[1], "AUTH LOGIN");
        EXPECT_EQ(server.received[5], "RCPT TO:<ivan@example.com>");
    }
    EXPECT_TRUE(child<QPushButton>("sendText")->isEnabled());
    EXPECT_EQ(memo(0)->toPlainText(), text);

    // Nothing of the settings is lost, neither now nor when the window closes.
    EXPECT_EQ(readAll(files.settings), smsBefore);
    ASSERT_TRUE(window->close());
    EXPECT_EQ(readAll(files.settings), smsBefore);
    EXPECT_EQ(readAll(files.userSettings), settingsBefore);
}

// One test instance per fault in kAllFaults, named by faultTestName.
INSTANTIATE_TEST_SUITE_P(Servers, SmsFaultsTest, ::testing::ValuesIn(kAllFaults), faultTestName);

} // namespace
