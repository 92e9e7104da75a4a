// The clock's hot paths: the one-second tick and the settings save.
#include "clock/app/ClockProgram.h"
#include "clock/core/logic/ClockTick.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/SettingsTable.h"
#include "clock/core/ui/MainWindow.h"
#include "common/DateTime.h"
#include "common/Prompts.h"
#include "common/platform/Desktop.h"
#include "common/platform/KeyboardLayout.h"
#include "common/platform/PowerService.h"
#include "common/platform/Shell.h"
#include "common/platform/Sound.h"
#include "common/platform/SystemClock.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vremix;
using namespace vremix::clock;

namespace {

// Plays nothing and reports the end at once, so code that waits for a sound to finish goes on
// within the same call.
class SilentSound : public SoundService
{
public:
    void play(const QStringList &, std::function<void()> done) override
    {
        // An empty std::function throws when called, so a caller that passes no callback is
        // skipped rather than called.
        if (done)
            done();
    }
    void stopAll() override {}
};

class NoShell : public ShellService
{
public:
    bool open(const QString &) override { return false; }
};

// Every power request is refused on the spot: `done` runs with false and an empty text before
// `request` returns.
class NoPower : public PowerService
{
public:
    void request(Request, Answer done) override { done(false, QString()); }
    bool blockShutdown(const QString &) override { return false; }
    void unblockShutdown() override {}
};

class NoDiscs : public DiscDrives
{
public:
    QStringList drives() override { return {}; }
    bool hasDisc(const QString &) override { return false; }
    QString setTray(const QString &, bool) override { return {}; }
};

class NoDesktop : public DesktopServices
{
public:
    bool autostartEnabled() override { return false; }
    bool setAutostart(bool, const QString &) override { return false; }
    bool startNote(const QString &, int) override { return false; }
    bool closeNote(int) override { return false; }
    bool setMarqueeText(const QString &) override { return false; }
};

// Refuses any change of the system time, calling `done(false)` before returning.
class NoSystemClock : public SystemClockService
{
public:
    void setLocalTime(const QDateTime &, QObject *, std::function<void(bool)> done) override
    {
        done(false);
    }
};

class NoKeyboard : public KeyboardLayoutService
{
public:
    bool available() override { return false; }
    std::optional<QString> currentCode() override { return std::nullopt; }
};

// Shows no box: every message is dropped and every question gets "no" or no input, so nothing
// waits for a person during the timed loops.
class SilentPrompts : public Prompts
{
public:
    void message(const QString &, const QString &, MessageIcon, bool) override {}
    bool messageOr(const QString &, const QString &, const QString &, MessageIcon, bool) override
    {
        return false;
    }
    bool askYesNo(const QString &, const QString &, MessageIcon) override { return false; }
    std::optional<QString> inputQuery(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

// Formats the face text and the tooltip from the default settings for one fixed instant, the two
// strings a tick builds.
void BM_FormatClockText(benchmark::State &state)
{
    const FormatSettings fs = FormatSettings::russian();
    const QDateTime now(QDate(2026, 12, 15), QTime(7, 0, 0));
    const ClockSettings s = defaultSettings();
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatDateTime(s.face.format, now, fs));
        benchmark::DoNotOptimize(formatDateTime(s.face.tooltipFormat, now, fs));
    }
}
BENCHMARK(BM_FormatClockText);

// The whole tick: minute block, format, measure, resize, place, repaint request.
void BM_Tick(benchmark::State &state)
{
    // The temporary directory is removed when the function returns, so the profile built on it
    // leaves no files behind.
    QTemporaryDir dir;
    SilentPrompts prompts;
    ClockEnvironment env;
    env.profile = Profile(dir.path(), dir.path(), QString(), QStringLiteral("bench"));
    env.prompts = &prompts;
    SilentSound sound;
    NoShell shell;
    NoPower power;
    NoDiscs discs;
    NoDesktop desktop;
    NoSystemClock systemClock;
    NoKeyboard keyboard;
    // The services are locals declared before `program`, so they are destroyed after it and stay
    // valid for its whole life.
    env.platform = {&sound, &shell, &power, &discs, &desktop, &systemClock, &keyboard};
    env.cursorPos = [] { return QPoint(); };
    QDateTime now(QDate(2026, 12, 15), QTime(7, 0, 0));
    // Captured by reference: advancing `now` in the loop is what moves the clock's time, and `now`
    // outlives `program` for the same reason as the services.
    env.now = [&now] { return now; };
    env.captionButtonWidth = [] { return std::optional<int>(30); };
    env.screenSize = [] { return QSize(1920, 1080); };
    env.display = FormatSettings::russian();
    ClockProgram program(std::move(env));
    // The program is started before the first tick is called.
    program.start();
    for (auto _ : state) {
        // Each iteration is one second later, so every tick sees a new second and every sixtieth
        // also a new minute.
        now = now.addSecs(1);
        program.tick().tick();
    }
    program.window().hide();
}
BENCHMARK(BM_Tick);

void BM_SaveSettingsWith50Alarms(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench Vremix.ini"));
    SettingsStore store(path);
    // Fills the store with kMaxAlarms alarms, one update per record, before timing starts.
    for (int i = 0; i < kMaxAlarms; ++i) {
        AlarmRecord a = defaultAlarm();
        a.enabled = i % 2 == 0;
        // Integer division by 24 first, then a fraction: the values cycle 0, 1/24 ... 23/24, e.g.
        // i = 30 gives 6/24 = 0.25.
        a.time = (i % 24) / 24.0;
        a.message = QStringLiteral("Будильник номер %1").arg(i);
        store.update([&](ClockSettings &s) { s.alarms.records.append(a); });
    }
    int n = 0;
    for (auto _ : state) {
        // A real change each time, so every save writes the file.
        store.update([&](ClockSettings &s) { s.place.left = ++n; });
        benchmark::DoNotOptimize(store.save());
    }
}
BENCHMARK(BM_SaveSettingsWith50Alarms);

} // namespace

int main(int argc, char **argv)
{
    // Without a display the offscreen platform is used; a platform the caller set beforehand is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application must exist before the benchmarks run, since BM_Tick builds a window.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
