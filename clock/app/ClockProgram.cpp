/*
 * Assembles the whole clock: it loads the settings store, wraps the prompts so every box first
 * runs the skin-and-translation step, builds each feature on a shared ClockContext and
 * ToolWindowHost, and wires their signals to the strip, the lifetime and the session manager. The
 * constructor builds parts in a fixed order, each after the parts it is handed. start() reports
 * settings and credential problems and then brings the strip up. The destructor closes every tool
 * window before the members are torn down.
 */
#include "clock/app/ClockProgram.h"

#include "clock/almanac/ui/Biorhythms.h"
#include "clock/almanac/ui/CheckTabs.h"
#include "clock/almanac/ui/EncryptionTab.h"
#include "clock/almanac/ui/FontsTab.h"
#include "clock/almanac/ui/MiscTabs.h"
#include "clock/almanac/ui/Miscellany.h"
#include "clock/almanac/ui/SunAndMoon.h"
#include "clock/almanac/ui/SunMoonTab.h"
#include "clock/calc/ui/CalculatorTools.h"
#include "clock/calc/ui/Calculators.h"
#include "clock/core/logic/AlarmClock.h"
#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockTick.h"
#include "clock/core/logic/DesktopIntegration.h"
#include "clock/core/logic/EventJournal.h"
#include "clock/core/logic/InfoWindowTrigger.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/Placement.h"
#include "clock/core/logic/PowerActions.h"
#include "clock/core/logic/ProgramLifetime.h"
#include "clock/core/logic/Reminders.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/TimeSpeaker.h"
#include "clock/core/ui/Appearance.h"
#include "clock/core/ui/CoreWindows.h"
#include "clock/core/ui/HelpTopics.h"
#include "clock/core/ui/KeyboardIndicator.h"
#include "clock/core/ui/MainWindow.h"
#include "clock/core/ui/MessageWindow.h"
#include "clock/core/ui/NotificationsPage.h"
#include "clock/core/ui/PopupMenu.h"
#include "clock/core/ui/SnoozePage.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/games/ui/Games.h"
#include "clock/net/logic/DesktopFirstNotice.h"
#include "clock/net/logic/MailCheck.h"
#include "clock/net/logic/TimeSync.h"
#include "clock/net/ui/Informers.h"
#include "clock/net/ui/MailSettingsWindow.h"
#include "clock/net/ui/NoticeBox.h"
#include "clock/net/ui/NtpSettingsPage.h"
#include "clock/net/ui/PingReporter.h"
#include "clock/net/ui/SmsSender.h"
#include "clock/organizer/ui/Calendars.h"
#include "clock/organizer/ui/Diary.h"
#include "clock/organizer/ui/EventDates.h"
#include "clock/organizer/ui/Notebook.h"
#include "clock/systools/logic/Cleanup.h"
#include "clock/systools/ui/CleanupSettings.h"
#include "clock/systools/ui/ScreenSaver.h"
#include "clock/systools/ui/Wallpapers.h"
#include "common/CredentialFiles.h"
#include "common/Prompts.h"
#include "common/ui/QtTranslations.h"

#include <QDir>
#include <QGuiApplication>
#include <QSessionManager>

