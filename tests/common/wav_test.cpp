/*
 * Tests the WAV codec: encoding a mono clip, decoding RIFF/WAVE files of many sample layouts into
 * mono 16-bit samples at a target rate, refusing malformed or unsupported files, generating tone
 * and silence, measuring peak level, and reading files with size and file-type limits. The helpers
 * build little-endian RIFF files byte by byte from chunk lists, so each case can set sizes and
 * format fields independently of the bytes it actually carries. Expected samples are worked out by
 * hand from channel averaging, bit-depth scaling and linear resampling.
 */
#include "common/Wav.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <future>
#include <initializer_list>
#include <sys/stat.h>
#include <vector>

using namespace vremix;

namespace {

// RIFF fields are little-endian, so the low byte goes first.
void putU16(QByteArray &out, std::uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

// Emits the four bytes lowest first: 0x12345678 becomes 78 56 34 12.
void putU32(QByteArray &out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((v >> shift) & 0xFF));
}

// Each byte is cast to uint8_t before shifting so a char above 0x7F does not sign-extend into the
// upper bits; the caller must keep at + 3 inside the array.
std::uint32_t getU32(const QByteArray &b, int at)
{
    return std::uint8_t(b[at]) | (std::uint32_t(std::uint8_t(b[at + 1])) << 8) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 3])) << 24);
}

