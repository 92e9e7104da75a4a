#pragma once

#include "clock/core/logic/Alarms.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

namespace vremix::clock {

struct ClockContext;

// The alarms: in the minute an alarm is set for it opens its program, or shows
// its message in the "Будильник" box while timer 2 rings.
class AlarmClock : public QObject
{
    Q_OBJECT
public:
    explicit AlarmClock(const ClockContext &ctx, QObject *parent = nullptr);

    // Fires the put-off alarms whose minute has come, then every alarm of this
    // minute, in index order.
    void check(const QDateTime &now);
    // Alarms put off with the box's second button; held in memory only.
    int snoozedCount() const { return int(m_snoozed.size()); }

    QTimer &ringTimer() { return m_ringTimer; }
    bool isRinging() const { return m_ringing; }

private:
    void fire(const AlarmRecord &alarm);
    void ringOnce();
    void stopRinging();

    const ClockContext &m_ctx;
    QTimer m_ringTimer; // timer 2
    AlarmRing m_ring;
    bool m_ringing = false;
    struct Snoozed
    {
        QDateTime due;
        AlarmRecord alarm;
    };
    QList<Snoozed> m_snoozed;
};

} // namespace vremix::clock
