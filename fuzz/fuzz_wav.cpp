// The WAV reader over any bytes; what it accepts must survive its own writer.
#include "common/Wav.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::fuzz;

namespace {

void check(QByteArrayView bytes, int rate)
{
    const std::optional<PcmClip> clip = decodeWav(bytes, rate);
    if (!clip)
        return;
    FUZZ_CHECK(clip->sampleRate == rate);
    FUZZ_CHECK(!clip->samples.empty());
    FUZZ_CHECK(clip->seconds() <= 3600.0);
    const std::optional<PcmClip> again = decodeWav(encodeWav(*clip), rate);
    FUZZ_CHECK(again && again->samples == clip->samples);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes = bytesOf(data, size);
    check(bytes, kPlaybackRate);
    // Up- and downsampling take other paths; the last byte picks a rate.
    if (size > 0) {
        static constexpr int kRates[] = {1000, 8000, 44100, 96000, 768000};
        check(bytes.first(size - 1), kRates[data[size - 1] % std::size(kRates)]);
    }
    return 0;
}
