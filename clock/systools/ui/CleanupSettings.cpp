/*
 * Ties the menu's "cleanupSettings" action to the cleanup-rules window. The window is built from
 * the rules in the settings file and the cleanup's counters, writes the rules back through the
 * settings store, and refreshes its counters whenever a cleanup finishes.
 */
#include "clock/systools/ui/CleanupSettings.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/systools/logic/Cleanup.h"
#include "clock/systools/ui/CleanupSettingsWindow.h"
#include "common/IniFile.h"

namespace vremix::systools {

CleanupSettings::CleanupSettings(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                                 Cleanup &cleanup, std::function<void(int)> showHelp,
                                 QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_cleanup(cleanup),
      m_showHelp(std::move(showHelp))
{
    m_ctx.menu.bind(QStringLiteral("cleanupSettings"), [this] { open(); });
}

void CleanupSettings::open()
{
    // The lambda builds the window and returns it to the tool host, which is given the window's
    // name.
    m_tools.open(CleanupSettingsWindow::windowName(), [this] {
        auto *w = new CleanupSettingsWindow(
            readCleanupRulesForWindow(m_ctx.store.readFile(), m_cleanup.homeDir()),
            m_cleanup.counters(),
            [this](const QStringList &rules) {
                // A failed write is only logged; the edited rules are then not kept in the file.
                if (!m_ctx.store.writeKeys(
                        [&rules](IniFile &ini) { writeCleanupRules(ini, rules); }))
                    qWarning("clock: the cleanup rules could not be written");
            },
            m_showHelp);
        // A cleanup that ends while the window is open shows in its counters.
        connect(&m_cleanup, &Cleanup::finished, w,
                [this, w] { w->showCounters(m_cleanup.counters()); });
        return w;
    });
}

} // namespace vremix::systools
