/*
 * Tests the event logic that files entries under four kinds of section: an exact date, a yearly
 * day and month, a monthly day, and a weekday of the month. anniversaryLine rewrites "year%text"
 * entries into a count of years. viewerLists gathers one list for the chosen day and one for each
 * of the next two days, in kind order. editorEntries and saveEditor read and write the raw entries
 * as four boxes, one per kind, and boxLines and boxText split and join a box's text. The fixture
 * writes files in code page 1251 with CR LF, and the code reads them through IniFile.
 */
#include "clock/organizer/logic/EventBook.h"
#include "clock/organizer/logic/TextLines.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::organizer;

namespace {

class EventBookTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("ivan Dat.ini")); }
    // The events file as the old program wrote it: code page 1251, CR LF.
    IniFile file(const QString &text)
    {
        // Stored line ends must be CR LF as in the real file, so LF in fixture text is widened
        // first.
        test::writeAll(path(), toCp1251(QString(text).replace(u'\n', QStringLiteral("\r\n"))));
        return IniFile(path());
    }
    QTemporaryDir dir;
};

// The weekday key is occurrence, weekday and month, with Monday as 1 and Sunday as 7. Every case
// fits occurrence = (day − 1) / 7 + 1: for 14 December, 13 / 7 + 1 = 2 gives "2-1-12", and for 29
// March, 28 / 7 + 1 = 5 gives a fifth Sunday, "5-7-3".
TEST(EventSections, KindsAndWeekdayOfMonthKeys)
{
    struct Case
    {
        QDate day;
        const char *exact, *yearly, *monthly, *weekday;
    } cases[] = {
        {QDate(2026, 12, 14), "14.12.2026", "14.12", "14", "2-1-12"}, // second Monday
        {QDate(2026, 3, 29), "29.03.2026", "29.03", "29", "5-7-3"},   // fifth Sunday
        {QDate(2026, 3, 1), "01.03.2026", "01.03", "01", "1-7-3"},
        {QDate(2026, 1, 7), "07.01.2026", "07.01", "07", "1-3-1"},
        {QDate(2026, 1, 8), "08.01.2026", "08.01", "08", "2-4-1"},
        {QDate(2024, 2, 29), "29.02.2024", "29.02", "29", "5-4-2"},
    };
    for (const Case &c : cases) {
        // Each failure is labelled with the case's ISO date, since the loop alone would not say
        // which case failed.
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(eventSection(EventKind::Exact, c.day), QString::fromUtf8(c.exact));
        EXPECT_EQ(eventSection(EventKind::Yearly, c.day), QString::fromUtf8(c.yearly));
        EXPECT_EQ(eventSection(EventKind::Monthly, c.day), QString::fromUtf8(c.monthly));
        EXPECT_EQ(eventSection(EventKind::WeekdayOfMonth, c.day), QString::fromUtf8(c.weekday));
    }
}

