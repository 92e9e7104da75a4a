// The diary's note on a diary of many years: a keystroke changes only memory,
// and the file is written once typing pauses. These show what each costs.
#include "clock/organizer/logic/DiaryBook.h"
#include "common/Cp1251.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vremix;
using namespace vremix::organizer;

namespace {

QTemporaryDir *folder = nullptr;
const QDate kToday(2026, 12, 14);

// `years` of days before kToday, each with a five-line note and four
// schedule slots: about 1.4 MB a decade.
QString diaryOfYears(int years)
{
    const QString path = folder->filePath(QStringLiteral("%1 Diary.ini").arg(years));
    if (!QFile::exists(path)) {
        QString text;
        for (QDate d = kToday.addYears(-years); d < kToday; d = d.addDays(1)) {
            text += QLatin1Char('[') + DiaryBook::section(d) + QStringLiteral("]\r\nCount=5\r\n");
            for (int i = 0; i < 5; ++i)
                text += QStringLiteral("%1=строка %1 записи этого дня\r\n").arg(i);
            for (int slot : {32, 36, 52, 72})
                text += DiaryBook::slotKey(slot) + QStringLiteral("=встреча\r\n");
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the benchmark file");
        f.write(toCp1251(text));
    }
    return path;
}

// One keystroke in today's note: what the window does at every key.
void BM_DiaryKeystroke(benchmark::State &state)
{
    DiaryBook book(diaryOfYears(int(state.range(0))));
    QStringList lines{QString()};
    for (auto _ : state) {
        // A line of a person's note, typed and typed again.
        if (lines.last().size() == 80)
            lines.last().clear();
        lines.last() += QLatin1Char('a');
        book.storeNote(kToday, lines);
    }
    state.counters["file_bytes"] = double(QFileInfo(book.path()).size());
}
BENCHMARK(BM_DiaryKeystroke)->Arg(1)->Arg(10)->Arg(30);

// A pause in typing: the one write that follows any number of keystrokes.
void BM_DiaryWriteAfterPause(benchmark::State &state)
{
    DiaryBook book(diaryOfYears(int(state.range(0))));
    QStringList lines{QString()};
    for (auto _ : state) {
        // A line of a person's note, typed and typed again.
        if (lines.last().size() == 80)
            lines.last().clear();
        lines.last() += QLatin1Char('a');
        book.storeNote(kToday, lines);
        if (!book.save())
            state.SkipWithError("save failed");
    }
    state.counters["file_bytes"] = double(QFileInfo(book.path()).size());
}
BENCHMARK(BM_DiaryWriteAfterPause)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
