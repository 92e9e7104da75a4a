#pragma once

#include "clock/core/logic/ClockSettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vremix::clock {

enum class PowerAction
{
    Shutdown = 1,
    Reboot = 2,
    ForcedShutdown = 3,
    Logoff = 4
};

// The codes the schedule and the countdown keep: 1, 2, 3; anything else
// does nothing.
std::optional<PowerAction> powerActionFromCode(int code);

QString powerJournalText(PowerAction action);
QString powerErrorText(PowerAction action);
// The end of the forgotten-disc question for a command.
QString discQuestionEnding(PowerAction action);
QString sessionEndQuestionEnding();
QString discQuestionTitle();
// "У вас в приводе (дах) /dev/sr0  остались диски \n Продолжить ..."
QString discQuestion(const QStringList &drivesWithDisc, const QString &ending);

// Whether the scheduled action is due in the minute of `now`.
bool scheduleFires(const PowerSettings &power, const QDateTime &now);

// Countdown lengths the counter can hold.
inline constexpr int kMaxCountdownSeconds = 32767;
QString countdownRangeMessage();

} // namespace vremix::clock
