#include "common/platform/linux/LogindPower.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QTimer>

#include <unistd.h>

namespace vremix {
namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

QDBusMessage managerCall(const QString &method, const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kManager, method);
    m.setArguments(args);
    m.setInteractiveAuthorizationAllowed(true);
    return m;
}

bool succeeded(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

QDBusUnixFileDescriptor lockFrom(const QDBusMessage &reply)
{
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().first());
}

} // namespace

LogindPower::LogindPower(QObject *parent) : QObject(parent) {}

void LogindPower::callAsync(const QString &method, const QVariantList &args,
                            std::function<void(const QDBusMessage &reply)> then)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        // Qt never finishes a call made on a bus it has no connection to.
        QTimer::singleShot(0, this, [then = std::move(then)] {
            then(QDBusMessage::createError(QDBusError::Disconnected,
                                           QStringLiteral("Нет связи с системной шиной D-Bus: "
                                                          "служба systemd-logind недоступна.")));
        });
        return;
    }
    // Polkit may wait for the user to type a password: the answer comes later.
    QDBusPendingCall pending = bus.asyncCall(managerCall(method, args), 120000);
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [then = std::move(then)](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                then(w->reply());
            });
}

void LogindPower::request(Request what, Answer done)
{
    const auto answer = [done](const QDBusMessage &reply) {
        if (succeeded(reply))
            done(true, QString());
        else
            done(false, reply.errorMessage());
    };
    switch (what) {
    case Request::PowerOff:
    case Request::ForcedPowerOff:
        // logind asks no application either way; ignoring block inhibitors is
        // a permission polkit grants or refuses for the same call.
        callAsync(QStringLiteral("PowerOff"), {true}, answer);
        return;
    case Request::Reboot:
        callAsync(QStringLiteral("Reboot"), {true}, answer);
        return;
    case Request::LogOff: {
        const QString session = qEnvironmentVariable("XDG_SESSION_ID");
        if (!session.isEmpty()) {
            callAsync(QStringLiteral("TerminateSession"), {session}, answer);
            return;
        }
        callAsync(QStringLiteral("GetSessionByPID"), {quint32(getpid())},
                  [this, done, answer](const QDBusMessage &reply) {
                      if (!succeeded(reply)) {
                          answer(reply);
                          return;
                      }
                      const QString found =
                          reply.arguments().isEmpty()
                              ? QString()
                              : qvariant_cast<QDBusObjectPath>(reply.arguments().first())
                                    .path()
                                    .section(u'/', -1);
                      if (found.isEmpty()) {
                          done(false, QStringLiteral("logind не назвал сеанс этой программы"));
                          return;
                      }
                      callAsync(QStringLiteral("TerminateSession"), {found}, answer);
                  });
        return;
    }
    }
    done(false, QString());
}

bool LogindPower::blockShutdown(const QString &why)
{
    if (!QDBusConnection::systemBus().isConnected())
        return false;
    const quint64 asked = ++m_blockRequest;
    callAsync(QStringLiteral("Inhibit"),
              {QStringLiteral("shutdown"), QStringLiteral("Vremix"), why, QStringLiteral("block")},
              [this, asked](const QDBusMessage &reply) {
                  // Unblocked or asked anew since: this lock closes as it goes out of scope.
                  const QDBusUnixFileDescriptor lock = lockFrom(reply);
                  if (asked != m_blockRequest || !lock.isValid())
                      return;
                  // The new lock first, then the old one goes: there is never a gap.
                  m_blockLock = lock;
              });
    return true;
}

void LogindPower::unblockShutdown()
{
    ++m_blockRequest; // a lock still on its way is dropped when it comes
    // Closing our copy of the descriptor ends the lock.
    m_blockLock = QDBusUnixFileDescriptor();
}

bool LogindPower::watchShutdown()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForShutdown"), this,
                SLOT(prepareForShutdown(bool)));
    callAsync(QStringLiteral("Inhibit"),
              {QStringLiteral("shutdown"), QStringLiteral("Vremix"),
               QStringLiteral("Сохранение настроек часов"), QStringLiteral("delay")},
              [this](const QDBusMessage &reply) {
                  // Once the shutdown was announced, holding it back helps nobody.
                  if (!m_shutdownAnnounced)
                      m_delayLock = lockFrom(reply);
              });
    return true;
}

void LogindPower::prepareForShutdown(bool starting)
{
    if (!starting)
        return;
    m_shutdownAnnounced = true;
    emit shutdownImminent();
    m_delayLock = QDBusUnixFileDescriptor(); // closing our copy lets the shutdown go on
}

} // namespace vremix