namespace vremix::clock {

// Boxes of the clock: the skin is put on the whole program before the first.
class StyledPrompts : public Prompts
{
public:
    // Each call first runs beforeWindow, then passes its arguments unchanged to the wrapped
    // Prompts and returns that answer, so no box appears before the skin step.
    StyledPrompts(Prompts &inner, std::function<void()> beforeWindow)
        : m_inner(inner), m_beforeWindow(std::move(beforeWindow))
    {
    }
    void message(const QString &title, const QString &text, MessageIcon icon, bool topmost) override
    {
        m_beforeWindow();
        m_inner.message(title, text, icon, topmost);
    }
    bool messageOr(const QString &title, const QString &text, const QString &otherButton,
                   MessageIcon icon, bool topmost) override
    {
        m_beforeWindow();
        return m_inner.messageOr(title, text, otherButton, icon, topmost);
    }
    bool askYesNo(const QString &title, const QString &text, MessageIcon icon) override
    {
        m_beforeWindow();
        return m_inner.askYesNo(title, text, icon);
    }
    std::optional<QString> inputQuery(const QString &title, const QString &prompt,
                                      const QString &value) override
    {
        m_beforeWindow();
        return m_inner.inputQuery(title, prompt, value);
    }

private:
    // Not owned: the wrapped Prompts must outlive this object. In ClockProgram it is the
    // environment's prompts.
    Prompts &m_inner;
    std::function<void()> m_beforeWindow;
};

// The minute block's steps, each handed to the feature that serves it.
class MinuteRouter : public MinuteEffects
{
public:
    // Holds only references. In ClockProgram the speaker, alarms and power are built and declared
    // before it, so they are destroyed after it.
    MinuteRouter(TimeSpeaker &speaker, AlarmClock &alarms, PowerActions &power)
        : m_speaker(speaker), m_alarms(alarms), m_power(power)
    {
    }
    void speakTime(int hour, int minute) override { m_speaker.speak(hour, minute); }
    void checkAlarms(const QDateTime &now) override { m_alarms.check(now); }
    void halfHourChime() override { m_speaker.chime(); }
    void checkPowerSchedule(const QDateTime &now) override { m_power.checkSchedule(now); }

private:
    TimeSpeaker &m_speaker;
    AlarmClock &m_alarms;
    PowerActions &m_power;
};

// Parts are built in the body, not in the initializer list, and the order of these statements is
// the dependency order: each constructor is handed only parts already made above it.
ClockProgram::ClockProgram(ClockEnvironment env, QObject *parent)
    : QObject(parent), m_env(std::move(env))
{
    m_store = std::make_unique<SettingsStore>(m_env.profile.userFile(keys::settingsFile));
    // Settings load before any feature reads them. A load failure is kept as a problem that
    // start() reports.
    m_store->load();
    m_menu = std::make_unique<MenuBinder>(clockMenu());
    // The idle clock carries only its strip's part of the skin and no Qt
    // translations; the menu or the first other window or box brings both.
    auto beforeWindow = [this] {
        // Runs before every box, menu popup and tool window, not only the first, so both steps are
        // called again each time.
        installQtRussian();
        // The lambda exists before Appearance is built. A box shown before then gets the
        // translations but not the program-wide style, and this check keeps it from dereferencing
        // null.
        if (m_appearance)
            m_appearance->styleWholeProgram();
    };
    // Features are given this wrapper rather than the environment's Prompts.
    m_prompts = std::make_unique<StyledPrompts>(*m_env.prompts, beforeWindow);
    // The context needs the store, the menu and the prompts wrapper, so it comes after them and
    // before every feature.
    m_ctx = std::make_unique<ClockContext>(
        ClockContext{*m_store, *m_menu, *m_prompts, m_env.platform, m_env.profile, m_env.now,
                     m_env.display, m_env.screenSize, beforeWindow});
    const ClockContext &ctx = *m_ctx;
    m_tools = std::make_unique<ToolWindowHost>(beforeWindow);
    m_journal = std::make_unique<EventJournal>(ctx);
    m_speaker = std::make_unique<TimeSpeaker>(ctx);
    m_lifetime = std::make_unique<ProgramLifetime>(ctx, *m_journal, *m_speaker);
    m_appearance = std::make_unique<Appearance>(ctx, *m_tools, m_env.chooseFont, m_env.chooseColor);
    m_window = std::make_unique<MainWindow>();
    m_popup = std::make_unique<PopupMenu>(*m_menu, m_window.get());

    m_placement = std::make_unique<Placement>(ctx, *m_window, m_env.captionButtonWidth);
    m_alarms = std::make_unique<AlarmClock>(ctx);
    m_power = std::make_unique<PowerActions>(ctx, *m_journal, *m_speaker, *m_lifetime);
    // ClockTick reaches the speaker, the alarms and the power schedule only through this router.
    m_minuteSteps = std::make_unique<MinuteRouter>(*m_speaker, *m_alarms, *m_power);
    m_tick = std::make_unique<ClockTick>(ctx, *m_window, *m_placement, *m_minuteSteps);
    // Each reminder text opens a MessageWindow through the tool host under
    // MessageWindow::windowName(). The factory reads the screen size when the window is made.
    m_reminders = std::make_unique<Reminders>(ctx, [this](const QString &text) {
        m_tools->open(MessageWindow::windowName(),
                      [&] { return new MessageWindow(text, m_env.screenSize()); });
    });
    m_info = std::make_unique<InfoWindowTrigger>(ctx, *m_window);
    m_desktop = std::make_unique<DesktopIntegration>(ctx);
    m_keyboard = std::make_unique<KeyboardIndicator>(ctx, *m_window, m_env.cursorPos);
    m_help = std::make_unique<HelpTopics>(ctx, *m_tools);
    m_coreWindows =
        std::make_unique<CoreWindows>(ctx, *m_tools, *m_help, *m_placement, *m_power, *m_journal);
    // Settings pages are registered as factories in this order: snooze, notifications, then NTP.
    // Each call of a factory makes a fresh page over the store.
    m_coreWindows->addSettingsPage([this] { return std::make_unique<SnoozePage>(*m_store); });
    m_calculatorTools =
        std::make_unique<calc::CalculatorTools>(ctx, *m_tools, [this](int t) { m_help->show(t); });
    m_calculators = std::make_unique<calc::Calculators>(ctx, *m_tools,
                                                        [this](int topic) { m_help->show(topic); });
    m_coreWindows->addSettingsPage(
        [this] { return std::make_unique<NotificationsPage>(*m_store); });
    m_mailNotice = std::make_unique<net::NoticeBox>();
    m_mailOnDesktop = std::make_unique<net::DesktopFirstNotice>(ctx, *m_mailNotice);
    // The callback opens the mail settings window. Its factory uses *m_mail, which is set only
    // after make_unique returns, so MailCheck must not call the callback from its own constructor.
    m_mail = std::make_unique<net::MailCheck>(ctx, *m_mailOnDesktop, [this] {
        m_tools->open(net::MailSettingsWindow::windowName(), [this] {
            return new net::MailSettingsWindow(
                *m_mail, m_env.platform.protection, *m_prompts, m_ctx->display.decimalSeparator,
                [this] { return m_store->save(); }, [this](int topic) { m_help->show(topic); });
        });
    });
    m_sms = std::make_unique<net::SmsSender>(ctx, *m_tools, [this](int t) { m_help->show(t); });
    // Ping gets its own warning box titled "ping", apart from the mail notice, and each sits
    // behind its own DesktopFirstNotice.
    m_pingBox = std::make_unique<net::NoticeBox>(QMessageBox::Warning, QStringLiteral("ping"));
    m_pingOnDesktop = std::make_unique<net::DesktopFirstNotice>(ctx, *m_pingBox);
    m_pingReporter = std::make_unique<net::PingReporter>(ctx, *m_pingOnDesktop);
    // Ping results pass from the monitor to the reporter, then to the desktop-first notice, then
    // to the box.
    m_ping = std::make_unique<net::PingMonitor>(ctx, *m_pingReporter);
    // No ping may outlive the program.
    connect(m_lifetime.get(), &ProgramLifetime::stopping, m_ping.get(), &net::PingMonitor::stop);
    m_timeSync = std::make_unique<net::TimeSync>(ctx);
    m_coreWindows->addSettingsPage(
        [this] { return std::make_unique<net::NtpSettingsPage>(*m_store); });
    m_informers = std::make_unique<net::Informers>(
        ctx, *m_tools, net::Informers::viewerProgram(m_env.profile.programDir()),
        [this](int topic) { m_help->show(topic); });
    // No viewer outlives the program either.
    connect(m_lifetime.get(), &ProgramLifetime::stopping, m_informers.get(),
            &net::Informers::closeViewer);
    m_eventDates =
        std::make_unique<organizer::EventDates>(ctx, *m_tools, [this](int t) { m_help->show(t); });
    m_diary = std::make_unique<organizer::Diary>(ctx, *m_tools, [this](int t) { m_help->show(t); });
    m_notebook = std::make_unique<organizer::Notebook>(ctx, *m_tools, *m_env.platform.crypt,
                                                       [this](int t) { m_help->show(t); });
    m_games = std::make_unique<games::Games>(ctx, *m_tools, [this](int t) { m_help->show(t); });
    // Calendars takes the info trigger, the mail check and the ping monitor, so it must come after
    // all three.
    m_calendars = std::make_unique<organizer::Calendars>(ctx, *m_tools, *m_info, *m_mail, *m_ping);
    m_biorhythms =
        std::make_unique<almanac::Biorhythms>(ctx, *m_tools, [this](int t) { m_help->show(t); });
    // The tabs of the window "Разное", each with its place in the window.
    m_miscTabs = std::make_unique<almanac::MiscTabs>();
    m_sunMoon = std::make_unique<almanac::SunAndMoon>(ctx, [this](int t) { m_help->show(t); });
    // Each tab is registered with its place, its caption and a factory that receives the hosting
    // ToolWindow. The SunAndMoon feature makes this page, while the tabs below are created
    // directly.
    m_miscTabs->add(almanac::MiscTabs::SunMoon, almanac::SunMoonTab::caption(),
                    [this](ToolWindow &w) { return m_sunMoon->makePage(w); });
    m_miscTabs->add(almanac::MiscTabs::TaxCode, almanac::TaxCodeTab::caption(),
                    [this](ToolWindow &) { return new almanac::TaxCodeTab(*m_prompts); });
    m_miscTabs->add(almanac::MiscTabs::Weight, almanac::WeightTab::caption(), [this](ToolWindow &) {
        return new almanac::WeightTab(m_ctx->display.decimalSeparator, *m_prompts);
    });
    m_miscTabs->add(almanac::MiscTabs::EuroCheck, almanac::EuroCheckTab::caption(),
                    [this](ToolWindow &) { return new almanac::EuroCheckTab(*m_prompts); });
    m_miscTabs->add(almanac::MiscTabs::Encryption, almanac::EncryptionTab::caption(),
                    [this](ToolWindow &w) {
                        auto *tab = new almanac::EncryptionTab(*m_env.platform.crypt, *m_prompts);
                        // Closing the window cancels a running job. Qt drops this connection when
                        // the tab is destroyed, because the tab is the receiver.
                        connect(&w, &ToolWindow::closed, tab, &almanac::EncryptionTab::cancelJob);
                        return tab;
                    });
    m_miscTabs->add(almanac::MiscTabs::Fonts, almanac::FontsTab::caption(),
                    [](ToolWindow &) { return new almanac::FontsTab; });
    m_misc = std::make_unique<almanac::Miscellany>(ctx, *m_tools, *m_miscTabs);
    // The disk cleanups and the window of their rules.
    m_cleanup = std::make_unique<systools::Cleanup>(ctx, QDir::homePath());
    m_cleanupSettings = std::make_unique<systools::CleanupSettings>(
        ctx, *m_tools, *m_cleanup, [this](int t) { m_help->show(t); });
    // The wallpaper changer (timers 12 and 13, the menu "Обои") and its tab.
    m_wallpapers = std::make_unique<systools::Wallpapers>(ctx);
    // This tab joins m_miscTabs after Miscellany was built over it.
    m_miscTabs->add(almanac::MiscTabs::Wallpaper, systools::WallpaperTab::caption(),
                    [this](ToolWindow &w) { return m_wallpapers->makePage(w); });
    // The screen saver, its program, the shell and the path.
    m_screenSaver =
        std::make_unique<systools::ScreenSaver>(ctx, *m_tools, [this](int t) { m_help->show(t); });
    // Binding is finished once, after every feature above has been built.
    m_menu->finishBinding();

    MainWindow *w = m_window.get();
    connect(w, &MainWindow::doubleClicked, this, [this] { m_speaker->speakNow(); });
    connect(w, &MainWindow::menuRequested, this, [this](QPoint at) {
        // The information window must not pop up over the menu.
        m_info->menuOpened();
        // The skin and translations go on after the information window hears that the menu is open
        // and before the popup appears.
        m_ctx->beforeWindow();
        m_popup->popup(at);
    });
    connect(w, &MainWindow::mouseEntered, m_info.get(), &InfoWindowTrigger::mouseEntered);
    connect(w, &MainWindow::mouseLeft, m_info.get(), &InfoWindowTrigger::mouseLeft);
    connect(w, &MainWindow::closedByUser, m_lifetime.get(), &ProgramLifetime::windowClosed);

    // The desktop's session manager asks before it ends the session.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Only a QGuiApplication emits commitDataRequest, hence the cast. Without one, no session
        // handling is wired.
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
            // PowerActions is handed a check of whether the manager allows interaction now. When
            // it answers that the session may not end, the end is cancelled.
            if (!m_power->sessionMayEnd([&manager] { return manager.allowsInteraction(); }))
                manager.cancel();
            // release() follows in both cases and ends this program's turn at interaction.
            manager.release();
        });
    }
}

