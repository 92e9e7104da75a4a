/*
 * Sends power off, reboot and log off to the desktop's session manager when one is on the session
 * bus, and to the system power service otherwise. A request walks a fixed table of managers in
 * order. For each one it first asks the bus whether the name has an owner, then sends that
 * manager's own method, and moves on when the name is absent or the call fails. All bus calls are
 * asynchronous, with watchers owned by an internal QObject, so answers still pending are dropped
 * when this object goes. Shutdown blocking is passed straight to the system service.
 */
#include "common/platform/linux/DesktopPower.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <iterator>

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

// Builds a method call to the manager's service, path and interface; the arguments default to
// none.
QDBusMessage method(const SessionManager &m, const char *name, const QVariantList &args = {})
{
    QDBusMessage msg =
        QDBusMessage::createMethodCall(QString::fromLatin1(m.service), QString::fromLatin1(m.path),
                                       QString::fromLatin1(m.interface), QString::fromLatin1(name));
    msg.setArguments(args);
    return msg;
}

// The order counts: the first entry whose name is owned and that accepts the call handles the
// request, and later entries are not asked.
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

void DesktopPower::request(Request what, Answer done)
{
    // Cleared first, so a request that ends with the system service, including a forced power off,
    // leaves lastHandler empty.
    m_lastHandler.clear();
    // A forced shutdown asks nobody.
    if (what == Request::ForcedPowerOff) {
        m_system.request(what, std::move(done));
        return;
    }
    askSessionManager(what, 0, std::move(done));
}

void DesktopPower::askSessionManager(Request what, std::size_t index, Answer done)
{
    // The bus is chosen again at each step: the injected connection when one was given, else the
    // session bus.
    QDBusConnection bus = m_bus ? *m_bus : QDBusConnection::sessionBus();
    // Past the last table entry, or with no connected bus, the system service takes the request.
    if (index >= std::size(kManagers) || !bus.isConnected()) {
        m_system.request(what, std::move(done));
        return;
    }
    const SessionManager &m = kManagers[index];
    const QString service = QString::fromLatin1(m.service);
    QDBusMessage hasOwner = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    hasOwner.setArguments({service});
    // Continues the walk with the next entry; it captures this, and the watchers holding it are
    // children of m_calls, so they go away with this object.
    const auto next = [this, what, index](Answer done) {
        askSessionManager(what, index + 1, std::move(done));
    };
    whenAnswered(bus.asyncCall(hasOwner), [this, bus, what, index, service, next,
                                           done](const QDBusMessage &reply) mutable {
        // NameHasOwner answers with one boolean; an error reply or a missing argument counts as
        // absent.
        const bool present = reply.type() == QDBusMessage::ReplyMessage &&
                             !reply.arguments().isEmpty() && reply.arguments().first().toBool();
        if (!present) {
            next(std::move(done));
            return;
        }
        // The table is static, so the entry found by index is still valid inside the callback.
        const SessionManager &m = kManagers[index];
        // The desktop may show its own dialog first; give the user time.
        whenAnswered(bus.asyncCall(m.call(m, what), 120000), [this, service, next,
                                                              done](const QDBusMessage &r) mutable {
            // Any method reply, whatever it holds, counts as acceptance and records this manager
            // as the handler.
            if (r.type() == QDBusMessage::ReplyMessage) {
                m_lastHandler = service;
                done(true, QString());
                return;
            }
            // A refusal or timeout is logged, and the next manager is tried.
            qWarning("clock: %s refused: %s", qPrintable(service), qPrintable(r.errorMessage()));
            next(std::move(done));
        });
    });
}

void DesktopPower::whenAnswered(const QDBusPendingCall &call,
                                std::function<void(const QDBusMessage &reply)> then)
{
    // The watcher's parent is m_calls, a member, so destroying DesktopPower deletes pending
    // watchers and their callbacks never run.
    auto *watcher = new QDBusPendingCallWatcher(call, &m_calls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                     [then = std::move(then)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         then(w->reply());
                     });
}

} // namespace vremix
