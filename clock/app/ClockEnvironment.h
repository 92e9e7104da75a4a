#pragma once

#include "common/DateTime.h"
#include "common/Profile.h"
#include "common/platform/PlatformServices.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPoint>
#include <QSize>

#include <functional>
#include <optional>

namespace vremix {
class Prompts;
}

namespace vremix::clock {

// What the program takes from its surroundings; tests replace each part.
struct ClockEnvironment
{
    Profile profile;
    Prompts *prompts = nullptr;
    PlatformServices platform;
    // The font and colour dialogs; nullopt when the user cancels.
    std::function<std::optional<QFont>(const QFont &)> chooseFont;
    std::function<std::optional<QColor>(const QColor &)> chooseColor;
    // Where the mouse is, for the layout indicator.
    std::function<QPoint()> cursorPos;
    // The wall-clock time; the program never reads the system clock itself.
    std::function<QDateTime()> now;
    // Width of a window caption button, nullopt when the desktop cannot say.
    std::function<std::optional<int>()> captionButtonWidth;
    // The size of the screen the clock lives on.
    std::function<QSize()> screenSize;
    // Regional settings for what the user reads.
    FormatSettings display = FormatSettings::system();

    // The real desktop: system clock, primary screen, the style's metrics.
    static ClockEnvironment desktop(const Profile &profile, Prompts &prompts,
                                    const PlatformServices &platform);
};

} // namespace vremix::clock
