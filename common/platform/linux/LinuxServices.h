/*
 * Bundles the Linux backends as members of one object and hands them out as a PlatformServices
 * built from pointers to those members. The constructor takes what the backends need from the
 * profile and the environment: the module paths, the sounds folder, the user's desktop files and
 * XDG_CURRENT_DESKTOP. Some backends are built from other members, so the declaration order below
 * is part of how the object works.
 */
#pragma once

#include "common/Profile.h"
#include "common/platform/PlatformServices.h"
#include "common/platform/linux/CdromDrives.h"
#include "common/platform/linux/DesktopNotifications.h"
#include "common/platform/linux/DesktopPower.h"
#include "common/platform/linux/DesktopScreenSaver.h"
#include "common/platform/linux/DesktopShell.h"
#include "common/platform/linux/DesktopWallpaper.h"
#include "common/platform/linux/IcmpEcho.h"
#include "common/platform/linux/LazyBlockCrypt.h"
#include "common/platform/linux/LazyKeyProtection.h"
#include "common/platform/linux/LazySoundService.h"
#include "common/platform/linux/LogindPower.h"
#include "common/platform/linux/NetworkOnlineState.h"
#include "common/platform/linux/TimedatedClock.h"
#include "common/platform/linux/XdgDesktop.h"
#include "common/platform/linux/XkbKeyboardLayout.h"

namespace vremix {

// Every Linux backend, made once by the program's main().
struct LinuxServices
{
    // Some initializers read other members: desktopPower takes power, and screenSaver takes
    // desktop's files. C++ builds members in declaration order, not in the order written here, so
    // those members must stay declared above the ones that use them.
    explicit LinuxServices(const Profile &profile)
        : sound(LazySoundService::modulePath(profile), profile.deliveredFile(u"sounds")),
          desktopPower(power), desktop(XdgDesktop::forCurrentUser(profile.userName())),
          protection(LazyKeyProtection::modulePath(profile), defaultProtectionKeyFile()),
          crypt(LazyBlockCrypt::modulePath(profile)),
          wallpaper(qEnvironmentVariable("XDG_CURRENT_DESKTOP")),
          screenSaver(ScreenSaverSettings(desktop.xscreensaverFile(), desktop.platformStoreFile()),
                      qEnvironmentVariable("XDG_CURRENT_DESKTOP")),
          // The icon the desktop entry installs in the hicolor theme.
          notifications(QStringLiteral("Vremix"), QStringLiteral("vremix"))
    {
    }

    PlatformServices services()
    {
        // The pointers lead into this object, so the returned services are usable only while this
        // LinuxServices lives. Aggregate initialization fills PlatformServices in its field order.
        // power is not in the list; it reaches the services only as desktopPower's argument.
        return {&sound,       &shell,     &desktopPower, &discs,        &desktop,
                &systemClock, &keyboard,  &protection,   &online,       &echo,
                &crypt,       &wallpaper, &screenSaver,  &notifications};
    }

    LazySoundService sound;
    DesktopShell shell;
    // Declared before desktopPower, which is built from it.
    LogindPower power;
    DesktopPower desktopPower;
    CdromDrives discs;
    // Declared before screenSaver, whose settings take this object's file paths.
    XdgDesktop desktop;
    TimedatedClock systemClock;
    XkbKeyboardLayout keyboard;
    LazyKeyProtection protection;
    NetworkOnlineState online;
    IcmpEcho echo;
    LazyBlockCrypt crypt;
    DesktopWallpaper wallpaper;
    DesktopScreenSaver screenSaver;
    DesktopNotifications notifications;
};

} // namespace vremix
