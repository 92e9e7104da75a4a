#pragma once

#include <QString>
#include <QStringView>

namespace vremix {

// Where the programs find their delivered data and keep their files.
// Computed once at start; tests build their own with temporary folders.
class Profile
{
public:
    Profile() = default;
    Profile(QString programDir, QString dataDir, QString shareDir, QString userName,
            QString moduleDir = QString());

    // The running program's folder, the writable data folder and the user
    // name. The data folder is the program folder when it is writable and
    // the programs are not installed system-style (bin/ beside share/vremix),
    // else $XDG_DATA_HOME/Vremix: an installed tree never holds per-user
    // files, even where the user could write to it.
    static Profile detect(const QString &programDir);
    // Where a system-style install keeps delivered data and the modules,
    // relative to the program folder as the install laid them out.
    static QString shareDirFor(const QString &programDir);
    static QString moduleDirFor(const QString &programDir);
    // The logged-on user's name as the original 20-character buffer held it.
    static QString systemUserName();
    static QString fitUserName(const QString &name);

    const QString &programDir() const { return m_programDir; }
    const QString &dataDir() const { return m_dataDir; }
    const QString &userName() const { return m_userName; }

    // Data folder + user name: every per-user file is this followed by a
    // literal that begins with a blank, e.g. " Vremix.ini".
    QString prefix() const { return m_dataDir + m_userName; }
    QString userFile(QStringView literal) const { return prefix() + literal; }
    // Files shared by all users of the data folder ("ClockLog.ini").
    QString sharedFile(QStringView name) const { return m_dataDir + name; }
    // Delivered, read-only data ("help/500.txt"): the program folder first,
    // then the installation's share folder.
    QString deliveredFile(QStringView relative) const;
    // A loadable module ("libvremix_sound.so"): the program folder first,
    // then the installation's module folder. Both come from the program's
    // own folder, never from the environment or the current folder.
    QString moduleFile(QStringView name) const;

private:
    QString m_programDir; // with a trailing '/'
    QString m_dataDir;    // with a trailing '/'
    QString m_shareDir;   // with a trailing '/'
    QString m_moduleDir;  // with a trailing '/'
    QString m_userName;
};

} // namespace vremix
