#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QObject;

namespace vremix::systools {

// The pictures of a folder, "*.jpg" first, then "*.bmp" (names in any case).
// Each search goes into the subfolders first, depth first, and then lists
// the folder's own matching files, every folder in name order. A folder met
// again through a link is skipped. At most `limit` paths; `cancel` stops the
// walk early.
QStringList findWallpapers(const QString &folder, bool subfolders, int limit,
                           const std::atomic_bool *cancel = nullptr);

// The same on a worker thread; `done` runs on `context`'s thread, unless it
// is gone by then.
void findWallpapersLater(const QString &folder, bool subfolders, int limit, QObject *context,
                         std::function<void(QStringList)> done);

} // namespace vremix::systools
