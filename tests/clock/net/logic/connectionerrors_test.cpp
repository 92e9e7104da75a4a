/*
 * Checks that the SMTP, POP3 and TIME clients describe connection failures in Russian only.
 * LoopbackServer gives endpoints that speak TLS at once with the test certificate, or that drop
 * every connection. failureText runs one client against a host and port, waits for its finished
 * signal and returns the error text, or a Latin marker on success or silence. The test pairs each
 * kind of failure with the Russian phrase expected and the clients it applies to. Each result must
 * contain that phrase, contain no Latin letter once the host name is removed, and contain no
 * doubled guillemets.
 */
#include "clock/net/logic/Pop3Client.h"
#include "clock/net/logic/SmtpClient.h"
#include "clock/net/logic/TimeClient.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace vremix;
using namespace vremix::net;
using namespace vremix::test;
using namespace Qt::StringLiterals;

namespace {

// A loopback server that speaks TLS from the first byte with the test's
// self-signed certificate, or that hangs up on every connection at once.
class LoopbackServer : public QTcpServer
{
public:
    // Tls performs a server-side TLS handshake right after accept; HangUp disconnects immediately.
    enum class Mode
    {
        Tls,
        HangUp
    };
    // Reads key.pem and cert.pem from the folder; an unreadable file leaves the key null or the
    // list empty, which ready() reports.
    LoopbackServer(Mode mode, const QString &certFolder) : m_mode(mode)
    {
        QFile key(certFolder + u"/key.pem"_s);
        if (key.open(QIODevice::ReadOnly))
            m_key = QSslKey(key.readAll(), QSsl::Rsa);
        m_certificates = QSslCertificate::fromPath(certFolder + u"/cert.pem"_s);
    }
    bool ready() const { return !m_key.isNull() && !m_certificates.isEmpty(); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Parented to the server, so the socket is freed with it and needs no other owner.
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor))
            return;
        if (m_mode == Mode::HangUp) {
            // The client sees its connection closed before any greeting, the "hang-up" case.
            socket->disconnectFromHost();
            return;
        }
        socket->setPrivateKey(m_key);
        // The first certificate in cert.pem is the one offered; clients must trust it via
        // extraCaCertificates or reject it as self-signed.
        socket->setLocalCertificate(m_certificates.first());
        socket->startServerEncryption();
    }

private:
    Mode m_mode;
    QSslKey m_key;
    QList<QSslCertificate> m_certificates;
};

enum class Client
{
    Smtp,
    Pop3,
    Time
};

// Used only in the SCOPED_TRACE label of each case.
const char *nameOf(Client c)
{
    return c == Client::Smtp ? "SMTP" : c == Client::Pop3 ? "POP3" : "TIME";
}

// What each client tells its user when it cannot get through.
QString failureText(Client client, const QString &host, int port, bool tls,
                    const QList<QSslCertificate> &trusted)
{
    // Empty until the client signals; this tells "no answer yet" apart from an empty error string.
    std::optional<QString> error;
    switch (client) {
    case Client::Smtp: {
        SmtpClient c;
        QObject::connect(&c, &SmtpClient::finished,
                         [&](const SmtpResult &r) { error = r.ok ? u"<sent>"_s : r.error; });
        SmtpOptions o;
        o.timeoutMs = 5000;
        // When `tls` is set the case's port is declared the implicit-TLS port, so the client
        // starts TLS at once; otherwise 465, which differs from every test port.
        o.implicitTlsPort = tls ? port : 465;
        o.extraCaCertificates = trusted;
        MailMessage m;
        m.senderAddress = u"clock@example.com"_s;
        m.recipients = u"ivan@example.com"_s;
        c.send({host, port, false, {}, {}}, m, {}, o);
        // Waits well past the client's 5 s timeout, so a missing timeout shows up as a failed
        // expectation, not a hang.
        EXPECT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }, 20000));
        break;
    }
    case Client::Pop3: {
        Pop3Client c;
        QObject::connect(&c, &Pop3Client::finished,
                         [&](const Pop3Result &r) { error = r.ok ? u"<read>"_s : r.error; });
        Pop3Options o;
        o.readTimeoutMs = 5000;
        // Same rule as for SMTP, with 995 as the default implicit-TLS port.
        o.implicitTlsPort = tls ? port : 995;
        o.extraCaCertificates = trusted;
        c.start({host, port, u"alice"_s, u"secret"_s}, o);
        EXPECT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }, 20000));
        break;
    }
    case Client::Time: {
        TimeClient c;
        QObject::connect(&c, &TimeClient::finished, [&](const TimeClient::Result &r) {
            // TimeClient reports through connectError only; empty means it connected.
            error = r.connectError.isEmpty() ? u"<connected>"_s : r.connectError;
        });
        c.request(host, quint16(port));
        EXPECT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }, 20000));
        break;
    }
    }
    // If no client signalled, the returned marker fails the checks of the case.
    return error.value_or(u"<no answer>"_s);
}

