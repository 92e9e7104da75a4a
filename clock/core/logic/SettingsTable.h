#pragma once

#include "clock/core/logic/ClockSettings.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

namespace vremix {
class IniFile;
}

namespace vremix::clock {

// How a key is stored and what a read accepts; a value the kind refuses reads
// as the key's default.
enum class SettingKind
{
    Integer,    // any whole number
    Coordinate, // a screen coordinate: a 16-bit signed value
    Size,       // a window size: 1 … 32767 pixels
    Positive,   // a timer period or a font size: above zero
    Int16,      // a 16-bit signed value
    Bool,
    String,
    Date, // day, month and year as the file's short date
    Time, // the file's long time
    // The alarm list: its count key, and the records in sections "0", "1", ...
    AlarmCount,
    AlarmRecords,
};

using SettingDefault = std::variant<std::monostate, int, bool, QString, double>;

// Where a key's value lives in a record.
template <class Record>
using SettingField =
    std::variant<std::function<int &(Record &)>, std::function<std::int16_t &(Record &)>,
                 std::function<bool &(Record &)>, std::function<QString &(Record &)>,
                 std::function<double &(Record &)>, std::function<QList<AlarmRecord> &(Record &)>>;

template <class Record> struct SettingKey
{
    QString section; // empty in a record table: the record names its section
    QString key;
    SettingKind kind = SettingKind::Integer;
    SettingDefault def;
    SettingField<Record> field;
    // False for keys that are read at start and written only by their owner.
    bool saved = true;
    // An option of the Linux clock's own: a file gains it only once it is
    // turned on, so a fresh save writes what the classic clock writes.
    bool optIn = false;
};

using ClockKey = SettingKey<ClockSettings>;
using AlarmKey = SettingKey<AlarmRecord>;

// Every key of the clock core, in the order the settings save writes them. It
// drives the load, the save, the defaults and the round-trip test.
const QList<ClockKey> &clockKeyTable();
// The keys of one alarm record, in their write order.
const QList<AlarmKey> &alarmKeyTable();

// The settings as a fresh user has them; the record a default alarm section
// reads as.
ClockSettings defaultSettings();
AlarmRecord defaultAlarm();

// Reads every key; a missing or unreadable value gives its default. Dates and
// times use the fixed file profile.
ClockSettings loadSettings(const IniFile &ini);
// Writes the saved keys in table order into `ini`, leaving every other section
// and key as it is. The caller saves the file.
void storeSettings(const ClockSettings &settings, IniFile &ini);

// The 16-bit fields of the settings: nullopt when the value does not fit.
std::optional<std::int16_t> toInt16(int value);

} // namespace vremix::clock
