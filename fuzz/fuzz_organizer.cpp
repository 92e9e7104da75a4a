// The organizer's files over any bytes: the events file, the diary, the
// notebook's pages and its secret page.
#include "clock/organizer/logic/DiaryBook.h"
#include "clock/organizer/logic/EventBook.h"
#include "clock/organizer/logic/Notebook.h"
#include "clock/organizer/logic/TextLines.h"
#include "common/IniFile.h"
#include "common/crypto/LockBoxCrypt.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::fuzz;
using namespace vremix::organizer;

namespace {

// A day the bytes choose, so sections of any date get read.
QDate dayOf(const std::uint8_t *data, std::size_t size)
{
    int offset = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(size, 2); ++i)
        offset = offset * 256 + data[i];
    return QDate(2020, 1, 1).addDays(offset % 3000);
}

void checkEvents(const QString &path, QDate day)
{
    const IniFile file(path);
    const auto lists = viewerLists(file, day);
    const auto boxes = editorEntries(file, day);
    for (const QStringList &list : lists)
        FUZZ_CHECK(list.size() <= 4 * kMaxEntries);
    for (const QStringList &box : boxes) {
        FUZZ_CHECK(box.size() <= kMaxEntries);
        // What the editor shows and saves again reads back the same.
        FUZZ_CHECK(boxLines(boxText(box)) == box);
    }
    // The day's own entries are the first of "Сегодня", rewritten or not.
    FUZZ_CHECK(lists[0].size() >= boxes[0].size());
}

void checkDiary(const QString &path, QDate day)
{
    DiaryBook book(path);
    const QStringList note = book.note(day);
    FUZZ_CHECK(note.size() <= kMaxEntries);
    const DiaryBook::Schedule cells = book.schedule(day);
    // Written back and read again, the day is what it was.
    book.storeNote(day, note);
    DiaryBook::SlotFlags stored{};
    for (int i = 0; i < DiaryBook::kSlots; ++i)
        stored[size_t(i)] = !cells[size_t(i)].isEmpty();
    book.storeSchedule(day, cells, stored);
    FUZZ_CHECK(book.note(day) == note);
    FUZZ_CHECK(book.schedule(day) == cells);
    book.clearNote(day);
    FUZZ_CHECK(book.note(day).isEmpty());
    FUZZ_CHECK(book.schedule(day) == cells);
}

void checkPage(QByteArrayView bytes)
{
    const QString text = pageFromBytes(bytes.toByteArray());
    FUZZ_CHECK(!text.contains(u'\r'));
    FUZZ_CHECK(pageFromBytes(pageBytes(text)) == text);
}

// The secret page as "Открыть" reads it: any file opens to some text (a
// wrong password gives garbage) or says why not, never more than the file
// holds.
void checkSecretPage(const QString &path, qsizetype size)
{
    static LockBoxCrypt crypt;
    const PageText page = openSecretPage(crypt, path, QStringLiteral("secret"));
    const bool whole = size > 0 && size % 8 == 0 && size <= kMaxPageBytes;
    FUZZ_CHECK(page.problem.has_value() != whole);
    if (page.problem) {
        FUZZ_CHECK(page.text.isEmpty());
        return;
    }
    FUZZ_CHECK(!page.text.contains(u'\r'));
    // Each clear byte is one character; a line break may be added at the end.
    FUZZ_CHECK(page.text.size() <= size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QDate day = dayOf(data, size);
    checkEvents(fileWith("fuzz Dat.ini", data, size), day);
    checkDiary(fileWith("fuzz Diary.ini", data, size), day);
    checkPage(bytesOf(data, size));
    checkSecretPage(fileWith("fuzz zapisiS.txt", data, size), qsizetype(size));
    return 0;
}
