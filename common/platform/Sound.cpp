#include "common/platform/Sound.h"

#include <QDir>
#include <QFileInfo>

namespace vremix {

QString findSoundFile(const QString &bareName, const QStringList &folders)
{
    // A bare name only: a folder part could reach outside the sound folders.
    if (bareName.isEmpty() || bareName.contains(u'/') || bareName == u"." || bareName == u"..")
        return {};
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QString exact = dir.filePath(bareName);
        if (QFileInfo(exact).isFile())
            return exact;
        const QStringList entries = dir.entryList(QDir::Files | QDir::Readable);
        for (const QString &entry : entries) {
            if (entry.compare(bareName, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
        }
    }
    return {};
}

} // namespace vremix
