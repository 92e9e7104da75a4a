/*
 * Reads and writes the countdown dates under the section "Настройки" and formats today's date for
 * display. Keys are numbered from one, so index 0 is stored under "Отсчет_1".
 */
#include "clock/calc/logic/Countdown.h"

#include "common/IniFile.h"

namespace vremix::calc {
namespace {

const QString kSection = QStringLiteral("Настройки");

QString key(int i)
{
    return QStringLiteral("Отсчет_%1").arg(i + 1);
}

// One static Russian profile is used for the file, so stored dates do not change with the user's
// regional settings.
const FormatSettings &fileProfile()
{
    static const FormatSettings fs = FormatSettings::russian();
    return fs;
}

} // namespace

std::array<QDate, kCountdownDates> readCountdownDates(const IniFile &settings)
{
    std::array<QDate, kCountdownDates> dates;
    for (int i = 0; i < kCountdownDates; ++i)
        dates[i] = tDateTimeDate(settings.readDate(kSection, key(i), 0.0, fileProfile()));
    return dates;
}

void writeCountdownDates(IniFile &settings, const std::array<QDate, kCountdownDates> &dates)
{
    for (int i = 0; i < kCountdownDates; ++i)
        settings.writeDate(kSection, key(i), toTDateTime(dates[i]), fileProfile());
}

QString countdownToday(QDate today, const FormatSettings &display)
{
    return formatDateTime(u"dddd dd mmmm yyyy 'года'", toTDateTime(today), display);
}

} // namespace vremix::calc
