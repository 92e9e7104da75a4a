// The clock's start as main() does it, ending after the first painted clock.
#include "FirstPaint.h"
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
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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
    power.watchShutdown();
    QuitAfterFirstPaint watcher;
    window.clockLabel()->installEventFilter(&watcher);
    window.tick();
    window.show();
    return app.exec();
}
