#include "clock/core/ui/MainWindow.h"

#include "clock/core/ui/ClockApp.h"
#include "common/ui/HelpWindow.h"
#include "common/IniFile.h"
#include "clock/core/logic/Appearance.h"
#include "clock/core/logic/Journal.h"
#include "clock/core/ui/LayoutIndicatorWindow.h"
#include "common/skins/SkinLibrary.h"
#include "clock/core/ui/JournalWindow.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "clock/core/ui/SettingsDialog.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "common/ui/X11Desktop.h"
#include "common/Xxe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QWindow>

#include <limits>

namespace vremix::clock {

ClockEnvironment ClockEnvironment::desktop(const Profile &profile, Prompts &prompts,
                                           const PlatformServices &platform)
{
    ClockEnvironment env;
    env.profile = profile;
    env.prompts = &prompts;
    env.platform = platform;
    env.cursorPos = [] { return QCursor::pos(); };
    env.chooseFont = [](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, nullptr, QStringLiteral("Шрифт"),
                                             QFontDialog::ScalableFonts);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    env.chooseColor = [](const QColor &current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, nullptr, QStringLiteral("Цвет"));
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    env.now = [] { return QDateTime::currentDateTime(); };
    env.captionButtonWidth = []() -> std::optional<int> {
        // Caption buttons are square: as wide as the caption bar is high.
        const int h = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        if (h <= 0)
            return std::nullopt;
        return h;
    };
    env.screenSize = [] {
        const QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->geometry().size() : QSize(1024, 768);
    };
    return env;
}

MainWindow::MainWindow(ClockEnvironment env, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      m_env(std::move(env))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(applicationTitle());
    setAttribute(Qt::WA_QuitOnClose, false);

    for (const TimerSpec &entry : timerTable()) {
        QTimer &t = timer(entry.id);
        t.setInterval(entry.defaultPeriodMs);
        t.setSingleShot(entry.singleShot);
    }
    connect(&timer(TimerId::Tick), &QTimer::timeout, this, &MainWindow::tick);
    connect(&timer(TimerId::InfoWindowDelay), &QTimer::timeout, this, &MainWindow::onInfoDelay);
    connect(&timer(TimerId::AlarmRing), &QTimer::timeout, this, &MainWindow::ringOnce);
    connect(&timer(TimerId::Countdown), &QTimer::timeout, this, &MainWindow::countdownTick);
    connect(&timer(TimerId::IntervalReminder), &QTimer::timeout, this, &MainWindow::intervalReminder);
    for (int i = 0; i < 3; ++i) {
        const auto id = static_cast<TimerId>(static_cast<int>(TimerId::QuickReminder1) + i);
        connect(&timer(id), &QTimer::timeout, this, [this, i] { quickReminderDue(i); });
    }
    m_tools = std::make_unique<ToolWindowHost>(timer(TimerId::ReleaseWindows));
    // The desktop's session manager asks before it ends the session.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
            if (m_settings.checkDiscs)
                manager.allowsInteraction();
            if (!sessionMayEnd())
                manager.cancel();
            manager.release();
        });
    }

    m_slideTimer.setInterval(1);
    connect(&m_slideTimer, &QTimer::timeout, this, &MainWindow::slideStep);

    // The settings come first: the skin's style sheet is set before any
    // widget exists, so each is styled once rather than styled again.
    m_settings = loadSettings(IniFile(m_env.profile.userFile(keys::settingsFile)));
    m_skins = std::make_unique<SkinLibrary>(m_env.profile.deliveredFile(u"skins"));
    selectSkin(m_settings.skin);
    applyStyleSheet();

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("PANEL"));
    // The skin (or the themes-off colour) paints the panel; a filled
    // rectangle behind it would show past its rounded corners.
    m_label = new QLabel(QStringLiteral("--==Ortiva==--"), m_panel);
    m_label->setObjectName(QStringLiteral("clockText"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAccessibleName(QStringLiteral("Часы"));
    m_label->installEventFilter(this);
    auto *panelLayout = new QHBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_label);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    // The tick sizes the window from the text; a skin's padding must not
    // make the layout insist on more.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    panelLayout->setSizeConstraint(QLayout::SetNoConstraint);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_label->setMinimumSize(0, 0);

    buildMenu();
    applySettings();
    for (const TimerSpec &entry : timerTable()) {
        if (entry.runsAtStart)
            timer(entry.id).start();
    }
}

