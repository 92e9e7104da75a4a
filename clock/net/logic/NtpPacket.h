#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vremix::net {

// SNTP (RFC 4330) on the wire. A timestamp is 64 bits: seconds since
// 1900-01-01 00:00 UTC in the high half, the fraction of a second in the low
// half. The seconds wrap in February 2036 as the TIME protocol's count does,
// and are read by the same era rule (timeFromAnswer).
using NtpTimestamp = quint64;

inline constexpr int kNtpPacketSize = 48;

// The NTP timestamp of a moment in milliseconds since the Unix epoch; the bits
// below a millisecond are `noise`, so that a reply cannot be forged by
// guessing the time alone.
NtpTimestamp ntpTimestamp(qint64 unixMs, quint32 noise = 0);
// Microseconds since the Unix epoch, by the era rule.
qint64 ntpToUnixMicroseconds(NtpTimestamp t);

// A client request: version 4, mode 3 (client), `transmit` as its own stamp.
QByteArray ntpRequest(NtpTimestamp transmit);

struct NtpReply
{
    int leap = 0;
    int version = 0;
    int mode = 0;
    int stratum = 0;
    // For stratum 0, the kiss code ("RATE", "DENY", ...).
    QByteArray referenceId;
    NtpTimestamp originate = 0;
    NtpTimestamp receive = 0;
    NtpTimestamp transmit = 0;
};

// The header of a reply; nullopt for fewer than 48 bytes. Bytes after the
// header (extension fields, a key) do not count.
std::optional<NtpReply> parseNtpReply(QByteArrayView bytes);

struct NtpVerdict
{
    enum Kind
    {
        Accepted,
        Ignored,        // not an answer to our request: wait for another
        KissOfDeath,    // the server refuses; `reason` is its code
        Unsynchronised, // the server's own clock is not set
    };
    Kind kind = Ignored;
    QString reason;
};

// What a parsed reply means for the request stamped `sent`.
NtpVerdict judgeNtpReply(const NtpReply &reply, NtpTimestamp sent);

// The clock offset ((T2 - T1) + (T3 - T4)) / 2 in microseconds: T1 our
// request, T2 its arrival at the server, T3 the server's reply, T4 its arrival.
qint64 ntpOffsetMicroseconds(NtpTimestamp t1, NtpTimestamp t2, NtpTimestamp t3, NtpTimestamp t4);

} // namespace vremix::net
