/*
 * Holds each main-window timer's default period, single-shot flag and name, and applies them to a
 * QTimer. The table is built once, on first use.
 */
#include "clock/core/logic/TimerTable.h"

#include <QTimer>

namespace vremix::clock {

const std::array<TimerSpec, kTimerCount> &timerTable()
{
    // Rows must stay in TimerId order, because timerSpec finds a row at id − 1; a moved row would
    // give a timer another's period and name.
    static const std::array<TimerSpec, kTimerCount> table = {{
        {TimerId::Tick, 1000, false, true, "clock tick"},
        {TimerId::AlarmRing, 700, false, false, "alarm ringing"},
        {TimerId::IntervalReminder, 1000, false, false, "interval reminder"},
        {TimerId::MailCheck, 60000, false, false, "mail check"},
        {TimerId::ReleaseWindows, 100, false, false, "release of closed tool windows"},
        {TimerId::Countdown, 1000, false, false, "countdown power action"},
        {TimerId::QuickReminder1, 60000, true, false, "quick reminder 1"},
        {TimerId::QuickReminder2, 60000, true, false, "quick reminder 2"},
        {TimerId::QuickReminder3, 60000, true, false, "quick reminder 3"},
        {TimerId::Ping, 300000, false, false, "ping monitor"},
        {TimerId::InfoWindowDelay, 1000, false, false, "information window delay"},
        {TimerId::WallpaperChange, 60000, false, false, "wallpaper change"},
        {TimerId::WallpaperStart, 10000, true, false, "wallpaper start-up"},
        {TimerId::KeyboardIndicator, 1000, false, false, "keyboard layout indicator"},
    }};
    return table;
}

const TimerSpec &timerSpec(TimerId id)
{
    // For example, Ping (10) reads index 9, the 300000 ms row.
    return timerTable()[static_cast<int>(id) - 1];
}

void setUpTimer(QTimer &timer, TimerId id)
{
    // Only configures the timer: starting it is left to the caller, and runsAtStart is not read
    // here.
    const TimerSpec &spec = timerSpec(id);
    timer.setInterval(spec.defaultPeriodMs);
    timer.setSingleShot(spec.singleShot);
    timer.setObjectName(QString::fromLatin1(spec.role));
}

} // namespace vremix::clock
