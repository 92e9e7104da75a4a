/*
 * Tests scaleBSpline, a cubic B-spline resampler over 4-byte pixels. First the bSpline kernel is
 * checked on its own. Then the scaler's output is compared, within one unit, with a
 * double-precision reference built from the same kernel. Further tests cover exact results for
 * flat colour, identical bytes across thread counts, padded row strides, cancellation and invalid
 * sizes.
 */
#include "clock/systools/logic/WallpaperScaler.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vremix::systools;

namespace {

// Packed rows with no padding, so the stride is width×4 and at() indexes (y×width+x)×4+c.
struct Picture
{
    int width;
    int height;
    std::vector<uchar> pixels; // 4 bytes a pixel, rows packed
    uchar at(int x, int y, int c) const { return pixels[size_t((y * width + x) * 4 + c)]; }
};

// Seeded so that a failing case produces the same pixels on every run.
Picture noise(int w, int h, quint32 seed)
{
    QRandomGenerator gen(seed);
    Picture p{w, h, std::vector<uchar>(size_t(w) * size_t(h) * 4)};
    for (uchar &b : p.pixels)
        b = uchar(gen.bounded(256));
    return p;
}

Picture scale(const Picture &src, int w, int h, int threads)
{
    // Prefilled with 0xAB so that any byte the scaler leaves unwritten differs from real output.
    Picture out{w, h, std::vector<uchar>(size_t(w) * size_t(h) * 4, 0xAB)};
    EXPECT_TRUE(scaleBSpline(src.pixels.data(), src.width, src.height, src.width * 4,
                             out.pixels.data(), w, h, w * 4, threads));
    return out;
}

// The filter written out in floating point, one output pixel at a time: the
// window of the widened B-spline around the pixel's centre, the weights
// normalised over the source pixels that exist.
double reference(const Picture &src, int w, int h, int x, int y, int c)
{
    // The source-to-destination ratio sets the position of each output centre in source
    // coordinates, at (i+0.5)×scale, and when shrinking it also widens the kernel. For 64→20 the
    // scale is 3.2, so output pixel 0 is centred at 1.6. The kernel is zero from distance 2, so it
    // covers 4×stretch source pixels. Dividing by the sum of weights over pixels that exist keeps
    // the weights adding to one at the edges.
    auto weights = [](int srcSize, int dstSize, int i) {
        const double scale = double(srcSize) / dstSize;
        const double stretch = std::max(1.0, scale);
        const double centre = (i + 0.5) * scale;
        std::vector<double> out(size_t(srcSize), 0.0);
        double sum = 0;
        for (int j = 0; j < srcSize; ++j) {
            out[size_t(j)] = bSpline((j + 0.5 - centre) / stretch);
            sum += out[size_t(j)];
        }
        for (double &v : out)
            v /= sum;
        return out;
    };
    const std::vector<double> wx = weights(src.width, w, x);
    const std::vector<double> wy = weights(src.height, h, y);
    double v = 0;
    for (int sy = 0; sy < src.height; ++sy) {
        // Rows with zero weight add nothing, so they are skipped to keep the O(width×height)
        // reference loop cheap.
        if (wy[size_t(sy)] == 0)
            continue;
        for (int sx = 0; sx < src.width; ++sx)
            v += wy[size_t(sy)] * wx[size_t(sx)] * src.at(sx, sy, c);
    }
    return v;
}

} // namespace

