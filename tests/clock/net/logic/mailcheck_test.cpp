/*
 * Tests MailCheck, the periodic POP3 check of up to several mailboxes. It covers loading and
 * saving its ini file through the settings store, the timer, checks made before connecting,
 * failure messages and the rules for notices and sound. MailCheckTest builds MailCheck with a
 * FakeNotice and short timeouts, and runs a check by calling run() and waiting until isRunning()
 * is false. DovecotMailTest adds a real server, skipped where it cannot run, with alice holding
 * three messages of 12000 bytes, bob one of 700 and carol none. ScriptedPop3 serves fixed replies
 * for protocol cases no real server produces.
 */
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/net/logic/MailCheck.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "common/Xxe.h"
#include "tests/clock/net/logic/DovecotServer.h"
#include "tests/support/FeatureFixture.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestSupport.h"

#include <QTcpServer>
#include <QTest>

#include <memory>

using namespace vremix;
using namespace vremix::net;
using namespace vremix::test;

namespace {

class FakeNotice : public Notice
{
public:
    // Records "title|text" and tracks whether a notice is currently open.
    void show(const QString &title, const QString &text) override
    {
        shown.append(title + u'|' + text);
        open = true;
    }
    void close() override
    {
        ++closes;
        open = false;
    }
    QStringList shown;
    int closes = 0;
    bool open = false;
};

// The fixed title and first line of every mail notice; the tests append " \n " plus each mailbox
// name.
const QString kNotice =
    QStringLiteral("Проверка почты от Vremix|У Вас есть неполученная почта !!!");

class MailCheckTest : public FeatureFixture
{
protected:
    QString mailFile() const { return dir.filePath(QStringLiteral("ivan mail.ini")); }

    // Replaces any earlier MailCheck; options are kept in the fixture, so tests change them and
    // call setPop3Options again.
    MailCheck &make()
    {
        mail = std::make_unique<MailCheck>(ctx, notice, [this] { ++settingsOpened; });
        mail->setAccountPause(20);
        options.readTimeoutMs = 3000;
        mail->setPop3Options(options);
        return *mail;
    }

    // Account `i` on the test's server.
    void account(MailSettings &s, int i, const QString &name, int port, const QString &login,
                 const QString &password = QStringLiteral("secret"))
    {
        // `i` indexes the fixed list of accounts; accounts not touched keep their loaded or
        // default values.
        MailAccount &a = s.accounts[i];
        a.host = QStringLiteral("127.0.0.1");
        a.port = port;
        a.login = login;
        a.password = password;
        a.name = name;
        a.enabled = true;
    }

    // Returns false if the run is still going after 20 s.
    bool runToEnd()
    {
        mail->run();
        return QTest::qWaitFor([this] { return !mail->isRunning(); }, 20000);
    }

    FakeNotice notice;
    int settingsOpened = 0;
    Pop3Options options;
    std::unique_ptr<MailCheck> mail;
};

class DovecotMailTest : public MailCheckTest
{
protected:
    void SetUp() override
    {
        // A missing tool or a non-root run skips the whole test with the reason.
        if (const QString why = DovecotServer::unavailable(); !why.isEmpty())
            VREMIX_SKIP_WITHOUT_TOOL(why.toStdString());
        server.addUser(QStringLiteral("alice"), QStringLiteral("secret"));
        server.addUser(QStringLiteral("bob"), QStringLiteral("hunter2"));
        server.addUser(QStringLiteral("carol"), QStringLiteral("secret"));
        // Alice's three messages add up to 4000 + 5000 + 3000 = 12000 bytes.
        server.deliver(QStringLiteral("alice"), 4000);
        server.deliver(QStringLiteral("alice"), 5000);
        server.deliver(QStringLiteral("alice"), 3000);
        server.deliver(QStringLiteral("bob"), 700);
        // On failure the server's log is printed to explain why.
        ASSERT_TRUE(server.start()) << server.log().toStdString();
        // Trusts the server's own certificate authority for both TLS ports.
        options.extraCaCertificates = server.certificates;
    }
    DovecotServer server;
};

} // namespace

