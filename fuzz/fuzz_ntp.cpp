// The SNTP reply reader: any bytes give a header or, below 48 bytes, none;
// its fields stay in their bit ranges, a verdict follows for any request, and
// the offset of any four stamps is reached without overflow.
#include "clock/net/logic/NtpPacket.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<NtpReply> reply = parseNtpReply(bytes);
    FUZZ_CHECK(reply.has_value() == (size >= std::size_t(kNtpPacketSize)));
    if (!reply)
        return 0;
    FUZZ_CHECK(reply->leap >= 0 && reply->leap <= 3);
    FUZZ_CHECK(reply->version >= 0 && reply->version <= 7);
    FUZZ_CHECK(reply->mode >= 0 && reply->mode <= 7);
    FUZZ_CHECK(reply->stratum >= 0 && reply->stratum <= 255);
    FUZZ_CHECK(reply->referenceId.size() == 4);
    // Its own originate is the only stamp it may answer.
    const NtpVerdict own = judgeNtpReply(*reply, reply->originate);
    const NtpVerdict other = judgeNtpReply(*reply, reply->originate ^ 1);
    FUZZ_CHECK(other.kind == NtpVerdict::Ignored);
    FUZZ_CHECK((own.kind == NtpVerdict::KissOfDeath) == (own.reason.size() == 4));
    if (own.kind == NtpVerdict::Accepted) {
        // The era rule keeps every stamp within 1968 to 2104, so the offset
        // of any two is well inside 64 bits.
        const qint64 offset = ntpOffsetMicroseconds(reply->originate, reply->receive,
                                                    reply->transmit, reply->originate);
        FUZZ_CHECK(offset > -(qint64(1) << 33) * 1000000 && offset < (qint64(1) << 33) * 1000000);
    }
    // A request carries its stamp back unchanged.
    const std::optional<NtpReply> echoed = parseNtpReply(ntpRequest(reply->transmit));
    FUZZ_CHECK(echoed && echoed->transmit == reply->transmit && echoed->mode == 3);
    return 0;
}
