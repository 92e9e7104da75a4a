#pragma once

#include "clock/core/logic/ClockSettings.h"
#include "common/DateTime.h"
#include "clock/core/logic/MinuteBlock.h"
#include "clock/core/logic/MenuModel.h"
#include "clock/core/logic/LayoutIndicator.h"
#include "clock/core/logic/Placement.h"
#include "common/platform/PlatformServices.h"
#include "clock/core/logic/Power.h"
#include "clock/core/logic/Alarms.h"
#include "common/Profile.h"
#include "clock/core/logic/Speech.h"
#include "clock/core/logic/TimerTable.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QAction;

namespace vremix {
class SkinLibrary;
class Prompts;
class HelpWindow;
class DesktopServices;
class DiscDrives;
class PowerService;
class ShellService;
class SoundService;
class SystemClockService;
class KeyboardLayoutService;
} // namespace vremix

namespace vremix::clock {

class ToolWindowHost;
class LayoutIndicatorWindow;

// What the clock window takes from its surroundings; tests replace each part.
struct ClockEnvironment
{
    Profile profile;
    Prompts *prompts = nullptr;
    PlatformServices platform;
    // The font and colour dialogs; nullopt when the user cancels.
    std::function<std::optional<QFont>(const QFont &)> chooseFont;
    std::function<std::optional<QColor>(const QColor &)> chooseColor;
    // Where the mouse is, for the layout indicator.
    std::function<QPoint()> cursorPos;
    // The wall-clock time; the window never reads the system clock itself.
    std::function<QDateTime()> now;
    // Width of a window caption button, nullopt when the desktop cannot say.
    std::function<std::optional<int>()> captionButtonWidth;
    // The size of the screen the clock lives on.
    std::function<QSize()> screenSize;
    // Regional settings for what the user reads.
    FormatSettings display = FormatSettings::system();

    // The real desktop: system clock, primary screen, the style's metrics.
    static ClockEnvironment desktop(const Profile &profile, Prompts &prompts,
                                    const PlatformServices &platform);
};

// The clock strip: a borderless, always-on-top window with the formatted time,
// the pop-up menu from which every function is reached, and the window timers.
class MainWindow : public QWidget, private MinuteEffects
{
    Q_OBJECT
public:
    explicit MainWindow(ClockEnvironment env, QWidget *parent = nullptr);
    ~MainWindow() override;

    const ClockSettings &settings() const { return m_settings; }
    QAction *action(const QString &id) const { return m_actions.value(id); }
    QMenu *popupMenu() const { return m_menu; }
    QTimer &timer(TimerId id) { return m_timers[static_cast<int>(id) - 1]; }
    QLabel *clockLabel() const { return m_label; }
    ToolWindowHost &tools() { return *m_tools; }
    int heightMargin() const { return m_heightMargin; }
    bool isHiddenAway() const { return m_hidden; }
    bool isSliding() const { return m_slideTimer.isActive(); }
    bool isRinging() const { return m_ringing; }
    const QString &quickReminderText(int index) const { return m_quickTexts[index]; }
    int minuteBlockRuns() const { return m_minuteBlockRuns; }
    LayoutIndicatorWindow *layoutIndicator() const { return m_layoutWindow.get(); }
    // The active skin by name; an unknown name falls back to the default skin.
    void applySkinByName(const QString &name);
    int skinRadius() const { return m_skinRadius; }
    QColor clockTextColour() const;
    QColor panelColour() const;

    // Timer 1: the clock tick.
    void tick();
    // Writes the settings file from memory and the window's state.
    void saveSettings();
    // Opens (or reuses) the help window on a topic.
    void showHelp(int topic);
    // Moves the window by the automatic-position formula, if the desktop can
    // give the caption button width.
    void placeAutomatically();
    // For the settings dialog: the settings in memory, and what makes the
    // running clock follow them after an apply.
    ClockSettings &editableSettings() { return m_settings; }
    const Profile &profile() const { return m_env.profile; }
    Prompts &prompts() const { return *m_env.prompts; }
    void applyPlacement();
    // Timer periods and switches from the settings; a changed period restarts
    // its timer's interval.
    void applyTimers();
    void updateScrollCaptions();

