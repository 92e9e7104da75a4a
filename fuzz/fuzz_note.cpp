// The note program's readers over any bytes: its command line, its text
// file, its settings section and the lines of its channel.
#include "fuzz/FuzzSupport.h"
#include "razezez/logic/NoteCommandLine.h"
#include "razezez/logic/NoteCommandReader.h"
#include "razezez/logic/NoteFiles.h"
#include "razezez/logic/NoteText.h"

using namespace vremix;
using namespace vremix::fuzz;
using namespace vremix::razezez;

namespace {

void checkCommandLine(const QString &argument)
{
    const NoteCommandLine line = NoteCommandLine::parse({QStringLiteral("razezez"), argument});
    FUZZ_CHECK(line.number.has_value() == line.error.isEmpty());
    if (line.number) {
        const NoteCommandLine again =
            NoteCommandLine::parse({QStringLiteral("razezez"), QString::number(*line.number)});
        FUZZ_CHECK(again.number == line.number);
    } else {
        // The argument is quoted cut: the line stays short whatever it was.
        FUZZ_CHECK(line.error.size() < 200);
    }
}

void checkText(QByteArrayView bytes)
{
    const QString memo = noteTextFromFile(bytes);
    FUZZ_CHECK(!memo.contains(u'\r'));
    FUZZ_CHECK(noteTextFromFile(noteTextToFile(memo)) == memo);
}

void checkChannel(QByteArrayView bytes)
{
    // Fed in pieces cut where the bytes say; the pieces change nothing.
    NoteCommandReader reader;
    qsizetype quits = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype piece = 1 + static_cast<unsigned char>(bytes[at]) % 16;
        quits += reader.feed(bytes.sliced(at, std::min(piece, bytes.size() - at))).size();
        at += piece;
    }
    qsizetype expected = 0;
    const QList<QByteArray> lines = bytes.toByteArray().split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        expected += lines[i] == "quit" ? 1 : 0;
    FUZZ_CHECK(quits == expected);
}

void checkFiles(const std::uint8_t *data, std::size_t size)
{
    // The same bytes as the settings file and as note 1's text.
    fileWith("fuzz razezez.ini", data, size);
    fileWith("fuzz razezez1.txt", data, size);
    const Profile profile(folder().path(), folder().path(), QString(), QStringLiteral("fuzz"));
    NoteFiles note(profile, 1);
    const NoteFiles::Loaded loaded = note.load();
    const NotePlacement &p = loaded.placement;
    FUZZ_CHECK(p == p.bounded());
    FUZZ_CHECK(loaded.text == noteTextFromFile(bytesOf(data, size)));
    FUZZ_CHECK(loaded.problems.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes = bytesOf(data, size);
    checkCommandLine(QString::fromUtf8(bytes));
    checkCommandLine(utf16Of(data, size));
    checkText(bytes);
    checkChannel(bytes);
    checkFiles(data, size);
    return 0;
}
