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
    m_answer += m_socket->read(4 - m_answer.size());
    if (m_answer.size() < 4)
        return;
    Result r;
    r.utc = timeFromAnswer(m_answer);
    if (r.utc)
        *r.utc = r.utc->addMSecs(m_roundTrip.elapsed() / 2);
    finish(std::move(r));
}

void TimeClient::failed()
{
    if (!m_socket)
        return;
    Result r;
    if (m_connected) {
        // The server closed the connection (or it broke) before four bytes
        // came: the time did not come.
        if (m_socket->bytesAvailable() > 0) {
            received();
            if (!m_socket)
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
