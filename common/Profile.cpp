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

Profile::Profile(QString programDir, QString dataDir, QString shareDir, QString userName)
    : m_programDir(withSlash(std::move(programDir))), m_dataDir(withSlash(std::move(dataDir))),
      m_shareDir(withSlash(std::move(shareDir))), m_userName(std::move(userName))
{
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
    QString data = program;
    if (!isWritableDir(program)) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.local/share");
        data = withSlash(base) + QStringLiteral("Vremix/");
        QDir().mkpath(data);
    }
    const QString share = QDir::cleanPath(program + QStringLiteral("../share/vremix"));
    return Profile(program, data, share, systemUserName());
}

QString Profile::deliveredFile(QStringView relative) const
{
    const QString local = m_programDir + relative;
    if (m_shareDir.isEmpty() || QFileInfo::exists(local))
        return local;
    const QString shared = m_shareDir + relative;
    return QFileInfo::exists(shared) ? shared : local;
}

} // namespace vremix
