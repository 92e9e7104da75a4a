#pragma once

#include "clock/net/logic/SmtpProtocol.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslSocket>
#include <QString>
#include <QTimer>

namespace vremix::net {

struct SmtpServer
{
    QString host;
    int port = 25;
    bool authenticate = false; // AUTH LOGIN with the login and password
    QString login;
    QString password;
};

struct SmtpOptions
{
    // How long a reply may keep the client waiting.
    int timeoutMs = 30000;
    // The port whose connection is encrypted from the start (SMTPS).
    int implicitTlsPort = 465;
    // Trusted besides the system's store (a test's own authority).
    QList<QSslCertificate> extraCaCertificates;
    // Attachments larger than this are refused rather than read into memory.
    qint64 maxAttachmentBytes = 25 * 1024 * 1024;
};

struct SmtpResult
{
    bool ok = false;
    QString error; // for the user, with the server's own words where it gave any
};

// Sends one message through the event loop: connect (TLS at once on port 465,
// else STARTTLS when the server offers it, the certificate checked against the
// system's store and the host name), EHLO (HELO for an old server), AUTH LOGIN
// when asked for, MAIL, RCPT for every recipient, DATA, QUIT. finished() comes
// exactly once a send().
class SmtpClient : public QObject
{
    Q_OBJECT
public:
    explicit SmtpClient(QObject *parent = nullptr);
    ~SmtpClient() override;

    // An attachment path that names no file is ignored, as if it were empty.
    void send(const SmtpServer &server, const MailMessage &message, const QString &attachmentPath,
              const SmtpOptions &options = {});
    bool isRunning() const { return m_state != State::Idle; }
    // Drops the connection; a send under way ends with an error.
    void disconnectNow();

signals:
    void finished(const vremix::net::SmtpResult &result);

private:
    enum class State
    {
        Idle,
        Greeting,
        Ehlo,
        Helo,
        StartTls,
        Auth,
        AuthLogin,
        AuthPassword,
        MailFrom,
        RcptTo,
        Data,
        Body,
        Quit,
    };

    void onReadyRead();
    void onReply(const SmtpReply &reply);
    void command(const QByteArray &line, State next);
    void afterHello();
    void nextRecipient();
    void refuse(const QString &error);
    void fail(const QString &error);
    void finish(SmtpResult result);

    QSslSocket *m_socket = nullptr;
    QTimer m_timeout;
    SmtpServer m_server;
    SmtpOptions m_options;
    State m_state = State::Idle;
    SmtpReplyReader m_reader;
    QByteArray m_payload;
    QByteArray m_sender;
    QStringList m_recipients;
    qsizetype m_nextRecipient = 0;
    bool m_triedStartTls = false;
    quint64 m_run = 0;
    QString m_sslProblem;
};

} // namespace vremix::net