std::uint16_t getU16(const QByteArray &b, int at)
{
    return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

// One RIFF sub-chunk: a four-character id and its body.
struct Chunk
{
    QByteArray id;
    QByteArray body;
    // What the header claims; the body's length when unset.
    std::int64_t declared = -1;
};

// A RIFF/WAVE file of the given chunks, each padded to an even length.
QByteArray riff(std::initializer_list<Chunk> chunks)
{
    // The form type is part of what the outer RIFF size counts.
    QByteArray inner("WAVE");
    for (const Chunk &c : chunks) {
        inner.append(c.id);
        // Setting declared lets a case claim more or fewer bytes than the body really holds.
        putU32(inner, std::uint32_t(c.declared >= 0 ? c.declared : c.body.size()));
        inner.append(c.body);
        // The pad byte keeps the next chunk on an even offset and is not counted in the chunk's
        // own size field.
        if (c.body.size() % 2)
            inner.append('\0');
    }
    QByteArray out("RIFF");
    // The RIFF size counts everything after the size field: "WAVE" plus every chunk with its
    // padding, taken from the bytes actually written.
    putU32(out, std::uint32_t(inner.size()));
    return out + inner;
}

// Fields of a 16-byte fmt chunk, defaulting to 16-bit mono PCM at 22050 Hz; blockAlign can be set
// to a value that disagrees with the others.
struct Fmt
{
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    int blockAlign = -1; // channels * bytes when unset
};

QByteArray fmtBody(const Fmt &f)
{
    QByteArray b;
    // Two channels of 16 bits give an alignment of 4; the byte rate written next is rate times
    // this, 22050 * 2 = 44100 for the defaults.
    const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * (f.bits / 8);
    putU16(b, f.tag);
    putU16(b, f.channels);
    putU32(b, f.rate);
    putU32(b, f.rate * std::uint32_t(align));
    putU16(b, std::uint16_t(align));
    putU16(b, f.bits);
    return b;
}

// Subformat identifiers appended to an extensible fmt body; the first is accepted by the decoder
// and the second is refused in the "extensible float" case.
const QByteArray kPcmGuid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
const QByteArray kFloatGuid("\x03\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);

// A base fmt body with tag 0xFFFE, followed by the extension size, valid bits per sample, a
// channel mask and the subformat; the default extension size of 22 covers exactly those last three
// fields (2 + 4 + 16 bytes).
QByteArray extensibleBody(std::uint16_t channels, std::uint16_t bits, std::uint16_t validBits,
                          const QByteArray &guid, std::uint16_t cbSize = 22)
{
    QByteArray b = fmtBody({0xFFFE, channels, 22050, bits});
    putU16(b, cbSize);
    putU16(b, validBits);
    putU32(b, channels == 2 ? 3 : 4); // front left + right, or centre
    return b + guid;
}

// Narrowing through int16_t stores negatives in two's complement, so -2 becomes FE FF.
QByteArray pcm16(std::initializer_list<int> samples)
{
    QByteArray b;
    for (int s : samples)
        putU16(b, std::uint16_t(std::int16_t(s)));
    return b;
}

// The three low bytes of each value, lowest first, so -0x100 becomes 00 FF FF.
QByteArray pcm24(std::initializer_list<std::int32_t> samples)
{
    QByteArray b;
    for (std::int32_t s : samples) {
        b.append(char(s & 0xFF));
        b.append(char((s >> 8) & 0xFF));
        b.append(char((s >> 16) & 0xFF));
    }
    return b;
}

// Taking int64 lets -0x80000000 be written as a literal before it is narrowed to 32 bits.
QByteArray pcm32(std::initializer_list<std::int64_t> samples)
{
    QByteArray b;
    for (std::int64_t s : samples)
        putU32(b, std::uint32_t(std::int32_t(s)));
    return b;
}

// Raw bytes for 8-bit data; values up to 255 are stored by truncation to char.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace

TEST(Wav, EncodeThenDecodeGivesTheSameClip)
{
    PcmClip clip;
    clip.samples = {0, 1, -1, 32767, -32768, 1234, -4321, 0, 7};
    const QByteArray file = encodeWav(clip);

    // 44 bytes of header: 12 for RIFF, size and "WAVE", 24 for the fmt chunk with its 16-byte
    // body, and 8 for the data chunk header.
    ASSERT_EQ(file.size(), 44 + 2 * qsizetype(clip.samples.size()));
    EXPECT_EQ(file.left(4), QByteArray("RIFF"));
    EXPECT_EQ(getU32(file, 4), std::uint32_t(file.size() - 8));
    EXPECT_EQ(file.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(getU32(file, 16), 16u);
    EXPECT_EQ(getU16(file, 20), 1); // PCM
    EXPECT_EQ(getU16(file, 22), 1); // mono
    EXPECT_EQ(getU32(file, 24), 22050u);
    EXPECT_EQ(getU32(file, 28), 44100u);
    EXPECT_EQ(getU16(file, 32), 2);
    EXPECT_EQ(getU16(file, 34), 16);
    EXPECT_EQ(file.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(getU32(file, 40), std::uint32_t(2 * clip.samples.size()));

    const auto back = decodeWav(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->samples, clip.samples);

    PcmClip other;
    other.sampleRate = 8000;
    other.samples = {5, -5, 100};
    // When the target rate equals the file's rate, the samples come back unchanged.
    const auto back8k = decodeWav(encodeWav(other), 8000);
    ASSERT_TRUE(back8k.has_value());
    EXPECT_EQ(back8k->sampleRate, 8000);
    EXPECT_EQ(back8k->samples, other.samples);
}

TEST(Wav, EncodeRefusesAClipWithoutARate)
{
    PcmClip clip;
    clip.sampleRate = 0;
    clip.samples = {1, 2, 3};
    // A zero sample rate yields an empty byte array instead of a file.
    EXPECT_TRUE(encodeWav(clip).isEmpty());
}

TEST(Wav, DecodesEverySampleLayout)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        std::vector<std::int16_t> expected;
    };
    // Four stereo frames shared by the plain and extensible cases; each frame averages to one mono
    // sample: (1000+3000)/2 = 2000, (-2-4)/2 = -3, (32767+32767)/2 = 32767, (-32768+32766)/2 = -1.
    // Three channels average the same way: (3+6+9)/3 = 6 and (-30+0+0)/3 = -10.
    const QByteArray stereo = pcm16({1000, 3000, -2, -4, 32767, 32767, -32768, 32766});
    // 8-bit data is unsigned around 128 and scaled by 256, so 0 gives -32768, 255 gives 32512 and
    // 129 gives 256. Wider samples keep their top 16 bits: 0x123456 at 24 bits and 0x12345678 at
    // 32 bits both give 0x1234 = 4660. In the truncated case seven samples make three whole stereo
    // frames, averaging to 5, 9 and -5, and the lone 1 is dropped. Halving 44100 Hz keeps every
    // other sample; doubling 11025 Hz inserts midpoints and repeats the last input.
    const Case cases[] = {
        {"8-bit unsigned",
         riff({{"fmt ", fmtBody({1, 1, 22050, 8})}, {"data", bytes({0, 128, 255, 64, 129})}}),
         {-32768, 0, 32512, -16384, 256}},
        {"16-bit stereo averaged",
         riff({{"fmt ", fmtBody({1, 2, 22050, 16})}, {"data", stereo}}),
         {2000, -3, 32767, -1}},
        {"16-bit, three channels",
         riff({{"fmt ", fmtBody({1, 3, 22050, 16})}, {"data", pcm16({3, 6, 9, -30, 0, 0})}}),
         {6, -10}},
        {"24-bit",
         riff({{"fmt ", fmtBody({1, 1, 22050, 24})},
               {"data", pcm24({0x7FFFFF, -0x800000, 0x100, 0x123456, -0x100, 0x7F})}}),
         {32767, -32768, 1, 4660, -1, 0}},
        {"32-bit",
         riff({{"fmt ", fmtBody({1, 1, 22050, 32})},
               {"data", pcm32({0x7FFFFFFF, -0x80000000LL, 0x10000, -0x10000, 0x12345678})}}),
         {32767, -32768, 1, -1, 4660}},
        {"extensible 16-bit stereo",
         riff({{"fmt ", extensibleBody(2, 16, 16, kPcmGuid)}, {"data", stereo}}),
         {2000, -3, 32767, -1}},
        {"extensible 24 bits in 32",
         riff({{"fmt ", extensibleBody(1, 32, 24, kPcmGuid)},
               {"data", pcm32({0x12345600, -0x100})}}),
         {4660, 0}},
        // Odd-sized chunks before fmt and before data, each followed by its pad byte.
        {"foreign chunks skipped",
         riff({{"LIST", QByteArray("INFOISFT\x03\0\0\0abc", 15)},
               {"fmt ", fmtBody({})},
               {"junk", QByteArray("x")},
               {"data", pcm16({10, -20, 30})}}),
         {10, -20, 30}},
        // The declared length promises 8 frames; three and a half are there.
        {"truncated data keeps whole frames",
         riff(
             {{"fmt ", fmtBody({1, 2, 22050, 16})}, {"data", pcm16({4, 6, 8, 10, -4, -6, 1}), 32}}),
         {5, 9, -5}},
        {"data before fmt", riff({{"data", pcm16({7, 8})}, {"fmt ", fmtBody({})}}), {7, 8}},
        // Linear resampling at exact ratios lands on known values.
        {"44100 Hz halved",
         riff(
             {{"fmt ", fmtBody({1, 1, 44100, 16})}, {"data", pcm16({0, 100, 200, 300, 400, 500})}}),
         {0, 200, 400}},
        {"11025 Hz doubled",
         riff({{"fmt ", fmtBody({1, 1, 11025, 16})}, {"data", pcm16({0, 100, 200, -200})}}),
         {0, 50, 100, 150, 200, 0, -200, -200}},
    };
    // Every case uses the default target rate, which these expectations take to be 22050 Hz, so
    // 22050 Hz inputs keep their sample count.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = decodeWav(c.file);
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->sampleRate, kPlaybackRate);
        EXPECT_EQ(clip->samples, c.expected);
    }
}

