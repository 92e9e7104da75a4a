/*
 * Decides, once per tick, whether the strip must move. With the automatic position on, the
 * position is worked out again only when the screen width differs from the last width used. With
 * it off, the current position is remembered for as long as the width equals the one given to
 * start(). After the width changes and then comes back, the remembered position is returned once.
 * start() sets the starting width and the remembered position that the off branch compares
 * against.
 */
#include "clock/core/logic/PlacementTracker.h"

namespace vremix::clock {

QPoint autoPosition(int screenWidth, int offsetLeft, int offsetDown, int windowWidth,
                    int captionButtonWidth)
{
    // For example, screen 1920, offsetLeft 0, window 100, button 30 and offsetDown 5 give x = 1920
    // - 0 - 100 - 90 - 20 = 1710 and y = 6.
    return {screenWidth - offsetLeft - windowWidth - 3 * captionButtonWidth - 20, offsetDown + 1};
}

void PlacementTracker::start(int screenWidth, QPoint position)
{
    m_startScreenWidth = screenWidth;
    m_kept = position;
    // A zero width makes the first tick with the automatic position on compute a position, unless
    // the reported width is also 0.
    m_lastAutoWidth = 0;
    m_resolutionChanged = false;
}

std::optional<QPoint> PlacementTracker::onTick(bool autoPositionOn, int screenWidth, QPoint current,
                                               int windowWidth, int offsetLeft, int offsetDown,
                                               const ButtonWidth &captionButtonWidth)
{
    if (autoPositionOn) {
        if (screenWidth == m_lastAutoWidth)
            return std::nullopt;
        // The width is recorded before the button width is read, so a failed read is not tried
        // again until the screen width changes.
        m_lastAutoWidth = screenWidth;
        const std::optional<int> button = captionButtonWidth();
        if (!button)
            return std::nullopt;
        return autoPosition(screenWidth, offsetLeft, offsetDown, windowWidth, *button);
    }
    if (screenWidth != m_startScreenWidth) {
        m_resolutionChanged = true;
        return std::nullopt;
    }
    // For example, the width goes from 1920 to 1280 and back to 1920. The ticks at 1280 leave
    // m_kept untouched, and the first tick back at 1920 returns the place held before the change.
    if (m_resolutionChanged) {
        m_resolutionChanged = false;
        return m_kept;
    }
    m_kept = current;
    return std::nullopt;
}

} // namespace vremix::clock
