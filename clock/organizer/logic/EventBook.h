#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace vremix {
class IniFile;
}

namespace vremix::organizer {

// The four kinds of dated entries, in the order the viewer lists them.
enum class EventKind
{
    Exact,          // "14.12.2026": that day only
    Yearly,         // "14.12": every year
    Monthly,        // "14": every month
    WeekdayOfMonth, // "2-1-12": the second Monday of December
};
inline constexpr std::array<EventKind, 4> kEventKinds = {
    EventKind::Exact, EventKind::Yearly, EventKind::Monthly, EventKind::WeekdayOfMonth};

// N-W-M: the occurrence of the weekday in its month (1..5), the ISO weekday
// (1 = Monday) and the month, without leading zeros.
QString weekdayOfMonthKey(QDate day);
// The section of the events file that holds the entries of that kind for `day`.
QString eventSection(EventKind kind, QDate day);

// An entry with "%" is "YYYY%text": shown as "( N годовщина) text", N the
// years since YYYY up to `year` (zero or negative with its sign). An entry
// whose first four characters are no year is shown as it stands.
QString anniversaryLine(const QString &entry, int year);

// A Count beyond this is damage, not entries: it is read as this many, so a
// hostile file cannot keep the window listing dashes for ever.
inline constexpr int kMaxEntries = 65536;

// The entries of a section in key order; a key missing below Count reads "-".
QStringList sectionEntries(const IniFile &file, const QString &section);

// The viewer: the lines for the day, the day after and the day after that.
// Every anniversary counts up to the year of `day`, also in the lists of a
// day that falls into the next year.
std::array<QStringList, 3> viewerLists(const IniFile &file, QDate day);

// The editor: the raw entries of each kind for `day`.
std::array<QStringList, 4> editorEntries(const IniFile &file, QDate day);

// Saves the editor's boxes for `day`: a box without lines leaves its section
// as it is; any other replaces the section with exactly its lines.
void saveEditor(IniFile &file, QDate day, const std::array<QStringList, 4> &boxes);

// The title of the weekday-of-month box for `day` with the month's name as
// the reader's locale gives it alone: "2 Понедельник Декабрь".
QString weekdayOfMonthTitle(QDate day, const QString &monthName);

} // namespace vremix::organizer
