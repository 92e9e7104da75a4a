#include "common/Profile.h"
#include "common/platform/linux/TerminationSignals.h"
#include "common/ui/QtPrompts.h"
#include "razezez/ui/NoteProgram.h"

#include <QApplication>
#include <QDateTime>

int main(int argc, char **argv)
{
    // A note stands at absolute coordinates, which needs X11; under a Wayland
    // session run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    vremix::razezez::configureApplication();

    vremix::QtPrompts prompts;
    vremix::razezez::NoteEnvironment env;
    env.profile = [] { return vremix::Profile::detect(QCoreApplication::applicationDirPath()); };
    env.prompts = &prompts;
    env.now = [] { return QDateTime::currentDateTimeUtc(); };
    vremix::razezez::NoteProgram program(QCoreApplication::arguments(), std::move(env));
    QObject::connect(&program, &vremix::razezez::NoteProgram::finished, &app,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    // A log-off or `kill` still saves.
    vremix::TerminationSignals termination;
    QObject::connect(&termination, &vremix::TerminationSignals::terminationRequested, &program,
                     &vremix::razezez::NoteProgram::end);
    // A note with this number runs already: it stays the only one.
    if (!program.start())
        return 0;
    return app.exec();
}