// With no mail file every setting takes its default, and the timer stays off because checking is
// disabled.
TEST_F(MailCheckTest, DefaultsAndPlaceholderWithoutAFile)
{
    MailCheck &m = make();
    const MailSettings &s = m.settings();
    EXPECT_FALSE(s.checkEnabled);
    EXPECT_EQ(s.intervalMs, 60000);
    EXPECT_FALSE(s.notify);
    EXPECT_TRUE(s.onlyOnSizeChange);
    EXPECT_FALSE(m.timer().isActive());
    // The expected placeholder is built from fixed bytes in code page 1251 and must match every
    // account.
    const QString placeholder = fromCp1251(QByteArray("\xCD\x76\x7B"));
    for (const MailAccount &a : s.accounts) {
        EXPECT_EQ(a.host, placeholder);
        EXPECT_EQ(a.login, placeholder);
        EXPECT_EQ(a.password, placeholder);
        EXPECT_EQ(a.name, QStringLiteral("none"));
        EXPECT_EQ(a.port, 110);
        EXPECT_FALSE(a.enabled);
    }
    EXPECT_TRUE(m.takeProblems().isEmpty());
    // The "mailSettings" menu item calls the callback given to the constructor.
    menu.trigger(QStringLiteral("mailSettings"));
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(MailCheckTest, LoadsTheFileAndSavesItWithTheSettingsSave)
{
    // Host, login and password are stored through xxeEncode, and the rest as plain values.
    writeAll(mailFile(), toCp1251(QStringLiteral("[0]\r\nХост=%1\r\nЛогин=%2\r\nПароль=%3\r\n"
                                                 "Название=Работа\r\nВключен=1\r\nПорт=995\r\n"
                                                 "[Общие]\r\nВключен=1\r\nИнтервал=120000\r\n"
                                                 "Оповещение=1\r\nОт_размера=0\r\n")
                                      .arg(*xxeEncode(u"pop.example.ru"), *xxeEncode(u"ivan"),
                                           *xxeEncode(u"old-password"))));
    MailCheck &m = make();
    const MailAccount &a = m.settings().accounts[0];
    EXPECT_EQ(a.host, QStringLiteral("pop.example.ru"));
    EXPECT_EQ(a.login, QStringLiteral("ivan"));
    EXPECT_EQ(a.password, QStringLiteral("old-password"));
    EXPECT_EQ(a.name, QStringLiteral("Работа"));
    EXPECT_EQ(a.port, 995);
    // The loaded switch and interval start the timer at once, with the file's interval.
    EXPECT_TRUE(m.timer().isActive());
    EXPECT_EQ(m.timer().interval(), 120000);
    EXPECT_TRUE(m.settings().notify);
    EXPECT_FALSE(m.settings().onlyOnSizeChange);

    // Saving the store also writes the mail file.
    ASSERT_TRUE(store.save());
    const IniFile ini(mailFile());
    // The old text-form password is now sealed; the rest keeps its form.
    const QString password = ini.readString(u"0", u"Пароль", QString());
    EXPECT_TRUE(CredentialCodec::isPasswordForm(password)) << password.toStdString();
    EXPECT_FALSE(password.contains(*xxeEncode(u"old-password")));
    EXPECT_EQ(ini.readString(u"0", u"Хост", QString()), *xxeEncode(u"pop.example.ru"));
    // The placeholder of an account never set up goes back as it was read.
    EXPECT_EQ(ini.readString(u"4", u"Логин", QString()), QStringLiteral("7nLNv"));
    EXPECT_EQ(ini.readInteger(u"Общие", u"Интервал", 0), 120000);
    EXPECT_FALSE(ini.readBool(u"Общие", u"От_размера", true));

    // Read back by the next start.
    mail.reset();
    clock::MenuBinder freshMenu{clock::clockMenu()};
    clock::ClockContext freshCtx{store,
                                 freshMenu,
                                 prompts,
                                 fakes.services(),
                                 profile,
                                 [this] { return now; },
                                 FormatSettings::russian(),
                                 [this] { return screen; }};
    MailCheck again(freshCtx, notice, [] {});
    EXPECT_EQ(again.settings().accounts[0].password, QStringLiteral("old-password"));
}

TEST_F(MailCheckTest, UnreadableCredentialIsNamedAndKeptAsStored)
{
    // Only an undecodable login in section "2", shown to the user as the third mailbox.
    writeAll(mailFile(), toCp1251(QStringLiteral("[2]\r\nЛогин=!!broken\r\nВключен=1\r\n")));
    MailCheck &m = make();
    const QStringList problems = m.takeProblems();
    ASSERT_EQ(problems.size(), 1);
    // Problems are reported once at load and name both the field and the mailbox.
    EXPECT_TRUE(problems[0].contains(QStringLiteral("«Логин» ящика «Третий»")))
        << problems[0].toStdString();
    ASSERT_TRUE(store.save());
    // The unreadable value is saved back unchanged, not replaced by anything decoded.
    EXPECT_EQ(IniFile(mailFile()).readString(u"2", u"Логин", QString()),
              QStringLiteral("!!broken"));
    // A run stops at that mailbox with a message instead of sending garbage.
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
}

// Interval 0 keeps the stored switch on but never starts the timer; a positive interval starts it
// again.
TEST_F(MailCheckTest, IntervalZeroKeepsTheSwitchButNeverFires)
{
    MailCheck &m = make();
    MailSettings s = m.settings();
    s.checkEnabled = true;
    s.intervalMs = 0;
    m.apply(s);
    EXPECT_FALSE(m.timer().isActive());
    ASSERT_TRUE(store.save());
    EXPECT_TRUE(IniFile(mailFile()).readBool(u"Общие", u"Включен", false));
    s.intervalMs = 300000;
    m.apply(s);
    EXPECT_TRUE(m.timer().isActive());
    EXPECT_EQ(m.timer().interval(), 300000);
}

// While offline, run does nothing at all, not even close the notice; online with no enabled
// account the run closes the old notice and shows nothing.
TEST_F(MailCheckTest, OfflineOrNothingEnabledContactsNoServerAndShowsNothing)
{
    MailCheck &m = make();
    online.online = false;
    m.run();
    EXPECT_FALSE(m.isRunning());
    EXPECT_EQ(notice.closes, 0);
    online.online = true;
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(notice.closes, 1);
    EXPECT_TRUE(notice.shown.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(sound.played.isEmpty());
}

// Three failures: a refused port, a server that accepts but never greets, and that same server
// used as an implicit-TLS port, where the handshake gets no answer.
TEST_F(MailCheckTest, FailuresEndTheRunWithTheirText)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection())
            held.append(s);
    });
    const RefusingPort refusing;
    const int refused = refusing.port();

    struct Case
    {
        int port;
        QString expect;
    };
    const Case cases[] = {
        {refused, QStringLiteral("Ошибка соединения с 127.0.0.1")},
        {silent.serverPort(), QStringLiteral("не ответил за 0.3 с")},
        // On the TLS port the silence falls into the handshake.
        {silent.serverPort(), QStringLiteral("не ответил за 0.3 с")},
    };
    MailCheck &m = make();
    // A 300 ms read timeout is what the message shows as "0.3 с".
    options.readTimeoutMs = 300;
    for (const Case &c : cases) {
        // The last case speaks TLS from the start.
        options.implicitTlsPort = &c == &cases[2] ? c.port : 995;
        m.setPop3Options(options);
        prompts.messages.clear();
        MailSettings s = m.settings();
        account(s, 0, QStringLiteral("Первый ящик"), c.port, QStringLiteral("alice"));
        // Never contacted: the run ends at the first failure.
        account(s, 1, QStringLiteral("Второй ящик"), c.port, QStringLiteral("alice"));
        s.notify = true;
        m.apply(s);
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(runToEnd());
        // Well under the 20 s wait: the 300 ms timeout, not a longer default, must end the run.
        EXPECT_LT(t.elapsed(), 5000);
        ASSERT_EQ(prompts.messages.size(), 1) << c.port;
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
        EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("«Первый ящик»")));
        EXPECT_TRUE(prompts.messages[0].text.contains(c.expect))
            << prompts.messages[0].text.toStdString();
        // A failed mailbox gets no time of last check.
        EXPECT_FALSE(m.status()[0].lastCheck.has_value());
        EXPECT_TRUE(notice.shown.isEmpty());
    }
    // One connection for each of the two silent cases; the second account was never contacted.
    EXPECT_EQ(held.size(), 2);
}

