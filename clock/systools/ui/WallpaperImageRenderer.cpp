/*
 * Renders a wallpaper job. load decodes the source, scaled resamples it into RGB32 with
 * scaleBSpline, and renderNow chains the two and then writes a bitmap to the target, returning an
 * error text or an empty string. render runs renderNow on the global thread pool and posts the
 * result back to the application thread, where done is called only if the context object still
 * exists. A shared cancel flag, set by the destructor, is handed to every job and passed on to
 * scaleBSpline.
 */
#include "clock/systools/ui/WallpaperImageRenderer.h"

#include "clock/systools/logic/WallpaperScaler.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>

namespace vremix::systools {

WallpaperImageRenderer::WallpaperImageRenderer()
    : m_cancel(std::make_shared<std::atomic_bool>(false))
{
}

// Each job holds its own shared_ptr to the flag, so a running job still sees it set after the
// renderer is gone.
WallpaperImageRenderer::~WallpaperImageRenderer()
{
    *m_cancel = true;
}

QImage WallpaperImageRenderer::load(const QString &path, PictureKind kind, QString *error)
{
    // Checked first, so a missing file gets its own message instead of the reader's error.
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("Нет файла «%1».").arg(path);
        return {};
    }
    QImageReader reader(path, kind == PictureKind::Jpeg ? QByteArrayLiteral("jpeg")
                                                        : QByteArrayLiteral("bmp"));
    // A file named .jpg that holds a bitmap (or the other way round) still loads.
    reader.setDecideFormatFromContent(true);
    // Applies the orientation stored in the image, such as EXIF rotation, before scaling.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("Не удалось прочитать картинку «%1»: %2")
                     .arg(path, reader.errorString());
        return {};
    }
    return image;
}

QImage WallpaperImageRenderer::scaled(const QImage &picture, QSize size, int threads,
                                      const std::atomic_bool *cancel)
{
    // Both buffers handed to scaleBSpline are RGB32 with their own row strides; an equal size
    // returns the converted copy without scaling.
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    if (size == src.size())
        return src;
    QImage out(size, QImage::Format_RGB32);
    // A null image here means the allocation failed, and it is returned as null just like a failed
    // or cancelled scale.
    if (out.isNull())
        return {};
    if (!scaleBSpline(src.constBits(), src.width(), src.height(), src.bytesPerLine(), out.bits(),
                      out.width(), out.height(), out.bytesPerLine(), threads, cancel))
        return {};
    return out;
}

QString WallpaperImageRenderer::renderNow(const Job &job, int threads,
                                          const std::atomic_bool *cancel)
{
    QString error;
    QImage image = load(job.source, job.kind, &error);
    if (image.isNull())
        return error;
    if (!job.keepSize) {
        const QSize size = wallpaperSize(image.size(), job.screenWidth);
        // The product is taken in qint64 so it cannot overflow int: a computed size of 1920×60000
        // is 115,200,000 pixels, above kMaxPixels, so it is refused.
        if (qint64(size.width()) * size.height() > kMaxPixels)
            return QStringLiteral("Картинка «%1» слишком высокая для экрана.").arg(job.source);
        image = scaled(image, size, threads, cancel);
        if (image.isNull())
            return QStringLiteral("Картинку «%1» не удалось уменьшить.").arg(job.source);
    }
    // Written whole or not at all: the desktop never reads half a picture.
    QSaveFile file(job.target);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Не удалось записать «%1»: %2").arg(job.target, file.errorString());
    QImageWriter writer(&file, QByteArrayLiteral("bmp"));
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        return QStringLiteral("Не удалось записать «%1»: %2").arg(job.target, writer.errorString());
    // The target is replaced only here; on any earlier return the QSaveFile discards its temporary
    // file when destroyed.
    if (!file.commit())
        return QStringLiteral("Не удалось записать «%1»: %2").arg(job.target, file.errorString());
    return {};
}

void WallpaperImageRenderer::render(const Job &job, QObject *context,
                                    std::function<void(QString)> done)
{
    QPointer<QObject> guard(context);
    std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    QThreadPool::globalInstance()->start([job, guard, done, cancel] {
        const QString error = renderNow(job, QThread::idealThreadCount(), cancel.get());
        // The context lives on the application's thread: looked at only there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, error] {
                // If the context was deleted while the job ran, done is skipped and the error is
                // dropped.
                if (guard)
                    done(error);
            },
            Qt::QueuedConnection);
    });
}

} // namespace vremix::systools
