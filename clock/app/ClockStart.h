#pragma once

#include <functional>

namespace vremix::clock {

class ClockProgram;

// The clock's whole start as the installed program makes it (platform
// choice, application object, services, signals), then its event loop.
// `beforeStart` sees the assembled program before it starts; the start-up
// benchmark hooks in there, so it measures exactly what main() does.
int runClock(int argc, char **argv, const std::function<void(ClockProgram &)> &beforeStart = {});

} // namespace vremix::clock
