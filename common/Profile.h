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
    Profile(QString programDir, QString dataDir, QString shareDir, QString userName);

    // The running program's folder, the writable data folder (the program
    // folder when it is writable, else $XDG_DATA_HOME/Vremix) and the user name.
    static Profile detect(const QString &programDir);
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

private:
    QString m_programDir; // with a trailing '/'
    QString m_dataDir;    // with a trailing '/'
    QString m_shareDir;   // with a trailing '/'
    QString m_userName;
};

} // namespace vremix
