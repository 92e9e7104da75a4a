/*
 * Builds and reads SNTP packets and does their timestamp arithmetic. ntpTimestamp makes the stamp
 * that ntpRequest puts in a request; parseNtpReply reads a reply's header, judgeNtpReply checks it
 * against the stamp sent, and ntpOffsetMicroseconds turns four stamps into the clock offset
 * through ntpToUnixMicroseconds.
 */
#include "clock/net/logic/NtpPacket.h"

#include "clock/net/logic/TimeAnswer.h"

namespace vremix::net {

namespace {

constexpr qint64 kEpoch1900 = -2208988800LL; // in Unix seconds
// Fraction units per millisecond: 2^32 / 1000, truncated to 4294967.
constexpr qint64 kFractionsPerMs = (qint64(1) << 32) / 1000;

NtpTimestamp readStamp(QByteArrayView b, int at)
{
    NtpTimestamp v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

void writeStamp(QByteArray &b, int at, NtpTimestamp v)
{
    for (int i = 7; i >= 0; --i, v >>= 8)
        b[at + i] = char(v & 0xff);
}

} // namespace

NtpTimestamp ntpTimestamp(qint64 unixMs, quint32 noise)
{
    // Floor division, so a moment before 1970 keeps a millisecond part from 0 to 999: -1 ms gives
    // second -1 and 999 ms.
    const qint64 seconds = unixMs >= 0 ? unixMs / 1000 : (unixMs - 999) / 1000;
    const qint64 ms = unixMs - seconds * 1000;
    const quint32 count = quint32(quint64(seconds - kEpoch1900) & 0xffffffffu);
    // Rounded up, so that the stamp reads back as the same millisecond.
    const quint64 fraction =
        quint64(((ms << 32) + 999) / 1000) + noise % quint64(kFractionsPerMs - 1);
    // The fraction stays below 2^32: for 999 ms it is 4290672329, plus at most 4294965 of noise,
    // giving 4294967294.
    return quint64(count) << 32 | fraction;
}

qint64 ntpToUnixMicroseconds(NtpTimestamp t)
{
    const quint32 count = quint32(t >> 32);
    const char bytes[4] = {char(count >> 24), char(count >> 16), char(count >> 8), char(count)};
    // The seconds go through timeFromAnswer as four big-endian bytes, so the era rule picks the
    // same moment as for a TIME answer.
    const qint64 seconds = timeFromAnswer(QByteArrayView(bytes, 4))->toSecsSinceEpoch();
    // The fraction times a million stays below 2^52 and cannot overflow; a fraction of 2^31 gives
    // 500000 µs.
    const qint64 micro = qint64(((t & 0xffffffffu) * 1000000) >> 32);
    return seconds * 1000000 + micro;
}

QByteArray ntpRequest(NtpTimestamp transmit)
{
    QByteArray b(kNtpPacketSize, '\0');
    b[0] = char(0 << 6 | 4 << 3 | 3);
    writeStamp(b, 40, transmit);
    return b;
}

std::optional<NtpReply> parseNtpReply(QByteArrayView bytes)
{
    if (bytes.size() < kNtpPacketSize)
        return std::nullopt;
    NtpReply r;
    const quint8 first = quint8(bytes[0]);
    r.leap = first >> 6;
    r.version = first >> 3 & 7;
    r.mode = first & 7;
    r.stratum = quint8(bytes[1]);
    r.referenceId = bytes.sliced(12, 4).toByteArray();
    r.originate = readStamp(bytes, 24);
    r.receive = readStamp(bytes, 32);
    r.transmit = readStamp(bytes, 40);
    return r;
}

NtpVerdict judgeNtpReply(const NtpReply &reply, NtpTimestamp sent)
{
    // A reply to someone else, an old one or a forged one: its originate stamp
    // is not what we sent.
    if (reply.mode != 4 || reply.originate != sent || reply.version < 1 || reply.version > 4)
        return {NtpVerdict::Ignored, {}};
    // Tested before the leap bits, so a stratum 0 reply is a kiss even when it also says
    // unsynchronised; bytes outside printable ASCII become '?'.
    if (reply.stratum == 0) {
        QString code;
        for (char c : reply.referenceId)
            code += (c >= 0x20 && c < 0x7f) ? QChar(QLatin1Char(c)) : QChar(u'?');
        return {NtpVerdict::KissOfDeath, code};
    }
    if (reply.leap == 3 || reply.stratum > 15)
        return {NtpVerdict::Unsynchronised, {}};
    if (reply.transmit == 0)
        return {NtpVerdict::Ignored, {}};
    return {NtpVerdict::Accepted, {}};
}

qint64 ntpOffsetMicroseconds(NtpTimestamp t1, NtpTimestamp t2, NtpTimestamp t3, NtpTimestamp t4)
{
    const qint64 a = ntpToUnixMicroseconds(t2) - ntpToUnixMicroseconds(t1);
    const qint64 b = ntpToUnixMicroseconds(t3) - ntpToUnixMicroseconds(t4);
    return (a + b) / 2;
}

} // namespace vremix::net