MainWindow::~MainWindow() = default;

// --- creation -------------------------------------------------------------

void MainWindow::bind(const QString &id, std::function<void()> handler)
{
    m_handlers.insert(id, std::move(handler));
}

QAction *MainWindow::addEntries(QMenu *menu, const MenuEntry &e)
{
    if (e.isSubmenu()) {
        QMenu *sub = menu->addMenu(e.caption);
        sub->menuAction()->setObjectName(e.id);
        for (const MenuEntry &child : e.children)
            addEntries(sub, child);
        QAction *a = sub->menuAction();
        a->setVisible(!e.hidden);
        m_actions.insert(e.id, a);
        return a;
    }
    QAction *a = new QAction(menu);
    a->setObjectName(e.id);
    if (e.displayOnly && !e.shortcut.isEmpty())
        a->setText(e.caption + u'\t' + e.shortcut);
    else
        a->setText(e.caption);
    // Captions hold no mnemonics: an '&' is a letter like any other.
    a->setText(a->text().replace(u'&', QStringLiteral("&&")));
    if (!e.displayOnly && !e.shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(e.shortcut, QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // shortcuts work whenever the clock has focus
    }
    a->setCheckable(e.checkable);
    a->setChecked(e.checked);
    a->setVisible(!e.hidden);
    if (e.isDefault) {
        QFont f = a->font();
        f.setBold(true);
        a->setFont(f);
        menu->setDefaultAction(a);
    }
    menu->addAction(a);
    m_actions.insert(e.id, a);
    connect(a, &QAction::triggered, this, [this, id = e.id] {
        if (auto it = m_handlers.constFind(id); it != m_handlers.constEnd())
            (*it)();
    });
    return a;
}

void MainWindow::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuEntry &e : clockMenu())
        addEntries(m_menu, e);

    for (int i = 1; i <= 3; ++i) {
        bind(QStringLiteral("remember%1").arg(i), [this, i] { rememberPosition(i - 1); });
        bind(QStringLiteral("goto%1").arg(i), [this, i] { goToPosition(i - 1); });
    }
    bind(QStringLiteral("toAutoPosition"), [this] { placeAutomatically(); });
    bind(QStringLiteral("autoPosition"), [this] {
        m_settings.autoPosition = action(QStringLiteral("autoPosition"))->isChecked();
    });
    bind(QStringLiteral("autoOffset"), [this] { askAutoOffsets(); });
    bind(QStringLiteral("drag"), [this] {
        m_settings.draggable = action(QStringLiteral("drag"))->isChecked();
    });
    bind(QStringLiteral("stayOnTop"), [this] {
        m_settings.stayOnTop = action(QStringLiteral("stayOnTop"))->isChecked();
        applyStayOnTop(m_settings.stayOnTop);
    });
    bind(QStringLiteral("hide"), [this] { toggleHide(); });
    bind(QStringLiteral("saveSettings"), [this] { saveSettings(); });
    bind(QStringLiteral("exit"), [this] { exitProgram(); });
    bind(QStringLiteral("help"), [this] { showHelp(500); });
    for (int i = 0; i < 3; ++i)
        bind(QStringLiteral("quick%1").arg(i + 1), [this, i] { armQuickReminder(i); });
    bind(QStringLiteral("shutdown"), [this] { runPowerAction(PowerAction::Shutdown); });
    bind(QStringLiteral("forceShutdown"), [this] { runPowerAction(PowerAction::ForcedShutdown); });
    bind(QStringLiteral("reboot"), [this] { runPowerAction(PowerAction::Reboot); });
    bind(QStringLiteral("logoff"), [this] { runPowerAction(PowerAction::Logoff); });
    bindServices();
    bindAppearance();
    bind(QStringLiteral("checkDiscs"), [this] {
        m_settings.checkDiscs = action(QStringLiteral("checkDiscs"))->isChecked();
    });
    bind(QStringLiteral("journalView"), [this] {
        m_tools->open(JournalWindow::windowName(), [this] {
            return new JournalWindow(m_env.profile.sharedFile(Journal::fileName()));
        });
    });
    bind(QStringLiteral("settings"), [this] {
        m_tools->open(SettingsDialog::windowName(), [this] { return new SettingsDialog(*this); });
    });
    bind(QStringLiteral("utilitiesHelp"), [this] { showHelp(501); });
    bind(QStringLiteral("appearanceHelp"), [this] { showHelp(502); });
    disableUnbound();
}

