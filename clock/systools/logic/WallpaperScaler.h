#pragma once

#include <QtGlobal>

#include <atomic>

namespace vremix::systools {

// The cubic B-spline, the resampling filter of the wallpaper (support 2).
double bSpline(double x);

// Scales a picture of 4-byte pixels (each byte one channel, as in QImage's
// RGB32) to dstWidth x dstHeight with the B-spline filter, widened by the
// scale factor when shrinking, both directions one after the other. Runs on
// `threads` threads (at least one). False when `cancel` stopped it or a size
// is not positive.
bool scaleBSpline(const uchar *src, int srcWidth, int srcHeight, qsizetype srcStride, uchar *dst,
                  int dstWidth, int dstHeight, qsizetype dstStride, int threads,
                  const std::atomic_bool *cancel = nullptr);

} // namespace vremix::systools
