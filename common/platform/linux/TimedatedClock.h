#pragma once

#include "common/platform/SystemClock.h"

namespace vremix {

// Sets the time through systemd-timedated on the system bus (polkit decides,
// perhaps after asking for a password). The change is sent as an offset from
// the time of the call, so the time the user takes to answer is not lost.
class TimedatedClock : public SystemClockService
{
public:
    void setLocalTime(const QDateTime &localTime, QObject *context,
                      std::function<void(bool ok)> done) override;
};

} // namespace vremix
