#include "common/Wav.h"

#include "common/FileRead.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <numbers>

namespace vremix {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM, as it lies in the file.
constexpr unsigned char kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Rates outside these bounds are no real recording. The lower bound also keeps
// a tiny file from expanding into a huge clip when it is resampled.
constexpr std::int64_t kMinRate = 1000;
constexpr std::int64_t kMaxRate = 768000;
// Longest clip produced: alarm tunes may be whole songs, nothing needs more.
constexpr std::uint64_t kMaxSeconds = 3600;
// And whatever rate is asked for, no more samples than an hour at 48 kHz
// (330 MiB), so no target rate makes a small file expand without bound.
constexpr std::uint64_t kMaxOutputSamples = kMaxSeconds * 48000;

std::uint16_t u16(const unsigned char *p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::uint32_t u32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

bool isId(const unsigned char *p, const char (&id)[5])
{
    return std::equal(p, p + 4, id, id + 4,
                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

void putU16(QByteArray &out, std::uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void putU32(QByteArray &out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((v >> shift) & 0xFF));
}

// One sample on the 16-bit scale, kept fractional so averaging and
// interpolation round only once.
double sampleAt(const unsigned char *p, int bytes)
{
    switch (bytes) {
    case 1:
        return (int(p[0]) - 128) * 256.0;
    case 2:
        return std::int16_t(u16(p));
    case 3: {
        std::int32_t v = std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                      (std::uint32_t(p[2]) << 16));
        if (v & 0x800000)
            v -= 0x1000000;
        return v / 256.0;
    }
    default:
        return std::int32_t(u32(p)) / 65536.0;
    }
}

std::int16_t toSample(double v)
{
    return std::int16_t(std::clamp(std::lround(v), -32768L, 32767L));
}

} // namespace

// The chunk walk trusts nothing it reads: every offset is checked against the
// bytes actually present. A data chunk cut short (a download or copy that
// stopped early) is still played as far as it goes, in whole frames, provided
// at least one frame is there; a fmt chunk cut short is refused, since its
// fields cannot be guessed. The RIFF size field is not relied on, as writers
// that stream often leave it wrong; the walk ends with the bytes.
std::optional<PcmClip> decodeWav(QByteArrayView bytes, int targetRate)
{
    if (targetRate < kMinRate || targetRate > kMaxRate)
        return std::nullopt;
    const auto *base = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::int64_t end = bytes.size();
    if (end < 12 || !isId(base, "RIFF") || !isId(base + 8, "WAVE"))
        return std::nullopt;

    const unsigned char *fmt = nullptr;
    std::int64_t fmtSize = 0;
    const unsigned char *data = nullptr;
    std::int64_t dataSize = 0;
    std::int64_t pos = 12;
    while (pos + 8 <= end) {
        const unsigned char *head = base + pos;
        const std::int64_t size = u32(head + 4);
        const std::int64_t body = pos + 8;
        const std::int64_t present = std::min(size, end - body);
        if (isId(head, "fmt ") && !fmt) {
            if (present < size)
                return std::nullopt;
            fmt = base + body;
            fmtSize = size;
        } else if (isId(head, "data") && !data) {
            data = base + body;
            dataSize = present;
        }
        // 64-bit offsets: body + 2^32 cannot overflow.
        pos = body + size + (size & 1);
    }
    if (!fmt || !data || fmtSize < 16)
        return std::nullopt;

    const std::uint16_t tag = u16(fmt);
    const int channels = u16(fmt + 2);
    const std::int64_t rate = u32(fmt + 4);
    const int blockAlign = u16(fmt + 12);
    const int bits = u16(fmt + 14);
    if (tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, sub-format GUID.
        if (fmtSize < 40 || u16(fmt + 16) < 22 ||
            !std::equal(fmt + 24, fmt + 40, std::begin(kPcmSubFormat)))
            return std::nullopt;
        const int validBits = u16(fmt + 18);
        if (validBits > bits)
            return std::nullopt;
    } else if (tag != kFormatPcm) {
        return std::nullopt;
    }
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    const int sampleBytes = bits / 8;
    if (channels == 0 || rate < kMinRate || rate > kMaxRate || blockAlign != channels * sampleBytes)
        return std::nullopt;

    const std::int64_t frames = dataSize / blockAlign;
    if (frames == 0)
        return std::nullopt;

    // Output length rounded to the nearest sample, at least one since a frame
    // is there; frames < 2^32 and targetRate < 2^20, so the product fits.
    const std::uint64_t outLength = std::max<std::uint64_t>(
        1, (std::uint64_t(frames) * std::uint64_t(targetRate) + std::uint64_t(rate) / 2) /
               std::uint64_t(rate));
    if (outLength > kMaxSeconds * std::uint64_t(targetRate) || outLength > kMaxOutputSamples)
        return std::nullopt;

    // Frames are mixed down as the resampler reaches them, each at most once
    // (the last two are kept), so the work stays linear in the input whatever
    // the channel count and the memory is the output alone.
    const auto mixed = [&](std::int64_t f) {
        const unsigned char *frame = data + f * blockAlign;
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += sampleAt(frame + c * sampleBytes, sampleBytes);
        return float(sum / channels);
    };
    std::int64_t cachedFrame[2] = {-1, -1};
    float cachedValue[2] = {0, 0};
    const auto mono = [&](std::int64_t f) {
        for (int k = 0; k < 2; ++k) {
            if (cachedFrame[k] == f)
                return cachedValue[k];
        }
        // Frames are asked for in rising order: the older entry makes room.
        const int k = cachedFrame[0] < cachedFrame[1] ? 0 : 1;
        cachedFrame[k] = f;
        cachedValue[k] = mixed(f);
        return cachedValue[k];
    };

    PcmClip clip;
    clip.sampleRate = targetRate;
    clip.samples.resize(std::size_t(outLength));
    const double step = double(rate) / targetRate;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double at = double(i) * step;
        const std::int64_t left = std::min(std::int64_t(at), frames - 1);
        const std::int64_t right = std::min(left + 1, frames - 1);
        const double frac = std::clamp(at - double(left), 0.0, 1.0);
        const float l = mono(left);
        const float r = mono(right);
        clip.samples[i] = toSample(l + (r - l) * frac);
    }
    return clip;
}

std::optional<PcmClip> readWavFile(const QString &path, int targetRate, qint64 maxBytes)
{
    const FileRead read = readRegularFile(path, maxBytes);
    if (read.status != FileRead::Status::Ok)
        return std::nullopt;
    return decodeWav(read.bytes, targetRate);
}

// A clip that a RIFF file cannot hold (no valid rate, or more than 4 GiB of
// samples) gives an empty array rather than a file with wrapped sizes.
QByteArray encodeWav(const PcmClip &clip)
{
    const std::uint64_t dataBytes = std::uint64_t(clip.samples.size()) * 2;
    if (clip.sampleRate <= 0 || dataBytes > std::numeric_limits<std::uint32_t>::max() - 36)
        return {};

    QByteArray out;
    out.reserve(qsizetype(44 + dataBytes));
    out.append("RIFF", 4);
    putU32(out, std::uint32_t(36 + dataBytes));
    out.append("WAVEfmt ", 8);
    putU32(out, 16);
    putU16(out, kFormatPcm);
    putU16(out, 1);
    putU32(out, std::uint32_t(clip.sampleRate));
    putU32(out, std::uint32_t(clip.sampleRate) * 2);
    putU16(out, 2);
    putU16(out, 16);
    out.append("data", 4);
    putU32(out, std::uint32_t(dataBytes));
    for (const std::int16_t s : clip.samples)
        putU16(out, std::uint16_t(s));
    return out;
}

PcmClip silence(int milliseconds, int rate)
{
    PcmClip clip;
    clip.sampleRate = rate;
    if (milliseconds > 0 && rate > 0)
        clip.samples.assign(std::size_t(std::int64_t(milliseconds) * rate / 1000), 0);
    return clip;
}

PcmClip tone(double hertz, int milliseconds, int rate)
{
    PcmClip clip = silence(milliseconds, rate);
    if (!(hertz > 0) || !std::isfinite(hertz))
        return clip;

    // About 40% of full scale: heard clearly, never harsh; the fades keep the
    // ends from clicking.
    constexpr double kAmplitude = 0.4 * 32767;
    const std::size_t n = clip.samples.size();
    const std::size_t fade = std::min(std::size_t(rate) * 5 / 1000, n / 2);
    for (std::size_t i = 0; i < n; ++i) {
        double gain = 1.0;
        if (fade > 0 && i < fade)
            gain = double(i) / fade;
        else if (fade > 0 && n - 1 - i < fade)
            gain = double(n - 1 - i) / fade;
        const double phase = 2 * std::numbers::pi * hertz * double(i) / rate;
        clip.samples[i] = toSample(kAmplitude * gain * std::sin(phase));
    }
    return clip;
}

int peakLevel(const PcmClip &clip)
{
    int peak = 0;
    for (const std::int16_t s : clip.samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

} // namespace vremix
