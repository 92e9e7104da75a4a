#pragma once

#include "common/platform/PowerService.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace vremix {

// Power requests through systemd-logind on the system bus. Polkit decides
// whether the user may do it and may ask for a password. While the program
// runs it holds a delay lock, so a shutdown started elsewhere waits until the
// program has saved its settings.
class LogindPower : public QObject, public PowerService
{
    Q_OBJECT
public:
    explicit LogindPower(QObject *parent = nullptr);

    void request(Request what, Answer done) override;
    // The lock arrives with logind's answer; true when the request went out.
    bool blockShutdown(const QString &why) override;
    void unblockShutdown() override;
    bool holdsBlockLock() const { return m_blockLock.isValid(); }

    // Takes the delay lock (it arrives with logind's answer) and listens for
    // the shutdown announcement.
    bool watchShutdown();
    bool holdsDelayLock() const { return m_delayLock.isValid(); }

signals:
    // The system is about to shut down; the lock is released after the handlers ran.
    void shutdownImminent();

private slots:
    void prepareForShutdown(bool starting);

private:
    void callAsync(const QString &method, const QVariantList &args,
                   std::function<void(const QDBusMessage &reply)> then);

    QDBusUnixFileDescriptor m_delayLock;
    QDBusUnixFileDescriptor m_blockLock;
    quint64 m_blockRequest = 0; // counts blocks and unblocks: only the newest answer counts
    bool m_shutdownAnnounced = false;
};

} // namespace vremix
