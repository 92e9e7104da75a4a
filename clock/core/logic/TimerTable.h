#pragma once

#include <array>

class QTimer;

namespace vremix::clock {

// The fourteen window timers of the main window. Periods given here are the
// defaults; the settings replace several of them at start.
enum class TimerId : int
{
    Tick = 1,
    AlarmRing = 2,
    IntervalReminder = 3,
    MailCheck = 4,
    ReleaseWindows = 5,
    Countdown = 6,
    QuickReminder1 = 7,
    QuickReminder2 = 8,
    QuickReminder3 = 9,
    Ping = 10,
    InfoWindowDelay = 11,
    WallpaperChange = 12,
    WallpaperStart = 13,
    KeyboardIndicator = 14,
};

struct TimerSpec
{
    TimerId id;
    int defaultPeriodMs;
    bool singleShot;  // fires once and stops itself
    bool runsAtStart; // before the settings decide (the settings may start more)
    const char *role;
};

inline constexpr int kTimerCount = 14;

const std::array<TimerSpec, kTimerCount> &timerTable();
const TimerSpec &timerSpec(TimerId id);

// Gives a feature's timer its period, kind and name from the table.
void setUpTimer(QTimer &timer, TimerId id);

} // namespace vremix::clock
