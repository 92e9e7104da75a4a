/*
 * Steps a timer reading by one second in either direction and turns a random number into a coin
 * side; counting up stops at the top of the int range instead of overflowing.
 */
#include "clock/calc/logic/Stopwatch.h"

#include <limits>

namespace vremix::calc {
namespace {

// A typed count at the top of the range stays there rather than wrap.
void grow(int &v)
{
    if (v < std::numeric_limits<int>::max())
        ++v;
}

} // namespace

TimerReading countUp(TimerReading t)
{
    if (t.seconds == 59) {
        t.seconds = 0;
        grow(t.minutes);
    } else {
        grow(t.seconds);
    }
    if (t.minutes == 60) {
        t.minutes = 0;
        grow(t.hours);
    }
    return t;
}

std::optional<TimerReading> countDown(TimerReading t)
{
    // Borrows from the minutes, then from the hours; a reading with no positive part gives
    // nullopt.
    if (t.seconds > 0) {
        --t.seconds;
    } else if (t.minutes > 0) {
        t.seconds = 59;
        --t.minutes;
    } else if (t.hours > 0) {
        --t.hours;
        t.minutes = 59;
        t.seconds = 59;
    } else {
        return std::nullopt;
    }
    return t;
}

QString coinSide(quint32 random)
{
    return random % 101 < 50 ? QStringLiteral("ОРЁЛ") : QStringLiteral("РЕШКА");
}

} // namespace vremix::calc
