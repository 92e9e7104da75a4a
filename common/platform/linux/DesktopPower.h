#pragma once

#include "common/platform/PowerService.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>

#include <cstddef>

#include <optional>

namespace vremix {

// Graceful power actions go to the desktop's session manager when one answers
// on the session bus (GNOME, KDE Plasma, XFCE), so the running applications are
// asked first; otherwise, and for a forced shutdown, to the system (logind).
class DesktopPower : public PowerService
{
public:
    // The session bus is only reached when a request comes; a test names its own.
    explicit DesktopPower(PowerService &system, std::optional<QDBusConnection> sessionBus = {});

    void request(Request what, Answer done) override;
    bool blockShutdown(const QString &why) override { return m_system.blockShutdown(why); }
    void unblockShutdown() override { m_system.unblockShutdown(); }

    // The session manager that took the last request, empty when the system did.
    const QString &lastHandler() const { return m_lastHandler; }

private:
    // Asks the session managers from `index` on, one after the other, then the system.
    void askSessionManager(Request what, std::size_t index, Answer done);
    void whenAnswered(const QDBusPendingCall &call,
                      std::function<void(const QDBusMessage &reply)> then);

    PowerService &m_system;
    std::optional<QDBusConnection> m_bus;
    QString m_lastHandler;
    QObject m_calls; // owns the calls under way: they die with this
};

} // namespace vremix
