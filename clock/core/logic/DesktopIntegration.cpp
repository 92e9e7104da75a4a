/*
 * Binds the desktop-related menu items to actions and keeps their checks and captions in step with
 * the stored desktop settings. The constructor binds the items and syncs them at once. start()
 * then does the work that touches the session and the drives: it reopens notes, reads the
 * autostart entry and lists up to five optical drives. Toggling a note updates the store before
 * starting or closing the note process, and tray actions find a drive by its one-based menu
 * number.
 */
#include "clock/core/logic/DesktopIntegration.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "common/Prompts.h"
#include "common/platform/Desktop.h"
#include "common/platform/PowerService.h"

namespace vremix::clock {
namespace {

constexpr int kTrayItems = 5;

} // namespace

DesktopIntegration::DesktopIntegration(const ClockContext &ctx, QObject *parent)
    : QObject(parent), m_ctx(ctx)
{
    MenuBinder &menu = m_ctx.menu;
    // Menu ids are one-based, note1 to note5 and scroll1 to scroll5, while the scroll lambdas pass
    // a zero-based index.
    for (int n = 1; n <= kNotes; ++n)
        menu.bind(QStringLiteral("note%1").arg(n), [this, n] { toggleNote(n); });
    for (int i = 0; i < kScrollTexts; ++i)
        menu.bind(QStringLiteral("scroll%1").arg(i + 1), [this, i] { showScrollingLine(i); });
    menu.bind(QStringLiteral("autostart"), [this] { toggleAutostart(); });
    // The items cd1 to cd5 are bound even when fewer drives exist; setTray ignores the numbers
    // that have no drive.
    for (int d = 1; d <= kTrayItems; ++d) {
        menu.bind(QStringLiteral("cd%1Open").arg(d), [this, d] { setTray(d, true); });
        menu.bind(QStringLiteral("cd%1Close").arg(d), [this, d] { setTray(d, false); });
    }
    connect(&m_ctx.store, &SettingsStore::changed, this, &DesktopIntegration::followSettings);
    followSettings();
}

void DesktopIntegration::followSettings()
{
    const DesktopSettings &d = m_ctx.store.get().desktop;
    for (int i = 0; i < kNotes; ++i)
        m_ctx.menu.setChecked(QStringLiteral("note%1").arg(i + 1), d.notes[i]);
    // Captions show the first 10 characters plus "...", so "Good morning all" becomes "Good
    // morni...".
    for (int i = 0; i < kScrollTexts; ++i)
        m_ctx.menu.setText(QStringLiteral("scroll%1").arg(i + 1),
                           d.scrollTexts[i].left(10) + QStringLiteral("..."));
}

QString DesktopIntegration::noteProgram() const
{
    return m_ctx.profile.programDir() + QStringLiteral("razezez");
}

void DesktopIntegration::start()
{
    const DesktopSettings &d = m_ctx.store.get().desktop;
    for (int n = 1; n <= kNotes; ++n) {
        if (d.notes[n - 1])
            m_ctx.platform.session->startNote(noteProgram(), n);
    }
    m_ctx.menu.setChecked(QStringLiteral("autostart"), m_ctx.platform.session->autostartEnabled());

    // mid(0, kTrayItems) keeps at most the first five drives; with no drives, no cd item is
    // changed.
    m_cdDrives = m_ctx.platform.discs->drives().mid(0, kTrayItems);
    for (int d = 1; d <= int(m_cdDrives.size()); ++d) {
        const QString id = QStringLiteral("cd%1").arg(d);
        m_ctx.menu.setText(id, m_cdDrives[d - 1]);
        m_ctx.menu.setVisible(id, true);
        m_ctx.menu.setEnabled(id, true, {});
    }
}

void DesktopIntegration::toggleNote(int note)
{
    // The item's check has already flipped: checked means "open it".
    const bool open = m_ctx.menu.isChecked(QStringLiteral("note%1").arg(note));
    // note is one-based, so note 1 maps to notes[0]. The store is updated before the process is
    // started or closed.
    m_ctx.store.update([&](ClockSettings &s) { s.desktop.notes[note - 1] = open; });
    if (open)
        m_ctx.platform.session->startNote(noteProgram(), note);
    else
        m_ctx.platform.session->closeNote(note);
}

// Falls back to the text "Нет текста" when the file has no entry for that line.
void DesktopIntegration::showScrollingLine(int index)
{
    // The file is the truth: the settings dialog writes these texts at once.
    m_ctx.platform.session->setMarqueeText(m_ctx.store.readFile().readString(
        keys::scrollLine, QString::number(index + 1), QStringLiteral("Нет текста")));
}

void DesktopIntegration::toggleAutostart()
{
    const QString id = QStringLiteral("autostart");
    // The check follows the entry on disk, whatever the click made of it.
    m_ctx.platform.session->setAutostart(m_ctx.menu.isChecked(id),
                                         m_ctx.profile.programDir() + QStringLiteral("clock"));
    m_ctx.menu.setChecked(id, m_ctx.platform.session->autostartEnabled());
}

void DesktopIntegration::setTray(int drive, bool open)
{
    // drive is one-based; with two drives found, cd3Open returns here without touching any tray.
    if (drive < 1 || drive > m_cdDrives.size())
        return;
    const QString error = m_ctx.platform.discs->setTray(m_cdDrives[drive - 1], open);
    if (!error.isEmpty())
        m_ctx.prompts.message(QStringLiteral("Open/Close CD"), error, MessageIcon::Error);
}

} // namespace vremix::clock
