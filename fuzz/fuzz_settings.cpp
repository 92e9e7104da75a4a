// The clock's settings loader over any settings file: every value it hands
// the clock lies within its kind's bounds, and a save of what it read reads
// back the same.
#include "clock/core/logic/SettingsTable.h"
#include "common/IniFile.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <limits>

using namespace vremix;
using namespace vremix::clock;
using namespace vremix::fuzz;

namespace {

// Takes the accessor of type T out of the key's variant. std::get throws if the key's kind is
// paired with an accessor of another type, so such a key stops the run.
template <class T> T &field(const ClockKey &k, ClockSettings &s)
{
    return std::get<std::function<T &(ClockSettings &)>>(k.field)(s);
}

void checkBounds(ClockSettings &s)
{
    for (const ClockKey &k : clockKeyTable()) {
        switch (k.kind) {
        // A coordinate must fit in a signed 16-bit value, from -32768 to 32767.
        case SettingKind::Coordinate: {
            const int v = field<int>(k, s);
            FUZZ_CHECK(v >= std::numeric_limits<std::int16_t>::min() &&
                       v <= std::numeric_limits<std::int16_t>::max());
            break;
        }
        // A size is at least 1 and at most 32767.
        case SettingKind::Size: {
            const int v = field<int>(k, s);
            FUZZ_CHECK(v >= 1 && v <= std::numeric_limits<std::int16_t>::max());
            break;
        }
        case SettingKind::Positive:
            FUZZ_CHECK(field<int>(k, s) > 0);
            break;
        case SettingKind::Minutes: {
            const int v = field<int>(k, s);
            FUZZ_CHECK(v >= kSnoozeMinMinutes && v <= kSnoozeMaxMinutes);
            break;
        }
        // Both kinds reach the same alarm list, which must hold at most kMaxAlarms records.
        case SettingKind::AlarmCount:
        case SettingKind::AlarmRecords:
            FUZZ_CHECK(field<QList<AlarmRecord>>(k, s).size() <= kMaxAlarms);
            break;
        case SettingKind::Date:
        case SettingKind::Time:
            FUZZ_CHECK(std::isfinite(field<double>(k, s)));
            break;
        // Other kinds have no bound checked here.
        default:
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fileWith("fuzz Vremix.ini", data, size);
    ClockSettings first = loadSettings(IniFile(path));
    checkBounds(first);

    // The settings just read are stored over the fuzzed file itself and read again, so the second
    // load sees only what storeSettings writes.
    IniFile ini(path);
    storeSettings(first, ini);
    FUZZ_CHECK(ini.save());
    ClockSettings second = loadSettings(IniFile(path));
    // Dates and times are stored to the second; the rest must come back as it was.
    for (int i = 0; i < kSayTimeSlots; ++i) {
        // Set-speech times may differ by less than 1e-5 after the round trip, unless the first
        // value was kUnsetDateTime, which is not compared.
        FUZZ_CHECK(std::abs(second.speech.sayTimes[i] - first.speech.sayTimes[i]) < 1e-5 ||
                   first.speech.sayTimes[i] == kUnsetDateTime);
        // Copying the first values over hides that rounding from the whole-struct comparison at
        // the end.
        second.speech.sayTimes[i] = first.speech.sayTimes[i];
    }
    FUZZ_CHECK(second.alarms.records.size() == first.alarms.records.size());
    // The equal record counts checked just above keep these indexes in range for both lists.
    for (int i = 0; i < first.alarms.records.size(); ++i) {
        second.alarms.records[i].time = first.alarms.records[i].time;
        second.alarms.records[i].date = first.alarms.records[i].date;
    }
    second.power.time = first.power.time;
    second.power.date = first.power.date;
    // With dates and times aligned, every other field must match exactly.
    FUZZ_CHECK(second == first);
    return 0;
}
