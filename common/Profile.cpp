#include "common/Profile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <pwd.h>
#include <unistd.h>

namespace vremix {
namespace {

QString withSlash(QString dir)
{
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

bool isWritableDir(const QString &dir)
{
    // Permission bits lie on read-only mounts; try to create a file instead.
    QTemporaryFile probe(dir + QStringLiteral(".vremix-probe-XXXXXX"));
    return probe.open();
}

} // namespace

Profile::Profile(QString programDir, QString dataDir, QString shareDir, QString userName,
                 QString moduleDir)
    : m_programDir(withSlash(std::move(programDir))), m_dataDir(withSlash(std::move(dataDir))),
      m_shareDir(withSlash(std::move(shareDir))), m_moduleDir(withSlash(std::move(moduleDir))),
      m_userName(std::move(userName))
{
}

QString Profile::shareDirFor(const QString &programDir)
{
    return QDir::cleanPath(withSlash(programDir) + QStringLiteral(VREMIX_SHARE_FROM_BIN));
}

QString Profile::moduleDirFor(const QString &programDir)
{
    return QDir::cleanPath(withSlash(programDir) + QStringLiteral(VREMIX_MODULES_FROM_BIN));
}

QString Profile::fitUserName(const QString &name)
{
    // The original asked for the name into 20 characters including the
    // terminator; a longer name is cut rather than left out.
    QString n = name.left(19);
    // The name is part of every per-user file name and of the notes' socket
    // names; a '/' (possible only in $USER, the fallback) would lead them
    // into another folder.
    n.replace(u'/', u'_');
    n.replace(QChar(u'\0'), u'_');
    if (n.isEmpty())
        n = QStringLiteral("user");
    return n;
}

QString Profile::systemUserName()
{
    QString name;
    if (const passwd *pw = getpwuid(geteuid()))
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return fitUserName(name);
}

Profile Profile::detect(const QString &programDir)
{
    const QString program = withSlash(QDir(programDir).absolutePath());
    const QString share = shareDirFor(program);
    // Root can write to /usr/bin, yet per-user files do not belong there.
    const bool systemInstall = QFileInfo(share).isDir();
    QString data = program;
    if (systemInstall || !isWritableDir(program)) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.local/share");
        data = withSlash(base) + QStringLiteral("Vremix/");
        QDir().mkpath(data);
    }
    return Profile(program, data, share, systemUserName(), moduleDirFor(program));
}

QString Profile::deliveredFile(QStringView relative) const
{
    const QString local = m_programDir + relative;
    if (m_shareDir.isEmpty() || QFileInfo::exists(local))
        return local;
    const QString shared = m_shareDir + relative;
    return QFileInfo::exists(shared) ? shared : local;
}

QString Profile::moduleFile(QStringView name) const
{
    const QString local = m_programDir + name;
    if (m_moduleDir.isEmpty() || QFileInfo::exists(local))
        return local;
    const QString installed = m_moduleDir + name;
    return QFileInfo::exists(installed) ? installed : local;
}

} // namespace vremix
