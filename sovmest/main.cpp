/*
 * Starts the compatibility tool. It builds the Qt application and finds the profile from the
 * program's own folder, then hands a desktop shell and a key-file protection to the window. The
 * window's exit callback ends the event loop with code 0.
 */
#include "common/Profile.h"
#include "common/platform/linux/DesktopShell.h"
#include "common/platform/linux/keys/UserKeyProtection.h"
#include "sovmest/ui/CompatibilityWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    vremix::sovmest::configureApplication();
    const vremix::Profile profile = vremix::Profile::detect(QCoreApplication::applicationDirPath());
    vremix::DesktopShell shell;
    vremix::UserKeyProtection protection(vremix::defaultProtectionKeyFile());
    vremix::sovmest::CompatibilityWindow window(profile, shell, &protection,
                                                [] { QCoreApplication::exit(0); });
    window.show();
    return app.exec();
}
