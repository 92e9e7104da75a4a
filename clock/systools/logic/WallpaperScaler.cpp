/*
 * Resamples a picture of 4-byte pixels with a separable cubic B-spline in fixed point. makeTaps
 * precomputes, for each output column and each output row, the first source pixel, the tap count
 * and 14-bit weights that sum exactly to one. horizontal turns source rows into 16-bit
 * intermediate rows, and vertical blends those into output bytes. scaleBSpline splits the output
 * into bands of rows, hands them out to threads through an atomic counter, and gives each thread
 * its own intermediate buffer; SSE2 paths are used when the build targets them.
 */
#include "clock/systools/logic/WallpaperScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vremix::systools {

namespace {

// Weights are 14-bit fixed point; the horizontal pass keeps 7 bits below the
// channel value, so every sum stays inside 32 bits (the B-spline is never
// negative, so no sum overshoots).
constexpr int kWeightBits = 14;
// Intermediate values are channel * 128, at most 255 * 128 = 32640, which fits in qint16.
constexpr int kMidBits = 7;

// The source pixels that make one output pixel, and their weights.
struct Taps
{
    std::vector<int> start;
    std::vector<int> count;
    std::vector<qint16> weights; // `width` per output pixel
    int width = 0;
};

// `scale` is source pixels per output pixel. When shrinking, the filter is stretched by that
// factor; when enlarging, it keeps its support of 2. `width` is the weight stride and bounds the
// taps per pixel. Example: 2048 to 1024 gives scale 2, support 4 and width 10; output pixel 0 is
// centred at source 1.0 and takes source pixels 0..5.
Taps makeTaps(int srcSize, int dstSize)
{
    const double scale = double(srcSize) / dstSize;
    const double stretch = std::max(scale, 1.0);
    const double support = 2.0 * stretch;
    Taps t;
    t.width = int(std::ceil(support * 2)) + 2;
    t.start.resize(size_t(dstSize));
    t.count.resize(size_t(dstSize));
    t.weights.assign(size_t(dstSize) * size_t(t.width), 0);
    std::vector<double> w(size_t(t.width));
    for (int i = 0; i < dstSize; ++i) {
        const double centre = (i + 0.5) * scale;
        int first = std::max(0, int(std::floor(centre - support + 0.5)));
        int last = std::min(srcSize - 1, int(std::ceil(centre + support - 0.5)));
        // This keeps the tap count within the weight stride.
        last = std::min(last, first + t.width - 1);
        double sum = 0;
        int n = 0;
        for (int j = first; j <= last; ++j, ++n) {
            w[size_t(n)] = bSpline((j + 0.5 - centre) / stretch);
            sum += w[size_t(n)];
        }
        if (sum <= 0) {
            // Cannot happen for a filter this wide; one source pixel then.
            first = std::clamp(int(centre), 0, srcSize - 1);
            n = 1;
            w[0] = sum = 1;
        }
        qint16 *out = &t.weights[size_t(i) * size_t(t.width)];
        int total = 0;
        int biggest = 0;
        for (int k = 0; k < n; ++k) {
            // Rounding each weight on its own can leave the total a few units off 16384.
            out[k] = qint16(std::lround(w[size_t(k)] / sum * (1 << kWeightBits)));
            total += out[k];
            if (out[k] > out[biggest])
                biggest = k;
        }
        // The weights add up to exactly one, so a flat picture stays flat.
        out[biggest] = qint16(out[biggest] + ((1 << kWeightBits) - total));
        t.start[size_t(i)] = first;
        t.count[size_t(i)] = n;
    }
    return t;
}

// One source row into `dstWidth` pixels of four 16-bit channels.
void horizontal(const uchar *src, qint16 *out, const Taps &h, int dstWidth)
{
    for (int x = 0; x < dstWidth; ++x) {
        const uchar *p = src + 4 * qsizetype(h.start[size_t(x)]);
        const qint16 *w = &h.weights[size_t(x) * size_t(h.width)];
        const int n = h.count[size_t(x)];
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        __m128i acc = _mm_setzero_si128();
        int k = 0;
        // Two taps per step: the bytes of pixels a and b are interleaved and widened to 16 bits.
        // madd with the weight pair then yields a*w[k] + b*w[k+1] for one channel in each 32-bit
        // lane.
        for (; k + 1 < n; k += 2) {
            quint32 a, b;
            std::memcpy(&a, p + 4 * k, 4);
            std::memcpy(&b, p + 4 * k + 4, 4);
            // c0 of both, c1 of both, ... as 16-bit pairs
            const __m128i ab = _mm_unpacklo_epi8(
                _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b))), zero);
            const __m128i wp =
                _mm_set1_epi32(int(quint32(quint16(w[k])) | (quint32(quint16(w[k + 1])) << 16)));
            acc = _mm_add_epi32(acc, _mm_madd_epi16(ab, wp));
        }
        if (k < n) {
            quint32 a;
            std::memcpy(&a, p + 4 * k, 4);
            // For an odd tap count, the last pixel is widened to 32-bit lanes whose upper halves
            // are zero, as is the weight's upper half, so madd adds just channel * w[k].
            const __m128i px =
                _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a)), zero), zero);
            acc = _mm_add_epi32(acc, _mm_madd_epi16(px, _mm_set1_epi32(quint16(w[k]))));
        }
        // Adding half the divisor before the shift rounds to nearest. The 7 bits left over are
        // kept for the vertical pass.
        acc = _mm_srai_epi32(_mm_add_epi32(acc, _mm_set1_epi32(1 << (kWeightBits - kMidBits - 1))),
                             kWeightBits - kMidBits);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 4 * qsizetype(x)),
                         _mm_packs_epi32(acc, acc));
