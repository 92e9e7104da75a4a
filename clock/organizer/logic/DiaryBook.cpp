/*
 * Keeps each day's note and its 96 quarter-hour schedule cells in one INI section named by the
 * date, all through the in-memory IniFile. Notes use the same Count-plus-numbered-keys layout as
 * the events file, so note() reads them with sectionEntries and gets the same cap on Count.
 * Schedule cells sit beside the note lines under "HH:MM" keys. clearNote deletes only Count and
 * all-digit keys, so a day's schedule survives when its note is removed.
 */
#include "clock/organizer/logic/DiaryBook.h"

#include "clock/organizer/logic/EventBook.h"

namespace vremix::organizer {

namespace {

const QString kCount = QStringLiteral("Count");

// True only for a non-empty key made wholly of ASCII digits, such as "0" or "17". A schedule key
// like "12:30" fails on the colon, so it is never taken for a note line.
bool isNoteLineKey(const QString &key)
{
    if (key.isEmpty())
        return false;
    for (QChar c : key)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

DiaryBook::DiaryBook(const QString &path) : m_file(path) {}

QString DiaryBook::section(QDate day)
{
    // The same day-first name the events file gives a date.
    return eventSection(EventKind::Exact, day);
}

QString DiaryBook::slotKey(int slot)
{
    // Four slots per hour: slot 37 gives 37 / 4 = 9 and (37 % 4) * 15 = 15, so "09:15". Slot 95
    // gives "23:45".
    return QStringLiteral("%1:%2")
        .arg(slot / 4, 2, 10, QLatin1Char('0'))
        .arg(slot % 4 * 15, 2, 10, QLatin1Char('0'));
}

QStringList DiaryBook::note(QDate day) const
{
    // The note's lines are kept as the events file keeps its entries.
    return sectionEntries(m_file, section(day));
}

DiaryBook::Schedule DiaryBook::schedule(QDate day) const
{
    const QString s = section(day);
    Schedule cells;
    for (int slot = 0; slot < kSlots; ++slot)
        cells[size_t(slot)] = m_file.readString(s, slotKey(slot), QString());
    return cells;
}

void DiaryBook::storeNote(QDate day, const QStringList &lines)
{
    // Returning before Count is touched means an empty list cannot wipe a stored note; clearNote
    // is the way to remove one.
    if (lines.isEmpty())
        return;
    const QString s = section(day);
    m_file.writeInteger(s, kCount, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        m_file.writeString(s, QString::number(i), lines[i]);
}

void DiaryBook::storeSchedule(QDate day, const Schedule &cells, const SlotFlags &stored)
{
    const QString s = section(day);
    for (int slot = 0; slot < kSlots; ++slot) {
        const QString &text = cells[size_t(slot)];
        // A slot that is empty now and was empty at load writes nothing, so untouched days gain no
        // empty keys.
        if (!text.isEmpty() || stored[size_t(slot)])
            m_file.writeString(s, slotKey(slot), text);
    }
}

void DiaryBook::clearNote(QDate day)
{
    const QString s = section(day);
    // A day with no section has nothing to remove.
    if (!m_file.sectionExists(s))
        return;
    for (const QString &key : m_file.keys(s)) {
        // Count is matched without regard to case, so "count" also goes.
        if (key.compare(kCount, Qt::CaseInsensitive) == 0 || isNoteLineKey(key))
            m_file.deleteKey(s, key);
    }
    // Nothing of the day left: no empty header stays behind.
    if (m_file.keys(s).isEmpty())
        m_file.eraseSection(s);
}

} // namespace vremix::organizer
