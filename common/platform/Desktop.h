#pragma once

#include <QString>

namespace vremix {

// Small services of the desktop session the clock's menu reaches.
class DesktopServices
{
public:
    virtual ~DesktopServices() = default;

    // Start with the session: an autostart entry that runs `program`.
    virtual bool autostartEnabled() = 0;
    virtual bool setAutostart(bool on, const QString &program) = 0;

    // Sticky notes are separate processes; each listens under its window title.
    virtual bool startNote(const QString &program, int note) = 0;
    // Asks the note titled "Записка - N" to quit; false when none answers.
    virtual bool closeNote(int note) = 0;

    // Hands a text to the text screen saver.
    virtual bool setMarqueeText(const QString &text) = 0;
};

// The per-user channel name of a note window title: the title plus the user
// name, so two users' notes never meet.
QString noteChannelName(int note, const QString &userName);
QString noteWindowTitle(int note);

} // namespace vremix