#else
        int acc[4] = {0, 0, 0, 0};
        for (int k = 0; k < n; ++k)
            for (int c = 0; c < 4; ++c)
                acc[c] += p[4 * k + c] * w[k];
        for (int c = 0; c < 4; ++c)
            out[4 * qsizetype(x) + c] =
                qint16((acc[c] + (1 << (kWeightBits - kMidBits - 1))) >> (kWeightBits - kMidBits));
#endif
    }
}

// Output row from `n` rows of the horizontal pass.
void vertical(const qint16 *const *rows, const qint16 *w, int n, uchar *out, int values)
{
    // The vertical shift of 21 removes both the 14 weight bits and the 7 intermediate bits; `half`
    // is its rounding term.
    constexpr int shift = kWeightBits + kMidBits;
    constexpr int half = 1 << (shift - 1);
    int i = 0;
#if defined(__SSE2__)
    const __m128i round = _mm_set1_epi32(half);
    // Eight 16-bit values are handled per step. Rows k and k+1 are interleaved so that madd pairs
    // each value with its row's weight; lo holds values 0..3 and hi holds 4..7.
    for (; i + 8 <= values; i += 8) {
        __m128i lo = _mm_setzero_si128();
        __m128i hi = _mm_setzero_si128();
        int k = 0;
        for (; k + 1 < n; k += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k] + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k + 1] + i));
            const __m128i wp =
                _mm_set1_epi32(int(quint32(quint16(w[k])) | (quint32(quint16(w[k + 1])) << 16)));
            lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), wp));
            hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), wp));
        }
        if (k < n) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k] + i));
            const __m128i wp = _mm_set1_epi32(quint16(w[k]));
            const __m128i zero = _mm_setzero_si128();
            lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, zero), wp));
            hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, zero), wp));
        }
        lo = _mm_srai_epi32(_mm_add_epi32(lo, round), shift);
        hi = _mm_srai_epi32(_mm_add_epi32(hi, round), shift);
        // A signed pack to 16 bits followed by an unsigned saturating pack to bytes clamps each
        // value to 0..255, as the scalar path does.
        const __m128i packed = _mm_packs_epi32(lo, hi);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(packed, packed));
    }
#endif
    // Handles the values left over by the eight-wide loop, or the whole row when there is no SSE2.
    for (; i < values; ++i) {
        int acc = 0;
        for (int k = 0; k < n; ++k)
            acc += rows[k][i] * w[k];
        out[i] = uchar(std::clamp((acc + half) >> shift, 0, 255));
    }
}

} // namespace

// The curve is 2/3 at 0 and 1/6 at 1 from either piece, and 0 from 2 on; it is never negative.
double bSpline(double x)
{
    x = std::abs(x);
    if (x < 1)
        return 2.0 / 3.0 + x * x * (0.5 * x - 1);
    if (x < 2) {
        const double t = 2 - x;
        return t * t * t / 6;
    }
    return 0;
}

bool scaleBSpline(const uchar *src, int srcWidth, int srcHeight, qsizetype srcStride, uchar *dst,
                  int dstWidth, int dstHeight, qsizetype dstStride, int threads,
                  const std::atomic_bool *cancel)
{
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return false;
    const Taps h = makeTaps(srcWidth, dstWidth);
    const Taps v = makeTaps(srcHeight, dstHeight);
    const qsizetype rowValues = 4 * qsizetype(dstWidth);
    // Bands of output rows, each with the source rows it needs, taken by
    // the threads in turn.
    constexpr int kBand = 64;
    // Example: 768 output rows give 12 bands.
    const int bands = (dstHeight + kBand - 1) / kBand;
    std::atomic_int nextBand{0};
    std::atomic_bool stopped{false};
    // The lambda captures by reference; every thread is joined before return, so the locals it
    // uses stay alive.
    auto work = [&] {
        std::vector<qint16> mid;
        std::vector<const qint16 *> rows(size_t(v.width));
        for (;;) {
            const int band = nextBand.fetch_add(1);
            if (band >= bands)
                return;
            // Cancellation is noticed only between bands. Once every band has been handed out, a
            // later cancel no longer makes the result false.
            if (cancel && cancel->load()) {
                stopped = true;
                return;
            }
            const int y0 = band * kBand;
            const int y1 = std::min(dstHeight, y0 + kBand);
            // A band's source rows span from its lowest tap start to its highest tap end.
            // Neighbouring bands may both run the horizontal pass on the rows they share.
            int first = srcHeight;
            int last = -1;
            for (int y = y0; y < y1; ++y) {
                first = std::min(first, v.start[size_t(y)]);
                last = std::max(last, v.start[size_t(y)] + v.count[size_t(y)] - 1);
            }
            mid.resize(size_t(last - first + 1) * size_t(rowValues));
            for (int sy = first; sy <= last; ++sy)
                horizontal(src + qsizetype(sy) * srcStride,
                           &mid[size_t(sy - first) * size_t(rowValues)], h, dstWidth);
            for (int y = y0; y < y1; ++y) {
                const int n = v.count[size_t(y)];
                for (int k = 0; k < n; ++k)
                    rows[size_t(k)] =
                        &mid[size_t(v.start[size_t(y)] + k - first) * size_t(rowValues)];
                vertical(rows.data(), &v.weights[size_t(y) * size_t(v.width)], n,
                         dst + qsizetype(y) * dstStride, int(rowValues));
            }
        }
    };
    // There are never more threads than bands: 16 requested for 12 bands gives 12, the calling
    // thread included.
    const int count = std::clamp(threads, 1, std::max(1, bands));
    std::vector<std::thread> pool;
    for (int i = 1; i < count; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    return !stopped;
}

} // namespace vremix::systools
