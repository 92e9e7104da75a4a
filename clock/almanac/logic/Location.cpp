/*
 * Moves the five location texts between the settings file and Location through one table that
 * pairs each key name with a pointer to a member, so reading and writing always cover the same
 * keys in the same order. observerOf then turns the texts into the numbers of an Observer.
 */
#include "clock/almanac/logic/Location.h"

#include "clock/core/logic/ClockSettings.h"
#include "common/IniFile.h"
#include "common/NumberText.h"

#include <array>

namespace vremix::almanac {
namespace {

struct Key
{
    QStringView name;
    // A pointer to a member, so that a single loop can both read and write every field.
    QString Location::*field;
};

const std::array<Key, 5> &locationKeys()
{
    static const std::array<Key, 5> keys = {{
        {u"Широта_градусы", &Location::latitudeDegrees},
        {u"Широта_минуты", &Location::latitudeMinutes},
        {u"Долгота_градусы", &Location::longitudeDegrees},
        {u"Долгота_минуты", &Location::longitudeMinutes},
        {u"Разница_с_Гринвичем", &Location::zone},
    }};
    return keys;
}

} // namespace

Location readLocation(const IniFile &settings)
{
    Location location;
    for (const Key &k : locationKeys())
        location.*k.field = settings.readString(clock::keys::general, k.name, location.*k.field);
    return location;
}

void writeLocation(IniFile &settings, const Location &location)
{
    for (const Key &k : locationKeys())
        settings.writeString(clock::keys::general, k.name, location.*k.field);
}

Observer observerOf(const Location &location, QChar decimalSeparator)
{
    // The conversions run in this order, so the first failing field is the one whose ConvertError
    // escapes.
    const double latDegrees = strToFloat(location.latitudeDegrees, decimalSeparator);
    const double latMinutes = strToFloat(location.latitudeMinutes, decimalSeparator);
    const double lonDegrees = strToFloat(location.longitudeDegrees, decimalSeparator);
    const double lonMinutes = strToFloat(location.longitudeMinutes, decimalSeparator);
    const double zone = strToFloat(location.zone, decimalSeparator);
    // The minutes are always added: -33 and 52 gives -33 + 0.8667 = -32.133.
    return {latDegrees + latMinutes / 60.0, lonDegrees + lonMinutes / 60.0, zone};
}

} // namespace vremix::almanac
