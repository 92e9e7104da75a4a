/*
 * Lists optical drives from the kernel's CD-ROM info text, turning its "drive name:" row into /dev
 * paths sorted by number, and talks to one drive through ioctl. One call asks whether a disc is
 * in, another opens or closes the tray. Each of them opens and closes its own descriptor, so
 * nothing is kept between calls.
 */
#include "common/platform/linux/CdromDrives.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <cstring>

#include <climits> // <linux/cdrom.h> uses INT_MAX without including it
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vremix {

QStringList CdromDrives::parseInfo(const QByteArray &info)
{
    QStringList out;
    for (const QByteArray &line : info.split('\n')) {
        if (!line.startsWith("drive name:"))
            continue;
        // The names follow the label, separated by whitespace that simplified() turns into single
        // spaces; e.g. "drive name:\tsr1\tsr0" gives the fields "sr1" and "sr0".
        const QList<QByteArray> fields =
            line.mid(int(qstrlen("drive name:"))).simplified().split(' ');
        for (const QByteArray &f : fields) {
            // Device names only: nothing from the file may point elsewhere.
            if (!f.isEmpty() && !f.contains('/') && !f.startsWith('.'))
                out << QStringLiteral("/dev/") + QString::fromLatin1(f);
        }
    }
    // The kernel lists the newest drive first; people count from sr0.
    std::stable_sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        // Splits a name into the text before its trailing digits and their value, so "/dev/sr10"
        // sorts after "/dev/sr2"; a name with no trailing digits gets -1 and sorts before numbered
        // names with the same prefix.
        auto number = [](const QString &name) {
            qsizetype i = name.size();
            while (i > 0 && name[i - 1].isDigit())
                --i;
            bool ok = false;
            const int n = name.mid(i).toInt(&ok);
            return std::pair(name.left(i), ok ? n : -1);
        };
        return number(a) < number(b);
    });
    return out;
}

QStringList CdromDrives::drives()
{
    QFile f(QStringLiteral("/proc/sys/dev/cdrom/info"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parseInfo(f.readAll());
}

bool CdromDrives::hasDisc(const QString &drive)
{
    // O_NONBLOCK lets the device open even with no disc or with the tray out, so the status can
    // still be asked.
    const int fd = ::open(QFile::encodeName(drive).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    return status == CDS_DISC_OK;
}

QString CdromDrives::setTray(const QString &drive, bool open)
{
    const int fd = ::open(QFile::encodeName(drive).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const int rc = ::ioctl(fd, open ? CDROMEJECT : CDROMCLOSETRAY, 0);
    // errno is saved before close(), which may overwrite it.
    const int error = errno;
    ::close(fd);
    return rc < 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

} // namespace vremix
