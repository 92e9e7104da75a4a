/*
 * Tests DiaryBook against a diary file in code page 1251 with CR LF line ends. Each day is a
 * dd.MM.yyyy section that holds a note and a schedule. The note is stored as Count plus numbered
 * lines, and the schedule as quarter-hour keys such as 08:00. Each test builds a book on the file,
 * stores changes, saves, and then reads the file back byte for byte or through a fresh DiaryBook,
 * so only what reached the disk is checked.
 */
#include "clock/organizer/logic/DiaryBook.h"
#include "common/Cp1251.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::organizer;

namespace {

class DiaryBookTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("ivan Diary.ini")); }
    void write(const QString &text)
    {
        // The copy is needed because replace works in place on a const argument; turning LF into
        // CR LF lets fixtures be typed with plain line ends.
        test::writeAll(path(), toCp1251(QString(text).replace(u'\n', QStringLiteral("\r\n"))));
    }
    // Decoding the whole file lets tests compare exact key order and line ends, not just values.
    QString fileText() const { return fromCp1251(test::readAll(path())); }

    QTemporaryDir dir;
    // day and section must agree: 14 December 2026 gives "14.12.2026".
    const QDate day{2026, 12, 14};
    const QString section = QStringLiteral("14.12.2026");
};

// Each slot is 15 minutes: slot 38 is 570 minutes, so 09:30, and slot 95 is 1425 minutes, so
// 23:45, the last quarter of the day.
TEST(DiarySlots, QuarterHourKeys)
{
    EXPECT_EQ(DiaryBook::slotKey(0), QStringLiteral("00:00"));
    EXPECT_EQ(DiaryBook::slotKey(1), QStringLiteral("00:15"));
    EXPECT_EQ(DiaryBook::slotKey(38), QStringLiteral("09:30"));
    EXPECT_EQ(DiaryBook::slotKey(95), QStringLiteral("23:45"));
    EXPECT_EQ(DiaryBook::section(QDate(2027, 1, 5)), QStringLiteral("05.01.2027"));
}

TEST_F(DiaryBookTest, OneCharacterOnAnEmptyDayCreatesTheNote)
{
    DiaryBook book(path());
    book.storeNote(day, {QStringLiteral("a")});
    ASSERT_TRUE(book.save());
    EXPECT_EQ(fileText(), QStringLiteral("[14.12.2026]\r\nCount=1\r\n0=a\r\n"));

    // No lines writes nothing: the stored note stays and shows again.
    DiaryBook again(path());
    // An empty line list counts as no change, so nothing is marked unsaved and the stored "a"
    // survives.
    again.storeNote(day, {});
    EXPECT_FALSE(again.hasUnsavedChanges());
    EXPECT_EQ(again.note(day), QStringList{QStringLiteral("a")});
}

TEST_F(DiaryBookTest, ShorterNoteLeavesOldLinesUnread)
{
    write(QStringLiteral("[14.12.2026]\nCount=5\n0=a\n1=b\n2=c\n3=d\n4=e\n09:00=встреча\n"));
    DiaryBook book(path());
    // Only Count=3 and keys 0 to 2 are rewritten; 3=d and 4=e stay in the file but lie past Count,
    // so they are not read.
    book.storeNote(day, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_TRUE(book.save());
    DiaryBook reread(path());
    EXPECT_EQ(reread.note(day),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(fileText().contains(QStringLiteral("4=e")));
    // Slot 36 is 36 × 15 = 540 minutes, so the 09:00 key, which the note rewrite left alone.
    EXPECT_EQ(reread.schedule(day)[36], QStringLiteral("встреча"));
}

TEST_F(DiaryBookTest, MissingLinesReadAsDash)
{
    write(QStringLiteral("[14.12.2026]\nCount=3\n0=a\n2=c\n"));
    // Count=3 with key 1 absent reads "-" in its place; a day with no section gives an empty note.
    EXPECT_EQ(DiaryBook(path()).note(day),
              (QStringList{QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("c")}));
    EXPECT_TRUE(DiaryBook(path()).note(QDate(2026, 12, 15)).isEmpty());
}

TEST_F(DiaryBookTest, ScheduleWritesFilledAndEmptiedSlotsOnly)
{
    write(QStringLiteral("[14.12.2026]\n08:00=зарядка\n08:15=завтрак\n"));
    DiaryBook book(path());
    DiaryBook::Schedule cells = book.schedule(day);
    // stored marks the slots that held text when read, so storeSchedule can write an emptied slot
    // as "08:00=" and skip slots that were never filled.
    DiaryBook::SlotFlags stored{};
    for (int i = 0; i < DiaryBook::kSlots; ++i)
        stored[size_t(i)] = !cells[size_t(i)].isEmpty();
    cells[32].clear();                       // 08:00 emptied
    cells[40] = QStringLiteral("совещание"); // 10:00 new
    book.storeSchedule(day, cells, stored);
    ASSERT_TRUE(book.save());
    // The emptied 08:00 stays as an empty value, and the new 10:00 (slot 40) comes after the
    // existing keys.
    EXPECT_EQ(fileText(), QStringLiteral("[14.12.2026]\r\n08:00=\r\n08:15=завтрак\r\n"
                                         "10:00=совещание\r\n"));
}

TEST_F(DiaryBookTest, ClearingTheNoteKeepsTheSchedule)
{
    write(QStringLiteral("[13.12.2026]\nCount=1\n0=вчера\n"
                         "[14.12.2026]\nCount=2\n0=a\n08:00=зарядка\n1=b\n7=старое\n"));
    DiaryBook book(path());
    // Count and every numbered key go, 7=старое past Count included, while schedule keys stay.
    book.clearNote(day);
    ASSERT_TRUE(book.save());
    EXPECT_EQ(fileText(), QStringLiteral("[13.12.2026]\r\nCount=1\r\n0=вчера\r\n"
                                         "[14.12.2026]\r\n08:00=зарядка\r\n"));

    // A day with only a note goes altogether.
    book.clearNote(QDate(2026, 12, 13));
    ASSERT_TRUE(book.save());
    EXPECT_EQ(fileText(), QStringLiteral("[14.12.2026]\r\n08:00=зарядка\r\n"));
}

TEST_F(DiaryBookTest, UnreadableFileIsNeverOverwritten)
{
    // With a directory in place of the file, reading fails; save then returns false and leaves the
    // folder as it was.
    QDir().mkpath(path()); // a folder where the file should be
    DiaryBook book(path());
    ASSERT_TRUE(book.readProblem().has_value());
    book.storeNote(day, {QStringLiteral("a")});
    EXPECT_FALSE(book.save());
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

} // namespace
