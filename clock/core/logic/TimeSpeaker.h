#pragma once

#include "clock/core/logic/Speech.h"

#include <functional>

namespace vremix::clock {

struct ClockContext;

// The clock's voice: the spoken time, the half-hour chime, the greeting and
// the farewells.
class TimeSpeaker
{
public:
    explicit TimeSpeaker(const ClockContext &ctx);

    // Speaks hour:minute, with the signal before it when that is on.
    void speak(int hour, int minute);
    // The time now (a double click on the clock).
    void speakNow();
    void chime();
    // Plays the greeting or farewell of this hour; `done` runs when it has
    // played, or at once when the hour has none.
    void playParting(Parting kind, std::function<void()> done = {});
    // The greeting at start, when "Здороваться" is on.
    void greet();

private:
    const ClockContext &m_ctx;
};

} // namespace vremix::clock
