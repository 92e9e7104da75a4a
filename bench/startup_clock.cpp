// The clock's start exactly as main() makes it, ending after the first
// painted clock.
#include "bench/FirstPaint.h"
#include "clock/app/ClockProgram.h"
#include "clock/app/ClockStart.h"
#include "clock/core/ui/MainWindow.h"

#include <QLabel>

#include <memory>

int main(int argc, char **argv)
{
    std::unique_ptr<QuitAfterFirstPaint> watcher;
    return vremix::clock::runClock(argc, argv, [&watcher](vremix::clock::ClockProgram &program) {
        watcher = std::make_unique<QuitAfterFirstPaint>();
        program.window().clockLabel()->installEventFilter(watcher.get());
    });
}
