/*
 * Feeds byte chunks to NoteCommandReader and counts the Quit commands it returns. The reader keeps
 * its state between feed calls, so a command split across chunks is still seen. A quit counts only
 * when a whole line is exactly "quit" ended by \n. A line longer than kMaxLine is discarded up to
 * its next newline, along with whatever text sits at its end.
 */
#include "razezez/logic/NoteCommandReader.h"

#include <QByteArrayList>
#include <gtest/gtest.h>

using namespace vremix::razezez;

TEST(NoteCommandReader, OnlyAWholeQuitLineEndsTheNote)
{
    // This is ten bytes past kMaxLine, enough to overflow a line in one chunk.
    const QByteArray longLine(NoteCommandReader::kMaxLine + 10, 'x');
    struct Case
    {
        const char *name;
        QByteArrayList chunks;
        qsizetype quits;
    };
    // A line of exactly kMaxLine bytes is still within bounds, so the quit after it counts; one
    // byte more would not.
    const Case cases[] = {
        {"as the clock sends it", {"quit\n"}, 1},
        {"split anywhere", {"qu", "it", "\n"}, 1},
        {"after another line", {"hello\nquit\n"}, 1},
        {"twice", {"quit\nquit\n"}, 2},
        {"no line end yet", {"quit"}, 0},
        {"other letter case", {"QUIT\n"}, 0},
        {"a carriage return", {"quit\r\n"}, 0},
        {"a leading blank", {" quit\n"}, 0},
        {"the end of an overlong line", {longLine + "quit\n"}, 0},
        {"overlong, in pieces", {longLine, "quit\n"}, 0},
        {"after an overlong line", {longLine + "\nquit\n"}, 1},
        {"exactly the longest line, then quit",
         {QByteArray(NoteCommandReader::kMaxLine, 'y') + "\nquit\n"},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case keeps a partial line from carrying over into the next case.
        NoteCommandReader reader;
        qsizetype quits = 0;
        for (const QByteArray &chunk : c.chunks)
            quits += reader.feed(chunk).count(NoteCommandReader::Command::Quit);
        EXPECT_EQ(quits, c.quits);
    }
}
