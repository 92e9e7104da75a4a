#pragma once

#include "common/platform/Desktop.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vremix::test {

// Waits in the note tests are ASSERT_TRUE(QTest::qWaitFor(...)): a failing
// QTRY_ macro only returns from a GoogleTest test, which then passes.

// Local sockets named without a folder go to QDir::tempPath(): while this
// lives, that is a fresh folder of the test's own (TMPDIR), so its notes meet
// no other test's or user's, and the programs it starts inherit it.
class PrivateSocketFolder
{
public:
    PrivateSocketFolder()
        : m_saved(qgetenv("TMPDIR")), m_hadValue(qEnvironmentVariableIsSet("TMPDIR"))
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder for sockets");
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~PrivateSocketFolder()
    {
        if (m_hadValue)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }
    QString path() const { return m_dir.path(); }
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }

    // A socket file nobody listens on, as a note that crashed leaves it.
    void leaveStaleSocket(const QString &name) const
    {
        const QByteArray path = QFile::encodeName(m_dir.filePath(name));
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof(addr.sun_path))
            throw std::runtime_error("socket path too long");
        memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound =
            fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!bound)
            throw std::runtime_error("cannot leave a stale socket");
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_hadValue;
};

// Whether a running note of that number and user answers on its channel.
inline bool noteAnswers(int note, const QString &userName)
{
    QLocalSocket socket;
    socket.connectToServer(noteChannelName(note, userName));
    return socket.waitForConnected(500);
}

} // namespace vremix::test