// Ports outside 1..65535 and a login holding CR LF, which would put a second command on the wire,
// are refused before any connection.
TEST_F(MailCheckTest, AccountsThatCannotBeAskedAreRefusedBeforeConnecting)
{
    MailCheck &m = make();
    struct Case
    {
        int port;
        QString login;
        QString expect;
    };
    const Case cases[] = {
        {0, QStringLiteral("alice"), QStringLiteral("Порт 0 неверен")},
        {70000, QStringLiteral("alice"), QStringLiteral("Порт 70000 неверен")},
        {110, QStringLiteral("alice\r\nDELE 1"), QStringLiteral("перевод строки")},
    };
    for (const Case &c : cases) {
        prompts.messages.clear();
        MailSettings s = m.settings();
        account(s, 0, QStringLiteral("Дом"), c.port, c.login);
        m.apply(s);
        ASSERT_TRUE(runToEnd());
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].text.contains(c.expect))
            << prompts.messages[0].text.toStdString();
    }
}

namespace {

// A POP3 server of a few lines that answers each command from a script,
// for replies no real server gives.
class ScriptedPop3
{
public:
    // Sends the greeting on accept, then answers each complete line with the reply keyed by its
    // first word, or "-ERR unknown".
    explicit ScriptedPop3(QHash<QByteArray, QByteArray> replies) : m_replies(std::move(replies))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket *s = m_server.nextPendingConnection();
            s->write("+OK scripted\r\n");
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                // A loop, because one readyRead may bring several commands.
                while (s->canReadLine()) {
                    const QByteArray command = s->readLine().trimmed();
                    // Every command is kept, so tests can check the exact order of the dialogue.
                    commands.append(command);
                    s->write(m_replies.value(command.split(' ').value(0), "-ERR unknown\r\n"));
                }
            });
        });
    }
    int port() const { return m_server.serverPort(); }
    QList<QByteArray> commands;

