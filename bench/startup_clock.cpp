// The clock's start as main() does it, ending after the first painted clock.
#include "bench/FirstPaint.h"
#include "clock/app/ClockProgram.h"
#include "clock/core/ui/MainWindow.h"
#include "common/Profile.h"
#include "common/platform/linux/LinuxServices.h"
#include "common/ui/QtPrompts.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const vremix::Profile profile = vremix::Profile::detect(QCoreApplication::applicationDirPath());
    vremix::QtPrompts prompts;
    vremix::LinuxServices os(profile);
    vremix::clock::ClockProgram program(
        vremix::clock::ClockEnvironment::desktop(profile, prompts, os.services()));
    os.power.watchShutdown();
    QuitAfterFirstPaint watcher;
    program.window().clockLabel()->installEventFilter(&watcher);
    program.start();
    return app.exec();
}
