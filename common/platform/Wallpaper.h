#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vremix {

// The desktop's background picture.
class WallpaperService
{
public:
    virtual ~WallpaperService() = default;

    struct Result
    {
        bool ok = false;
        // The session's desktop offers programs no way to change it.
        bool unsupported = false;
        // What went wrong, for the person (Russian).
        QString error;
    };

    // Shows `file` on the desktop. `placement`: 0 centred, 1 tiled,
    // 2 stretched; any other value leaves the placement as it is. The same
    // file with new content shows the new picture. Answers through `done`
    // on the caller's thread, never before returning, and not at all once
    // `context` is gone.
    virtual void setWallpaper(const QString &file, int placement, QObject *context,
                              std::function<void(Result)> done) = 0;
};

} // namespace vremix
