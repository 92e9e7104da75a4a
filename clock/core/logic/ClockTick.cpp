/*
 * Drives the clock strip from one repeating timer. Each timeout reads the injected time once, lets
 * the minute block run its per-minute steps, shows the formatted time and tooltip, and then lets
 * placement react. The timer period follows the face settings as they change.
 */
#include "clock/core/logic/ClockTick.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/ClockStrip.h"
#include "clock/core/logic/Placement.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/TimerTable.h"

namespace vremix::clock {

ClockTick::ClockTick(const ClockContext &ctx, ClockStrip &strip, Placement &placement,
                     MinuteEffects &minuteSteps, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_strip(strip), m_placement(placement),
      m_minuteSteps(minuteSteps)
{
    setUpTimer(m_timer, TimerId::Tick);
    connect(&m_timer, &QTimer::timeout, this, &ClockTick::tick);
    connect(&m_ctx.store, &SettingsStore::changed, this, &ClockTick::followSettings);
    // Called once here so the interval is already set when start() runs the timer.
    followSettings();
}

void ClockTick::followSettings()
{
    // Setting the period of a running timer restarts it: only a change does.
    const int period = m_ctx.store.get().face.tickPeriodMs;
    if (m_timer.interval() != period)
        m_timer.setInterval(period);
}

void ClockTick::start()
{
    m_timer.start();
}

void ClockTick::tick()
{
    const QDateTime now = m_ctx.now();
    // The same instant feeds both the minute block and the text. A run is counted only when onTick
    // reports one.
    if (m_minuteBlock.onTick(m_ctx.store.get(), now, m_minuteSteps))
        ++m_minuteBlockRuns;

    const FaceSettings &face = m_ctx.store.get().face;
    m_strip.showTime(formatDateTime(face.format, now, m_ctx.display),
                     face.tooltip ? formatDateTime(face.tooltipFormat, now, m_ctx.display)
                                  : QString());
    // Runs after showTime, which sizes the strip to the new text.
    m_placement.onTick();
}

} // namespace vremix::clock
