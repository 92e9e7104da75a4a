/*
 * Sends one notification to the freedesktop Notifications service on the given bus and reports
 * through a callback whether the service accepted it. The call is asynchronous, and the answer
 * comes from the event loop, tied to the caller's context object.
 */
#include "common/platform/linux/DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace vremix {

DesktopNotifications::DesktopNotifications(QString appName, QString iconName, QDBusConnection bus)
    : m_appName(std::move(appName)), m_iconName(std::move(iconName)), m_bus(std::move(bus))
{
}

void DesktopNotifications::notify(const QString &summary, const QString &body, QObject *context,
                                  std::function<void(bool shown)> done)
{
    if (!m_bus.isConnected()) {
        // Even with no bus the answer is queued rather than given at once, so callers always hear
        // back after notify() returns, and never once context is gone.
        QTimer::singleShot(0, context, [done = std::move(done)] { done(false); });
        return;
    }
    QDBusMessage m = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    // (-1: the desktop's own).
    m << m_appName << 0u << m_iconName << summary << body << QStringList() << QVariantMap() << -1;
    // The watcher is a child of context, so it dies with the caller and the reply is then dropped.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(m, kAnswerTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         // A good reply carries the new notification's id; only whether it arrived
                         // matters here.
                         const QDBusPendingReply<uint> reply = *watcher;
                         done(!reply.isError() && reply.isValid());
                     });
}

} // namespace vremix
