/*
 * Turns the numeric action codes of the schedule and countdown into actions. Builds the Russian
 * texts for the journal, for error boxes and for the forgotten-disc question. scheduleFires checks
 * the saved schedule against the current minute.
 */
#include "clock/core/logic/Power.h"

namespace vremix::clock {

std::optional<PowerAction> powerActionFromCode(int code)
{
    // Only 1 to 3 map to an action, so Logoff never comes from a code. 0, 4 or any other value
    // gives nullopt.
    switch (code) {
    case 1:
        return PowerAction::Shutdown;
    case 2:
        return PowerAction::Reboot;
    case 3:
        return PowerAction::ForcedShutdown;
    default:
        return std::nullopt;
    }
}

QString powerJournalText(PowerAction action)
{
    // Shutdown and ForcedShutdown break out of the switch and share the text after it, as does any
    // value outside the enum.
    switch (action) {
    case PowerAction::Reboot:
        return QStringLiteral("Перезагрузка");
    case PowerAction::Logoff:
        return QStringLiteral("Завершение сеанса");
    case PowerAction::Shutdown:
    case PowerAction::ForcedShutdown:
        break;
    }
    return QStringLiteral("Выключение компьютера");
}

QString powerErrorText(PowerAction action)
{
    switch (action) {
    case PowerAction::Reboot:
        return QStringLiteral("Ошибка перезагрузки");
    case PowerAction::Logoff:
        return QStringLiteral("Ошибка завершения сеанса");
    case PowerAction::Shutdown:
    case PowerAction::ForcedShutdown:
        break;
    }
    return QStringLiteral("Ошибка завершения работы");
}

QString discQuestionEnding(PowerAction action)
{
    return action == PowerAction::Reboot ? QStringLiteral(" Продолжить Перезагрузку ?")
                                         : QStringLiteral(" Продолжить выключение?");
}

QString sessionEndQuestionEnding()
{
    return QStringLiteral(" Продолжить Завершение работы ?");
}

QString discQuestionTitle()
{
    return QStringLiteral("Проверка дисков в CD");
}

QString discQuestion(const QStringList &drivesWithDisc, const QString &ending)
{
    QString list;
    // Each drive is followed by a space, so ["/dev/sr0"] yields "... (дах) /dev/sr0  остались
    // диски" with two spaces, and the line break comes before the ending.
    for (const QString &drive : drivesWithDisc)
        list += drive + u' ';
    return QStringLiteral("У вас в приводе (дах) ") + list + QStringLiteral(" остались диски ") +
           u'\n' + ending;
}

bool scheduleFires(const PowerSettings &p, const QDateTime &now)
{
    const QTime t = tDateTimeTime(p.time);
    // Only the hour and minute are compared, so every call within that minute returns true.
    // Seconds are ignored.
    if (t.hour() != now.time().hour() || t.minute() != now.time().minute())
        return false;
    if (p.matchDate && tDateTimeDate(p.date) != now.date())
        return false;
    // The weekday number is looked up as text in p.weekdays, with Monday as 1 and Sunday as 7 in
    // Qt. For example, weekdays holding "1" and "5" fire on Mondays and Fridays.
    if (p.matchWeekdays && !p.weekdays.contains(QString::number(now.date().dayOfWeek())))
        return false;
    return true;
}

QString countdownRangeMessage()
{
    // The upper bound, 32767, is the largest value a std::int16_t can hold, which is the type of
    // the countdown period.
    return QStringLiteral("Время до выключения должно быть от 1 до %1 секунд.")
        .arg(kMaxCountdownSeconds);
}

} // namespace vremix::clock
