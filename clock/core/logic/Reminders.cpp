/*
 * Handles the repeating reminder driven by the settings and a set of quick, one-off reminders
 * bound to menu items. The repeating timer follows every settings change; when it fires, a sound
 * plays and then the text is shown either as a notice or full screen. Each quick item asks for a
 * delay and a text, starts its own timer, and stays disabled until that timer fires.
 */
#include "clock/core/logic/Reminders.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/DesktopNotice.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/Speech.h"
#include "clock/core/logic/TimerTable.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/platform/Sound.h"

#include <QPointer>

#include <cmath>
#include <limits>

namespace vremix::clock {
namespace {

QString quickId(int index)
{
    // Index 0 gives "quick1", so the menu ids start at 1.
    return QStringLiteral("quick%1").arg(index + 1);
}

} // namespace

Reminders::Reminders(const ClockContext &ctx, std::function<void(const QString &)> showFullScreen,
                     QObject *parent)
    : QObject(parent), m_ctx(ctx), m_showFullScreen(std::move(showFullScreen))
{
    setUpTimer(m_interval, TimerId::IntervalReminder);
    connect(&m_interval, &QTimer::timeout, this, &Reminders::intervalDue);
    for (int i = 0; i < kQuickCount; ++i) {
        // The quick timers take consecutive TimerId values, starting at QuickReminder1.
        setUpTimer(m_quick[i], static_cast<TimerId>(static_cast<int>(TimerId::QuickReminder1) + i));
        connect(&m_quick[i], &QTimer::timeout, this, [this, i] { quickDue(i); });
        m_ctx.menu.bind(quickId(i), [this, i] { armQuick(i); });
    }
    connect(&m_ctx.store, &SettingsStore::changed, this, &Reminders::followSettings);
    followSettings();
}

void Reminders::followSettings()
{
    const ReminderSettings &r = m_ctx.store.get().reminder;
    // Setting the period of a running timer restarts it: only a change does.
    if (m_interval.interval() != r.periodMs)
        m_interval.setInterval(r.periodMs);
    // Starting only when the timer is stopped keeps a settings change that leaves the period alone
    // from restarting the count.
    if (r.on && !m_interval.isActive())
        m_interval.start();
    else if (!r.on)
        m_interval.stop();
}

void Reminders::intervalDue()
{
    // The reminder is shown only after the sound finishes. The QPointer skips it if this object is
    // gone.
    m_ctx.platform.sound->play({alarmPiece()}, [self = QPointer<Reminders>(this)] {
        if (self)
            self->showReminder();
    });
}

void Reminders::showReminder()
{
    const ReminderSettings &r = m_ctx.store.get().reminder;
    if (!r.fullScreen) {
        const QString title = QStringLiteral("Сообщение");
        // The text is copied into the lambda, so the fallback box shows the text as it was when
        // the reminder became due.
        noticeOrBox(m_ctx, this, title, r.text, [this, title, text = r.text] {
            m_ctx.prompts.message(title, text, MessageIcon::Information, true);
        });
        return;
    }
    m_showFullScreen(r.text);
}

void Reminders::armQuick(int index)
{
    const QString title = QStringLiteral("Быстрое напоминание");
    const QString delay = m_ctx.prompts.inputBox(title, QStringLiteral("Напомнить через ... минут"),
                                                 QStringLiteral("10"));
    // The reminder text is asked for before the delay is checked, so both boxes appear even when
    // the delay turns out invalid.
    m_quickTexts[index] = m_ctx.prompts.inputBox(title, QStringLiteral("Напомнить о ... "),
                                                 QStringLiteral("Совещание"));
    const std::optional<double> minutes = tryStrToFloat(delay, m_ctx.display.decimalSeparator);
    if (!minutes) {
        m_ctx.prompts.message(applicationTitle(), invalidFloatMessage(delay), MessageIcon::Error);
        return;
    }
    // For example, "1,5" with a comma separator gives 1.5 minutes, which is 90000 ms. 0.00001
    // minutes truncates to 0 ms and is refused. A NaN fails both comparisons and is refused too,
    // because the whole test is negated.
    const double ms = std::trunc(*minutes * 60000.0);
    if (!(ms >= 1.0 && ms <= double(std::numeric_limits<int>::max()))) {
        m_ctx.prompts.message(
            title,
            QStringLiteral(
                "Напоминание не поставлено: задержка должна быть больше нуля и не больше "
                "%1 минут.")
                .arg(std::numeric_limits<int>::max() / 60000),
            MessageIcon::Warning);
        return;
    }
    m_quick[index].setInterval(int(ms));
    m_quick[index].start();
    // Disabling the item keeps the same slot from being armed again and overwriting its text while
    // it waits.
    m_ctx.menu.setEnabled(quickId(index), false,
                          QStringLiteral("Это напоминание уже поставлено и ещё не сработало"));
}

void Reminders::quickDue(int index)
{
    // Stopping the timer here makes each quick reminder fire once, whatever repeat mode setUpTimer
    // gave it, and re-enabling the item frees the slot.
    m_quick[index].stop();
    m_ctx.menu.setEnabled(quickId(index), true, {});
    m_ctx.platform.sound->play({chimePiece()});
    const QString title = QStringLiteral("Быстрое напоминание");
    // The text is copied, so re-arming the slot later does not change what this fallback box
    // shows.
    noticeOrBox(m_ctx, this, title, m_quickTexts[index], [this, title, text = m_quickTexts[index]] {
        m_ctx.prompts.message(title, text, MessageIcon::Information, true);
    });
}

} // namespace vremix::clock
