#pragma once

#include "clock/app/ClockEnvironment.h"
#include "clock/core/logic/ClockContext.h"

#include <QObject>

#include <memory>

namespace vremix {
class Prompts;
}

namespace vremix::calc {
class CalculatorTools;
class Calculators;
} // namespace vremix::calc

namespace vremix::net {
class MailCheck;
class DesktopFirstNotice;
class NoticeBox;
class PingMonitor;
class PingReporter;
class SmsSender;
class Informers;
class TimeSync;
} // namespace vremix::net

namespace vremix::organizer {
class Calendars;
class Diary;
class EventDates;
class Notebook;
} // namespace vremix::organizer
namespace vremix::games {
class Games;
}
namespace vremix::almanac {
class Biorhythms;
class MiscTabs;
class Miscellany;
class SunAndMoon;
} // namespace vremix::almanac
namespace vremix::systools {
class Cleanup;
class CleanupSettings;
class ScreenSaver;
class Wallpapers;
} // namespace vremix::systools

namespace vremix::clock {

class AlarmClock;
class Appearance;
class ClockTick;
class CoreWindows;
class DesktopIntegration;
class EventJournal;
class HelpTopics;
class InfoWindowTrigger;
class KeyboardIndicator;
class MainWindow;
class MenuBinder;
class MinuteRouter;
class Placement;
class PopupMenu;
class PowerActions;
class ProgramLifetime;
class Reminders;
class SettingsStore;
class TimeSpeaker;
class ToolWindowHost;

// The application's name and behaviour, as main() sets them. No display name
// is set: the desktop would add it to every window title, and each title must
// be exactly its caption.
void configureApplication();

// The one place the clock is put together: the settings store, the menu, the
// strip and every feature, and the wires between them. A new feature is one
// new class and one line here.
class ClockProgram : public QObject
{
    Q_OBJECT
public:
    explicit ClockProgram(ClockEnvironment env, QObject *parent = nullptr);
    ~ClockProgram() override;

    // Puts the strip in its place with its look, starts what the settings
    // say, journals the start, greets, shows the strip and starts the tick.
    void start();

    const ClockContext &context() const { return *m_ctx; }
    SettingsStore &store() { return *m_store; }
    MenuBinder &menu() { return *m_menu; }
    MainWindow &window() { return *m_window; }
    PopupMenu &popupMenu() { return *m_popup; }
    ToolWindowHost &tools() { return *m_tools; }
    ClockTick &tick() { return *m_tick; }
    Placement &placement() { return *m_placement; }
    AlarmClock &alarms() { return *m_alarms; }
    Reminders &reminders() { return *m_reminders; }
    PowerActions &power() { return *m_power; }
    ProgramLifetime &lifetime() { return *m_lifetime; }
    Appearance &appearance() { return *m_appearance; }
    HelpTopics &help() { return *m_help; }
    KeyboardIndicator &keyboardIndicator() { return *m_keyboard; }
    InfoWindowTrigger &infoWindow() { return *m_info; }
    CoreWindows &coreWindows() { return *m_coreWindows; }
    calc::Calculators &calculators() { return *m_calculators; }
    net::MailCheck &mail() { return *m_mail; }
    net::NoticeBox &mailNotice() { return *m_mailNotice; }
    net::PingMonitor &ping() { return *m_ping; }
    net::PingReporter &pingReporter() { return *m_pingReporter; }
    net::NoticeBox &pingBox() { return *m_pingBox; }
    net::TimeSync &timeSync() { return *m_timeSync; }
    net::Informers &informers() { return *m_informers; }
    games::Games &games() { return *m_games; }
    systools::Cleanup &cleanup() { return *m_cleanup; }
    systools::Wallpapers &wallpapers() { return *m_wallpapers; }

private:
    ClockEnvironment m_env;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<MenuBinder> m_menu;
    std::unique_ptr<Prompts> m_prompts;
    std::unique_ptr<ClockContext> m_ctx;
    std::unique_ptr<ToolWindowHost> m_tools;
    std::unique_ptr<EventJournal> m_journal;
    std::unique_ptr<TimeSpeaker> m_speaker;
    std::unique_ptr<ProgramLifetime> m_lifetime;
    std::unique_ptr<Appearance> m_appearance;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<PopupMenu> m_popup;
    std::unique_ptr<Placement> m_placement;
    std::unique_ptr<AlarmClock> m_alarms;
    std::unique_ptr<PowerActions> m_power;
    std::unique_ptr<MinuteRouter> m_minuteSteps;
    std::unique_ptr<ClockTick> m_tick;
    std::unique_ptr<Reminders> m_reminders;
    std::unique_ptr<InfoWindowTrigger> m_info;
    std::unique_ptr<DesktopIntegration> m_desktop;
    std::unique_ptr<KeyboardIndicator> m_keyboard;
    std::unique_ptr<HelpTopics> m_help;
    std::unique_ptr<CoreWindows> m_coreWindows;
    std::unique_ptr<calc::CalculatorTools> m_calculatorTools;
    std::unique_ptr<calc::Calculators> m_calculators;
    std::unique_ptr<net::NoticeBox> m_mailNotice;
    std::unique_ptr<net::DesktopFirstNotice> m_mailOnDesktop;
    std::unique_ptr<net::MailCheck> m_mail;
    std::unique_ptr<net::SmsSender> m_sms;
    std::unique_ptr<net::NoticeBox> m_pingBox;
    std::unique_ptr<net::DesktopFirstNotice> m_pingOnDesktop;
    std::unique_ptr<net::PingReporter> m_pingReporter;
    std::unique_ptr<net::PingMonitor> m_ping;
    std::unique_ptr<net::TimeSync> m_timeSync;
    std::unique_ptr<net::Informers> m_informers;
    std::unique_ptr<organizer::EventDates> m_eventDates;
    std::unique_ptr<organizer::Diary> m_diary;
    std::unique_ptr<organizer::Notebook> m_notebook;
    std::unique_ptr<games::Games> m_games;
    std::unique_ptr<organizer::Calendars> m_calendars;
    std::unique_ptr<almanac::Biorhythms> m_biorhythms;
    std::unique_ptr<almanac::MiscTabs> m_miscTabs;
    std::unique_ptr<almanac::SunAndMoon> m_sunMoon;
    std::unique_ptr<almanac::Miscellany> m_misc;
    std::unique_ptr<systools::Cleanup> m_cleanup;
    std::unique_ptr<systools::CleanupSettings> m_cleanupSettings;
    // The wallpaper changer and its tab "Обои".
    std::unique_ptr<systools::Wallpapers> m_wallpapers;
    std::unique_ptr<systools::ScreenSaver> m_screenSaver;
};

} // namespace vremix::clock
