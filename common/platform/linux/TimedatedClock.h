#pragma once

#include "common/platform/SystemClock.h"

namespace vremix {

// Sets the time through systemd-timedated on the system bus (polkit decides).
class TimedatedClock : public SystemClockService
{
public:
    bool setLocalTime(const QDateTime &localTime) override;
};

} // namespace vremix