TEST(Wav, ResamplingKeepsTheDuration)
{
    struct Case
    {
        std::uint32_t rate;
        int frames;
        int target;
        std::size_t expected;
    };
    // The output length scales with the rate ratio, so 3 frames at 16 kHz give 4 at 22050 Hz, and
    // a single frame at 96 kHz still yields one sample.
    const Case cases[] = {
        {44100, 44100, 22050, 22050}, {48000, 4800, 22050, 2205}, {8000, 8000, 22050, 22050},
        {22050, 1000, 22050, 1000},   {16000, 3, 22050, 4},       {22050, 22050, 8000, 8000},
        {96000, 1, 22050, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 Hz, %2 frames -> %3 Hz")
                         .arg(c.rate)
                         .arg(c.frames)
                         .arg(c.target)
                         .toStdString());
        // Every byte is 0x10, so every sample is 0x1010 and any interpolation between neighbours
        // gives the same value; the peak check shows resampling invents nothing outside the input.
        const QByteArray file = riff(
            {{"fmt ", fmtBody({1, 1, c.rate, 16})}, {"data", QByteArray(2 * c.frames, '\x10')}});
        const auto clip = decodeWav(file, c.target);
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->sampleRate, c.target);
        EXPECT_EQ(clip->samples.size(), c.expected);
        EXPECT_EQ(peakLevel(*clip), 0x1010);
    }
}

