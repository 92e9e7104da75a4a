#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace vremix {

// Sound as the player joins it: 16-bit signed mono samples at one rate.
struct PcmClip
{
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
    void append(const PcmClip &other) { samples.insert(samples.end(), other.samples.begin(), other.samples.end()); }
};

inline constexpr int kPlaybackRate = 22050;

// Reads a RIFF/WAVE file with PCM data (8, 16, 24 or 32 bits, any number of
// channels, any rate) and converts it to 16-bit mono at targetRate. nullopt for
// anything that is not such a file (other codecs, truncated headers, no data).
std::optional<PcmClip> decodeWav(QByteArrayView bytes, int targetRate = kPlaybackRate);
// A canonical 44-byte-header PCM file of the clip.
QByteArray encodeWav(const PcmClip &clip);

PcmClip silence(int milliseconds, int rate = kPlaybackRate);
// A soft sine tone with short fades, used where a file cannot be played.
PcmClip tone(double hertz, int milliseconds, int rate = kPlaybackRate);

// Largest absolute sample, 0 … 32768.
int peakLevel(const PcmClip &clip);

} // namespace vremix
