// The clock's voice and alerts: spoken time, chimes, alarms and reminders.
#include "clock/core/ui/MainWindow.h"

#include "clock/core/ui/MessageWindow.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/platform/Shell.h"
#include "common/platform/Sound.h"
#include "clock/core/ui/ToolWindowHost.h"

#include <QAction>

#include <cmath>
#include <limits>

namespace vremix::clock {

// The spoken time is played as one sequence of pieces built from the hour, the minute and the
// signalBefore setting.
void MainWindow::speakTime(int hour, int minute)
{
    m_env.platform.sound->play(timePieces(hour, minute, m_settings.signalBefore));
}

void MainWindow::halfHourChime()
{
    m_env.platform.sound->play({chimePiece()});
}

// done is passed to play along with the piece; when this kind and hour have no piece, done is
// called directly, if it is set.
void MainWindow::playParting(Parting kind, std::function<void()> done)
{
    const std::optional<QString> piece = partingPiece(kind, m_env.now().time().hour());
    if (piece)
        m_env.platform.sound->play({*piece}, std::move(done));
    else if (done)
        done();
}

// --- alarms ---------------------------------------------------------------

void MainWindow::checkAlarms(const QDateTime &now)
{
    // Copies: a box of one alarm runs its own event loop, in which the list
    // may change; the alarms of this minute are the ones found now.
    const QList<AlarmRecord> alarms = m_settings.alarms;
    // The indexes from firingAlarms refer to the copy, so they stay valid even if
    // m_settings.alarms changes while a box is open.
    for (int index : firingAlarms(alarms, now))
        fireAlarm(alarms[index]);
}

void MainWindow::fireAlarm(const AlarmRecord &alarm)
{
    // An alarm either runs its command line and returns, or rings: ringing starts, the ring timer
    // keeps running while the message box is up, and the ringing stops once the box returns.
    if (alarm.runProgram) {
        m_env.platform.shell->open(alarm.commandLine);
        return;
    }
    m_ring.start();
    m_ringing = true;
    // The first ring waits one period of m_ring.
    timer(TimerId::AlarmRing).setInterval(m_ring.periodMs());
    timer(TimerId::AlarmRing).start();
    m_env.prompts->message(QStringLiteral("Будильник"), alarm.message, MessageIcon::Information,
                           true);
    stopRinging();
}

void MainWindow::ringOnce()
{
    // The next ring is timed from the end of this one, as a ring that plays to
    // its end before the timer counts again.
    timer(TimerId::AlarmRing).stop();
    // The callback checks m_ringing, because the box may have closed while the sound was playing.
    // afterRing gives the delay to the next ring, or nothing, which ends the ringing.
    m_env.platform.sound->play({alarmPiece()}, [this] {
        if (!m_ringing)
            return;
        if (const std::optional<int> next = m_ring.afterRing()) {
            timer(TimerId::AlarmRing).setInterval(*next);
            timer(TimerId::AlarmRing).start();
        } else {
            m_ringing = false;
        }
    });
}

void MainWindow::stopRinging()
{
    m_ringing = false;
    timer(TimerId::AlarmRing).stop();
}

// --- interval reminder ----------------------------------------------------

void MainWindow::intervalReminder()
{
    // The message comes after the sound, through play's completion callback.
    m_env.platform.sound->play({alarmPiece()}, [this] { showReminderMessage(); });
}

void MainWindow::showReminderMessage()
{
    // Without lockScreen, a normal message box is shown. With it, a MessageWindow sized to the
    // screen is opened through the tool host under its window name.
    if (!m_settings.lockScreen) {
        m_env.prompts->message(QStringLiteral("Сообщение"), m_settings.reminderText,
                               MessageIcon::Information, true);
        return;
    }
    m_tools->open(MessageWindow::windowName(), [this] {
        return new MessageWindow(m_settings.reminderText, m_env.screenSize());
    });
}

// --- quick reminders ------------------------------------------------------

void MainWindow::armQuickReminder(int index)
{
    const QString title = QStringLiteral("Быстрое напоминание");
    // Both questions are asked before the delay is checked, so the reminder text is stored even
    // when the delay is rejected.
    const QString delay = m_env.prompts->inputBox(title, QStringLiteral("Напомнить через ... минут"),
                                                  QStringLiteral("10"));
    m_quickTexts[index] = m_env.prompts->inputBox(title, QStringLiteral("Напомнить о ... "),
                                                  QStringLiteral("Совещание"));
    const std::optional<double> minutes = tryStrToFloat(delay, m_env.display.decimalSeparator);
    if (!minutes) {
        showError(invalidFloatMessage(delay));
        return;
    }
    // Minutes are converted to milliseconds and truncated: 0.5 gives 30000. Results below 1 ms,
    // negative values, NaN and anything above INT_MAX are refused; the message states the limit in
    // whole minutes, 35791.
    const double ms = std::trunc(*minutes * 60000.0);
    if (!(ms >= 1.0 && ms <= double(std::numeric_limits<int>::max()))) {
        m_env.prompts->message(
            title,
            QStringLiteral("Напоминание не поставлено: задержка должна быть больше нуля и не больше "
                           "%1 минут.")
                .arg(std::numeric_limits<int>::max() / 60000),
            MessageIcon::Warning);
        return;
    }
    // index selects timer QuickReminder1 + index and menu item quick<index+1>. The item stays
    // disabled while that reminder is pending.
    QTimer &t = timer(static_cast<TimerId>(static_cast<int>(TimerId::QuickReminder1) + index));
    t.setInterval(int(ms));
    t.start();
    action(QStringLiteral("quick%1").arg(index + 1))->setEnabled(false);
}

void MainWindow::quickReminderDue(int index)
{
    // The timer is stopped so the reminder fires once, and its menu item becomes usable again.
    timer(static_cast<TimerId>(static_cast<int>(TimerId::QuickReminder1) + index)).stop();
    action(QStringLiteral("quick%1").arg(index + 1))->setEnabled(true);
    m_env.platform.sound->play({chimePiece()});
    m_env.prompts->message(QStringLiteral("Быстрое напоминание"), m_quickTexts[index],
                           MessageIcon::Information, true);
}

} // namespace vremix::clock
