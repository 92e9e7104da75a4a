/*
 * Turns a date into the section names of the four event kinds and reads and writes their entries
 * in a caller-owned IniFile. Every section holds a Count and entries keyed "0", "1", ...;
 * sectionEntries reads that layout, and saveEditor writes it. viewerLists gathers entries of all
 * kinds for three days in a row and turns "YYYY%text" lines into anniversary lines. editorEntries
 * and saveEditor give and take the raw entries of one day, one box per kind.
 */
#include "clock/organizer/logic/EventBook.h"

#include "common/IniFile.h"

#include <algorithm>

namespace vremix::organizer {

namespace {

const QString kCount = QStringLiteral("Count");

// Section names are the day-first short date whatever the reader's locale,
// so the file reads the same everywhere.
QString dateText(QDate day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

const std::array<QString, 7> kWeekdays = {
    QStringLiteral(" Понедельник "), QStringLiteral(" Вторник "), QStringLiteral(" Среда "),
    QStringLiteral(" Четверг "),     QStringLiteral(" Пятница "), QStringLiteral(" Суббота "),
    QStringLiteral(" Воскресенье ")};

} // namespace

QString weekdayOfMonthKey(QDate day)
{
    // Days 1–7 are occurrence 1, days 8–14 occurrence 2, and so on up to 5 for days 29–31. 14
    // December 2026 is a Monday: (14 + 6) / 7 = 2, giving "2-1-12".
    const int occurrence = (day.day() + 6) / 7;
    return QStringLiteral("%1-%2-%3").arg(occurrence).arg(day.dayOfWeek()).arg(day.month());
}

QString eventSection(EventKind kind, QDate day)
{
    switch (kind) {
    case EventKind::Exact:
        return dateText(day);
    case EventKind::Yearly:
        // From "14.12.2026" the first five characters are "14.12", and the first two below are
        // "14".
        return dateText(day).left(5);
    case EventKind::Monthly:
        return dateText(day).left(2);
    case EventKind::WeekdayOfMonth:
        return weekdayOfMonthKey(day);
    }
    // Reached only for a value outside the four kinds; it yields an empty name.
    return {};
}

QString anniversaryLine(const QString &entry, int year)
{
    if (!entry.contains(QLatin1Char('%')))
        return entry;
    const QString head = entry.left(4);
    bool isYear = head.size() == 4;
    for (QChar c : head)
        isYear = isYear && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!isYear)
        return entry;
    // mid(5) drops the four digits and whatever the fifth character is. "1990%wedding" with year
    // 2026 becomes "( 36 годовщина) wedding".
    return QStringLiteral("( %1 годовщина) %2").arg(year - head.toInt()).arg(entry.mid(5));
}

QStringList sectionEntries(const IniFile &file, const QString &section)
{
    QStringList entries;
    // A missing Count reads as 0. A negative one lists nothing, and one above kMaxEntries is cut
    // to it.
    const int count = std::clamp(file.readInteger(section, kCount, 0), 0, kMaxEntries);
    for (int i = 0; i < count; ++i)
        entries << file.readString(section, QString::number(i), QStringLiteral("-"));
    return entries;
}

std::array<QStringList, 3> viewerLists(const IniFile &file, QDate day)
{
    std::array<QStringList, 3> lists;
    const int year = day.year();
    // Kind is the outer loop, so each day's list gets its Exact entries first, then Yearly,
    // Monthly and weekday-of-month ones. The year stays that of `day` for all three offsets.
    for (EventKind kind : kEventKinds) {
        for (int offset = 0; offset < 3; ++offset) {
            for (const QString &entry :
                 sectionEntries(file, eventSection(kind, day.addDays(offset))))
                lists[offset] << anniversaryLine(entry, year);
        }
    }
    return lists;
}

std::array<QStringList, 4> editorEntries(const IniFile &file, QDate day)
{
    std::array<QStringList, 4> boxes;
    // Box k holds kind kEventKinds[k], the order saveEditor expects back.
    for (size_t k = 0; k < kEventKinds.size(); ++k)
        boxes[k] = sectionEntries(file, eventSection(kEventKinds[k], day));
    return boxes;
}

void saveEditor(IniFile &file, QDate day, const std::array<QStringList, 4> &boxes)
{
    for (size_t k = 0; k < kEventKinds.size(); ++k) {
        const QStringList &lines = boxes[k];
        if (lines.isEmpty())
            continue;
        const QString section = eventSection(kEventKinds[k], day);
        // Erasing first removes keys above the new Count, so the section holds exactly the box's
        // lines.
        file.eraseSection(section);
        file.writeInteger(section, kCount, int(lines.size()));
        for (int i = 0; i < lines.size(); ++i)
            file.writeString(section, QString::number(i), lines[i]);
    }
}

QString weekdayOfMonthTitle(QDate day, const QString &monthName)
{
    // dayOfWeek is 1 for Monday, so it indexes kWeekdays from 0. The names carry their own
    // surrounding blanks.
    return QString::number((day.day() + 6) / 7) + kWeekdays[size_t(day.dayOfWeek() - 1)] +
           monthName;
}

} // namespace vremix::organizer
