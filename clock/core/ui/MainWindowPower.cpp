// Shutting down, restarting and logging off: from the menu, on schedule,
// after a countdown, and when the system ends the session.
#include "clock/core/ui/MainWindow.h"

#include "clock/core/ui/ClockApp.h"
#include "clock/core/logic/Power.h"
#include "common/platform/PowerService.h"
#include "common/Prompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace vremix::clock {
namespace {

// Maps the menu's power actions to platform requests; Shutdown, and any value not named in the
// switch, ends as an ordinary power-off.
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

void MainWindow::runPowerAction(PowerAction action)
{
    // Only a reboot waits for the farewell: the request is made from the callback once it has
    // played, and nothing runs here after the return.
    if (action == PowerAction::Reboot && m_settings.farewell) {
        playParting(Parting::RestartFarewell, [this] { continuePowerAction(PowerAction::Reboot); });
        return;
    }
    continuePowerAction(action);
}

void MainWindow::continuePowerAction(PowerAction action)
{
    // Settings are saved first, so they reach the disk even when the disc question or the request
    // below stops the action.
    saveSettings();
    // Logging off skips the disc check; the other actions ask whether to go on with discs still in
    // their drives.
    if (action != PowerAction::Logoff && !discsAllowEnding(discQuestionEnding(action)))
        return;
    // A refused request only reports the error: ping keeps running and the application stays up.
    if (!m_env.platform.power->request(toRequest(action))) {
        m_env.prompts->message(applicationTitle(), powerErrorText(action));
        return;
    }
    stopPing();
    if (m_settings.journal)
        journal(powerJournalText(action));
    // The flag is set before the event loop is told to leave with exit code 1.
    m_exiting = true;
    QCoreApplication::exit(1);
}

bool MainWindow::discsAllowEnding(const QString &questionEnding)
{
    // Runs started by the schedule or the countdown never ask, so nothing waits for a person who
    // may not be there.
    if (!m_settings.checkDiscs || m_unattended)
        return true;
    const QStringList loaded = m_env.platform.discs->drivesWithDisc();
    if (loaded.isEmpty())
        return true;
    return m_env.prompts->askYesNo(discQuestionTitle(), discQuestion(loaded, questionEnding),
                                   MessageIcon::Warning);
}

void MainWindow::checkPowerSchedule(const QDateTime &now)
{
    if (!scheduleFires(m_settings.power, now))
        return;
    // A code with no matching action does nothing and leaves the unattended flag as it was.
    if (const std::optional<PowerAction> action = powerActionFromCode(m_settings.power.scheduledAction)) {
        m_unattended = true;
        runPowerAction(*action);
    }
}

void MainWindow::startCountdown(std::int16_t seconds)
{
    m_settings.power.period = seconds;
    timer(TimerId::Countdown).start();
}

void MainWindow::stopCountdown()
{
    timer(TimerId::Countdown).stop();
}

void MainWindow::countdownTick()
{
    // The remaining seconds live in the settings field itself. With 2 left, the first tick leaves
    // 1 and returns, and the second reaches 0 and fires; a value of 0 or below fires on the first
    // tick.
    std::int16_t &left = m_settings.power.period;
    if (left > 0)
        --left;
    if (left > 0)
        return;
    // The timer stops before the action runs, so a later tick cannot start it a second time while
    // the farewell plays.
    timer(TimerId::Countdown).stop();
    if (const std::optional<PowerAction> action = powerActionFromCode(m_settings.power.countdownAction)) {
        m_unattended = true;
        runPowerAction(*action);
    }
}

bool MainWindow::sessionMayEnd()
{
    // Ping stops and settings are saved before the disc question; false comes only from that
    // question.
    stopPing();
    saveSettings();
    if (!discsAllowEnding(sessionEndQuestionEnding()))
        return false;
    if (m_settings.journal)
        journal(powerJournalText(PowerAction::Shutdown));
    if (m_settings.farewell) {
        // The session ends when this returns: wait for the farewell here.
        QEventLoop wait;
        // Set when the callback runs before exec, which would otherwise wait for a quit that has
        // already happened; the single shot below caps the wait at 10 seconds.
        bool finished = false;
        playParting(Parting::Farewell, [&] {
            finished = true;
            wait.quit();
        });
        if (!finished) {
            QTimer::singleShot(10000, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }
    return true;
}

} // namespace vremix::clock
