#include "razezez/ui/NoteChannel.h"

#include "razezez/logic/NoteCommandReader.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace vremix::razezez {
namespace {

bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) ==
               0 &&
           peer.uid == ::geteuid();
}

} // namespace

NoteChannel::NoteChannel(QString name, QObject *parent) : QObject(parent), m_name(std::move(name))
{
}

NoteChannel::Claim NoteChannel::claim()
{
    {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        // A live note accepts at once; a stale socket or none refuses at once.
        if (probe.waitForConnected(1000)) {
            // The socket folder may be shared (/tmp): a name another user
            // took is not one of this user's notes.
            const bool ours = peerIsThisUser(probe);
            probe.disconnectFromServer();
            if (ours)
                return Claim::AlreadyRunning;
            m_error = QStringLiteral("the name is held by another user");
            return Claim::Failed;
        }
    }
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    // Only this user may connect and ask the note to quit.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return Claim::Failed;
    }
    connect(m_server, &QLocalServer::newConnection, this, &NoteChannel::accept);
    return Claim::Listening;
}

void NoteChannel::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        auto reader = std::make_shared<NoteCommandReader>();
        auto read = [this, socket, reader] {
            for (NoteCommandReader::Command c : reader->feed(socket->readAll())) {
                if (c == NoteCommandReader::Command::Quit)
                    emit quitRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // A client that writes and hangs up at once may leave its line unread.
        connect(socket, &QLocalSocket::disconnected, this, [socket, read] {
            read();
            socket->deleteLater();
        });
    }
}

} // namespace vremix::razezez
