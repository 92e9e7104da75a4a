/*
 * Checks the free power helpers. It covers how integer codes map to power actions, the journal and
 * error texts for each action, and the question asked when drives still hold discs. It also checks
 * whether a scheduled power action fires at a given moment. No state is shared between the tests.
 */
#include "clock/core/logic/Power.h"

#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;

TEST(Power, ActionCodesAndTexts)
{
    EXPECT_EQ(powerActionFromCode(1), PowerAction::Shutdown);
    EXPECT_EQ(powerActionFromCode(2), PowerAction::Reboot);
    EXPECT_EQ(powerActionFromCode(3), PowerAction::ForcedShutdown);
    // Only codes 1 to 3 name an action; zero, negative and larger codes all give no action.
    for (int code : {0, 4, -1, 99})
        EXPECT_EQ(powerActionFromCode(code), std::nullopt) << code;
    // The texts are exact Russian literals, so any change of wording, case or spacing fails here.
    EXPECT_EQ(powerJournalText(PowerAction::ForcedShutdown),
              QStringLiteral("Выключение компьютера"));
    EXPECT_EQ(powerJournalText(PowerAction::Reboot), QStringLiteral("Перезагрузка"));
    EXPECT_EQ(powerJournalText(PowerAction::Logoff), QStringLiteral("Завершение сеанса"));
    EXPECT_EQ(powerErrorText(PowerAction::Shutdown), QStringLiteral("Ошибка завершения работы"));
    EXPECT_EQ(powerErrorText(PowerAction::Reboot), QStringLiteral("Ошибка перезагрузки"));
    EXPECT_EQ(powerErrorText(PowerAction::Logoff), QStringLiteral("Ошибка завершения сеанса"));
}

TEST(Power, DiscQuestion)
{
    // Device names are joined by single spaces, then two spaces come before the rest; the ending
    // is taken from discQuestionEnding for the action.
    EXPECT_EQ(discQuestion({QStringLiteral("/dev/sr0")}, discQuestionEnding(PowerAction::Reboot)),
              QStringLiteral(
                  "У вас в приводе (дах) /dev/sr0  остались диски \n Продолжить Перезагрузку ?"));
    EXPECT_EQ(
        discQuestion({QStringLiteral("/dev/sr0"), QStringLiteral("/dev/sr1")},
                     discQuestionEnding(PowerAction::ForcedShutdown)),
        QStringLiteral(
            "У вас в приводе (дах) /dev/sr0 /dev/sr1  остались диски \n Продолжить выключение?"));
    // The session-end ending is checked only as the suffix the question ends with.
    EXPECT_TRUE(discQuestion({QStringLiteral("/dev/sr0")}, sessionEndQuestionEnding())
                    .endsWith(QStringLiteral("\n Продолжить Завершение работы ?")));
}

TEST(Power, Schedule)
{
    // time is a fraction of a day, so 23.0/24 is 23:00; with matchWeekdays on, the digits in
    // weekdays limit the days, and the cases show "12345" firing Monday to Friday only.
    PowerSettings weekdays;
    weekdays.time = 23.0 / 24;
    weekdays.matchWeekdays = true;
    weekdays.weekdays = QStringLiteral("12345");
    // daily leaves matchWeekdays and matchDate off, so it fires on any day at its minute.
    PowerSettings daily;
    daily.time = 23.0 / 24;
    // Copying daily keeps its 23:00 time; only the date switch and the date are added.
    PowerSettings onDate = daily;
    onDate.matchDate = true;
    onDate.date = toTDateTime(QDate(2026, 12, 18));
    struct Case
    {
        const char *name;
        PowerSettings power;
        QDate day;
        QTime time;
        bool fires;
    };
    // 14.12.2026 is a Monday.
    const Case cases[] = {
        {"Monday", weekdays, QDate(2026, 12, 14), QTime(23, 0), true},
        {"Friday", weekdays, QDate(2026, 12, 18), QTime(23, 0, 40), true},
        {"Saturday", weekdays, QDate(2026, 12, 19), QTime(23, 0), false},
        {"Sunday", weekdays, QDate(2026, 12, 20), QTime(23, 0), false},
        {"another minute", weekdays, QDate(2026, 12, 14), QTime(23, 1), false},
        {"both switches off: every day", daily, QDate(2026, 12, 20), QTime(23, 0), true},
        {"on its date", onDate, QDate(2026, 12, 18), QTime(23, 0), true},
        {"not on another date", onDate, QDate(2026, 12, 17), QTime(23, 0), false},
    };
    // Seconds are ignored (23:00:40 fires) while the minute must match (23:01 does not); the case
    // name is printed with a failure.
    for (const Case &c : cases)
        EXPECT_EQ(scheduleFires(c.power, QDateTime(c.day, c.time)), c.fires) << c.name;
}
