#pragma once

#include "common/Profile.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vremix {
class Prompts;
}

namespace vremix::razezez {

class NoteChannel;
class NoteFiles;
class NoteWindow;

// What the note takes from outside: the profile (asked for only when there
// is a note number, so the error window touches no folder), the boxes and the
// time of a save.
struct NoteEnvironment
{
    std::function<Profile()> profile;
    Prompts *prompts = nullptr;
    std::function<QDateTime()> now;
};

// The application's name and behaviour, as main() sets them. The title goes
// into the application name, not the display name, which the desktop would
// append to the window title the clock knows the note by.
void configureApplication();
QString applicationTitle();

// The one place the note program is put together: its command line, files,
// channel, skin and window, and the ways it ends.
class NoteProgram : public QObject
{
    Q_OBJECT
public:
    NoteProgram(const QStringList &arguments, NoteEnvironment env, QObject *parent = nullptr);
    ~NoteProgram() override;

    // Shows the note, or the error window when the command line has no note
    // number. False when a note with the same number already runs: then
    // nothing was read, written or shown, and the program ends.
    bool start();

    // Saves and ends: asked through the channel, or by SIGTERM or SIGHUP.
    void end();
    // Saves and goes on: the session is about to end.
    QStringList save();

    std::optional<int> number() const { return m_number; }
    NoteWindow &window() { return *m_window; }
    NoteChannel *channel() { return m_channel.get(); }
    // The skin's name as the settings file gives it, known or not.
    QString skinName() const { return m_skinName; }

signals:
    // The program should quit now.
    void finished();

private:
    bool userCloses();
    void applySkin(const Profile &profile);

    NoteEnvironment m_env;
    std::optional<int> m_number;
    QString m_commandLineError;
    QString m_skinName;
    std::unique_ptr<NoteWindow> m_window;
    std::unique_ptr<NoteFiles> m_files;
    std::unique_ptr<NoteChannel> m_channel;
    bool m_ended = false;
};

} // namespace vremix::razezez
