#pragma once

#include "CdromDrives.h"
#include "DesktopShell.h"
#include "LogindPower.h"
#include "PlatformServices.h"
#include "Profile.h"
#include "QtSoundService.h"
#include "TimedatedClock.h"
#include "XdgDesktop.h"
#include "XkbKeyboardLayout.h"

namespace vremix {

// Every Linux backend, made once by the program's main().
struct LinuxServices
{
    explicit LinuxServices(const Profile &profile)
        : sound(profile.deliveredFile(u"sounds")), desktop(XdgDesktop::forCurrentUser(profile.userName()))
    {
    }

    PlatformServices services()
    {
        return {&sound, &shell, &power, &discs, &desktop, &systemClock, &keyboard};
    }

    QtSoundService sound;
    DesktopShell shell;
    LogindPower power;
    CdromDrives discs;
    XdgDesktop desktop;
    TimedatedClock systemClock;
    XkbKeyboardLayout keyboard;
};

} // namespace vremix