void MainWindow::disableUnbound()
{
    // An item whose feature is not part of the program yet is shown greyed
    // out rather than doing nothing; so is a submenu with nothing to choose.
    std::function<bool(const MenuEntry &)> apply = [&](const MenuEntry &e) {
        QAction *a = m_actions.value(e.id);
        bool enabled = false;
        if (e.isSubmenu()) {
            for (const MenuEntry &child : e.children)
                enabled = apply(child) || enabled;
        } else {
            enabled = e.id.startsWith(QLatin1String("about")) || m_handlers.contains(e.id);
        }
        a->setEnabled(enabled);
        return enabled && !e.hidden;
    };
    for (const MenuEntry &e : clockMenu())
        apply(e);
}

void MainWindow::applySettings()
{
    const ClockSettings &s = m_settings;

    setGeometry(s.left, s.top, s.width, s.height);
    m_placement.start(m_env.screenSize().width(), QPoint(s.left, s.top));

    action(QStringLiteral("autoPosition"))->setChecked(s.autoPosition);
    action(QStringLiteral("stayOnTop"))->setChecked(s.stayOnTop);
    action(QStringLiteral("drag"))->setChecked(s.draggable);
    action(QStringLiteral("infoWindow"))->setChecked(s.infoWindow);
    applyStayOnTop(s.stayOnTop);

    applyFont();
    applyTimers();

    for (int i = 0; i < kNotes; ++i)
        action(QStringLiteral("note%1").arg(i + 1))->setChecked(s.notes[i]);
    updateScrollCaptions();
    action(QStringLiteral("colorAsTheme"))->setChecked(s.fontColorType != 1);
    action(QStringLiteral("keyboardIndicator"))->setChecked(s.keyboardIndicator);
    action(QStringLiteral("menuSkinOff"))->setChecked(s.menuSkinOff);
    action(QStringLiteral("themesOff"))->setChecked(s.skinsOff);
    action(QStringLiteral("checkDiscs"))->setChecked(s.checkDiscs);
    action(QStringLiteral("transparencyOn"))->setChecked(s.transparency);

    updateRememberedCaptions();
    setAboutCaptions();
    startServices();
    applyAppearance();

    if (s.journal)
        journal(QStringLiteral("Старт"));
    if (s.greet)
        playParting(Parting::Greeting);
    m_heightMargin = heightMarginFor(s.fontSize);
}

void MainWindow::applyPlacement()
{
    move(m_settings.left, m_settings.top);
}

void MainWindow::applyTimers()
{
    const ClockSettings &s = m_settings;
    auto setPeriod = [this](TimerId id, int ms) {
        // QTimer restarts a running timer whose interval is set.
        if (timer(id).interval() != ms)
            timer(id).setInterval(ms);
    };
    setPeriod(TimerId::Tick, s.tickPeriodMs);
    setPeriod(TimerId::IntervalReminder, s.reminderPeriodMs);
    setPeriod(TimerId::Ping, s.pingIntervalMs);
    setPeriod(TimerId::InfoWindowDelay, s.infoDelayMs);
    QTimer &reminder = timer(TimerId::IntervalReminder);
    if (s.reminderOn && !reminder.isActive())
        reminder.start();
    else if (!s.reminderOn)
        reminder.stop();
}

void MainWindow::updateScrollCaptions()
{
    for (int i = 0; i < kScrollTexts; ++i)
        action(QStringLiteral("scroll%1").arg(i + 1))
            ->setText(m_settings.scrollTexts[i].left(10) + QStringLiteral("..."));
}

void MainWindow::applyFont()
{
    QFont f(m_settings.fontName);
    f.setPointSize(m_settings.fontSize);
    f.setBold(m_settings.fontBold);
    f.setItalic(m_settings.fontItalic);
    m_label->setFont(f);
}

void MainWindow::applyStayOnTop(bool on)
{
    const bool wasVisible = isVisible();
    if (on != bool(windowFlags() & Qt::WindowStaysOnTopHint)) {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (wasVisible)
            show(); // changing the flags hides the window
    }
    if (on && wasVisible)
        raise();
}

