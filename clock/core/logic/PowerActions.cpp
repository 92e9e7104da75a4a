/*
 * Carries out shutdown, reboot, forced shutdown and log-off. Menu items, checkSchedule and
 * countdownTick all call run(). run() may play a farewell first, then proceed() saves the
 * settings, asks the forgotten-disc question, records the expected journal entry, marks the
 * request as pending and hands it to the power service. The service's answer reaches answered(),
 * which either ends the program or shows the error. Separately, a 5-second disc watch, started and
 * stopped by followSettings, holds a shutdown block while a disc is loaded. sessionMayEnd answers
 * the session manager with the same disc question.
 */
#include "clock/core/logic/PowerActions.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/EventJournal.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/ProgramLifetime.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/TimeSpeaker.h"
#include "clock/core/logic/TimerTable.h"
#include "common/Prompts.h"
#include "common/platform/PowerService.h"

#include <QPointer>

namespace vremix::clock {
namespace {

// Shutdown, and any value not listed, falls through to a plain power-off.
PowerService::Request toRequest(PowerAction action)
{
    switch (action) {
    case PowerAction::Reboot:
        return PowerService::Request::Reboot;
    case PowerAction::ForcedShutdown:
        return PowerService::Request::ForcedPowerOff;
    case PowerAction::Logoff:
        return PowerService::Request::LogOff;
    case PowerAction::Shutdown:
        break;
    }
    return PowerService::Request::PowerOff;
}

} // namespace

PowerActions::PowerActions(const ClockContext &ctx, EventJournal &journal, TimeSpeaker &speaker,
                           ProgramLifetime &lifetime, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_journal(journal), m_speaker(speaker), m_lifetime(lifetime)
{
    setUpTimer(m_countdown, TimerId::Countdown);
    connect(&m_countdown, &QTimer::timeout, this, &PowerActions::countdownTick);

    MenuBinder &menu = m_ctx.menu;
    menu.bind(QStringLiteral("shutdown"), [this] { run(PowerAction::Shutdown); });
    menu.bind(QStringLiteral("forceShutdown"), [this] { run(PowerAction::ForcedShutdown); });
    menu.bind(QStringLiteral("reboot"), [this] { run(PowerAction::Reboot); });
    menu.bind(QStringLiteral("logoff"), [this] { run(PowerAction::Logoff); });
    menu.bind(QStringLiteral("checkDiscs"), [this] {
        const bool on = m_ctx.menu.isChecked(QStringLiteral("checkDiscs"));
        m_ctx.store.update([on](ClockSettings &s) { s.power.checkDiscs = on; });
    });
    // The menu check mark reflects the stored setting before the item may be disabled below.
    menu.setChecked(QStringLiteral("checkDiscs"), m_ctx.store.get().power.checkDiscs);
    // The setting is kept, but with no drive there is nothing to watch.
    if (m_ctx.platform.discs->drives().isEmpty())
        menu.setEnabled(QStringLiteral("checkDiscs"), false,
                        QStringLiteral("На этом компьютере нет дисковода компакт-дисков "
                                       "(/dev/sr*): следить не за чем."));

    m_discWatch.setInterval(5000);
    connect(&m_discWatch, &QTimer::timeout, this, &PowerActions::checkForgottenDiscs);
    connect(&m_ctx.store, &SettingsStore::changed, this, &PowerActions::followSettings);
    // This first call brings the watch in line with the current settings; later changes arrive
    // through the changed connection above.
    followSettings();
}

PowerActions::~PowerActions()
{
    releaseDiscBlock();
}

void PowerActions::followSettings()
{
    const bool watch =
        m_ctx.store.get().power.checkDiscs && !m_ctx.platform.discs->drives().isEmpty();
    // Only a switch between watching and not watching does anything, so unrelated settings changes
    // neither restart the timer nor re-check the drives.
    if (watch == m_discWatch.isActive())
        return;
    if (watch) {
        m_discWatch.start();
        // Checking at once means a loaded disc is blocked without waiting the first 5 seconds.
        checkForgottenDiscs();
    } else {
        m_discWatch.stop();
        releaseDiscBlock();
    }
}

void PowerActions::checkForgottenDiscs()
{
    const QStringList loaded = m_ctx.platform.discs->drivesWithDisc();
    if (loaded.isEmpty()) {
        releaseDiscBlock();
        return;
    }
    const QString why = QStringLiteral("В приводе %1 остался диск. Выньте его или снимите в часах "
                                       "галочку «Не забываем диски».")
                            .arg(loaded.join(QStringLiteral(", ")));
    // The sentence lists the drives, so an unchanged set of loaded drives asks for nothing new,
    // while a different set produces a new sentence and a new block request.
    if (why == m_discBlock)
        return;
    // The reason is remembered only when the block is granted. A refused block is therefore tried
    // again on the next tick, and releaseDiscBlock unblocks only what was actually granted.
    if (m_ctx.platform.power->blockShutdown(why))
        m_discBlock = why;
}

void PowerActions::releaseDiscBlock()
{
    // An empty reason means no block is held, so unblockShutdown is not called needlessly.
    if (m_discBlock.isEmpty())
        return;
    m_ctx.platform.power->unblockShutdown();
    m_discBlock.clear();
}

void PowerActions::run(PowerAction action)
{
    // Only a reboot with the farewell setting on waits for the parting phrase. The QPointer drops
    // the continuation if this object is destroyed before playback ends.
    if (action == PowerAction::Reboot && m_ctx.store.get().speech.farewell) {
        m_speaker.playParting(Parting::RestartFarewell, [self = QPointer<PowerActions>(this)] {
            if (self)
                self->proceed(PowerAction::Reboot);
        });
        return;
    }
    proceed(action);
}

void PowerActions::proceed(PowerAction action)
{
    // The system is still thinking about the same request.
    if (m_pending.count(action))
        return;
    // Saving comes before any question or request, so the settings are on disk even if the system
    // ends the program first.
    m_ctx.store.save();
    // Log-off skips the disc question. Answering No stops here, before anything is marked as
    // pending.
    if (action != PowerAction::Logoff && !discsAllowEnding(discQuestionEnding(action)))
        return;
    // The system may end the clock before it answers (a log-off does).
    m_lifetime.expectEnd(powerJournalText(action));
    // The clock never holds back an end it asks for itself.
    releaseDiscBlock();
    // The system may ask the user first; the clock goes on until it answers.
    m_pending.insert(action);
    // The action is captured by value so the answer knows which request it belongs to. The
    // QPointer ignores an answer that arrives after this object is gone.
    m_ctx.platform.power->request(toRequest(action), [self = QPointer<PowerActions>(this),
                                                      action](bool accepted, const QString &why) {
        if (self)
            self->answered(action, accepted, why);
    });
}

void PowerActions::answered(PowerAction action, bool accepted, const QString &why)
{
    // Removing the action first allows the same action to be requested again after a refusal.
    m_pending.erase(action);
    if (accepted) {
        m_lifetime.endAfterSystemRequest(powerJournalText(action));
        return;
    }
    // Another request may still be under way and end the clock.
    if (m_pending.empty())
        m_lifetime.expectEnd(QString());
    QString text = powerErrorText(action);
    if (!why.isEmpty())
        text += u'\n' + why;
    m_ctx.prompts.message(applicationTitle(), text);
    // proceed released the disc block, so after a refusal the block is taken again if a disc is
    // still loaded.
    if (m_discWatch.isActive())
        checkForgottenDiscs();
}

bool PowerActions::discsAllowEnding(const QString &questionEnding)
{
    // The schedule and the countdown set m_unattended, so their actions never wait on a question
    // nobody is there to answer.
    if (!m_ctx.store.get().power.checkDiscs || m_unattended)
        return true;
    const QStringList loaded = m_ctx.platform.discs->drivesWithDisc();
    if (loaded.isEmpty())
        return true;
    return m_ctx.prompts.askYesNo(discQuestionTitle(), discQuestion(loaded, questionEnding),
                                  MessageIcon::Warning);
}

void PowerActions::checkSchedule(const QDateTime &now)
{
    const PowerSettings &p = m_ctx.store.get().power;
    if (!scheduleFires(p, now))
        return;
    // An unknown code does nothing and leaves m_unattended unchanged.
    if (const std::optional<PowerAction> action = powerActionFromCode(p.scheduledAction)) {
        m_unattended = true;
        run(*action);
    }
}

void PowerActions::startCountdown(std::int16_t seconds)
{
    // The seconds left are kept in the settings, not in the timer: each tick reads power.period,
    // lowers it and writes it back.
    m_ctx.store.update([seconds](ClockSettings &s) { s.power.period = seconds; });
    m_countdown.start();
}

void PowerActions::stopCountdown()
{
    m_countdown.stop();
}

void PowerActions::countdownTick()
{
    // For example, starting at 3, the ticks store 2, 1 and 0, and the third tick runs the action.
    // A value of 0 or less is not lowered, so the first tick stores it unchanged and runs the
    // action at once.
    std::int16_t left = m_ctx.store.get().power.period;
    if (left > 0)
        --left;
    m_ctx.store.update([left](ClockSettings &s) { s.power.period = left; });
    if (left > 0)
        return;
    // Stopping before run keeps the timer from firing the action again while the request is in
    // progress.
    m_countdown.stop();
    if (const std::optional<PowerAction> action =
            powerActionFromCode(m_ctx.store.get().power.countdownAction)) {
        m_unattended = true;
        run(*action);
    }
}

bool PowerActions::sessionMayEnd(const std::function<bool()> &mayAsk)
{
    // Only a question the session manager lets the clock ask can stop the end.
    if (m_ctx.store.get().power.checkDiscs && !m_unattended &&
        !m_ctx.platform.discs->drivesWithDisc().isEmpty() && mayAsk() &&
        !discsAllowEnding(sessionEndQuestionEnding()))
        return false;
    // This point is reached when no question was needed, when the session manager allowed none, or
    // when the user answered Yes.
    m_ctx.store.save();
    m_lifetime.sessionCommitted();
    // The user let the session go, disc or not. Should it have been only a
    // checkpoint, the watch comes back in a minute.
    m_discWatch.stop();
    releaseDiscBlock();
    // The watch is stopped at this point, so after a minute followSettings sees a difference and
    // restarts it if the setting is still on.
    QTimer::singleShot(60000, this, &PowerActions::followSettings);
    return true;
}

} // namespace vremix::clock
