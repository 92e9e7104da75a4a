#pragma once

#include "tests/support/RefusingPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace vremix::test {

// The ways a server on the other end lets a client down.
enum class Fault
{
    Refuses,        // nothing listens: the connection is refused at once
    Silent,         // takes the connection and never says a word
    Garbage,        // answers with bytes of no protocol, then keeps still
    ClosesMidReply, // speaks the protocol and hangs up halfway through a reply
};

inline const char *faultName(Fault f)
{
    switch (f) {
    case Fault::Refuses:
        return "refuses";
    case Fault::Silent:
        return "silent";
    case Fault::Garbage:
        return "garbage";
    case Fault::ClosesMidReply:
        return "closes mid-reply";
    }
    return "?";
}

inline void PrintTo(Fault f, std::ostream *os)
{
    *os << faultName(f);
}

// The name of a case of a test over the faults.
inline std::string faultTestName(const ::testing::TestParamInfo<Fault> &info)
{
    std::string name = faultName(info.param);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == ' ' || c == '-'; }, '_');
    return name;
}

inline constexpr Fault kAllFaults[] = {Fault::Refuses, Fault::Silent, Fault::Garbage,
                                       Fault::ClosesMidReply};

// Control characters, a NUL, bytes that are no text in any code page and a
// line end, longer than any four-byte answer.
inline QByteArray garbageBytes()
{
    return QByteArray("\x1b[2J\x07\x00\xff\xfe\x80 \x01\x02\x03\x04\x05 \x9b\x9c\r\n", 21);
}

// A server on 127.0.0.1 that fails as the test says. `dialogue` is what a
// real server of the protocol would say: its first entry on connecting, then
// one entry for every line the client sends. ClosesMidReply follows it and
// hangs up in the middle of its last entry.
class FaultyServer
{
public:
    explicit FaultyServer(Fault fault, QList<QByteArray> dialogue = {})
        : m_fault(fault), m_dialogue(std::move(dialogue))
    {
        if (fault == Fault::Refuses) {
            m_refusing = std::make_unique<RefusingPort>();
            return;
        }
        if (!m_server.listen(QHostAddress::LocalHost))
            return;
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                accept(s);
        });
    }

    int port() const
    {
        return m_refusing ? m_refusing->port() : m_server.isListening() ? m_server.serverPort() : 0;
    }

    int connections = 0;
    // Every line the clients sent, without its line end.
    QList<QByteArray> received;

private:
    void accept(QTcpSocket *s)
    {
        ++connections;
        switch (m_fault) {
        case Fault::Refuses:
        case Fault::Silent:
            break;
        case Fault::Garbage:
            s->write(garbageBytes());
            break;
        case Fault::ClosesMidReply: {
            auto step = std::make_shared<qsizetype>(0);
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, step] {
                while (s->canReadLine() && s->state() == QAbstractSocket::ConnectedState) {
                    received.append(s->readLine().trimmed());
                    say(s, ++*step);
                }
            });
            say(s, 0);
            break;
        }
        }
    }

    void say(QTcpSocket *s, qsizetype step)
    {
        if (step >= m_dialogue.size())
            return;
        const QByteArray &entry = m_dialogue[step];
        if (step + 1 < m_dialogue.size()) {
            s->write(entry);
            return;
        }
        s->write(entry.left(std::max<qsizetype>(1, entry.size() / 2)));
        s->disconnectFromHost();
    }

    Fault m_fault;
    QList<QByteArray> m_dialogue;
    QTcpServer m_server;
    std::unique_ptr<RefusingPort> m_refusing;
};

// The same for a protocol over UDP on 127.0.0.1: Refuses leaves the port
// without a socket (the system answers "port unreachable"), ClosesMidReply
// answers with the first half of `reply`.
class FaultyDatagramServer
{
public:
    explicit FaultyDatagramServer(Fault fault, QByteArray reply = {})
        : m_fault(fault), m_reply(std::move(reply))
    {
        if (!m_socket.bind(QHostAddress::LocalHost, 0))
            return;
        m_port = m_socket.localPort();
        if (fault == Fault::Refuses) {
            m_socket.close();
            return;
        }
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] { serve(); });
    }

    int port() const { return m_port; }
    int requests = 0;

private:
    void serve()
    {
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = m_socket.receiveDatagram();
            ++requests;
            if (m_fault == Fault::Garbage)
                m_socket.writeDatagram(garbageBytes(), d.senderAddress(), quint16(d.senderPort()));
            else if (m_fault == Fault::ClosesMidReply)
                m_socket.writeDatagram(m_reply.left(m_reply.size() / 2), d.senderAddress(),
                                       quint16(d.senderPort()));
        }
    }

    Fault m_fault;
    QByteArray m_reply;
    QUdpSocket m_socket;
    int m_port = 0;
};

// Watches the event loop while a client works: a timer that should tick
// every 20 ms, and the longest it had to wait.
class LoopWatch
{
public:
    LoopWatch()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longestGapMs = std::max(m_longestGapMs, m_sinceTick.restart());
            ++ticks;
        });
        m_sinceTick.start();
        m_timer.start();
    }
    qint64 longestGapMs() const { return std::max(m_longestGapMs, m_sinceTick.elapsed()); }
    int ticks = 0;

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longestGapMs = 0;
};

// Whether a text for the user holds characters that show as nothing or as
// boxes (line breaks aside).
inline bool hasControlCharacters(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c != u'\n' && (c.category() == QChar::Other_Control || c.unicode() == 0xfffd ||
                              (c.unicode() >= 0x80 && c.unicode() < 0xa0));
    });
}

} // namespace vremix::test
