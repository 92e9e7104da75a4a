/*
 * Collects wallpaper paths from a folder tree with one depth-first Walk per extension, ".jpg"
 * before ".bmp", so both share one limit and jpg files fill it first. The background variant runs
 * the same walk on the global thread pool and sends the result back to the application's thread
 * through a queued call.
 */
#include "clock/systools/logic/WallpaperFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <memory>

namespace vremix::systools {

namespace {

// A fresh Walk is made for each suffix, so `seen` and `found` start empty each time and a folder
// reached twice is skipped only within one suffix's search.
struct Walk
{
    QString suffix; // ".jpg"
    bool subfolders;
    int limit;
    const std::atomic_bool *cancel;
    QSet<QString> seen; // canonical folders already searched
    QStringList found;

    // This is checked before every subfolder and every file, so the walk stops as soon as the
    // limit is met or cancel is set, even in the middle of a folder.
    bool full() const { return found.size() >= limit || (cancel && cancel->load()); }

    void search(const QString &folder)
    {
        // An empty canonical path means the folder cannot be resolved. A link back to an ancestor
        // resolves to a path already in `seen`, which ends the recursion.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            return;
        seen.insert(canonical);
        const QDir dir(folder);
        if (subfolders) {
            const QFileInfoList subs = dir.entryInfoList(
                QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
            for (const QFileInfo &sub : subs) {
                if (full())
                    return;
                search(sub.filePath());
            }
        }
        const QFileInfoList files =
            dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &file : files) {
            if (full())
                return;
            if (file.fileName().endsWith(suffix, Qt::CaseInsensitive))
                found.append(QDir::cleanPath(file.absoluteFilePath()));
        }
    }
};

} // namespace

QStringList findWallpapers(const QString &folder, bool subfolders, int limit,
                           const std::atomic_bool *cancel)
{
    QStringList all;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return all;
    for (const QString &suffix : {QStringLiteral(".jpg"), QStringLiteral(".bmp")}) {
        // The bmp walk gets only what the jpg walk left: with limit 100 and 30 jpg files found, it
        // may add 70.
        Walk walk{suffix, subfolders, limit - int(all.size()), cancel, {}, {}};
        if (walk.limit <= 0)
            break;
        walk.search(folder);
        all += walk.found;
    }
    return all;
}

void findWallpapersLater(const QString &folder, bool subfolders, int limit, QObject *context,
                         std::function<void(QStringList)> done)
{
    QPointer<QObject> guard(context);
    // A walk of a slow disk must not hold the program's end.
    auto cancel = std::make_shared<std::atomic_bool>(false);
    // The connection uses `context` as its context object, so it is dropped along with `context`.
    // `cancel` is shared so the flag outlives both this call and the connection.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, context,
                     [cancel] { *cancel = true; });
    QThreadPool::globalInstance()->start([folder, subfolders, limit, guard, done, cancel] {
        QStringList found = findWallpapers(folder, subfolders, limit, cancel.get());
        // The context lives on the application's thread: looked at only there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, found = std::move(found)] {
                // `guard` turns null once `context` is destroyed; the result is then dropped.
                if (guard)
                    done(found);
            },
            Qt::QueuedConnection);
    });
}

} // namespace vremix::systools