TEST(Wav, RefusesWhatIsNotAPcmWaveFile)
{
    const QByteArray good = pcm16({1, 2, 3, 4});
    // Just the four magic bytes, with no size field.
    QByteArray riffOnly("RIFF");
    // A RIFF size of 4 covers only "WAVE", so there are no chunks at all.
    QByteArray headerOnly("RIFF");
    putU32(headerOnly, 4);
    headerOnly.append("WAVE");
    QByteArray rifx = riff({{"fmt ", fmtBody({})}, {"data", good}});
    // RIFX marks a big-endian file, which is refused.
    rifx[3] = 'X';
    QByteArray notWave = riff({{"fmt ", fmtBody({})}, {"data", good}});
    notWave.replace(8, 4, "AVI ");
    // fmt claims 16 bytes, the file ends after 10.
    QByteArray cutFmt("RIFF");
    // The RIFF size counts "WAVE", the fmt header and a full fmt body, so only the fmt chunk's own
    // length check can notice the cut.
    putU32(cutFmt, 4 + 8 + 16);
    cutFmt.append("WAVEfmt ");
    putU32(cutFmt, 16);
    cutFmt.append(fmtBody({}).left(10));

    struct Case
    {
        const char *name;
        QByteArray file;
        // Defaults to the playback rate; the last two cases pass a zero and a negative target.
        int target = kPlaybackRate;
    };
    // Rates outside 1000 to 768000 Hz are refused, as is a block alignment of 4 for mono 16-bit,
    // where 2 follows from the other fields. With 65535 channels at 8 bits one frame needs 65535
    // bytes, far more than the 8 present. In "huge chunk hides fmt" skipping the LIST chunk jumps
    // past the end of the file, so fmt is never reached.
    const Case cases[] = {
        {"empty", {}},
        {"RIFF only", riffOnly},
        {"header without chunks", headerOnly},
        {"big-endian RIFX", rifx},
        {"not WAVE", notWave},
        {"IEEE float tag", riff({{"fmt ", fmtBody({3, 1, 22050, 32})}, {"data", pcm32({0, 1})}})},
        {"ADPCM tag", riff({{"fmt ", fmtBody({2, 1, 22050, 16})}, {"data", good}})},
        {"extensible float",
         riff({{"fmt ", extensibleBody(1, 32, 32, kFloatGuid)}, {"data", pcm32({0, 1})}})},
        {"extensible, no extension",
         riff({{"fmt ", fmtBody({0xFFFE, 1, 22050, 16})}, {"data", good}})},
        {"extensible, extension size too small",
         riff({{"fmt ", extensibleBody(1, 16, 16, kPcmGuid, 10)}, {"data", good}})},
        {"extensible, more valid bits than stored",
         riff({{"fmt ", extensibleBody(1, 16, 24, kPcmGuid)}, {"data", good}})},
        {"truncated fmt", cutFmt},
        {"fmt shorter than 16", riff({{"fmt ", fmtBody({}).left(14)}, {"data", good}})},
        {"12 bits", riff({{"fmt ", fmtBody({1, 1, 22050, 12})}, {"data", good}})},
        {"0 bits", riff({{"fmt ", fmtBody({1, 1, 22050, 0})}, {"data", good}})},
        {"zero channels", riff({{"fmt ", fmtBody({1, 0, 22050, 16})}, {"data", good}})},
        {"zero rate", riff({{"fmt ", fmtBody({1, 1, 0, 16})}, {"data", good}})},
        {"rate below 1000 Hz", riff({{"fmt ", fmtBody({1, 1, 999, 16})}, {"data", good}})},
        {"rate above 768 kHz", riff({{"fmt ", fmtBody({1, 1, 768001, 16})}, {"data", good}})},
        {"rate 2^32 - 1", riff({{"fmt ", fmtBody({1, 1, 0xFFFFFFFF, 16})}, {"data", good}})},
        {"block align disagrees", riff({{"fmt ", fmtBody({1, 1, 22050, 16, 4})}, {"data", good}})},
        {"no data chunk", riff({{"fmt ", fmtBody({})}})},
        {"no fmt chunk", riff({{"data", good}})},
        {"empty data", riff({{"fmt ", fmtBody({})}, {"data", {}}})},
        {"half a frame", riff({{"fmt ", fmtBody({1, 2, 22050, 16})}, {"data", pcm16({1})}})},
        {"huge data size, no bytes", riff({{"fmt ", fmtBody({})}, {"data", {}, 0xFFFFFFFF}})},
        {"huge fmt size", riff({{"fmt ", fmtBody({}), 0xFFFFFFFF}, {"data", good}})},
        {"huge chunk hides fmt",
         riff({{"LIST", QByteArray(4, 'x'), 0xFFFFFFF0}, {"fmt ", fmtBody({})}, {"data", good}})},
        {"65535 channels, less than a frame",
         riff({{"fmt ", fmtBody({1, 0xFFFF, 22050, 8})}, {"data", good}})},
        {"target rate zero", riff({{"fmt ", fmtBody({})}, {"data", good}}), 0},
        {"target rate negative", riff({{"fmt ", fmtBody({})}, {"data", good}}), -22050},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must give no clip at all, not an empty one.
        EXPECT_FALSE(decodeWav(c.file, c.target).has_value());
    }
}

