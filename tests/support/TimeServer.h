#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace vremix::test {

// A TIME (RFC 868) server on loopback addresses 127.0.0.1 to 127.0.0.N, all
// on one ephemeral port, that answers as the test says and records which of
// its addresses each client reached.
class TimeServer
{
public:
    enum class Mode
    {
        Answer,      // the four bytes of `count`, then close
        Silent,      // accept and say nothing
        CloseAtOnce, // accept and close
        Short,       // two bytes, then close
        AnswerStays, // the four bytes, and the connection left open
    };

    explicit TimeServer(int addresses = 1)
    {
        for (int i = 1; i <= addresses; ++i) {
            auto server = std::make_unique<QTcpServer>();
            const QHostAddress address(QStringLiteral("127.0.0.%1").arg(i));
            if (!server->listen(address, m_port)) {
                m_servers.clear();
                return;
            }
            m_port = server->serverPort();
            QTcpServer *s = server.get();
            QObject::connect(s, &QTcpServer::newConnection, s, [this, s] { accept(s); });
            m_servers.push_back(std::move(server));
        }
    }

    bool isListening() const { return !m_servers.empty(); }
    quint16 port() const { return m_port; }

    Mode mode = Mode::Answer;
    quint32 count = 0;
    // The local address of every accepted connection, in order.
    QStringList reached;

private:
    void accept(QTcpServer *server)
    {
        while (QTcpSocket *c = server->nextPendingConnection()) {
            reached << c->localAddress().toString();
            switch (mode) {
            case Mode::Answer: {
                const char bytes[4] = {char(count >> 24), char(count >> 16), char(count >> 8),
                                       char(count)};
                c->write(bytes, 4);
                c->disconnectFromHost();
                break;
            }
            case Mode::Silent:
                m_held.append(c);
                break;
            case Mode::CloseAtOnce:
                c->close();
                break;
            case Mode::AnswerStays: {
                const char bytes[4] = {char(count >> 24), char(count >> 16), char(count >> 8),
                                       char(count)};
                c->write(bytes, 4);
                m_held.append(c);
                break;
            }
            case Mode::Short:
                c->write("\x01\x02", 2);
                c->disconnectFromHost();
                break;
            }
        }
    }

    quint16 m_port = 0;
    std::vector<std::unique_ptr<QTcpServer>> m_servers;
    QList<QTcpSocket *> m_held;
};

} // namespace vremix::test
