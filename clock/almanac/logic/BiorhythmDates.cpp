/*
 * Reads and writes the dates of the window "Биоритмы" in section "Настройки". Dates are always in
 * the Russian form, so a file reads the same under any locale. Each date key falls back to
 * kDefaultBirthDate on its own, and the link flag falls back to false.
 */
#include "clock/almanac/logic/BiorhythmDates.h"

#include "common/DateTime.h"
#include "common/IniFile.h"

namespace vremix::almanac {
namespace {

const QString kSection = QStringLiteral("Настройки");
const QString kLinked = QStringLiteral("Биосвязь");

QString birthKey(int person)
{
    return person == 0 ? QStringLiteral("Дата_рождения") : QStringLiteral("Дата_рождения2");
}

QString memoryKey(int person, int slot)
{
    // Keys count from 1: person 0, slot 2 gives "Дата_память13".
    return QStringLiteral("Дата_память%1%2").arg(person + 1).arg(slot + 1);
}

// Files always carry dates in the Russian form, whatever the reader's locale.
const FormatSettings &fileProfile()
{
    // Built once, on the first call.
    static const FormatSettings fs = FormatSettings::russian();
    return fs;
}

QDate readDate(const IniFile &settings, const QString &key)
{
    const QDate d = tDateTimeDate(
        settings.readDate(kSection, key, toTDateTime(kDefaultBirthDate), fileProfile()));
    // kDefaultBirthDate is the fallback handed to the reader, and an invalid date that still comes
    // back is replaced by it as well.
    return d.isValid() ? d : kDefaultBirthDate;
}

} // namespace

BiorhythmDates readBiorhythmDates(const IniFile &settings)
{
    BiorhythmDates d;
    for (int person = 0; person < kPeople; ++person) {
        d.birth[person] = readDate(settings, birthKey(person));
        for (int slot = 0; slot < kMemorySlots; ++slot)
            d.memory[person][slot] = readDate(settings, memoryKey(person, slot));
    }
    d.linked = settings.readBool(kSection, kLinked, false);
    return d;
}

void writeBiorhythmDates(IniFile &settings, const BiorhythmDates &dates)
{
    const auto write = [&settings](const QString &key, QDate date) {
        // Every date is written with the same Russian profile that readDate uses, so a written
        // file reads back to the same dates.
        settings.writeDate(kSection, key, toTDateTime(date), fileProfile());
    };
    write(birthKey(0), dates.birth[0]);
    write(birthKey(1), dates.birth[1]);
    settings.writeBool(kSection, kLinked, dates.linked);
    for (int person = 0; person < kPeople; ++person) {
        for (int slot = 0; slot < kMemorySlots; ++slot)
            write(memoryKey(person, slot), dates.memory[person][slot]);
    }
}

} // namespace vremix::almanac
