/*
 * Makes a white chart image and paints passes of strokes onto it. A pass can wipe the image first;
 * each stroke is then drawn unsmoothed with a round-capped pen of its own colour and width, so
 * later passes lie over earlier ones.
 */
#include "clock/almanac/ui/BiorhythmChart.h"

#include <QPainter>

namespace vremix::almanac {

QImage newChartImage()
{
    QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void paintChartPass(QImage &image, const ChartPass &pass)
{
    if (pass.clearFirst)
        image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A point names a pixel; its middle keeps lines and spots symmetric.
    const QPointF middle(0.5, 0.5);
    for (const ChartStroke &s : pass.strokes) {
        QPen pen(QColor::fromRgb(s.colour), s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        // A stroke whose two ends coincide is drawn as a single point, which the round cap turns
        // into a spot as wide as the pen.
        if (s.from == s.to)
            p.drawPoint(QPointF(s.from) + middle);
        else
            p.drawLine(QPointF(s.from) + middle, QPointF(s.to) + middle);
    }
}

} // namespace vremix::almanac
