#include "clock/app/ClockProgram.h"
#include "clock/core/logic/ProgramLifetime.h"
#include "common/Profile.h"
#include "common/platform/linux/LinuxServices.h"
#include "common/platform/linux/TerminationSignals.h"
#include "common/ui/QtPrompts.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Placing the strip at absolute coordinates needs X11; under a Wayland
    // session run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // The informer viewer's web engine, loaded later, needs this before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    vremix::clock::configureApplication();

    const vremix::Profile profile = vremix::Profile::detect(QCoreApplication::applicationDirPath());
    vremix::QtPrompts prompts;
    vremix::LinuxServices os(profile);
    vremix::clock::ClockProgram program(
        vremix::clock::ClockEnvironment::desktop(profile, prompts, os.services()));
    // A shutdown started elsewhere still saves, journals and says goodbye.
    QObject::connect(&os.power, &vremix::LogindPower::shutdownImminent, &program,
                     [&program] { program.lifetime().systemShuttingDown(); });
    os.power.watchShutdown();
    // A log-off or `kill` still saves and journals.
    vremix::TerminationSignals termination;
    QObject::connect(&termination, &vremix::TerminationSignals::terminationRequested, &program,
                     [&program] { program.lifetime().terminated(); });
    program.start();
    return app.exec();
}