private:
    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_replies;
};

} // namespace

TEST_F(MailCheckTest, WithoutCapabilitiesTheDialogueGoesOnAndABrokenListOrQuitIsAnError)
{
    // CAPA is refused; STAT says 2 messages and 300 bytes, and LIST lists 100 + 200.
    const QHash<QByteArray, QByteArray> base{{"CAPA", "-ERR no\r\n"},
                                             {"USER", "+OK\r\n"},
                                             {"PASS", "+OK in\r\n"},
                                             {"STAT", "+OK 2 300\r\n"},
                                             {"LIST", "+OK\r\n1 100\r\n2 200\r\n.\r\n"},
                                             {"QUIT", "+OK bye\r\n"}};
    struct Case
    {
        QByteArray command;
        QByteArray reply;
        // The expected mailbox size, or nullopt when the case must end in an error.
        std::optional<qint64> size; // nullopt: an error
    };
    const Case cases[] = {
        {"LIST", base.value("LIST"), 300},
        {"LIST", "+OK\r\n1 100\r\njunk\r\n.\r\n", std::nullopt},
        {"LIST", "-ERR busy\r\n", std::nullopt},
        // The server could not finish the session (e.g. deleting).
        {"QUIT", "-ERR some deleted messages not removed\r\n", std::nullopt},
    };
    MailCheck &m = make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        QHash<QByteArray, QByteArray> replies = base;
        replies.insert(c.command, c.reply);
        ScriptedPop3 server(replies);
        MailSettings s = m.settings();
        account(s, 0, QStringLiteral("Дом"), server.port(), QStringLiteral("ivan"));
        s.notify = true;
        s.onlyOnSizeChange = false;
        m.apply(s);
        prompts.messages.clear();
        notice.shown.clear();
        ASSERT_TRUE(runToEnd());
        if (c.size) {
            EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages[0].text.toStdString();
            // The size is the sum of the LIST lines: 100 + 200 = 300.
            EXPECT_EQ(m.status()[0].size, *c.size);
            // A refused CAPA does not stop the dialogue; USER and PASS follow, then STAT, LIST and
            // QUIT.
            EXPECT_EQ(server.commands, (QList<QByteArray>{"CAPA", "USER ivan", "PASS secret",
                                                          "STAT", "LIST", "QUIT"}));
            EXPECT_EQ(notice.shown.size(), 1);
        } else {
            ASSERT_EQ(prompts.messages.size(), 1);
            EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("«Дом»")));
            // A failed dialogue leaves the count at 0.
            EXPECT_EQ(m.status()[0].count, 0);
            EXPECT_TRUE(notice.shown.isEmpty());
        }
    }
}

