#pragma once

#include "clock/almanac/logic/Biorhythm.h"

#include <QImage>

namespace vremix::almanac {

// A blank chart of 600×200 pixels.
QImage newChartImage();

// Draws one person's pass over the chart as the old pens did: no smoothing,
// round ends and joins, every point at the middle of its pixel, so a dot is a
// round spot nine pixels across and the result is the same on every machine.
void paintChartPass(QImage &image, const ChartPass &pass);

} // namespace vremix::almanac