TEST(WallpaperScaler, FilterIsTheCubicBSpline)
{
    // The kernel values give 2/3 at 0, 1/6 at ±1, 23/48 at 0.5 and 1/48 at 1.5, and zero from
    // distance 2 on.
    EXPECT_DOUBLE_EQ(bSpline(0), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(bSpline(1), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(bSpline(-1), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(bSpline(0.5), 23.0 / 48.0);
    EXPECT_DOUBLE_EQ(bSpline(1.5), 1.0 / 48.0);
    EXPECT_EQ(bSpline(2), 0);
    EXPECT_EQ(bSpline(-2.5), 0);
    // The samples at whole steps add up to one, whatever the offset.
    for (double offset : {0.0, 0.25, 0.5}) {
        double sum = 0;
        for (int k = -3; k <= 3; ++k)
            sum += bSpline(k + offset);
        EXPECT_NEAR(sum, 1.0, 1e-12) << offset;
    }
}

TEST(WallpaperScaler, MatchesTheFilterWrittenOut)
{
    const struct
    {
        int sw, sh, dw, dh;
    } cases[] = {
        {64, 48, 20, 15}, // shrink by 3.2
        {37, 23, 37, 9},  // rows only
        {50, 40, 17, 40}, // columns only
        {10, 7, 31, 22},  // grow
        {300, 5, 7, 2},   // very wide filter
        {3, 3, 1, 1},     // one pixel
    };
    for (const auto &c : cases) {
        const Picture src = noise(c.sw, c.sh, quint32(c.sw * 1000 + c.dw));
        const Picture out = scale(src, c.dw, c.dh, 1);
        int worst = 0;
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x)
                for (int ch = 0; ch < 4; ++ch) {
                    const double want = reference(src, c.dw, c.dh, x, y, ch);
                    // Allows a difference of one unit between the integer scaler and the rounded
                    // double value.
                    worst = std::max(worst, int(std::abs(out.at(x, y, ch) - std::lround(want))));
                }
        EXPECT_LE(worst, 1) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    }
}

TEST(WallpaperScaler, FlatColourStaysExactlyFlat)
{
    Picture src{97, 61, {}};
    for (int i = 0; i < 97 * 61; ++i)
        src.pixels.insert(src.pixels.end(), {0x12, 0xFE, 0x00, 0xFF});
    // Each output pixel is a weighted sum whose weights add up to one, so a single colour must
    // come out byte-exact, here with three threads.
    const Picture out = scale(src, 40, 25, 3);
    for (int i = 0; i < 40 * 25; ++i) {
        ASSERT_EQ(out.pixels[size_t(i * 4)], 0x12) << i;
        ASSERT_EQ(out.pixels[size_t(i * 4 + 1)], 0xFE) << i;
        ASSERT_EQ(out.pixels[size_t(i * 4 + 2)], 0x00) << i;
        ASSERT_EQ(out.pixels[size_t(i * 4 + 3)], 0xFF) << i;
    }
}

TEST(WallpaperScaler, ThreadsAndBandsGiveTheSamePicture)
{
    // More rows than one band, so bands meet inside the picture.
    const Picture src = noise(500, 700, 7);
    const Picture one = scale(src, 160, 224, 1);
    // The work is split into bands over threads; eight threads must give bytes identical to one.
    const Picture many = scale(src, 160, 224, 8);
    EXPECT_EQ(one.pixels, many.pixels);
}

TEST(WallpaperScaler, StrideAndCancel)
{
    // Rows wider than the pixels they hold, as QImage keeps them.
    const int stride = 4 * 20 + 12;
    std::vector<uchar> src(size_t(stride) * 10, 200);
    std::vector<uchar> dst(size_t(4 * 5 + 4) * 3, 7);
    ASSERT_TRUE(scaleBSpline(src.data(), 20, 10, stride, dst.data(), 5, 3, 4 * 5 + 4, 2));
    for (int y = 0; y < 3; ++y) {
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(dst[size_t(y * 24 + i)], 200);
        for (int i = 20; i < 24; ++i)
            EXPECT_EQ(dst[size_t(y * 24 + i)], 7) << "past the row's pixels";
    }
    std::atomic_bool cancel{true};
    // A cancel flag that is already set makes the call return false; so does a zero source width.
    EXPECT_FALSE(scaleBSpline(src.data(), 20, 10, stride, dst.data(), 5, 3, 24, 2, &cancel));
    EXPECT_FALSE(scaleBSpline(src.data(), 0, 10, stride, dst.data(), 5, 3, 24, 1));
}
