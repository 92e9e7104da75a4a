#pragma once

#include "clock/core/logic/HideSlide.h"
#include "clock/core/logic/PlacementTracker.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <optional>

namespace vremix::clock {

struct ClockContext;
class ClockStrip;

// Where the strip stands: the place from the settings, the automatic
// position, three remembered places, hiding at the screen's edge, dragging
// and staying on top, with their items of the "Место" and "Внешний вид" menus.
class Placement : public QObject
{
    Q_OBJECT
public:
    // `captionButtonWidth` is the width of a window caption button, nullopt
    // when the desktop cannot say.
    Placement(const ClockContext &ctx, ClockStrip &strip,
              std::function<std::optional<int>()> captionButtonWidth, QObject *parent = nullptr);

    // Puts the strip where the settings say, as the program starts.
    void start();
    // Step 5 of the tick.
    void onTick();
    // The automatic position now, whether or not it is switched on; nothing
    // moves when the desktop cannot give the caption button width.
    void placeAutomatically();
    // Moves the strip (the settings dialog's "Слева" and "Сверху"); a hidden
    // strip comes out of hiding there.
    void moveTo(QPoint topLeft);
    // Where the strip stands for the user: while hidden, the place it returns to.
    QPoint shownPosition() const;

    bool isHiddenAway() const { return m_hidden; }
    bool isSliding() const { return m_slideTimer.isActive(); }

private:
    void rememberPosition(int index);
    void goToPosition(int index);
    void askAutoOffsets();
    void toggleHide();
    void slideStep();
    void updateRememberedCaptions();

    const ClockContext &m_ctx;
    ClockStrip &m_strip;
    std::function<std::optional<int>()> m_captionButtonWidth;
    PlacementTracker m_tracker;
    bool m_hidden = false;
    QPoint m_hiddenFrom;
    HideSlide m_slide;
    QTimer m_slideTimer;
};

} // namespace vremix::clock
