/*
 * Drives the SMTP client end to end against a test mail server on loopback that records each
 * received message as JSON, and against ports that refuse or never speak. The fixture starts that
 * server once per suite and skips every test when it cannot run. SetUp fills a default server,
 * default options and a Cyrillic message, which each test changes before calling send. send runs
 * the event loop until the client's finished signal delivers a result, and the tests then read the
 * server's record of that message by its number.
 */
#include "clock/net/logic/SmtpClient.h"
#include "common/Cp1251.h"
#include "tests/clock/net/logic/SmtpTestServer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::net;
using namespace vremix::test;
using namespace Qt::StringLiterals;

namespace {

class SmtpClientTest : public ::testing::Test
{
protected:
    // Runs once before the suite. A non-empty reason from unavailable, or a failed start, is kept
    // in s_skip and turns every test into a skip in SetUp instead of a failure.
    static void SetUpTestSuite()
    {
        const QString why = SmtpTestServer::unavailable();
        if (!why.isEmpty()) {
            s_skip = why;
            return;
        }
        s_server = new SmtpTestServer;
        if (!s_server->start())
            s_skip = u"the SMTP server did not start"_s;
    }
    static void TearDownTestSuite()
    {
        // Deleting here stops the shared server after the last test, and the pointer is reset so
        // nothing later sees a dangling one.
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        if (!s_skip.isEmpty())
            VREMIX_SKIP_WITHOUT_TOOL(s_skip.toStdString());
        // The server's own certificates are added as trusted so the TLS handshakes succeed;
        // clearing them is how the untrusted-certificate case fails.
        options.extraCaCertificates = s_server->certificates;
        options.implicitTlsPort = s_server->tlsPort;
        options.timeoutMs = 5000;
        server.host = u"127.0.0.1"_s;
        server.port = s_server->plainPort;
        server.authenticate = true;
        server.login = u"alice"_s;
        server.password = u"секрет"_s;
        message.senderName = u"Говорящие часы"_s;
        message.senderAddress = u"clock@example.com"_s;
        message.recipients = u"ivan@example.com"_s;
        message.subject = u"Проверка связи"_s;
        // The body holds a line that starts with a dot and a 300-character line, so dot handling
        // and line length limits are exercised on every send.
        message.bodyLines = {u"Первая строка"_s, u".точка в начале"_s, QString(300, u'ж')};
        message.date = QDateTime(QDate(2026, 12, 15), QTime(9, 0), QTimeZone::utc());
    }

    SmtpResult send(const QString &attachment = QString())
    {
        SmtpClient client;
        std::optional<SmtpResult> result;
        // The lambda writes into the local optional, which lives exactly as long as the client in
        // this scope.
        QObject::connect(&client, &SmtpClient::finished, [&](const SmtpResult &r) { result = r; });
        client.send(server, message, attachment, options);
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        // If the wait ran out, value_or gives a failed result instead of throwing on an empty
        // optional.
        return result.value_or(SmtpResult{false, u"no result"_s});
    }

    // Decodes the base64 content the server stored for part i of message m.
    static QByteArray part(const QJsonObject &m, int i)
    {
        return QByteArray::fromBase64(
            m[u"parts"_s].toArray()[i].toObject()[u"base64"_s].toString().toLatin1());
    }

