#include "clock/core/logic/Placement.h"

namespace vremix::clock {

QPoint autoPosition(int screenWidth, int offsetLeft, int offsetDown, int windowWidth,
                    int captionButtonWidth)
{
    return {screenWidth - offsetLeft - windowWidth - 3 * captionButtonWidth - 20, offsetDown + 1};
}

void PlacementTracker::start(int screenWidth, QPoint position)
{
    m_startScreenWidth = screenWidth;
    m_kept = position;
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
    if (m_resolutionChanged) {
        m_resolutionChanged = false;
        return m_kept;
    }
    m_kept = current;
    return std::nullopt;
}

QPoint HideSlide::step()
{
    auto toward = [](int v, int t) { return v < t ? v + 1 : (v > t ? v - 1 : v); };
    m_pos = QPoint(toward(m_pos.x(), m_target.x()), toward(m_pos.y(), m_target.y()));
    return m_pos;
}

} // namespace vremix::clock

namespace vremix::clock {

QPoint infoWindowPosition(QPoint clockPos, QSize clockSize, QSize infoSize, int screenHeight)
{
    const int below = clockPos.y() + clockSize.height() + 3;
    if (below + infoSize.height() <= screenHeight)
        return {clockPos.x(), below};
    return {clockPos.x(), clockPos.y() - 3 - infoSize.height()};
}

} // namespace vremix::clock