// A year straight before % becomes "( N годовщина) ", where N is the given year minus the entry's
// year: 2026 − 1980 = 46, and later years give 0 or negatives. With a space after the year, the %
// stays in the text. Entries such as "100% готово", a lone %, or text with no % are returned
// unchanged.
TEST(EventSections, AnniversaryRewrite)
{
    struct Case
    {
        const char *entry;
        int year;
        const char *shown;
    } cases[] = {
        {"1980%свадьба", 2026, "( 46 годовщина) свадьба"},
        {"2026%сегодня", 2026, "( 0 годовщина) сегодня"},
        {"2030%будущее", 2026, "( -4 годовщина) будущее"},
        {"1980%", 2026, "( 46 годовщина) "},
        {"1980 %с пробелом", 2026, "( 46 годовщина) %с пробелом"},
        // No year in front: shown as it stands rather than failing the list.
        {"100% готово", 2026, "100% готово"},
        {"%", 2026, "%"},
        {"без процента", 2026, "без процента"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(anniversaryLine(QString::fromUtf8(c.entry), c.year), QString::fromUtf8(c.shown))
            << c.entry;
}

TEST_F(EventBookTest, ViewerListsTheThreeDaysKindByKind)
{
    const IniFile f = file(QStringLiteral("[14.12]\nCount=1\n0=ежегодно 14.12\n"
                                          "[13.12.2026]\nCount=2\n0=точно 13.12\n1=второе\n"
                                          "[13]\nCount=1\n0=каждое 13\n"
                                          "[2-1-12]\nCount=1\n0=второй понедельник\n"
                                          "[15.12]\nCount=3\n0=1980%свадьба\n2=третье\n"));
    // Lists 0, 1 and 2 are 13, 14 and 15 December. Within each list, exact entries come first,
    // then yearly, monthly and weekday-of-month entries; anniversaries are rewritten there.
    const auto lists = viewerLists(f, QDate(2026, 12, 13));
    EXPECT_EQ(lists[0], (QStringList{QStringLiteral("точно 13.12"), QStringLiteral("второе"),
                                     QStringLiteral("каждое 13")}));
    EXPECT_EQ(lists[1], (QStringList{QStringLiteral("ежегодно 14.12"),
                                     QStringLiteral("второй понедельник")}));
    // A key missing below Count reads "-".
    EXPECT_EQ(lists[2], (QStringList{QStringLiteral("( 46 годовщина) свадьба"), QStringLiteral("-"),
                                     QStringLiteral("третье")}));

    // A yearly entry comes round every year, one and two days ahead too.
    EXPECT_EQ(viewerLists(f, QDate(2031, 12, 12))[2],
              QStringList{QStringLiteral("ежегодно 14.12")});
}

// On 31 December 2026, list 1 falls in 1 January 2027, yet the 2000 anniversary counts to 2026, so
// it shows 26.
TEST_F(EventBookTest, YearEndAndShortMonths)
{
    const IniFile f = file(QStringLiteral("[01.01.2027]\nCount=1\n0=точно\n"
                                          "[01.01]\nCount=1\n0=2000%год\n"
                                          "[01]\nCount=1\n0=первое\n"
                                          "[31]\nCount=1\n0=тридцать первое\n"));
    const auto lists = viewerLists(f, QDate(2026, 12, 31));
    EXPECT_EQ(lists[0], QStringList{QStringLiteral("тридцать первое")});
    // The anniversary counts to the year of the chosen day, not of the next.
    EXPECT_EQ(lists[1], (QStringList{QStringLiteral("точно"), QStringLiteral("( 26 годовщина) год"),
                                     QStringLiteral("первое")}));

    // The 31st comes only in months that have one.
    int shown = 0;
    // Each day of 2026 is tried; the monthly [31] entry reaches list 0 only on a 31st, and only
    // January, March, May, July, August, October and December have one, giving 7.
    for (int month = 1; month <= 12; ++month) {
        const QDate first(2026, month, 1);
        for (QDate d = first; d.month() == month; d = d.addDays(1))
            shown += viewerLists(f, d)[0].contains(QStringLiteral("тридцать первое"));
    }
    EXPECT_EQ(shown, 7);
}

TEST_F(EventBookTest, EditorShowsRawEntriesAndSavesOnlyFilledBoxes)
{
    IniFile f = file(QStringLiteral("[14.12.2026]\nCount=5\n0=a\n1=b\n2=c\n3=d\n4=e\n"
                                    "[14.12]\nCount=1\n0=1980%свадьба\n"
                                    "[14]\nCount=2\n0=x\n"));
    const QDate day(2026, 12, 14);
    // The four boxes follow kind order and show entries raw, without the anniversary rewrite; [14]
    // with Count=2 and only key 0 reads x and "-", and no [2-1-12] section exists yet.
    const auto boxes = editorEntries(f, day);
    EXPECT_EQ(boxes[0].size(), 5);
    EXPECT_EQ(boxes[1], QStringList{QStringLiteral("1980%свадьба")});
    EXPECT_EQ(boxes[2], (QStringList{QStringLiteral("x"), QStringLiteral("-")}));
    EXPECT_TRUE(boxes[3].isEmpty());

    // Two lines over five stored: exactly Count, 0 and 1 remain. The empty
    // boxes leave their sections alone; one empty line is one empty entry.
    saveEditor(f, day,
               {QStringList{QStringLiteral("один"), QStringLiteral("два %")},
                {},
                {},
                QStringList{QString()}});
    ASSERT_TRUE(f.save());
    const IniFile saved(path());
    EXPECT_EQ(saved.keys(QStringLiteral("14.12.2026")),
              (QStringList{QStringLiteral("Count"), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(saved.readString(QStringLiteral("14.12.2026"), QStringLiteral("1"), {}),
              QStringLiteral("два %"));
    EXPECT_EQ(saved.readString(QStringLiteral("14.12"), QStringLiteral("0"), {}),
              QStringLiteral("1980%свадьба"));
    EXPECT_EQ(saved.readInteger(QStringLiteral("14"), QStringLiteral("Count"), 0), 2);
    EXPECT_EQ(saved.readInteger(QStringLiteral("2-1-12"), QStringLiteral("Count"), 0), 1);
    EXPECT_TRUE(saved.valueExists(QStringLiteral("2-1-12"), QStringLiteral("0")));

    // All four boxes empty: nothing changes.
    IniFile again(path());
    // Four empty boxes leave every section untouched, so IniFile records no modification.
    saveEditor(again, day, {});
    EXPECT_FALSE(again.isModified());
}

TEST(EventSections, WeekdayOfMonthTitle)
{
    // The title is occurrence, weekday name, then the month name as passed in.
    EXPECT_EQ(weekdayOfMonthTitle(QDate(2026, 12, 14), QStringLiteral("Декабрь")),
              QStringLiteral("2 Понедельник Декабрь"));
    EXPECT_EQ(weekdayOfMonthTitle(QDate(2026, 3, 29), QStringLiteral("Март")),
              QStringLiteral("5 Воскресенье Март"));
}

TEST(BoxLines, CountsLinesAsTheOldBoxes)
{
    // Splitting takes LF or CR LF and drops one trailing line end, so "" is no lines and "\n" is
    // one empty line; boxText joins them back losslessly.
    EXPECT_EQ(boxLines(QString()), QStringList{});
    EXPECT_EQ(boxLines(QStringLiteral("\n")), QStringList{QString()});
    EXPECT_EQ(boxLines(QStringLiteral("a\n")), QStringList{QStringLiteral("a")});
    EXPECT_EQ(boxLines(QStringLiteral("a\n\nb")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(boxLines(QStringLiteral("a\r\nb\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Shown and counted again, the lines stay the same, empty ones included.
    for (const QStringList &lines :
         {QStringList{}, QStringList{QString()}, QStringList{QStringLiteral("a"), QString()},
          QStringList{QString(), QStringLiteral("b")}})
        EXPECT_EQ(boxLines(boxText(lines)), lines);
}

} // namespace
