#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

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
    void append(const PcmClip &other)
    {
        samples.insert(samples.end(), other.samples.begin(), other.samples.end());
    }
};

inline constexpr int kPlaybackRate = 22050;

// Reads a RIFF/WAVE file with PCM data (8, 16, 24 or 32 bits, any number of
// channels, any rate) and converts it to 16-bit mono at targetRate. nullopt for
// anything that is not such a file (other codecs, truncated headers, no data) and
// for a clip longer than an hour, or than an hour at 48 kHz in samples. Sizes in
// the headers are trusted only as far as the bytes go; the memory used is the
// output clip.
std::optional<PcmClip> decodeWav(QByteArrayView bytes, int targetRate = kPlaybackRate);
// Reads and decodes a WAV file. Only a regular file of at most maxBytes is read
// (a FIFO or device is never opened for reading, a huge file is refused by its
// size before a byte is read); nullopt for anything else or what decodeWav refuses.
// 256 MiB is 25 minutes of CD-quality stereo and over an hour of what the program
// delivers; with the hour that decodeWav allows, the memory a file can cost stays
// a few hundred MiB.
inline constexpr qint64 kMaxWavFileBytes = 256 * 1024 * 1024;
std::optional<PcmClip> readWavFile(const QString &path, int targetRate = kPlaybackRate,
                                   qint64 maxBytes = kMaxWavFileBytes);
// A canonical 44-byte-header PCM file of the clip.
QByteArray encodeWav(const PcmClip &clip);

PcmClip silence(int milliseconds, int rate = kPlaybackRate);
// A soft sine tone with short fades, used where a file cannot be played.
PcmClip tone(double hertz, int milliseconds, int rate = kPlaybackRate);

// Largest absolute sample, 0 … 32768.
int peakLevel(const PcmClip &clip);

} // namespace vremix
