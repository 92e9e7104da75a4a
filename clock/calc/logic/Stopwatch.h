#pragma once

#include <QString>

#include <optional>

namespace vremix::calc {

// Hours, minutes and seconds of the timer window.
struct TimerReading
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    bool operator==(const TimerReading &) const = default;
};

// One second counted up. The carry happens only at exactly 59 seconds and 60
// minutes, so a typed 75 seconds goes on counting without one.
TimerReading countUp(TimerReading t);
// One second counted down; nullopt when it was already at zero (or below):
// the countdown is over.
std::optional<TimerReading> countDown(TimerReading t);

// "ОРЁЛ" or "РЕШКА" for a random number: 50 chances against 51.
QString coinSide(quint32 random);

} // namespace vremix::calc
