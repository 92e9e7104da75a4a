/*
 * Shows an information popup once the pointer has rested on the clock strip for a set delay, and
 * closes it when the pointer leaves or the menu opens. The delay timer's interval and the
 * "infoWindow" menu check follow the settings store through followSettings, which runs once at
 * construction and again on each store change. The menu check writes back into the same store.
 * Until setPopup supplies a popup, the timer still runs, but its expiry shows nothing.
 */
#include "clock/core/logic/InfoWindowTrigger.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/ClockStrip.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/TimerTable.h"

#include <algorithm>

namespace vremix::clock {

QPoint infoWindowPosition(QPoint clockPos, QSize clockSize, QSize infoSize, QSize screen)
{
    // Clamped into [0, screen width − popup width]: with a screen 1024 wide, a popup 300 wide and
    // the clock at x 900, x becomes min(900, 724) = 724. A popup wider than the screen gets x 0.
    const int x = std::max(0, std::min(clockPos.x(), screen.width() - infoSize.width()));
    const int below = clockPos.y() + clockSize.height() + 3;
    // With the clock at y 740 and 20 high, a popup 100 high and a screen 768 high, below is 763
    // and 863 > 768, so the popup goes above, at 740 − 3 − 100 = 637.
    if (below + infoSize.height() <= screen.height())
        return {x, below};
    return {x, clockPos.y() - 3 - infoSize.height()};
}

InfoWindowTrigger::InfoWindowTrigger(const ClockContext &ctx, ClockStrip &strip, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_strip(strip)
{
    setUpTimer(m_delay, TimerId::InfoWindowDelay);
    connect(&m_delay, &QTimer::timeout, this, &InfoWindowTrigger::delayPassed);
    connect(&m_ctx.store, &SettingsStore::changed, this, &InfoWindowTrigger::followSettings);
    followSettings();
}

void InfoWindowTrigger::setPopup(InfoPopup *popup)
{
    m_popup = popup;
    // The command stores the new check. The store's changed signal then brings followSettings back
    // to set the same check, which MenuBinder ignores because the value is unchanged, so nothing
    // loops.
    m_ctx.menu.bind(QStringLiteral("infoWindow"), [this] {
        const bool on = m_ctx.menu.isChecked(QStringLiteral("infoWindow"));
        m_ctx.store.update([on](ClockSettings &s) { s.info.on = on; });
    });
}

void InfoWindowTrigger::followSettings()
{
    const InfoWindowSettings &info = m_ctx.store.get().info;
    // The interval is only set when it differs, so unrelated setting changes leave a running
    // countdown alone.
    if (m_delay.interval() != info.delayMs)
        m_delay.setInterval(info.delayMs);
    m_ctx.menu.setChecked(QStringLiteral("infoWindow"), info.on);
}

void InfoWindowTrigger::mouseEntered()
{
    // QTimer::start restarts a running timer, so each entry counts the delay afresh.
    m_delay.start();
}

void InfoWindowTrigger::mouseLeft()
{
    m_delay.stop();
    if (m_popup)
        m_popup->closePopup();
}

void InfoWindowTrigger::menuOpened()
{
    m_delay.stop();
    // The menu takes the pointer, so the strip hears no leaving: a window
    // left open now would stay after the menu closes, until the next visit.
    if (m_popup)
        m_popup->closePopup();
}

void InfoWindowTrigger::delayPassed()
{
    // Stopping here makes the delay fire once per entry.
    m_delay.stop();
    // The setting is read at expiry, so unchecking during the delay prevents the show.
    if (!m_popup || !m_ctx.store.get().info.on)
        return;
    m_popup->showPopupAt(infoWindowPosition(m_strip.position(), m_strip.stripSize(),
                                            m_popup->popupSize(), m_ctx.screenSize()));
}

} // namespace vremix::clock
