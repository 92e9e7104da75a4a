#pragma once

#include "clock/net/logic/Pop3Protocol.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslSocket>
#include <QString>
#include <QTimer>

namespace vremix::net {

struct Pop3Account
{
    QString host;
    int port = 110;
    QString login;
    QString password;
};

struct Pop3Options
{
    // How long a reply may keep the client waiting.
    int readTimeoutMs = 20000;
    // The port whose connection is encrypted from the start (POP3S).
    int implicitTlsPort = 995;
    // Trusted besides the system's store (a test's own authority).
    QList<QSslCertificate> extraCaCertificates;
};

struct Pop3Result
{
    bool ok = false;
    qint64 count = 0;
    qint64 size = 0; // the sum of the LIST sizes; 0 when the box is empty
    QString error;   // for the user, when not ok
};

// One look into a POP3 mailbox, through the event loop: connect (TLS at once
// on port 995, else STLS when the server offers it), USER and PASS, STAT,
// LIST when there are messages, QUIT. The certificate is checked against the
// system's store and the host name. finished() comes exactly once a start().
class Pop3Client : public QObject
{
    Q_OBJECT
public:
    explicit Pop3Client(QObject *parent = nullptr);
    ~Pop3Client() override;

    void start(const Pop3Account &account, const Pop3Options &options = {});
    bool isRunning() const { return m_state != State::Idle; }
    // Ends a run without a result.
    void abort();

signals:
    void finished(const vremix::net::Pop3Result &result);

private:
    enum class State
    {
        Idle,
        Greeting,
        Capa,
        CapaList,
        Stls,
        User,
        Pass,
        Stat,
        List,
        ListLines,
        Quit,
    };

    void onReadyRead();
    void onLine(const QByteArray &line);
    void send(const QByteArray &command, State next);
    void sendUser();
    void fail(const QString &error);
    void succeed();
    void finish(Pop3Result result);
    void armTimeout();
    QString serverSays(const Pop3Status &status) const;

    QSslSocket *m_socket = nullptr;
    QTimer m_timeout;
    Pop3Account m_account;
    Pop3Options m_options;
    State m_state = State::Idle;
    Pop3LineReader m_reader;
    Pop3Listing m_listing;
    Pop3Result m_result;
    QString m_sslProblem;
};

} // namespace vremix::net
