/*
 * Asks an NTP server how far its clock is from ours. request() checks the host and either queues a
 * send to an address literal or starts a name lookup under the timer; resolved() picks an address
 * and calls send(), which binds a UDP socket, stamps the request and restarts the same timer for
 * the answer. received() drops datagrams until one is accepted or refused, and timedOut() covers
 * both the lookup wait and the answer wait. Every outcome goes through finish(), which stops the
 * timer, releases the socket, clears m_busy and emits finished().
 */
#include "clock/net/logic/SntpClient.h"

#include "clock/net/logic/CheckedSocket.h"

#include <QDateTime>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>

namespace vremix::net {

namespace {

bool sameAddress(const QHostAddress &a, const QHostAddress &b)
{
    // A sender given as an IPv4-mapped IPv6 address still matches the plain IPv4 address that was
    // asked.
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

} // namespace

SntpClient::SntpClient(QObject *parent)
    : QObject(parent), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // One single-shot timer serves first the lookup wait, then the answer wait; each start()
    // restarts it.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SntpClient::timedOut);
}

SntpClient::~SntpClient()
{
    // A pending lookup is aborted so its result is not delivered to this object once it is gone.
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
    delete m_socket;
}

bool SntpClient::request(const QString &host, quint16 port)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_host = host.trimmed();
    m_port = port;
    // With no host, request() still returns true and finished() arrives later from the event loop.
    if (m_host.isEmpty()) {
        // Report from the event loop, as every other outcome.
        QTimer::singleShot(0, this, [this] { fail(QStringLiteral("Не указан сервер времени.")); });
        return true;
    }
    const QHostAddress literal(m_host);
    // The host is an IP literal: no lookup and no lookup timer, and the send is queued rather than
    // run inside request().
    if (!literal.isNull()) {
        QTimer::singleShot(0, this, [this, literal] { send(literal); });
        return true;
    }
    m_timer.start(kLookupTimeoutMs);
    // The id lets resolved() drop a stale result and lets timedOut() abort the lookup.
    m_lookupId = QHostInfo::lookupHost(m_host, this, &SntpClient::resolved);
    return true;
}

void SntpClient::resolved(const QHostInfo &info)
{
    if (info.lookupId() != m_lookupId)
        return;
    m_lookupId = -1;
    m_timer.stop();
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        fail(QStringLiteral("Нет соединения с сервером времени %1 (порт %2): %3.")
                 .arg(m_host)
                 .arg(m_port)
                 .arg(socketErrorText(QAbstractSocket::HostNotFoundError, info.errorString())));
        return;
    }
    // An IPv4 address first: more NTP servers answer on it.
    QHostAddress address = info.addresses().first();
    // Falls back to the first address when none is IPv4.
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            address = a;
            break;
        }
    send(address);
}

void SntpClient::send(const QHostAddress &address)
{
    m_address = address;
    m_socket = new QUdpSocket(this);
    const bool v4 = address.protocol() == QAbstractSocket::IPv4Protocol;
    // Binds a wildcard of the target's family on a port the system picks, so the socket can reach
    // that address.
    if (!m_socket->bind(
            v4 ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::AnyIPv6), 0)) {
        fail(QStringLiteral("Нет соединения с сервером времени %1 (порт %2): %3.")
                 .arg(m_host)
                 .arg(m_port)
                 .arg(socketErrorText(m_socket->error(), m_socket->errorString())));
        return;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &SntpClient::received);
    // m_sentMs keeps our clean send time for the offset; m_sent adds random noise and is handed to
    // judgeNtpReply() with each reply.
    m_sentMs = m_clock();
    m_sent = ntpTimestamp(m_sentMs, QRandomGenerator::system()->generate());
    if (m_socket->writeDatagram(ntpRequest(m_sent), m_address, m_port) != kNtpPacketSize) {
        fail(QStringLiteral("Нет соединения с сервером времени %1 (порт %2): %3.")
                 .arg(m_host)
                 .arg(m_port)
                 .arg(socketErrorText(m_socket->error(), m_socket->errorString())));
        return;
    }
    // From here timedOut() finds m_lookupId at -1 and reports a silent server.
    m_timer.start(m_answerTimeoutMs);
}

void SntpClient::received()
{
    // m_socket is rechecked because finish() clears it inside the loop.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!sameAddress(datagram.senderAddress(), m_address) ||
            datagram.senderPort() != int(m_port))
            continue;
        const std::optional<NtpReply> reply = parseNtpReply(datagram.data());
        if (!reply)
            continue;
        const NtpVerdict verdict = judgeNtpReply(*reply, m_sent);
        switch (verdict.kind) {
        case NtpVerdict::Ignored:
            continue;
        case NtpVerdict::KissOfDeath:
            // The request went out, so the text goes to `failure` and connectError stays empty.
            fail({}, QStringLiteral("Сервер времени %1 отказал в ответе (код %2).")
                         .arg(m_host, verdict.reason));
            return;
        case NtpVerdict::Unsynchronised:
            fail({}, QStringLiteral("Часы сервера времени %1 не синхронизированы.").arg(m_host));
            return;
        case NtpVerdict::Accepted: {
            const qint64 now = m_clock();
            // The noise in our stamp is no part of the time it was sent.
            const qint64 offset = ntpOffsetMicroseconds(ntpTimestamp(m_sentMs), reply->receive,
                                                        reply->transmit, ntpTimestamp(now));
            Result r;
            // Rounded half away from zero.
            r.offsetMs = (offset >= 0 ? offset + 500 : offset - 500) / 1000;
            r.answeredAtMs = now;
            finish(std::move(r));
            return;
        }
        }
    }
}

void SntpClient::timedOut()
{
    // A running lookup means the timer was the lookup wait, reported as a connect error; otherwise
    // the answer never came.
    if (m_lookupId >= 0) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
        fail(QStringLiteral("Сервер времени %1 не найден вовремя.").arg(m_host));
        return;
    }
    fail({}, QStringLiteral("Сервер времени %1 не ответил (порт %2).").arg(m_host).arg(m_port));
}

void SntpClient::fail(QString connectError, QString failure)
{
    Result r;
    r.connectError = std::move(connectError);
    r.failure = std::move(failure);
    finish(std::move(r));
}

void SntpClient::finish(Result result)
{
    m_timer.stop();
    if (m_socket) {
        // deleteLater(), because finish() can run from received() while the socket is still
        // emitting readyRead.
        m_socket->disconnect(this);
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    // m_busy is cleared before the signal, so a slot for finished() may start the next request.
    m_busy = false;
    emit finished(result);
}

} // namespace vremix::net
