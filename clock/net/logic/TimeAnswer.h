#pragma once

#include <QByteArrayView>
#include <QDateTime>

#include <optional>

namespace vremix::net {

// The answer of a TIME server (RFC 868): 32 bits, big-endian, seconds since
// 1900-01-01 00:00 UTC. The count wraps in February 2036; as RFC 868 clients
// do today, a count below 2^31 (before 1968-01-20 03:14:08) is read as the
// next era, so after the wrap the clock goes forward, not back to 1900.
// Nothing but the first four bytes count; fewer give nullopt.
std::optional<QDateTime> timeFromAnswer(QByteArrayView answer);

// The seconds a UTC time is in the TIME protocol's count (the era dropped).
quint32 timeCount(const QDateTime &utc);

} // namespace vremix::net
