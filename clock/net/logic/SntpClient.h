#pragma once

#include "clock/net/logic/NtpPacket.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QUdpSocket;
class QHostInfo;

namespace vremix::net {

// Asks an NTP server for the clock's offset (SNTP, RFC 4330, UDP) without
// blocking the event loop. Only a reply from the address and port asked, that
// answers our very request, counts; anything else is dropped and the wait
// goes on. One request at a time.
class SntpClient : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kPort = 123;
    // The same waits as the TIME client's: for the name, then for the answer.
    static constexpr int kAnswerTimeoutMs = 2500;
    static constexpr int kLookupTimeoutMs = 10000;

    struct Result
    {
        // How far the server's clock is ahead of ours, when an answer came.
        std::optional<qint64> offsetMs;
        // Our clock (ms since the Unix epoch) when the answer came.
        qint64 answeredAtMs = 0;
        // Why no request went out (no name, name not found, no route).
        QString connectError;
        // Why the server's answer gave no time (refusal, silence), for the report.
        QString failure;
    };

    explicit SntpClient(QObject *parent = nullptr);
    ~SntpClient() override;

    void setAnswerTimeout(int ms) { m_answerTimeoutMs = ms; }
    // Our clock in ms since the Unix epoch; tests give a clock of their own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // Starts a request; finished() follows exactly once. False (and nothing
    // happens) while one is running.
    bool request(const QString &host, quint16 port = kPort);
    bool isBusy() const { return m_busy; }

signals:
    void finished(const vremix::net::SntpClient::Result &result);

private:
    void resolved(const QHostInfo &info);
    void send(const QHostAddress &address);
    void received();
    void timedOut();
    void fail(QString connectError, QString failure = {});
    void finish(Result result);

    int m_answerTimeoutMs = kAnswerTimeoutMs;
    std::function<qint64()> m_clock;
    QString m_host;
    quint16 m_port = kPort;
    QHostAddress m_address;
    QUdpSocket *m_socket = nullptr;
    NtpTimestamp m_sent = 0;
    qint64 m_sentMs = 0;
    int m_lookupId = -1;
    bool m_busy = false;
    QTimer m_timer;
};

} // namespace vremix::net
