#pragma once

#include <QDate>

#include <array>

namespace vremix {
class IniFile;
}

namespace vremix::almanac {

// The two people of the window "Биоритмы".
inline constexpr int kPeople = 2;
inline constexpr int kMemorySlots = 3;

// What the window keeps in section "Настройки" of the settings file: the
// birth dates ("Дата_рождения", "Дата_рождения2"), the state of "Связать ->"
// ("Биосвязь") and each person's three remembered dates ("Дата_память11" …
// "Дата_память23").
struct BiorhythmDates
{
    std::array<QDate, kPeople> birth;
    bool linked = false;
    std::array<std::array<QDate, kMemorySlots>, kPeople> memory;
    bool operator==(const BiorhythmDates &) const = default;
};

// The date a missing or unreadable key reads as.
inline const QDate kDefaultBirthDate{1976, 9, 28};

BiorhythmDates readBiorhythmDates(const IniFile &settings);
// Writes every key, in the order above.
void writeBiorhythmDates(IniFile &settings, const BiorhythmDates &dates);

} // namespace vremix::almanac
