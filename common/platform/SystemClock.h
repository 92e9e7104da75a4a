#pragma once

#include <QDateTime>

#include <functional>

class QObject;

namespace vremix {

// Sets the machine's clock. The system may ask the user for permission; no
// caller waits for that.
class SystemClockService
{
public:
    virtual ~SystemClockService() = default;
    // Moves the clock to `localTime`, a wall-clock time of the machine's time
    // zone as of now. `done(ok)` runs with the system's answer, unless
    // `context` is gone by then.
    virtual void setLocalTime(const QDateTime &localTime, QObject *context,
                              std::function<void(bool ok)> done) = 0;
};

} // namespace vremix
