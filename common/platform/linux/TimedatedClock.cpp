#include "common/platform/linux/TimedatedClock.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace vremix {

bool TimedatedClock::setLocalTime(const QDateTime &localTime)
{
    if (!localTime.isValid())
        return false;
    QDBusMessage m = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // Microseconds since the epoch (UTC), absolute, interactive.
    m << qint64(localTime.toMSecsSinceEpoch()) * 1000 << false << true;
    m.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = QDBusConnection::systemBus().call(m, QDBus::Block, 120000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace vremix
