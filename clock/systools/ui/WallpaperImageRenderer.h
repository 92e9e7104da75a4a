#pragma once

#include "clock/systools/logic/WallpaperChanger.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <memory>

namespace vremix::systools {

// Decodes with Qt's image readers (the JPEG plug-in is loaded on the first
// picture), scales with the B-spline on every core and writes a Windows
// bitmap, on a worker thread.
class WallpaperImageRenderer : public WallpaperRenderer
{
public:
    WallpaperImageRenderer();
    ~WallpaperImageRenderer() override;

    void render(const Job &job, QObject *context, std::function<void(QString error)> done) override;

    // The work itself, on the calling thread; empty on success.
    static QString renderNow(const Job &job, int threads, const std::atomic_bool *cancel = nullptr);
    // The picture of `path`, decoded; a null image and the reason otherwise.
    static QImage load(const QString &path, PictureKind kind, QString *error);
    static QImage scaled(const QImage &picture, QSize size, int threads,
                         const std::atomic_bool *cancel = nullptr);

    // A larger bitmap is refused (an odd picture far narrower than high).
    static constexpr qint64 kMaxPixels = 100'000'000;

private:
    // Set when the program ends, so no picture holds it.
    std::shared_ptr<std::atomic_bool> m_cancel;
};

} // namespace vremix::systools