    static inline SmtpTestServer *s_server = nullptr;
    static inline QString s_skip;

public:
    SmtpServer server;
    SmtpOptions options;
    MailMessage message;
};

TEST_F(SmtpClientTest, AWholeMessageOverStartTlsWithLogin)
{
    const int before = s_server->messageCount();
    const SmtpResult r = send();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(s_server->messageCount(), before + 1);
    // The new message is read by index before + 1, which is the count after this send.
    const QJsonObject m = s_server->message(before + 1);
    EXPECT_TRUE(m[u"tls"_s].toBool());
    EXPECT_TRUE(m[u"auth"_s].toBool());
    EXPECT_EQ(m[u"mail_from"_s].toString(), u"clock@example.com"_s);
    EXPECT_EQ(m[u"rcpt_tos"_s].toArray().size(), 1);
    EXPECT_EQ(m[u"subject"_s].toString(), u"Проверка связи"_s);
    EXPECT_EQ(m[u"from"_s].toString(), u"Говорящие часы <clock@example.com>"_s);
    EXPECT_EQ(m[u"content_type"_s].toString(), u"text/plain"_s);
    // The 300-character body line must come out in lines no longer than 78 characters.
    EXPECT_LE(m[u"longest_line"_s].toInt(), 78);
    const QJsonObject text = m[u"parts"_s].toArray()[0].toObject();
    EXPECT_EQ(text[u"charset"_s].toString(), u"windows-1251"_s);
    // Part 0, decoded from code page 1251, must equal the body lines joined with CRLF and ending
    // in one.
    EXPECT_EQ(fromCp1251(part(m, 0)), message.bodyLines.join(u"\r\n") + u"\r\n");
}

TEST_F(SmtpClientTest, AServerWithoutTlsGetsThePlainDialogue)
{
    // barePort offers no TLS, so the client carries on in plain text and still logs in.
    server.port = s_server->barePort;
    const int before = s_server->messageCount();
    const SmtpResult r = send();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QJsonObject m = s_server->message(before + 1);
    EXPECT_FALSE(m[u"tls"_s].toBool());
    EXPECT_TRUE(m[u"auth"_s].toBool());
    EXPECT_EQ(m[u"subject"_s].toString(), u"Проверка связи"_s);
}

TEST_F(SmtpClientTest, AnAttachmentOverTlsFromTheStart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"отчёт.bin"_s);
    QByteArray bytes;
    // The 5000 bytes of i*7 truncated to char cover every byte value, so the round trip shows the
    // attachment is not altered.
    for (int i = 0; i < 5000; ++i)
        bytes += char(i * 7);
    writeAll(file, bytes);
    server.port = s_server->tlsPort;
    // A semicolon-separated list that includes a display name gives two recipients.
    message.recipients = u"a@example.com; Пётр <b@example.com>"_s;
    const int before = s_server->messageCount();
    const SmtpResult r = send(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QJsonObject m = s_server->message(before + 1);
    EXPECT_TRUE(m[u"tls"_s].toBool());
    EXPECT_EQ(m[u"rcpt_tos"_s].toArray().size(), 2);
    EXPECT_EQ(m[u"content_type"_s].toString(), u"multipart/mixed"_s);
    const QJsonArray parts = m[u"parts"_s].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toObject()[u"charset"_s].toString(), u"windows-1251"_s);
    EXPECT_EQ(fromCp1251(part(m, 0)).left(13), u"Первая строка"_s);
    EXPECT_EQ(parts[1].toObject()[u"filename"_s].toString(), u"отчёт.bin"_s);
    EXPECT_EQ(part(m, 1), bytes);

    // A path that names no file sends the text alone.
    const SmtpResult plain = send(dir.filePath(u"missing"_s));
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(s_server->message(before + 2)[u"content_type"_s].toString(), u"text/plain"_s);
}

TEST_F(SmtpClientTest, ACyrillicLoginAndPasswordGoInCodePage1251)
{
    server.login = u"почтальон"_s;
    const SmtpResult r = send();
    // The password "секрет" is taken only in code page 1251.
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_FALSE(s_server->logins().isEmpty());
    // Comparing the base64 of both sides keeps the check byte-exact on the 1251 encoding of the
    // login.
    EXPECT_EQ(s_server->logins().last().toBase64(), toCp1251(u"почтальон"_s).toBase64());
}

TEST_F(SmtpClientTest, RefusalsCarryTheServersWords)
{
    struct Case
    {
        const char *what;
        std::function<void(SmtpClientTest &)> change;
        const char *contains;
    };
    const Case cases[] = {
        {"wrong password", [](SmtpClientTest &t) { t.server.password = u"нет"_s; }, "535"},
        {"refused recipient",
         [](SmtpClientTest &t) { t.message.recipients = u"ok@example.com, nobody@example.com"_s; },
         "550"},
        {"no login where the server asks for none",
         [](SmtpClientTest &t) { t.server.authenticate = false; }, ""},
        {"untrusted certificate", [](SmtpClientTest &t) { t.options.extraCaCertificates.clear(); },
         "Сертификат"},
        {"bad recipient text", [](SmtpClientTest &t) { t.message.recipients = u"a b"_s; },
         "получателя"},
        {"no server", [](SmtpClientTest &t) { t.server.host.clear(); }, "сервер"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp is called again so each case starts from the default fields before its own change.
        SetUp();
        c.change(*this);
        const int before = s_server->messageCount();
        const SmtpResult r = send();
        // An empty expected text marks a case that must succeed.
        if (!*c.contains) {
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.contains))) << r.error.toStdString();
        // A refused send leaves the server's message count unchanged.
        EXPECT_EQ(s_server->messageCount(), before);
    }
}

TEST(SmtpClientFailures, RefusedAndSilentServers)
{
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    const int refusingPort = refusing.port();

    // A server that takes the connection and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));

    // The refusing port fails at connect. The silent one accepts the connection and then hits the
    // 300 ms timeout, so each error names its own cause.
    for (const auto &[port, contains] : {std::pair{refusingPort, u"Ошибка соединения"_s},
                                         std::pair{int(silent.serverPort()), u"не ответил"_s}}) {
        SmtpClient client;
        std::optional<SmtpResult> result;
        QObject::connect(&client, &SmtpClient::finished, [&](const SmtpResult &r) { result = r; });
        SmtpOptions options;
        options.timeoutMs = 300;
        MailMessage m;
        m.senderAddress = u"a@b.c"_s;
        m.recipients = u"d@e.f"_s;
        client.send({u"127.0.0.1"_s, port, false, {}, {}}, m, {}, options);
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        EXPECT_FALSE(result->ok);
        EXPECT_TRUE(result->error.contains(contains)) << result->error.toStdString();
    }
}

} // namespace
