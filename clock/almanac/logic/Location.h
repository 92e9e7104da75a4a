#pragma once

#include "clock/almanac/logic/SunMoon.h"

#include <QString>

namespace vremix {
class IniFile;
}

namespace vremix::almanac {

// The five location fields of the tab "Солнце, луна" as the user typed them.
// They are kept in the settings file as text, unchecked, so a half-typed
// value comes back as it was left.
struct Location
{
    QString latitudeDegrees = QStringLiteral("0");
    QString latitudeMinutes = QStringLiteral("0");
    QString longitudeDegrees = QStringLiteral("0");
    QString longitudeMinutes = QStringLiteral("0");
    QString zone = QStringLiteral("0");
    bool operator==(const Location &) const = default;
};

// Section "Настройки", keys "Широта_градусы", "Широта_минуты",
// "Долгота_градусы", "Долгота_минуты" and "Разница_с_Гринвичем"; a missing key
// reads as "0". Read when the window "Разное" opens, written when it closes.
Location readLocation(const IniFile &settings);
void writeLocation(IniFile &settings, const Location &location);

// The numbers of the fields, in the reader's number format: degrees plus
// minutes / 60, the minutes added also to negative degrees (−33 and 52 is
// −32.133...). Throws ConvertError for the first field, in the order above,
// that holds no number.
Observer observerOf(const Location &location, QChar decimalSeparator);

} // namespace vremix::almanac