TEST(Wav, EveryPrefixOfAFileIsSafe)
{
    // LIST before fmt, so the cut also falls inside a chunk being skipped.
    const QByteArray file = riff({{"LIST", QByteArray("INFOabcde", 9)},
                                  {"fmt ", fmtBody({})},
                                  {"data", pcm16({1, 2, 3, 4, 5})}});
    // The first sample begins after the four-byte id and four-byte size of the data chunk.
    const int dataAt = file.indexOf("data") + 8;
    for (int length = 0; length <= file.size(); ++length) {
        SCOPED_TRACE(length);
        // The view lets the decoder see only the first length bytes, so every cut point, including
        // those inside the padded nine-byte LIST chunk, is tried.
        const auto clip = decodeWav(QByteArrayView(file).first(length));
        // Only whole 16-bit samples past the data header count; any cut before the first complete
        // sample must give no clip, while a cut inside the data keeps what is there.
        const int frames = length >= dataAt ? (length - dataAt) / 2 : 0;
        ASSERT_EQ(clip.has_value(), frames > 0);
        if (clip) {
            EXPECT_EQ(clip->samples.size(), std::size_t(frames));
        }
    }
}

TEST(Wav, SilenceHasTheRequestedLength)
{
    struct Case
    {
        int ms;
        int rate;
        std::size_t samples;
    };
    // 100 ms at 22050 Hz is 2205 samples; zero or negative length, or a zero rate, gives an empty
    // clip that still reports the rate it was given.
    const Case cases[] = {
        {100, 22050, 2205}, {1000, 8000, 8000}, {0, 22050, 0}, {-5, 22050, 0}, {100, 0, 0}};
    for (const Case &c : cases) {
        const PcmClip clip = silence(c.ms, c.rate);
        EXPECT_EQ(clip.sampleRate, c.rate);
        EXPECT_EQ(clip.samples.size(), c.samples) << c.ms << " ms at " << c.rate;
        EXPECT_EQ(peakLevel(clip), 0);
    }
}

TEST(Wav, ToneIsSoftAndFadesAtBothEnds)
{
    const PcmClip clip = tone(440, 200);
    // 200 ms at 22050 Hz is 4410 samples.
    ASSERT_EQ(clip.samples.size(), 4410u);
    EXPECT_NEAR(clip.seconds(), 0.2, 1e-9);
    // About 40% of full scale.
    EXPECT_GE(peakLevel(clip), 12800);
    EXPECT_LE(peakLevel(clip), 13200);
    // 5 ms = 110 samples of fade: over the first and last 10 the gain is
    // below 0.09, so the level stays under a tenth of the peak.
    EXPECT_EQ(clip.samples.front(), 0);
    EXPECT_EQ(clip.samples.back(), 0);
    PcmClip head, middle, tail;
    head.samples.assign(clip.samples.begin(), clip.samples.begin() + 10);
    // A 440 Hz period lasts about 50 samples at 22050 Hz, so this 100-sample window from the
    // middle always contains a crest.
    middle.samples.assign(clip.samples.begin() + 2000, clip.samples.begin() + 2100);
    tail.samples.assign(clip.samples.end() - 10, clip.samples.end());
    EXPECT_LT(peakLevel(head), 1311);
    EXPECT_LT(peakLevel(tail), 1311);
    EXPECT_GT(peakLevel(middle), 12800);

    // A zero frequency still gives the full 100 ms length (2205 samples) but no signal; a zero
    // duration gives no samples.
    EXPECT_EQ(peakLevel(tone(0, 100)), 0);
    EXPECT_EQ(tone(0, 100).samples.size(), 2205u);
    EXPECT_TRUE(tone(440, 0).samples.empty());
}

