#pragma once

#include "common/platform/Notifications.h"

#include <QDBusConnection>

namespace vremix {

// org.freedesktop.Notifications on the session bus, asked without blocking.
class DesktopNotifications : public NotificationService
{
public:
    // A service that does not answer within this time counts as absent.
    static constexpr int kAnswerTimeoutMs = 5000;

    explicit DesktopNotifications(QString appName, QString iconName,
                                  QDBusConnection bus = QDBusConnection::sessionBus());
    void notify(const QString &summary, const QString &body, QObject *context,
                std::function<void(bool shown)> done) override;

private:
    QString m_appName;
    QString m_iconName;
    QDBusConnection m_bus;
};

} // namespace vremix
