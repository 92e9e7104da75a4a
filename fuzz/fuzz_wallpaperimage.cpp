// The wallpaper changer's pictures over any bytes, as JPEG or as a bitmap
// whatever the name says: a picture that does not decode says why, and one
// that does is scaled to the screen's width and written as a bitmap of the
// size the changer computes, which reads back.
#include "clock/systools/logic/WallpaperList.h"
#include "clock/systools/ui/WallpaperImageRenderer.h"
#include "fuzz/FuzzSupport.h"

#include <QImageReader>

using namespace vremix;
using namespace vremix::fuzz;
using namespace vremix::systools;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Pictures of at most a megapixel, and so a few milliseconds each: the
    // decoders' work grows with the size the header claims.
    QImageReader::setAllocationLimit(4);
    // The JPEG reader warns of every damaged marker; the log would fill up.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // The JPEG reader is a plug-in: without it half of the inputs would only
    // ever be refused.
    FUZZ_CHECK(QImageReader::supportedImageFormats().contains("jpeg"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const PictureKind kind = data[size - 1] % 2 ? PictureKind::Jpeg : PictureKind::Bitmap;
    const QString source =
        fileWith(kind == PictureKind::Jpeg ? "fuzz.jpg" : "fuzz.bmp", data, size);
    QString error;
    const QImage picture = WallpaperImageRenderer::load(source, kind, &error);
    if (picture.isNull()) {
        FUZZ_CHECK(error.startsWith(QStringLiteral("Не удалось прочитать картинку «")));
        return 0;
    }
    FUZZ_CHECK(error.isEmpty());

    WallpaperRenderer::Job job;
    job.source = source;
    job.kind = kind;
    job.screenWidth = 8 + int(size % 57);
    job.target = folder().filePath(QStringLiteral("wallpaper.bmp"));
    const QSize expected = wallpaperSize(picture.size(), job.screenWidth);
    // A picture far higher than wide gives a bitmap far higher than the
    // screen; scaling to more than 64k pixels takes far longer than reading
    // and is left to the tests.
    if (qint64(expected.width()) * expected.height() > 1 << 16)
        return 0;
    const QString problem = WallpaperImageRenderer::renderNow(job, 1 + int(size % 2));
    FUZZ_CHECK(problem.isEmpty());
    const QImage written(job.target, "bmp");
    FUZZ_CHECK(written.size() == expected);
    return 0;
}
