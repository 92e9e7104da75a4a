#include "common/platform/linux/TimedatedClock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTimer>

namespace vremix {

void TimedatedClock::setLocalTime(const QDateTime &localTime, QObject *context,
                                  std::function<void(bool ok)> done)
{
    // Qt never finishes a call made on a bus it has no connection to.
    if (!localTime.isValid() || !QDBusConnection::systemBus().isConnected()) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(false); });
        return;
    }
    QDBusMessage m = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // Microseconds to add to the clock: relative, interactive.
    const qint64 offsetMs = localTime.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
    m << offsetMs * 1000 << true << true;
    m.setInteractiveAuthorizationAllowed(true);
    // The user may take a while with the password.
    auto *watcher =
        new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(m, 300000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         done(!watcher->isError());
                     });
}

} // namespace vremix
