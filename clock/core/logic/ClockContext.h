#pragma once

#include "common/DateTime.h"
#include "common/Profile.h"
#include "common/platform/PlatformServices.h"

#include <QDateTime>
#include <QSize>

#include <functional>

namespace vremix {
class Prompts;
}

namespace vremix::clock {

class MenuBinder;
class SettingsStore;

// What every feature of the clock may use. The program makes one; a test
// makes its own with fakes.
struct ClockContext
{
    SettingsStore &store;
    MenuBinder &menu;
    Prompts &prompts;
    PlatformServices platform;
    Profile profile;
    // The wall-clock time; no feature reads the system clock itself.
    std::function<QDateTime()> now;
    // Regional settings for what the user reads.
    FormatSettings display;
    // The size of the screen the clock lives on.
    std::function<QSize()> screenSize;
    // Called before a window or box of the clock first shows: the idle clock
    // styles only its strip, and the rest of the skin waits for this.
    std::function<void()> beforeWindow = [] {};
};

} // namespace vremix::clock