    // The countdown power action (timer 6).
    void startCountdown(std::int16_t seconds);
    void stopCountdown();
    bool countdownRunning() { return timer(TimerId::Countdown).isActive(); }

    // Shut down, restart, forced shutdown, log off.
    void runPowerAction(PowerAction action);
    // The system asks whether the session may end; false vetoes it.
    bool sessionMayEnd();
    bool isUnattended() const { return m_unattended; }

    // The information window of the organizer, once it exists.
    void setInformationWindow(QWidget *window) { m_infoWindow = window; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // MinuteEffects: each call belongs to a feature of its own.
    void speakTime(int hour, int minute) override;
    void checkAlarms(const QDateTime &now) override;
    void halfHourChime() override;
    void checkPowerSchedule(const QDateTime &now) override;

    void buildMenu();
    QAction *addEntries(QMenu *menu, const MenuEntry &entry);
    void bind(const QString &id, std::function<void()> handler);
    void disableUnbound();
    void applySettings();
    void applyFont();
    void applyStayOnTop(bool on);
    void fitToText(const QString &text, int widthExtra);
    void updateRememberedCaptions();
    void setAboutCaptions();

    // Commands of the menu.
    void rememberPosition(int index);
    void goToPosition(int index);
    void askAutoOffsets();
    void toggleHide();
    void slideStep();
    void exitProgram();
    void onInfoDelay();

    // Alarms and reminders.
    void fireAlarm(const AlarmRecord &alarm);
    void ringOnce();
    void stopRinging();
    void intervalReminder();
    void showReminderMessage();
    void armQuickReminder(int index);
    void quickReminderDue(int index);
    void playParting(Parting kind, std::function<void()> done = {});

    // Services of the desktop: notes, trays, autostart, the screen-saver text.
    void bindServices();
    void startServices();
    void toggleNote(int note);
    void showScrollingLine(int index);
    void toggleAutostart();
    void setTray(int drive, bool open);
    void keyboardTick();
    void setKeyboardIndicator(bool on);

    // Appearance: font, colours, themes, transparency.
    void bindAppearance();
    void applyAppearance();
    void applyTheme();
    void applyColours();
    void chooseClockFont();
    void chooseTextColour();
    void toggleColourAsTheme();
    void toggleThemes();
    void chooseBackground();
    void toggleTransparency();
    void openTransparencySetup();
    int storedTransparencyLevel() const;
    void setBlend(std::optional<int> level);
    void applyShape();
    void selectSkin(const QString &name);
    void applyStyleSheet();

    // Power actions.
    void continuePowerAction(PowerAction action);
    bool discsAllowEnding(const QString &questionEnding);
    void countdownTick();

    // Hooks that later features fill; each one is a single place.
    void journal(const QString &event);
    void stopPing();

    void showError(const QString &text);

    ClockEnvironment m_env;
    ClockSettings m_settings;
    MinuteBlock m_minuteBlock;
    PlacementTracker m_placement;
    std::array<QTimer, kTimerCount> m_timers;
    QFrame *m_panel = nullptr;
    QLabel *m_label = nullptr;
    QMenu *m_menu = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, std::function<void()>> m_handlers;
    std::unique_ptr<ToolWindowHost> m_tools;
    QPointer<QWidget> m_infoWindow;

    int m_heightMargin = 5;
    int m_minuteBlockRuns = 0;
    bool m_hidden = false;
    QPoint m_hiddenFrom;
    HideSlide m_slide;
    QTimer m_slideTimer;
    bool m_exiting = false;
    AlarmRing m_ring;
    bool m_ringing = false;
    std::array<QString, 3> m_quickTexts;
    bool m_unattended = false;
    QStringList m_cdDrives; // the first five optical drives, in the system's order
    LayoutIndicator m_layout;
    std::unique_ptr<LayoutIndicatorWindow> m_layoutWindow;
    QColor m_skinText;  // the skin's clock text colour (colour type 2)
    QString m_skinSheet; // the active skin's style sheet
    int m_skinRadius = 0;
    std::unique_ptr<SkinLibrary> m_skins;
    std::optional<QPoint> m_dragOffset;
};

} // namespace vremix::clock
