#pragma once

namespace vremix {

class BlockCrypt;
class DataProtection;
class DesktopServices;
class DiscDrives;
class EchoService;
class KeyboardLayoutService;
class NotificationService;
class OnlineState;
class PowerService;
class ScreenSaverService;
class ShellService;
class SoundService;
class SystemClockService;
class WallpaperService;

// The services of the operating system a program uses, each behind its
// interface: the Linux backends in the program, recording fakes in tests.
struct PlatformServices
{
    SoundService *sound = nullptr;
    ShellService *shell = nullptr;
    PowerService *power = nullptr;
    DiscDrives *discs = nullptr;
    DesktopServices *session = nullptr;
    SystemClockService *systemClock = nullptr;
    KeyboardLayoutService *keyboard = nullptr;
    DataProtection *protection = nullptr;
    OnlineState *online = nullptr;
    EchoService *echo = nullptr;
    // The ciphers of encrypted files.
    BlockCrypt *crypt = nullptr;
    WallpaperService *wallpaper = nullptr;
    ScreenSaverService *screenSaver = nullptr;
    // Notices on the desktop instead of boxes, when the user asks for them.
    NotificationService *notifications = nullptr;
};

} // namespace vremix
