#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vremix {

// Asks the system to end the session or the machine. The request is
// interactive: the system may ask the user for permission, so the answer
// comes later and the caller never waits for it.
class PowerService
{
public:
    enum class Request
    {
        PowerOff,
        Reboot,
        ForcedPowerOff,
        LogOff
    };
    virtual ~PowerService() = default;
    // `done` runs once, from the event loop or at once, with the system's
    // answer; `why` is its own error text for a refusal, empty when it gave none.
    using Answer = std::function<void(bool accepted, const QString &why)>;
    virtual void request(Request what, Answer done) = 0;

    // Holds the system's shutdown back, telling everyone who asks `why`, until
    // unblocked; false when the system offers no such thing. The hold may
    // begin a moment later: the system is not waited for.
    virtual bool blockShutdown(const QString &why) = 0;
    virtual void unblockShutdown() = 0;
};

// The optical drives of the machine.
class DiscDrives
{
public:
    virtual ~DiscDrives() = default;
    // Device names in the system's order, e.g. "/dev/sr0".
    virtual QStringList drives() = 0;
    virtual bool hasDisc(const QString &drive) = 0;
    // Opens or closes the drive's tray; the system's error text, or empty.
    virtual QString setTray(const QString &drive, bool open) = 0;

    QStringList drivesWithDisc()
    {
        QStringList out;
        for (const QString &d : drives()) {
            if (hasDisc(d))
                out << d;
        }
        return out;
    }
};

} // namespace vremix
