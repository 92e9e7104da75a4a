// Settings files far larger than the programs ever write: loading them, saving
// after one change, and writing many new keys, which used to be quadratic.
#include "common/Cp1251.h"
#include "common/IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vremix;

namespace {

QTemporaryDir *folder = nullptr;

// One section with `keys` keys, about 20 bytes a line, made once per size.
QString fileWithKeys(int keys)
{
    const QString path = folder->filePath(QStringLiteral("keys-%1.ini").arg(keys));
    if (!QFile::exists(path)) {
        QString text = QStringLiteral("[Настройки]\r\n");
        for (int i = 0; i < keys; ++i)
            text += QStringLiteral("Ключ%1=значение %1\r\n").arg(i);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the benchmark file");
        f.write(toCp1251(text));
    }
    return path;
}

void BM_Load(benchmark::State &state)
{
    const QString path = fileWithKeys(int(state.range(0)));
    for (auto _ : state) {
        IniFile ini(path);
        benchmark::DoNotOptimize(ini.readString(u"Настройки", u"Ключ1", {}));
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_Load)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

// Load, change one value, save: the whole file is written again.
void BM_LoadChangeSave(benchmark::State &state)
{
    const QString path = fileWithKeys(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        IniFile ini(path);
        ini.writeInteger(u"Настройки", u"Ключ1", ++n);
        if (!ini.save())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_LoadChangeSave)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

// A file written from nothing, one new key at a time, then saved.
void BM_WriteNewKeysAndSave(benchmark::State &state)
{
    const int keys = int(state.range(0));
    const QString path = folder->filePath(QStringLiteral("new.ini"));
    for (auto _ : state) {
        QFile::remove(path);
        IniFile ini(path);
        for (int i = 0; i < keys; ++i)
            ini.writeString(u"Настройки", QStringLiteral("Ключ%1").arg(i),
                            QStringLiteral("значение"));
        if (!ini.save())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_WriteNewKeysAndSave)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond);

// A 100 MB file (sparse, so making it costs nothing).
void BM_LoadHugeFile(benchmark::State &state)
{
    const QString path = folder->filePath(QStringLiteral("huge.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(100'000'000))
        qFatal("cannot make the huge file");
    f.close();
    for (auto _ : state) {
        IniFile ini(path);
        benchmark::DoNotOptimize(ini.sections());
    }
}
BENCHMARK(BM_LoadHugeFile)->Unit(benchmark::kMillisecond);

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