void MainWindow::updateRememberedCaptions()
{
    for (int i = 0; i < 3; ++i) {
        const Position &p = m_settings.remembered[i];
        action(QStringLiteral("goto%1").arg(i + 1))
            ->setText(QString::number(p.left) + u'/' + QString::number(p.top));
    }
}

void MainWindow::setAboutCaptions()
{
    // Kept in the codec's text form, as the program has always kept them.
    static const char *const encoded[] = {
        "QkyvWvj1zySXZ6DTUwTgUwG1VwyHcuznhuCfiv+^^",
        "IkiLkwSXz61+iAG1YuzwUH4ZiRLU^",
        "JeG+mA16q60ohDG-DQbFdRa2UDGoh",
    };
    for (int i = 0; i < 3; ++i)
        action(QStringLiteral("about%1").arg(i + 1))
            ->setText(xxeDecode(QString::fromLatin1(encoded[i])).value_or(QString()));
}

// --- the tick -------------------------------------------------------------

void MainWindow::tick()
{
    const QDateTime now = m_env.now();
    if (m_minuteBlock.onTick(m_settings, now, *this))
        ++m_minuteBlockRuns;

    const QString text = formatDateTime(m_settings.format, now, m_env.display);
    m_label->setText(text);
    m_label->setToolTip(m_settings.tooltip
                            ? formatDateTime(m_settings.tooltipFormat, now, m_env.display)
                            : QString());
    fitToText(text, 14);

    if (!m_slideTimer.isActive()) {
        const std::optional<QPoint> to = m_placement.onTick(
            m_settings.autoPosition, m_env.screenSize().width(), pos(), width(),
            m_settings.autoOffsetLeft, m_settings.autoOffsetDown, m_env.captionButtonWidth);
        if (to)
            move(*to);
    }
    update();
}

void MainWindow::fitToText(const QString &text, int widthExtra)
{
    const QFontMetrics fm(m_label->font());
    resize(fm.horizontalAdvance(text) + widthExtra, fm.height() + m_heightMargin);
}

void MainWindow::placeAutomatically()
{
    if (const std::optional<int> button = m_env.captionButtonWidth())
        move(autoPosition(m_env.screenSize().width(), m_settings.autoOffsetLeft,
                          m_settings.autoOffsetDown, width(), *button));
}

// --- minute block ---------------------------------------------------------


void MainWindow::journal(const QString &event)
{
    Journal(m_env.profile.sharedFile(Journal::fileName()), m_env.profile.userName())
        .write(event, m_env.now());
}

void MainWindow::stopPing() {}

// --- placement commands ---------------------------------------------------

void MainWindow::rememberPosition(int index)
{
    auto clamp16 = [](int v) {
        return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                         std::numeric_limits<std::int16_t>::max()));
    };
    m_settings.remembered[index] = Position{clamp16(x()), clamp16(y())};
    updateRememberedCaptions();
}

void MainWindow::goToPosition(int index)
{
    const Position &p = m_settings.remembered[index];
    move(p.left, p.top);
}

void MainWindow::showError(const QString &text)
{
    m_env.prompts->message(applicationTitle(), text, MessageIcon::Error);
}

void MainWindow::askAutoOffsets()
{
    const QString title = QStringLiteral("Смещение автопозиции");
    auto ask = [&](const QString &prompt, std::int16_t current) -> std::optional<std::int16_t> {
        const QString text = m_env.prompts->inputBox(title, prompt, QString::number(current));
        const std::optional<int> v = tryStrToInt(text);
        const std::optional<std::int16_t> fitted = v ? toInt16(*v) : std::nullopt;
        if (!fitted)
            showError(invalidIntegerMessage(text));
        return fitted;
    };
    const auto left = ask(QStringLiteral("Смещение влево на ... пикселей"), m_settings.autoOffsetLeft);
    if (!left)
        return;
    m_settings.autoOffsetLeft = *left;
    const auto down = ask(QStringLiteral("Смещение вниз на ... пикселей"), m_settings.autoOffsetDown);
    if (!down)
        return;
    m_settings.autoOffsetDown = *down;
    placeAutomatically();
}

