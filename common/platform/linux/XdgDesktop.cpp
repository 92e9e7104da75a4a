/*
 * Builds the user's desktop paths from the config and home folders and carries out the desktop
 * services on them. Autostart is a desktop entry in the autostart folder, and it counts as on
 * whenever that file exists. Notes are started as detached processes and closed by sending "quit"
 * over the local socket that noteChannelName gives for the note and user. The marquee text goes to
 * ScreenSaverSettings along with the xscreensaver file and the platform store. The object holds
 * only three strings, so its methods need no call order.
 */
#include "common/platform/linux/XdgDesktop.h"

#include "common/platform/linux/ScreenSaverSettings.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSaveFile>

namespace vremix {

XdgDesktop::XdgDesktop(QString configHome, QString home, QString userName)
    : m_configHome(std::move(configHome)), m_home(std::move(home)), m_userName(std::move(userName))
{
}

XdgDesktop XdgDesktop::forCurrentUser(const QString &userName)
{
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return XdgDesktop(config, QDir::homePath(), userName);
}

QString XdgDesktop::autostartFile() const
{
    return m_configHome + QStringLiteral("/autostart/Vremix.desktop");
}

QString XdgDesktop::platformStoreFile() const
{
    return m_configHome + QStringLiteral("/Vremix/platform.ini");
}

QString XdgDesktop::xscreensaverFile() const
{
    return m_home + QStringLiteral("/.xscreensaver");
}

// Example: /opt/a$b/100%/run becomes "/opt/a\$b/100%%/run". Backslashes are added before the
// percent signs are doubled, so a doubled % is never escaped.
QString XdgDesktop::quoteExec(const QString &program)
{
    // Inside double quotes the desktop-entry rules escape " ` $ and \.
    QString out;
    for (QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        out += c;
    }
    // '%' introduces field codes; a literal one is doubled.
    out.replace(u'%', QStringLiteral("%%"));
    return u'"' + out + u'"';
}

bool XdgDesktop::autostartEnabled()
{
    return QFile::exists(autostartFile());
}

bool XdgDesktop::setAutostart(bool on, const QString &program)
{
    // Switching off when no entry exists counts as success.
    if (!on)
        return !QFile::exists(autostartFile()) || QFile::remove(autostartFile());
    QDir().mkpath(m_configHome + QStringLiteral("/autostart"));
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves the old entry in place.
    QSaveFile f(autostartFile());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Path sets the working folder to the program's own folder, as startNote does.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Vremix\n"
                                         "Name[ru]=Говорящие часы с будильником\n"
                                         "Comment=Talking clock with alarms\n"
                                         "Exec=%1\n"
                                         "Path=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(quoteExec(program), QFileInfo(program).absolutePath());
    f.write(entry.toUtf8());
    return f.commit();
}

bool XdgDesktop::startNote(const QString &program, int note)
{
    // The note number is the only argument; the process is not tied to this one.
    return QProcess::startDetached(program, {QString::number(note)},
                                   QFileInfo(program).absolutePath());
}

bool XdgDesktop::closeNote(int note)
{
    QLocalSocket socket;
    socket.connectToServer(noteChannelName(note, m_userName));
    // Waits at most a second; if no note is listening on the channel, this returns false.
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("quit\n");
    // The result says whether "quit" was written within a second, not whether the note closed.
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

bool XdgDesktop::setMarqueeText(const QString &text)
{
    return ScreenSaverSettings(xscreensaverFile(), platformStoreFile()).setMarqueeText(text);
}

} // namespace vremix
