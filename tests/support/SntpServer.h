#pragma once

#include "clock/net/logic/NtpPacket.h"

#include <QByteArray>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <memory>

namespace vremix::test {

// An SNTP server on 127.0.0.1 that answers as the test says. Its decoys send
// the same reply from 127.0.0.2 on the server's port and from 127.0.0.1 on
// another port, as an attacker on the path could.
class SntpServer
{
public:
    enum class Mode
    {
        Answer,           // the reply from `receiveMs` and `transmitMs`
        Silent,           // no reply
        Kiss,             // stratum 0 with `kissCode`
        Unsynchronised,   // leap indicator 3
        DecoysFirst,      // the reply from both decoys, then from the server
        WrongOriginFirst, // a reply naming another request, then the right one
    };

    SntpServer()
    {
        m_ok =
            m_socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0) &&
            m_wrongAddress.bind(QHostAddress(QStringLiteral("127.0.0.2")), m_socket.localPort()) &&
            m_wrongPort.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] { serve(); });
    }

    bool isListening() const { return m_ok; }
    quint16 port() const { return m_socket.localPort(); }

    Mode mode = Mode::Answer;
    qint64 receiveMs = 0;
    qint64 transmitMs = 0;
    QByteArray kissCode = "RATE";
    // Every request, as it came.
    QList<QByteArray> requests;

private:
    // A wrong reply carries another time, so taking it shows in the offset.
    QByteArray reply(const QByteArray &request, bool rightOrigin, qint64 shiftMs = 0) const
    {
        QByteArray b(vremix::net::kNtpPacketSize, '\0');
        const int leap = mode == Mode::Unsynchronised ? 3 : 0;
        b[0] = char(leap << 6 | 4 << 3 | 4);
        b[1] = char(mode == Mode::Kiss ? 0 : 2);
        if (mode == Mode::Kiss)
            b.replace(12, 4, kissCode.left(4));
        else
            b.replace(12, 4, "GPS\0", 4);
        QByteArray origin = request.mid(40, 8);
        if (!rightOrigin)
            origin[7] = char(origin[7] ^ 1);
        b.replace(24, 8, origin);
        put(b, 32, vremix::net::ntpTimestamp(receiveMs + shiftMs));
        put(b, 40, vremix::net::ntpTimestamp(transmitMs + shiftMs));
        return b;
    }

    static void put(QByteArray &b, int at, quint64 v)
    {
        for (int i = 7; i >= 0; --i, v >>= 8)
            b[at + i] = char(v & 0xff);
    }

    void serve()
    {
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = m_socket.receiveDatagram();
            requests << d.data();
            const QHostAddress to = d.senderAddress();
            const quint16 port = quint16(d.senderPort());
            switch (mode) {
            case Mode::Silent:
                break;
            case Mode::DecoysFirst:
                m_wrongAddress.writeDatagram(reply(d.data(), true, 3600000), to, port);
                m_wrongPort.writeDatagram(reply(d.data(), true, 7200000), to, port);
                later(reply(d.data(), true), to, port);
                break;
            case Mode::WrongOriginFirst:
                m_socket.writeDatagram(reply(d.data(), false, 3600000), to, port);
                later(reply(d.data(), true), to, port);
                break;
            default:
                m_socket.writeDatagram(reply(d.data(), true), to, port);
            }
        }
    }

    // The right reply a moment later, so that the client has read the wrong
    // ones first.
    void later(const QByteArray &bytes, const QHostAddress &to, quint16 port)
    {
        QTimer::singleShot(100, &m_socket,
                           [this, bytes, to, port] { m_socket.writeDatagram(bytes, to, port); });
    }

    QUdpSocket m_socket;
    QUdpSocket m_wrongAddress;
    QUdpSocket m_wrongPort;
    bool m_ok = false;
};

} // namespace vremix::test
