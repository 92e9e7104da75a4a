#include "common/platform/linux/LogindPower.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <unistd.h>

namespace vremix {
namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

QDBusMessage callManager(const QString &method, const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kManager, method);
    m.setArguments(args);
    m.setInteractiveAuthorizationAllowed(true);
    // Polkit may wait for the user to type a password.
    return QDBusConnection::systemBus().call(m, QDBus::Block, 120000);
}

bool succeeded(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

LogindPower::LogindPower(QObject *parent) : QObject(parent) {}

bool LogindPower::request(Request what)
{
    switch (what) {
    case Request::PowerOff:
    case Request::ForcedPowerOff:
        // logind asks no application either way; ignoring block inhibitors is
        // a permission polkit grants or refuses for the same call.
        return succeeded(callManager(QStringLiteral("PowerOff"), {true}));
    case Request::Reboot:
        return succeeded(callManager(QStringLiteral("Reboot"), {true}));
    case Request::LogOff: {
        QString session = qEnvironmentVariable("XDG_SESSION_ID");
        if (session.isEmpty()) {
            const QDBusMessage reply =
                callManager(QStringLiteral("GetSessionByPID"), {quint32(getpid())});
            if (!succeeded(reply) || reply.arguments().isEmpty())
                return false;
            const QString path = qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
            session = path.section(u'/', -1);
            if (session.isEmpty())
                return false;
        }
        return succeeded(callManager(QStringLiteral("TerminateSession"), {session}));
    }
    }
    return false;
}

bool LogindPower::blockShutdown(const QString &why)
{
    if (!QDBusConnection::systemBus().isConnected())
        return false;
    const QDBusMessage reply = callManager(
        QStringLiteral("Inhibit"),
        {QStringLiteral("shutdown"), QStringLiteral("Vremix"), why, QStringLiteral("block")});
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return false;
    // A new lock first, then the old one goes: there is never a gap.
    m_blockLock = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().first());
    return m_blockLock.isValid();
}

void LogindPower::unblockShutdown()
{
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
    const QDBusMessage reply =
        callManager(QStringLiteral("Inhibit"),
                    {QStringLiteral("shutdown"), QStringLiteral("Vremix"),
                     QStringLiteral("Сохранение настроек часов"), QStringLiteral("delay")});
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return false;
    m_delayLock = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().first());
    return m_delayLock.isValid();
}

void LogindPower::prepareForShutdown(bool starting)
{
    if (!starting)
        return;
    emit shutdownImminent();
    m_delayLock = QDBusUnixFileDescriptor(); // closing our copy lets the shutdown go on
}

} // namespace vremix