TEST_F(DovecotMailTest, CountsSizesAndReportsBySizeChange)
{
    MailCheck &m = make();
    MailSettings s = m.settings();
    account(s, 0, QStringLiteral("Алиса"), server.plainPort, QStringLiteral("alice"));
    s.notify = true;
    m.apply(s);
    int changes = 0;
    QObject::connect(&m, &MailCheck::statusChanged, [&] { ++changes; });

    ASSERT_TRUE(runToEnd());
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages[0].text.toStdString();
    MailStatus st = m.status()[0];
    EXPECT_EQ(st.name, QStringLiteral("Алиса"));
    EXPECT_TRUE(st.enabled);
    EXPECT_EQ(st.count, 3);
    // The sum of the three deliveries: 4000 + 5000 + 3000 = 12000.
    EXPECT_EQ(st.size, 12000);
    EXPECT_EQ(st.lastCheck, now);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(notice.shown, QStringList{kNotice + QStringLiteral(" \n Алиса")});
    // The mail sound is played once, for the one notice shown.
    EXPECT_EQ(sound.played, QList<QStringList>{{QStringLiteral("mail.WAV")}});

    // Unchanged: nothing to report; the old notice is closed all the same.
    now = now.addSecs(60);
    const int closes = notice.closes;
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(notice.closes, closes + 1);
    EXPECT_EQ(notice.shown.size(), 1);
    EXPECT_EQ(m.status()[0].lastCheck, now);

    // New mail changes the size.
    server.deliver(QStringLiteral("alice"), 1000);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(m.status()[0].count, 4);
    EXPECT_EQ(m.status()[0].size, 13000);
    EXPECT_EQ(notice.shown.size(), 2);

    // Without the size rule every run reports a mailbox that is not empty.
    s = m.settings();
    s.onlyOnSizeChange = false;
    m.apply(s);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(notice.shown.size(), 3);

    // Notify off: the status still follows, but nothing is shown or played.
    s.notify = false;
    m.apply(s);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(notice.shown.size(), 3);
    EXPECT_EQ(sound.played.size(), 3);
}

// Carol's empty box is checked but left out of the notice; Alice and Bob are listed in account
// order.
TEST_F(DovecotMailTest, TwoAccountsWithNewsInOrderAndEmptyBoxesSkipped)
{
    MailCheck &m = make();
    MailSettings s = m.settings();
    account(s, 0, QStringLiteral("Пустой"), server.plainPort, QStringLiteral("carol"));
    account(s, 2, QStringLiteral("Алиса"), server.plainPort, QStringLiteral("alice"));
    account(s, 4, QStringLiteral("Боб"), server.plainPort, QStringLiteral("bob"),
            QStringLiteral("hunter2"));
    s.notify = true;
    m.apply(s);
    ASSERT_TRUE(runToEnd());
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages[0].text.toStdString();
    EXPECT_EQ(notice.shown, QStringList{kNotice + QStringLiteral(" \n Алиса \n Боб")});
    EXPECT_EQ(m.status()[0].count, 0);
    EXPECT_EQ(m.status()[0].size, 0);
    EXPECT_EQ(m.status()[0].lastCheck, now);
    EXPECT_EQ(m.status()[4].size, 700);
    // Account 1 is never set up, so it is never asked.
    EXPECT_FALSE(m.status()[1].lastCheck.has_value());
}

