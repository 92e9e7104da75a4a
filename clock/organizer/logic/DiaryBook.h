#pragma once

#include "common/IniFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vremix::organizer {

// The diary file: a section per day, named by the day-first short date,
// holding the day's note (Count and the lines "0", "1", ...) and its schedule
// of 96 quarter hours ("00:00" ... "23:45"), side by side.
//
// The whole file is kept in memory while the diary is open: a change goes to
// memory at once and to disk when save() is called, so a note stored on every
// keystroke does not rewrite a large file each time.
class DiaryBook
{
public:
    static constexpr int kSlots = 96;
    using Schedule = std::array<QString, kSlots>;
    using SlotFlags = std::array<bool, kSlots>;

    explicit DiaryBook(const QString &path);

    // Why the file could not be read; it is then never written.
    const std::optional<QString> &readProblem() const { return m_file.readProblem(); }

    static QString section(QDate day);
    // "HH:MM" of the quarter hour `slot` (0..95).
    static QString slotKey(int slot);

    QStringList note(QDate day) const;
    Schedule schedule(QDate day) const;

    // The note's lines go over the stored ones; lines stored beyond the new
    // Count stay in the file, unread. No lines: nothing is written.
    void storeNote(QDate day, const QStringList &lines);
    // A slot is written when it holds text or held text when the day was
    // loaded (`stored`), so an emptied slot is stored empty.
    void storeSchedule(QDate day, const Schedule &cells, const SlotFlags &stored);
    // Removes the day's note, leftovers above Count included; the schedule
    // of the day, which shares the section, stays.
    void clearNote(QDate day);

    bool hasUnsavedChanges() const { return m_file.isModified(); }
    // Writes the file when something changed; false when it could not.
    bool save() { return m_file.save(); }
    const QString &path() const { return m_file.path(); }

private:
    IniFile m_file;
};

} // namespace vremix::organizer