void MainWindow::toggleHide()
{
    QAction *a = action(QStringLiteral("hide"));
    if (!m_hidden) {
        m_hiddenFrom = pos();
        a->setText(QStringLiteral("Отобразить"));
        m_hidden = true;
        m_slide = HideSlide(pos(), HideSlide::target(m_env.screenSize()));
        if (!m_slide.done())
            m_slideTimer.start();
        return;
    }
    m_slideTimer.stop();
    a->setText(QStringLiteral("Скрыть"));
    m_hidden = false;
    move(m_hiddenFrom);
}

void MainWindow::slideStep()
{
    // Several pixels per timer event keep the slide quick on wide screens
    // while each move is still one pixel per axis.
    for (int i = 0; i < 4 && !m_slide.done(); ++i)
        move(m_slide.step());
    if (m_slide.done())
        m_slideTimer.stop();
}

// --- information window ---------------------------------------------------

void MainWindow::onInfoDelay()
{
    timer(TimerId::InfoWindowDelay).stop();
    if (!action(QStringLiteral("infoWindow"))->isChecked() || !m_infoWindow)
        return;
    m_infoWindow->move(infoWindowPosition(pos(), size(), m_infoWindow->size(),
                                          m_env.screenSize().height()));
    m_infoWindow->show();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label) {
        if (event->type() == QEvent::Enter) {
            timer(TimerId::InfoWindowDelay).start();
        } else if (event->type() == QEvent::Leave) {
            timer(TimerId::InfoWindowDelay).stop();
            if (m_infoWindow)
                m_infoWindow->close();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- help -----------------------------------------------------------------

void MainWindow::showHelp(int topic)
{
    auto *help = qobject_cast<HelpWindow *>(m_tools->find(HelpWindow::windowName()));
    if (!help) {
        const Profile profile = m_env.profile;
        help = new HelpWindow(
            [profile](int t) {
                return profile.deliveredFile(QStringLiteral("help/%1.txt").arg(t));
            },
            *m_env.prompts, applicationTitle());
        m_tools->adopt(help);
    }
    help->showTopic(topic);
}

// --- saving and ending ----------------------------------------------------

void MainWindow::saveSettings()
{
    // The window's own state is the truth for place, size and font.
    const QPoint place = m_hidden ? m_hiddenFrom : pos();
    m_settings.left = place.x();
    m_settings.top = place.y();
    m_settings.width = width();
    m_settings.height = height();
    const QFont f = m_label->font();
    m_settings.fontName = f.family();
    m_settings.fontSize = f.pointSize() > 0 ? f.pointSize() : m_settings.fontSize;
    m_settings.fontBold = f.bold();
    m_settings.fontItalic = f.italic();
    m_settings.tickPeriodMs = timer(TimerId::Tick).interval();
    if (!saveSettingsFile(m_settings, m_env.profile.userFile(keys::settingsFile)))
        qWarning("clock: the settings file could not be written");
}

void MainWindow::exitProgram()
{
    saveSettings();
    if (m_settings.journal)
        journal(QStringLiteral("Выход из программы"));
    m_exiting = true;
    QCoreApplication::exit(1);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    stopPing();
    saveSettings();
    if (m_settings.journal)
        journal(QStringLiteral("Неизвестное выключение"));
    event->accept();
    m_exiting = true;
    // The farewell is heard before the program ends.
    if (m_settings.farewell)
        playParting(Parting::Farewell, [] { QCoreApplication::quit(); });
    else
        QCoreApplication::quit();
}

// --- mouse, menu, activation ----------------------------------------------

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    timer(TimerId::InfoWindowDelay).stop();
    m_menu->popup(event->globalPos());
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_settings.draggable) {
        QWindow *w = windowHandle();
        if (!w || !w->startSystemMove())
            m_dragOffset = event->globalPosition().toPoint() - pos();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragOffset && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *m_dragOffset);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragOffset.reset();
    QWidget::mouseReleaseEvent(event);
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QTime t = m_env.now().time();
        speakTime(t.hour(), t.minute());
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_settings.stayOnTop)
        raise();
    return QWidget::event(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // No taskbar button: the desktop must be told after the window is mapped.
    QTimer::singleShot(0, this, [this] { x11::setSkipTaskbar(this); });
    applyShape();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyShape();
}

} // namespace vremix::clock
