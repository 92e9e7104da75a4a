#pragma once

#include <QDateTime>

namespace vremix {

// Sets the machine's clock. The system may ask the user for permission.
class SystemClockService
{
public:
    virtual ~SystemClockService() = default;
    // `localTime` is a wall-clock time of the machine's time zone.
    virtual bool setLocalTime(const QDateTime &localTime) = 0;
};

} // namespace vremix
