#include "clock/core/logic/AlarmClock.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/Speech.h"
#include "clock/core/logic/TimerTable.h"
#include "common/Prompts.h"
#include "common/platform/Shell.h"
#include "common/platform/Sound.h"

#include <QPointer>

namespace vremix::clock {

AlarmClock::AlarmClock(const ClockContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    setUpTimer(m_ringTimer, TimerId::AlarmRing);
    connect(&m_ringTimer, &QTimer::timeout, this, &AlarmClock::ringOnce);
}

void AlarmClock::check(const QDateTime &now)
{
    // Copies: a box of one alarm runs its own event loop, in which the list
    // may change; the alarms of this minute are the ones found now.
    const QList<AlarmRecord> alarms = m_ctx.store.get().alarms.records;
    // Taken out of the list before they ring: their boxes may put them off again.
    QList<AlarmRecord> snoozed;
    for (auto it = m_snoozed.begin(); it != m_snoozed.end();) {
        if (it->due <= now) {
            snoozed.append(it->alarm);
            it = m_snoozed.erase(it);
        } else {
            ++it;
        }
    }
    for (const AlarmRecord &alarm : snoozed)
        fire(alarm);
    for (int index : firingAlarms(alarms, now))
        fire(alarms[index]);
}

void AlarmClock::fire(const AlarmRecord &alarm)
{
    if (alarm.runProgram) {
        m_ctx.platform.shell->open(alarm.commandLine);
        return;
    }
    m_ring.start();
    m_ringing = true;
    m_ringTimer.setInterval(m_ring.periodMs());
    m_ringTimer.start();
    const QString title = QStringLiteral("Будильник");
    const SnoozeSettings snooze = m_ctx.store.get().snooze;
    if (!snooze.on) {
        m_ctx.prompts.message(title, alarm.message, MessageIcon::Information, true);
        stopRinging();
        return;
    }
    const bool later = m_ctx.prompts.messageOr(
        title, alarm.message, snoozeButtonCaption(snooze.minutes), MessageIcon::Information, true);
    stopRinging();
    if (later)
        m_snoozed.append({snoozeDue(m_ctx.now(), snooze.minutes), alarm});
}

void AlarmClock::ringOnce()
{
    // The next ring is timed from the end of this one, as a ring that plays to
    // its end before the timer counts again.
    m_ringTimer.stop();
    m_ctx.platform.sound->play({alarmPiece()}, [self = QPointer<AlarmClock>(this), this] {
        if (!self || !m_ringing)
            return;
        if (const std::optional<int> next = m_ring.afterRing()) {
            m_ringTimer.setInterval(*next);
            m_ringTimer.start();
        } else {
            m_ringing = false;
        }
    });
}

void AlarmClock::stopRinging()
{
    m_ringing = false;
    m_ringTimer.stop();
}

} // namespace vremix::clock
