// The wallpaper's picture as the clock makes it: a JPEG decoded, scaled to a
// width with the B-spline and written as a bitmap (bench/wallpaper_scale.sh).
//   wallpaper_scale make OUT.jpg W H      a photo-like test picture
//   wallpaper_scale IN OUT.bmp WIDTH THREADS
#include "clock/systools/ui/WallpaperImageRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>

using namespace vremix::systools;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("make")) {
        const int w = args[3].toInt(), h = args[4].toInt();
        QImage image(w, h, QImage::Format_RGB32);
        QRandomGenerator gen(42);
        for (int y = 0; y < h; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int n = int(gen.bounded(24));
                line[x] =
                    qRgb((x * 255 / w + n) & 255, (y * 255 / h + n) & 255, ((x ^ y) >> 4) & 255);
            }
        }
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 200; ++i) {
            p.setBrush(QColor::fromRgb(gen.generate()));
            p.drawEllipse(QPointF(gen.bounded(w), gen.bounded(h)), gen.bounded(w / 8),
                          gen.bounded(h / 8));
        }
        p.end();
        return image.save(args[2], "jpeg", 90) ? 0 : 1;
    }
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: wallpaper_scale IN OUT.bmp WIDTH THREADS\n");
        return 2;
    }
    WallpaperRenderer::Job job{args[1], PictureKind::Jpeg, args[3].toInt(), false, args[2]};
    const QString error = WallpaperImageRenderer::renderNow(job, args[4].toInt());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