bool hasLatinLetter(const QString &text)
{
    // Only ASCII letters count, so Cyrillic text passes, while any leaked library word in English
    // fails.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

} // namespace

// The messages of the three network clients come in Russian: the library's
// English words never reach the user.
TEST(ConnectionErrors, AreToldInRussianWithoutTheLibrarysWords)
{
    QTemporaryDir dir;
    const QList<QSslCertificate> certificate = makeLoopbackCertificate(dir.path());
    if (certificate.isEmpty())
        VREMIX_SKIP_WITHOUT_TOOL("openssl could not make a certificate");

    // Port 0 would mean no refusing port could be set up.
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    LoopbackServer tls(LoopbackServer::Mode::Tls, dir.path());
    ASSERT_TRUE(tls.ready());
    ASSERT_TRUE(tls.listen(QHostAddress::LocalHost));
    // The certificate names localhost and 127.0.0.1 only.
    LoopbackServer otherAddress(LoopbackServer::Mode::Tls, dir.path());
    ASSERT_TRUE(otherAddress.listen(QHostAddress(u"127.0.0.2"_s)));
    LoopbackServer hangUp(LoopbackServer::Mode::HangUp, dir.path());
    ASSERT_TRUE(hangUp.listen(QHostAddress::LocalHost));

    struct Case
    {
        const char *what;
        QList<Client> clients;
        QString host;
        int port;
        bool tls;
        bool trusted;
        QString says; // the Russian words the user reads
    };
    const QString loopback = u"127.0.0.1"_s;
    const QList<Client> all = {Client::Smtp, Client::Pop3, Client::Time};
    const QList<Client> mail = {Client::Smtp, Client::Pop3};
    // Hang-up and TLS cases apply to the mail clients only; the TIME client gets just the refused
    // and unknown-name cases.
    const Case cases[] = {
        {"refused", all, loopback, refusing.port(), false, false, u"отказал в соединении"_s},
        // A label over 63 characters is refused by the resolver itself: no
        // query for it leaves the machine, as one for a mere .invalid name does.
        {"no such name", all, QString(70, u'x') + u".invalid"_s, 25, false, false, u"не найден"_s},
        {"hang-up", mail, loopback, int(hangUp.serverPort()), false, false, u"закрыл соединение"_s},
        {"self-signed", mail, loopback, int(tls.serverPort()), true, false, u"самоподписан"_s},
        {"another host's certificate", mail, u"127.0.0.2"_s, int(otherAddress.serverPort()), true,
         true, u"выдан не для"_s},
    };
    for (const Case &c : cases) {
        for (Client client : c.clients) {
            SCOPED_TRACE(std::string(c.what) + " / " + nameOf(client));
            // Only the certificate case passes the test certificate as trusted; elsewhere the
            // clients get no extra authority.
            const QString text = failureText(client, c.host, c.port, c.tls,
                                             c.trusted ? certificate : QList<QSslCertificate>());
            EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
            // The host is removed first because it may itself hold Latin letters, e.g. the 70 'x'
            // characters of the unknown name.
            EXPECT_FALSE(hasLatinLetter(QString(text).remove(c.host))) << text.toStdString();
            // A quoted value must not get a second set of guillemets around the one it already
            // has.
            EXPECT_FALSE(text.contains(u"««"_s) || text.contains(u"»»"_s)) << text.toStdString();
        }
    }
}
