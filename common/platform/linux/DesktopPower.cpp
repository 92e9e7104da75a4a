#include "common/platform/linux/DesktopPower.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace vremix {
namespace {

// One desktop's session manager: where it listens and how it is asked.
struct SessionManager
{
    const char *service;
    const char *path;
    const char *interface;
    // Method and arguments for power off, reboot and log off.
    QDBusMessage (*call)(const SessionManager &self, PowerService::Request what);
};

QDBusMessage method(const SessionManager &m, const char *name, const QVariantList &args = {})
{
    QDBusMessage msg =
        QDBusMessage::createMethodCall(QString::fromLatin1(m.service), QString::fromLatin1(m.path),
                                       QString::fromLatin1(m.interface), QString::fromLatin1(name));
    msg.setArguments(args);
    return msg;
}

const SessionManager kManagers[] = {
    // GNOME (and desktops built on gnome-session): its own dialog asks the user.
    {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
     [](const SessionManager &m, PowerService::Request what) {
         switch (what) {
         case PowerService::Request::Reboot:
             return method(m, "Reboot");
         case PowerService::Request::LogOff:
             return method(m, "Logout", {quint32(1)}); // without its confirmation dialog
         default:
             return method(m, "Shutdown");
         }
     }},
    // KDE Plasma.
    {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown",
     [](const SessionManager &m, PowerService::Request what) {
         switch (what) {
         case PowerService::Request::Reboot:
             return method(m, "logoutAndReboot");
         case PowerService::Request::LogOff:
             return method(m, "logout");
         default:
             return method(m, "logoutAndShutdown");
         }
     }},
    // XFCE: the applications may save their state.
    {"org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
     [](const SessionManager &m, PowerService::Request what) {
         switch (what) {
         case PowerService::Request::Reboot:
             return method(m, "Restart", {true});
         case PowerService::Request::LogOff:
             return method(m, "Logout", {false, true});
         default:
             return method(m, "Shutdown", {true});
         }
     }},
};

} // namespace

DesktopPower::DesktopPower(PowerService &system, std::optional<QDBusConnection> sessionBus)
    : m_system(system), m_bus(std::move(sessionBus))
{
}

bool DesktopPower::request(Request what)
{
    m_lastHandler.clear();
    // A forced shutdown asks nobody.
    if (what != Request::ForcedPowerOff && askSessionManager(what))
        return true;
    return m_system.request(what);
}

bool DesktopPower::askSessionManager(Request what)
{
    QDBusConnection bus = m_bus ? *m_bus : QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    for (const SessionManager &m : kManagers) {
        const QString service = QString::fromLatin1(m.service);
        if (!bus.interface()->isServiceRegistered(service))
            continue;
        // The desktop may show its own dialog first; give the user time.
        const QDBusMessage reply = bus.call(m.call(m, what), QDBus::Block, 120000);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            m_lastHandler = service;
            return true;
        }
        qWarning("clock: %s refused: %s", m.service, qPrintable(reply.errorMessage()));
    }
    return false;
}

} // namespace vremix
