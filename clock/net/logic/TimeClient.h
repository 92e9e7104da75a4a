#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class QTcpSocket;

namespace vremix::net {

// Asks a TIME server (RFC 868, TCP) for the time without blocking the event
// loop: connect, read four bytes within the read time-out, add half the round
// trip. An answer of more than four bytes is no time. One request at a time.
class TimeClient : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kPort = 37;
    static constexpr int kReadTimeoutMs = 2500;
    static constexpr int kAnswerBytes = 4;
    // The system's own connect time-out can be minutes; a silent address
    // should not keep the user waiting that long.
    static constexpr int kConnectTimeoutMs = 10000;

    struct Result
    {
        // The server's time (UTC) with half the round trip added, when it came.
        std::optional<QDateTime> utc;
        // Why no connection was made (host not found, refused, ...); empty when
        // one was made, even if no time came over it.
        QString connectError;
    };

    explicit TimeClient(QObject *parent = nullptr);
    ~TimeClient() override;

    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    int readTimeout() const { return m_readTimeoutMs; }

    // Starts a request; finished() follows exactly once. False (and nothing
    // happens) while one is running.
    bool request(const QString &host, quint16 port = kPort);
    bool isBusy() const { return m_socket != nullptr; }

signals:
    void finished(const vremix::net::TimeClient::Result &result);

private:
    void connected();
    void received();
    void failed();
    void timedOut();
    void deliverTime();
    void finish(Result result);

    int m_readTimeoutMs = kReadTimeoutMs;
    int m_connectTimeoutMs = kConnectTimeoutMs;
    QString m_host;
    quint16 m_port = kPort;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_answer;
    std::optional<QDateTime> m_time; // from the four bytes, once they came
    QElapsedTimer m_arrival;         // since they came
    QTimer m_timer;
    QElapsedTimer m_roundTrip;
    bool m_connected = false;
};

} // namespace vremix::net
