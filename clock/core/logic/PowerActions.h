#pragma once

#include "clock/core/logic/Power.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <set>

namespace vremix::clock {

struct ClockContext;
class EventJournal;
class ProgramLifetime;
class TimeSpeaker;

// Shutting down, restarting and logging off: from the menu, on schedule,
// after a countdown (timer 6), and when the system ends the session; the
// forgotten-disc question before each.
class PowerActions : public QObject
{
    Q_OBJECT
public:
    PowerActions(const ClockContext &ctx, EventJournal &journal, TimeSpeaker &speaker,
                 ProgramLifetime &lifetime, QObject *parent = nullptr);
    ~PowerActions() override;

    void run(PowerAction action);
    // The scheduled action, when it is due in the minute of `now`.
    void checkSchedule(const QDateTime &now);

    void startCountdown(std::int16_t seconds);
    void stopCountdown();
    bool countdownRunning() const { return m_countdown.isActive(); }
    QTimer &countdownTimer() { return m_countdown; }
    // While "Не забываем диски" is on and the machine has optical drives, the
    // drives are looked at this often; a disc in one holds the system's
    // shutdown back with a sentence that says why.
    QTimer &discWatch() { return m_discWatch; }
    void checkForgottenDiscs();

    // The session manager asks whether the session may end: the forgotten-
    // disc question when `mayAsk` lets the clock ask (false vetoes), then the
    // save. The end itself comes with the quit that follows.
    bool sessionMayEnd(const std::function<bool()> &mayAsk);
    // Set by the schedule and the countdown: nobody is there to answer.
    bool isUnattended() const { return m_unattended; }

private:
    void proceed(PowerAction action);
    void answered(PowerAction action, bool accepted, const QString &why);
    bool discsAllowEnding(const QString &questionEnding);
    void countdownTick();
    void followSettings();
    void releaseDiscBlock();

    const ClockContext &m_ctx;
    EventJournal &m_journal;
    TimeSpeaker &m_speaker;
    ProgramLifetime &m_lifetime;
    QTimer m_countdown; // timer 6
    QTimer m_discWatch;
    QString m_discBlock; // the reason of the block held now
    bool m_unattended = false;
    std::set<PowerAction> m_pending; // asked, the system has not answered yet
};

} // namespace vremix::clock
