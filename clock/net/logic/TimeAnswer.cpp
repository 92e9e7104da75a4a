/*
 * Turns a TIME server's four big-endian bytes into a UTC time, reading counts below 2^31 as the
 * era after the 2036 wrap, and turns a UTC time back into its 32-bit count.
 */
#include "clock/net/logic/TimeAnswer.h"

#include <QTimeZone>

namespace vremix::net {

namespace {

// 1900-01-01 00:00 UTC in seconds since the Unix epoch.
constexpr qint64 kEpoch1900 = -2208988800LL;
constexpr qint64 kEra = qint64(1) << 32;

} // namespace

std::optional<QDateTime> timeFromAnswer(QByteArrayView answer)
{
    if (answer.size() < 4)
        return std::nullopt;
    const auto byte = [&](int i) { return quint32(quint8(answer[i])); };
    const quint32 count = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    qint64 seconds = qint64(count);
    // Count 16 gives 2^32 + 16 seconds after 1900.
    if (count < 0x80000000u)
        seconds += kEra;
    return QDateTime::fromSecsSinceEpoch(kEpoch1900 + seconds, QTimeZone::utc());
}

quint32 timeCount(const QDateTime &utc)
{
    // Keeping the low 32 bits makes timeCount() give back the count that timeFromAnswer() read.
    return quint32(quint64(utc.toSecsSinceEpoch() - kEpoch1900) & 0xffffffffu);
}

} // namespace vremix::net
