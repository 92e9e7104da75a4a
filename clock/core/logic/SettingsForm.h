#pragma once

#include "clock/core/logic/ClockSettings.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace vremix::clock {

// A whole-number field of the settings dialog as an apply reads it: the value,
// or the text of the box that refuses it.
struct FieldValue
{
    std::optional<int> value;
    QString refusal;         // set when there is no value
    bool notANumber = false; // the conversion error rather than a range refusal
};

// The fields whose value becomes a timer period.
enum class PeriodField
{
    TickMs,          // "Частота обновления"
    ReminderSeconds, // "Каждые ... секунд"
    PingSeconds,     // "Период проверки ... секунд"
    InfoDelayMs,     // "Задержка информационного окна"
};

// Any whole number ("Слева", "Сверху").
FieldValue readWholeField(const QString &text);
// A period in milliseconds. Zero or less is refused because a timer with such
// a period stops or spins; so is a number of seconds whose milliseconds do not
// fit a timer.
FieldValue readPeriodField(PeriodField field, const QString &text);
// "Через ... секунд": 1 … kMaxCountdownSeconds, the range the counter holds.
FieldValue readCountdownField(const QString &text);

// Time of day only, as the say-time slots and the schedule keep it: 00:00 is
// 0.0, which marks a say-time slot as unused.
TDateTime timeOfDay(QTime time);
// The date alone.
TDateTime dateOnly(QDate date);

// Where the say-time pickers stand: rows of picker numbers, 0 for an empty
// cell. Picker k shows slot k - 1.
inline constexpr std::array<std::array<int, 4>, 3> kSayTimePickerGrid{{
    {1, 8, 9, 3},
    {2, 7, 10, 5},
    {4, 6, 0, 0},
}};

// The ping address list: the file's bytes as the multi-line text shows them,
// and the text as the file keeps it (code page 1251, every line ended by CR LF;
// a final line break in the text adds no empty line).
QString pingListText(const QByteArray &fileBytes);
QByteArray pingListFileBytes(const QString &text);
// Replaces the file at once; false when it cannot be written (the old file stays).
bool writePingList(const QString &path, const QString &text);

// The file kinds "Выбор" offers for an alarm's program: everything, programs
// (on Linux, scripts and AppImages beside native programs) and screen savers.
QString programFileFilter();

// The scrolling-line texts of the settings file, "Нет текста" where one is missing.
std::array<QString, kScrollTexts> readScrollTexts(const QString &settingsPath);
// Writes the five texts into the settings file in one open-write-save.
bool writeScrollTexts(const QString &settingsPath, const std::array<QString, kScrollTexts> &texts);

} // namespace vremix::clock
