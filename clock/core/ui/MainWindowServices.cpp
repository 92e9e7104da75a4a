// Sticky notes, CD trays, start with the session and the screen-saver text.
#include "clock/core/ui/MainWindow.h"

#include "clock/core/ui/DateTimeWindow.h"
#include "common/platform/Desktop.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "common/IniFile.h"
#include "common/platform/KeyboardLayout.h"
#include "clock/core/ui/LayoutIndicatorWindow.h"
#include "common/Prompts.h"
#include "common/platform/PowerService.h"

#include <QAction>

namespace vremix::clock {

// Ties menu item ids to handlers; note and drive numbers start at 1, and scroll ids are made
// 1-based from the 0-based index the handler gets.
void MainWindow::bindServices()
{
    for (int n = 1; n <= kNotes; ++n)
        bind(QStringLiteral("note%1").arg(n), [this, n] { toggleNote(n); });
    for (int i = 0; i < kScrollTexts; ++i)
        bind(QStringLiteral("scroll%1").arg(i + 1), [this, i] { showScrollingLine(i); });
    bind(QStringLiteral("autostart"), [this] { toggleAutostart(); });
    // The handler reads the item's check state, which the click has already flipped.
    bind(QStringLiteral("keyboardIndicator"), [this] {
        setKeyboardIndicator(action(QStringLiteral("keyboardIndicator"))->isChecked());
    });
    bind(QStringLiteral("dateTime"), [this] {
        // The host is handed a factory that builds the date and time window from the environment's
        // clock, display, system clock and prompts.
        m_tools->open(DateTimeWindow::windowName(), [this] {
            return new DateTimeWindow(m_env.now, m_env.display, *m_env.platform.systemClock, *m_env.prompts,
                                      [this](int topic) { showHelp(topic); });
        });
    });
    // Five drive slots are bound whatever the machine has; setTray turns away numbers beyond the
    // drives found.
    for (int d = 1; d <= 5; ++d) {
        bind(QStringLiteral("cd%1Open").arg(d), [this, d] { setTray(d, true); });
        bind(QStringLiteral("cd%1Close").arg(d), [this, d] { setTray(d, false); });
    }
}

void MainWindow::startServices()
{
    // Notes stored as open are started again; note n reads settings slot n-1.
    for (int n = 1; n <= kNotes; ++n) {
        if (m_settings.notes[n - 1])
            m_env.platform.session->startNote(m_env.profile.programDir() + QStringLiteral("razezez"), n);
    }
    // The autostart check mirrors the session's actual state, not a stored setting.
    action(QStringLiteral("autostart"))->setChecked(m_env.platform.session->autostartEnabled());

    // The layout window exists before the timer is connected, since any tick may show it.
    m_layoutWindow = std::make_unique<LayoutIndicatorWindow>();
    connect(&timer(TimerId::KeyboardIndicator), &QTimer::timeout, this, &MainWindow::keyboardTick);
    QAction *indicator = action(QStringLiteral("keyboardIndicator"));
    // Without a layout source the item is disabled and its tooltip says why; the utilities menu is
    // told to show tooltips so the reason can be read, and the timer stays off even when the
    // setting asks for it.
    if (!m_env.platform.keyboard->available()) {
        indicator->setEnabled(false);
        indicator->setToolTip(QStringLiteral("Сеанс не сообщает раскладку клавиатуры (Wayland без "
                                             "XWayland), показывать нечего."));
        action(QStringLiteral("utilities"))->menu()->setToolTipsVisible(true);
    } else if (m_settings.keyboardIndicator) {
        timer(TimerId::KeyboardIndicator).start();
    }
    // Only the first five drives get menu items, cd1 to cd5; items past the number found are left
    // as the menu made them.
    m_cdDrives = m_env.platform.discs->drives().mid(0, 5);
    for (int d = 1; d <= int(m_cdDrives.size()); ++d) {
        QAction *drive = action(QStringLiteral("cd%1").arg(d));
        drive->setText(m_cdDrives[d - 1]);
        drive->setVisible(true);
        drive->setEnabled(true);
    }
}

void MainWindow::setKeyboardIndicator(bool on)
{
    m_settings.keyboardIndicator = on;
    if (on)
        timer(TimerId::KeyboardIndicator).start();
    else
        timer(TimerId::KeyboardIndicator).stop();
}

void MainWindow::keyboardTick()
{
    const bool clockActive = isActiveWindow();
    // onTick decides from the current layout code and whether the clock is active if anything
    // should be shown; an empty result shows nothing.
    const std::optional<QString> code = m_layout.onTick(m_env.platform.keyboard->currentCode(), clockActive);
    if (!code)
        return;
    // The names file is read anew for each shown change, and the indicator appears at the cursor.
    const IniFile names(m_env.profile.deliveredFile(u"keybord.ini"));
    m_layoutWindow->showAt(layoutName(names, *code), m_env.cursorPos());
}

void MainWindow::toggleNote(int note)
{
    // The item's check has already flipped: checked means "open it".
    const bool open = action(QStringLiteral("note%1").arg(note))->isChecked();
    // Settings slot note-1 follows the check, so startServices reopens the note on the next start.
    m_settings.notes[note - 1] = open;
    if (open)
        m_env.platform.session->startNote(m_env.profile.programDir() + QStringLiteral("razezez"), note);
    else
        m_env.platform.session->closeNote(note);
}

void MainWindow::showScrollingLine(int index)
{
    // The text is read from the user's settings file on each call; key index+1 matches the 1-based
    // menu ids, and a missing entry shows Нет текста.
    const IniFile ini(m_env.profile.userFile(keys::settingsFile));
    m_env.platform.session->setMarqueeText(ini.readString(keys::scrollLine, QString::number(index + 1),
                                                 QStringLiteral("Нет текста")));
}

void MainWindow::toggleAutostart()
{
    QAction *a = action(QStringLiteral("autostart"));
    // The check follows the entry on disk, whatever the click made of it.
    m_env.platform.session->setAutostart(a->isChecked(), m_env.profile.programDir() + QStringLiteral("clock"));
    a->setChecked(m_env.platform.session->autostartEnabled());
}

void MainWindow::setTray(int drive, bool open)
{
    // Numbers come from the bound items cd1 to cd5, which can exceed the drives found.
    if (drive < 1 || drive > m_cdDrives.size())
        return;
    const QString error = m_env.platform.discs->setTray(m_cdDrives[drive - 1], open);
    // An empty string from the platform means the tray moved; any other text is the error to show.
    if (!error.isEmpty())
        m_env.prompts->message(QStringLiteral("Open/Close CD"), error, MessageIcon::Error);
}

} // namespace vremix::clock
