#include "clock/net/logic/TimeClient.h"

#include "clock/net/logic/CheckedSocket.h"
#include "clock/net/logic/TimeAnswer.h"

#include <QTcpSocket>

namespace vremix::net {

TimeClient::TimeClient(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TimeClient::timedOut);
}

TimeClient::~TimeClient()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

bool TimeClient::request(const QString &host, quint16 port)
{
    if (m_socket)
        return false;
    m_host = host.trimmed();
    m_port = port;
    m_answer.clear();
    m_time.reset();
    m_arrival.invalidate();
    m_connected = false;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &TimeClient::connected);
    connect(m_socket, &QTcpSocket::readyRead, this, &TimeClient::received);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TimeClient::failed);
    m_roundTrip.start();
    if (m_host.isEmpty()) {
        // Report from the event loop, as every other outcome.
        QTimer::singleShot(0, this, &TimeClient::failed);
        return true;
    }
    m_timer.start(m_connectTimeoutMs);
    m_socket->connectToHost(m_host, m_port);
    return true;
}

void TimeClient::connected()
{
    m_connected = true;
    m_timer.start(m_readTimeoutMs);
}

void TimeClient::received()
{
    if (!m_socket)
        return;
    // One byte past the four is enough to tell.
    m_answer += m_socket->read(kAnswerBytes + 1 - m_answer.size());
    if (m_answer.size() > kAnswerBytes) {
        // More than a time: whatever speaks there, it is no TIME server, and
        // its first four bytes are no time to set the clock to.
        finish({});
        return;
    }
    if (m_answer.size() < kAnswerBytes || m_arrival.isValid())
        return;
    m_time = timeFromAnswer(m_answer);
    if (m_time)
        *m_time = m_time->addMSecs(m_roundTrip.elapsed() / 2);
    m_arrival.start();
    // The server ends the connection after its four bytes; until then more
    // may come. One that keeps it open has its time taken at the time-out.
    m_timer.start(m_readTimeoutMs);
}

void TimeClient::deliverTime()
{
    Result r;
    r.utc = m_time;
    if (r.utc)
        *r.utc = r.utc->addMSecs(m_arrival.elapsed());
    finish(std::move(r));
}

void TimeClient::failed()
{
    if (!m_socket)
        return;
    Result r;
    if (m_connected) {
        // The server closed the connection (or it broke): the time came if
        // exactly four bytes did.
        if (m_socket->bytesAvailable() > 0) {
            received();
            if (!m_socket)
                return;
        }
        if (m_arrival.isValid()) {
            deliverTime();
            return;
        }
        finish(std::move(r));
        return;
    }
    if (m_host.isEmpty())
        r.connectError = QStringLiteral("Не указан сервер времени.");
    else
        r.connectError = QStringLiteral("Нет соединения с сервером времени %1 (порт %2): %3.")
                             .arg(m_host)
                             .arg(m_port)
                             .arg(socketErrorText(m_socket->error(), m_socket->errorString()));
    finish(std::move(r));
}

void TimeClient::timedOut()
{
    if (!m_socket)
        return;
    if (m_arrival.isValid()) {
        deliverTime();
        return;
    }
    Result r;
    if (!m_connected)
        r.connectError =
            QStringLiteral("Сервер времени %1 не отвечает (порт %2).").arg(m_host).arg(m_port);
    finish(std::move(r));
}

void TimeClient::finish(Result result)
{
    m_timer.stop();
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit finished(result);
}

} // namespace vremix::net
