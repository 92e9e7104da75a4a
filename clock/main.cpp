/*
 * Starts the clock application. Under a Wayland session with no platform chosen it forces X11,
 * then sets up the application and detects the profile from the executable's folder. It builds
 * each desktop service on main's stack and hands them to the main window. Logind's shutdown
 * warning is wired to the window before the event loop runs. The services are declared before the
 * window, so they are destroyed after it.
 */
#include "ClockApp.h"
#include "MainWindow.h"
#include "Profile.h"
#include "CdromDrives.h"
#include "DesktopShell.h"
#include "LogindPower.h"
#include "TimedatedClock.h"
#include "XkbKeyboardLayout.h"
#include "XdgDesktop.h"
#include "QtPrompts.h"
#include "QtSoundService.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Placing the strip at absolute coordinates needs X11; under a Wayland
    // session run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vremix"));
    QApplication::setApplicationDisplayName(vremix::clock::applicationTitle());
    // Closing the last window does not end the event loop, so the application has to quit some
    // other way.
    QApplication::setQuitOnLastWindowClosed(false);

    const vremix::Profile profile = vremix::Profile::detect(QCoreApplication::applicationDirPath());
    vremix::QtPrompts prompts;
    vremix::QtSoundService sound(profile.deliveredFile(u"sounds"));
    vremix::DesktopShell shell;
    vremix::LogindPower power;
    vremix::CdromDrives discs;
    vremix::XdgDesktop desktop = vremix::XdgDesktop::forCurrentUser(profile.userName());
    vremix::TimedatedClock systemClock;
    vremix::XkbKeyboardLayout keyboard;
    vremix::clock::MainWindow window(vremix::clock::ClockEnvironment::desktop(
        profile, prompts, sound, shell, power, discs, desktop, systemClock, keyboard));
    // A shutdown started elsewhere still saves, journals and says goodbye.
    QObject::connect(&power, &vremix::LogindPower::shutdownImminent, &window,
                     [&window] { window.sessionMayEnd(); });
    power.watchShutdown();
    window.tick();
    window.show();
    return app.exec();
}
