#pragma once

#include "common/platform/Desktop.h"

namespace vremix {

// The desktop services on a freedesktop session: an XDG autostart entry,
// note processes reached through local sockets, xscreensaver's text (or the
// per-user platform store where xscreensaver is not configured).
class XdgDesktop : public DesktopServices
{
public:
    // configHome: $XDG_CONFIG_HOME (~/.config); home: the user's home folder.
    XdgDesktop(QString configHome, QString home, QString userName);
    static XdgDesktop forCurrentUser(const QString &userName);

    bool autostartEnabled() override;
    bool setAutostart(bool on, const QString &program) override;
    bool startNote(const QString &program, int note) override;
    bool closeNote(int note) override;
    bool setMarqueeText(const QString &text) override;

    QString autostartFile() const;
    QString platformStoreFile() const;
    QString xscreensaverFile() const;

    // A path quoted for the Exec key of a desktop entry.
    static QString quoteExec(const QString &program);

private:
    QString m_configHome;
    QString m_home;
    QString m_userName;
};

} // namespace vremix
