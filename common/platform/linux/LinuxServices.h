#pragma once

#include "common/Profile.h"
#include "common/platform/PlatformServices.h"
#include "common/platform/linux/CdromDrives.h"
#include "common/platform/linux/DesktopPower.h"
#include "common/platform/linux/DesktopShell.h"
#include "common/platform/linux/LazySoundService.h"
#include "common/platform/linux/LogindPower.h"
#include "common/platform/linux/NetworkOnlineState.h"
#include "common/platform/linux/TimedatedClock.h"
#include "common/platform/linux/UserKeyProtection.h"
#include "common/platform/linux/XdgDesktop.h"
#include "common/platform/linux/XkbKeyboardLayout.h"

namespace vremix {

// Every Linux backend, made once by the program's main().
struct LinuxServices
{
    explicit LinuxServices(const Profile &profile)
        : sound(LazySoundService::modulePath(profile.programDir()),
                profile.deliveredFile(u"sounds")),
          desktopPower(power), desktop(XdgDesktop::forCurrentUser(profile.userName()))
    {
    }

    PlatformServices services()
    {
        return {&sound,       &shell,    &desktopPower, &discs, &desktop,
                &systemClock, &keyboard, &protection,   &online};
    }

    LazySoundService sound;
    DesktopShell shell;
    LogindPower power;
    DesktopPower desktopPower;
    CdromDrives discs;
    XdgDesktop desktop;
    TimedatedClock systemClock;
    XkbKeyboardLayout keyboard;
    UserKeyProtection protection{UserKeyProtection::defaultKeyFile()};
    NetworkOnlineState online;
};

} // namespace vremix
