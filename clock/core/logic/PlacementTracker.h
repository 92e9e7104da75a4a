#pragma once

#include <QPoint>
#include <QSize>

#include <functional>
#include <optional>

namespace vremix::clock {

// The automatic position: in the caption bar of a maximised window, just left
// of its three caption buttons.
QPoint autoPosition(int screenWidth, int offsetLeft, int offsetDown, int windowWidth,
                    int captionButtonWidth);

// Step 5 of the tick: where the window must go, if anywhere.
class PlacementTracker
{
public:
    void start(int screenWidth, QPoint position);

    // The caption button width is asked for only when the automatic position
    // must be computed again; nullopt when the system's metrics cannot be read.
    using ButtonWidth = std::function<std::optional<int>()>;
    std::optional<QPoint> onTick(bool autoPositionOn, int screenWidth, QPoint current,
                                 int windowWidth, int offsetLeft, int offsetDown,
                                 const ButtonWidth &captionButtonWidth);

    bool resolutionChanged() const { return m_resolutionChanged; }
    QPoint keptPosition() const { return m_kept; }

private:
    int m_startScreenWidth = 0;
    int m_lastAutoWidth = 0;
    bool m_resolutionChanged = false;
    QPoint m_kept;
};

} // namespace vremix::clock