TEST(Wav, PeakLevelIsTheLargestMagnitude)
{
    struct Case
    {
        std::vector<std::int16_t> samples;
        int peak;
    };
    const Case cases[] = {
        {{}, 0}, {{0, 0}, 0}, {{5, -7, 3}, 7}, {{-32768, 100}, 32768}, {{32767}, 32767}};
    for (const Case &c : cases) {
        PcmClip clip;
        clip.samples = c.samples;
        EXPECT_EQ(peakLevel(clip), c.peak);
    }
}

TEST(Wav, SizesInTheHeaderAreTrustedOnlyAsFarAsTheBytesGo)
{
    // 4 GiB of data and a RIFF size to match are claimed; three frames are there.
    const auto clip =
        decodeWav(riff({{"fmt ", fmtBody({})}, {"data", pcm16({5, -6, 7}), 0xFFFFFFF0}}));
    ASSERT_TRUE(clip.has_value());
    // Only the data chunk's size is inflated here; decoding stops where the bytes end and keeps
    // all three samples.
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{5, -6, 7}));
}

TEST(Wav, NoTargetRateMakesASmallFileExpandWithoutBound)
{
    // 230 s at 1000 Hz: 460 KB, which at 768 kHz would be 176 million samples,
    // more than an hour at 48 kHz.
    const QByteArray file =
        riff({{"fmt ", fmtBody({1, 1, 1000, 16})}, {"data", QByteArray(2 * 230000, '\x01')}});
    // 230 s upsampled to 768 kHz would be 176,640,000 samples and is refused, while at the
    // playback rate it decodes, so the output limit lies between the two sizes.
    EXPECT_FALSE(decodeWav(file, 768000).has_value());
    const auto atPlaybackRate = decodeWav(file);
    ASSERT_TRUE(atPlaybackRate.has_value());
    EXPECT_EQ(atPlaybackRate->samples.size(), 230u * kPlaybackRate);
}

namespace {

// Each test gets a fresh temporary folder; path() names a file inside it.
class WavFileTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(WavFileTest, OnlyRegularFilesOfABoundedSizeAreRead)
{
    PcmClip clip;
    clip.samples = {100, -200, 300};
    const QByteArray good = encodeWav(clip);
    vremix::test::writeAll(path("good.wav"), good);
    {
        const auto read = readWavFile(path("good.wav"));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->samples, clip.samples);
    }
    // The bound counts every byte of the file.
    EXPECT_TRUE(readWavFile(path("good.wav"), kPlaybackRate, good.size()).has_value());
    EXPECT_FALSE(readWavFile(path("good.wav"), kPlaybackRate, good.size() - 1).has_value());

    // A very long file is refused by its size before a byte of it is read. It
    // is sparse, 8-bit at 768 kHz with its header promising 4 GiB of data, so
    // the part that fits would decode (into 6 minutes) if it were read.
    vremix::test::writeAll(path("long.wav"),
                           riff({{"fmt ", fmtBody({1, 1, 768000, 8})}, {"data", {}, 0xFFFFFFF0}}));
    {
        QFile f(path("long.wav"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Growing the file one byte past kMaxWavFileBytes leaves a hole rather than written bytes,
        // so only the size can be what makes reading fail.
        ASSERT_TRUE(f.resize(kMaxWavFileBytes + 1));
    }
    EXPECT_FALSE(readWavFile(path("long.wav")).has_value());

    // A FIFO would block a reader; it and a device are not opened for reading.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("fifo.wav")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.wav")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.wav")));
    for (const char *name : {"fifo.wav", "zero.wav", "folder.wav", "missing.wav"}) {
        SCOPED_TRACE(name);
        // Reading on another thread lets the test notice a blocked open instead of hanging.
        auto reading = std::async(std::launch::async,
                                  [file = path(name)] { return readWavFile(file).has_value(); });
        if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "reading blocked";
            // Opening a FIFO for writing releases a reader stuck in open, so the get() below can
            // return.
            QFile writer(path(name));
            if (writer.open(QIODevice::WriteOnly))
                writer.close();
        }
        // Every one of these paths must give no clip.
        EXPECT_FALSE(reading.get());
    }
}
