#include "clock/app/ClockStart.h"

#include "clock/app/ClockProgram.h"
#include "clock/core/logic/ProgramLifetime.h"
#include "common/Profile.h"
#include "common/platform/linux/LinuxServices.h"
#include "common/platform/linux/TerminationSignals.h"
#include "common/ui/QtPrompts.h"

#include <QApplication>

namespace vremix::clock {

int runClock(int argc, char **argv, const std::function<void(ClockProgram &)> &beforeStart)
{
    // Placing the strip at absolute coordinates needs X11; under a Wayland
    // session run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    configureApplication();
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.sourceforge.vremix"));

    const Profile profile = Profile::detect(QCoreApplication::applicationDirPath());
    QtPrompts prompts;
    LinuxServices os(profile);
    ClockProgram program(ClockEnvironment::desktop(profile, prompts, os.services()));
    // A shutdown started elsewhere still saves, journals and says goodbye.
    QObject::connect(&os.power, &LogindPower::shutdownImminent, &program,
                     [&program] { program.lifetime().systemShuttingDown(); });
    os.power.watchShutdown();
    // A log-off or `kill` still saves and journals.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &program,
                     [&program] { program.lifetime().terminated(); });
    if (beforeStart)
        beforeStart(program);
    program.start();
    return app.exec();
}

} // namespace vremix::clock
