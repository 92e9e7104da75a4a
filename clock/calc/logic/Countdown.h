#pragma once

#include "common/DateTime.h"

#include <QDate>
#include <QString>

#include <array>

namespace vremix {
class IniFile;
}

namespace vremix::calc {

// The countdown's three dates, "Отсчет_1" to "Отсчет_3" of the settings file;
// a missing or unreadable one is 30.12.1899 (day 0).
inline constexpr int kCountdownDates = 3;
std::array<QDate, kCountdownDates> readCountdownDates(const IniFile &settings);
void writeCountdownDates(IniFile &settings, const std::array<QDate, kCountdownDates> &dates);

// Where each date stands in the window, top to bottom: the first, the third,
// the second.
inline constexpr std::array<int, kCountdownDates> kCountdownRows = {0, 2, 1};

// "вторник 15 Декабрь 2026 года", in the reader's words.
QString countdownToday(QDate today, const FormatSettings &display);

} // namespace vremix::calc
