#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace vremix::razezez {

// The local socket a running note listens on, named after its window title
// and its user (noteChannelName): the clock sends "quit\n" there to close the
// note, and a second note with the same number finds the first one there.
class NoteChannel : public QObject
{
    Q_OBJECT
public:
    explicit NoteChannel(QString name, QObject *parent = nullptr);

    enum class Claim
    {
        Listening,      // the channel is this note's now
        AlreadyRunning, // a note of this user answered under the name
        Failed,         // no channel: errorString() says why
    };
    // Connects first: only when nobody answers is a socket left by a note
    // that crashed removed and the name listened on. Listening at once would
    // take the name from a live note. A socket of another user's under the
    // name is neither a note of ours nor ours to remove.
    Claim claim();

    QString name() const { return m_name; }
    QString errorString() const { return m_error; }

signals:
    void quitRequested();

private:
    void accept();

    QString m_name;
    QString m_error;
    QLocalServer *m_server = nullptr;
};

} // namespace vremix::razezez