// Alice succeeds but the silent second box fails the run, so the notice for Alice's news is held
// back.
TEST_F(DovecotMailTest, NewsOfARunThatFailsLaterIsToldByTheNextRun)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection())
            held.append(s);
    });
    MailCheck &m = make();
    options.readTimeoutMs = 300;
    m.setPop3Options(options);
    MailSettings s = m.settings();
    account(s, 0, QStringLiteral("Алиса"), server.plainPort, QStringLiteral("alice"));
    account(s, 1, QStringLiteral("Молчун"), silent.serverPort(), QStringLiteral("alice"));
    s.notify = true;
    ASSERT_TRUE(s.onlyOnSizeChange);
    m.apply(s);
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("«Молчун»")));
    EXPECT_EQ(m.status()[0].size, 12000);
    EXPECT_TRUE(notice.shown.isEmpty());

    // The same size as the failed run found is still news.
    s.accounts[1].enabled = false;
    m.apply(s);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(notice.shown, QStringList{kNotice + QStringLiteral(" \n Алиса")});
    // Told once: the run after has nothing new.
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(notice.shown.size(), 1);
}

// First a full check over implicit TLS with the trusted authority; the size shows the login
// worked.
TEST_F(DovecotMailTest, ImplicitTlsAndStlsWithACheckedCertificate)
{
    MailCheck &m = make();
    options.implicitTlsPort = server.tlsPort;
    m.setPop3Options(options);
    MailSettings s = m.settings();
    account(s, 0, QStringLiteral("TLS"), server.tlsPort, QStringLiteral("alice"));
    m.apply(s);
    ASSERT_TRUE(runToEnd());
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages[0].text.toStdString();
    EXPECT_EQ(m.status()[0].size, 12000);

    // Without the test's authority the certificate fails on both ports, and
    // the login is never sent.
    const auto logins = [this] {
        return server.log().count(QStringLiteral("Login: user=<alice>"));
    };
    const qsizetype before = logins();
    // Without the authority both the implicit-TLS port and STLS on the plain port must fail on the
    // certificate.
    for (int port : {server.tlsPort, server.plainPort}) {
        options.extraCaCertificates.clear();
        m.setPop3Options(options);
        s.accounts[0].port = port;
        m.apply(s);
        prompts.messages.clear();
        ASSERT_TRUE(runToEnd());
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("Сертификат")))
            << prompts.messages[0].text.toStdString();
    }
    // Only the first, trusted run logged in; neither failed run sent the login.
    EXPECT_EQ(logins(), before);
    EXPECT_EQ(before, 1);
}

// A refused password ends the whole run: the message quotes the server's "-ERR" but never the
// password, and Bob is not checked.
TEST_F(DovecotMailTest, RefusedLoginStopsTheRunWithTheServersWords)
{
    MailCheck &m = make();
    MailSettings s = m.settings();
    account(s, 0, QStringLiteral("Алиса"), server.plainPort, QStringLiteral("alice"),
            QStringLiteral("wrong"));
    account(s, 1, QStringLiteral("Боб"), server.plainPort, QStringLiteral("bob"),
            QStringLiteral("hunter2"));
    s.notify = true;
    m.apply(s);
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("-ERR")))
        << prompts.messages[0].text.toStdString();
    EXPECT_FALSE(prompts.messages[0].text.contains(QStringLiteral("wrong")));
    EXPECT_FALSE(m.status()[1].lastCheck.has_value());
    EXPECT_TRUE(notice.shown.isEmpty());
}

TEST_F(DovecotMailTest, TheMenuItemRunsTheCheckAndOnlyOneRunsAtATime)
{
    MailCheck &m = make();
    MailSettings s = m.settings();
    account(s, 0, QStringLiteral("Алиса"), server.plainPort, QStringLiteral("alice"));
    account(s, 1, QStringLiteral("Боб"), server.plainPort, QStringLiteral("bob"),
            QStringLiteral("hunter2"));
    s.notify = true;
    m.apply(s);
    int finished = 0;
    QObject::connect(&m, &MailCheck::runFinished, [&] { ++finished; });
    // The "mailCheck" menu item starts a run right away.
    menu.trigger(QStringLiteral("mailCheck"));
    EXPECT_TRUE(m.isRunning());
    fire(m.timer()); // a tick while the run goes on starts nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.isRunning(); }, 20000));
    // Exactly one run finished, so the timer tick during the run did not start another.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(notice.shown.size(), 1);
}