// After the body, members go in reverse declaration order: the features first, then the tool host,
// context, prompts, menu and store they were built on.
ClockProgram::~ClockProgram()
{
    // Windows still open refer to their features' state (the notebook saves
    // its pages and password choices as it goes): they end first.
    m_tools->destroyAll();
}

void configureApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vremix"));
    // The event loop keeps running with no window open.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void ClockProgram::start()
{
    // A load problem is shown once, at start, with a note that defaults are in use and the file is
    // left alone.
    if (const std::optional<QString> &problem = m_store->loadProblem())
        m_prompts->message(applicationTitle(),
                           *problem + QStringLiteral("\n\nЧасы работают с настройками по умолчанию "
                                                     "и этот файл не перезапишут."),
                           MessageIcon::Warning);
    // Old values and unreadable credentials: one box for all of them.
    const QStringList oldFiles =
        credentialfiles::filesWithOldValues(m_store->path(), m_env.profile.prefix());
    // These problems are dropped when the mail credentials file is among the old-value files, so
    // only the old-value notice covers that file.
    QStringList problems = m_mail->takeProblems();
    // An old release's plain values read as damage; sovmest mends them.
    if (oldFiles.contains(credentialfiles::kMail.trimmed().toString()))
        problems.clear();
    // An empty notice means there is nothing to report, and no box is shown.
    const QString credentials = net::credentialNotice(oldFiles, problems);
    if (!credentials.isEmpty())
        m_prompts->message(applicationTitle(), credentials, MessageIcon::Warning);
    // Sealed passwords are opened once the key is at hand, perhaps later.
    connect(m_mail.get(), &net::MailCheck::problemsFound, this, [this] {
        // Problems found later get a box of their own, with no old-value files.
        m_prompts->message(applicationTitle(), net::credentialNotice({}, m_mail->takeProblems()),
                           MessageIcon::Warning);
    });
    // Placement comes first and the look is attached next. The strip is shown only after one
    // immediate tick and the start of the tick.
    m_placement->start();
    m_appearance->attach(*m_window);
    m_desktop->start();
    m_keyboard->start();
    m_lifetime->start();
    m_tick->tick();
    m_tick->start();
    m_window->show();
}

} // namespace vremix::clock
