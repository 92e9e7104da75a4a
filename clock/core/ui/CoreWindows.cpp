/*
 * Binds the settings, journal and date-and-time menu items to tool windows opened through the
 * host. Each window is built by a factory that runs only when the host calls it. Settings pages
 * gathered from subsystems are handed to the settings dialog as it is built.
 */
#include "clock/core/ui/CoreWindows.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/EventJournal.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/DateTimeWindow.h"
#include "clock/core/ui/HelpTopics.h"
#include "clock/core/ui/JournalWindow.h"
#include "clock/core/ui/SettingsDialog.h"
#include "clock/core/ui/ToolWindowHost.h"

namespace vremix::clock {

CoreWindows::CoreWindows(const ClockContext &ctx, ToolWindowHost &tools, HelpTopics &help,
                         Placement &placement, PowerActions &power, EventJournal &journal,
                         QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_help(help), m_placement(placement),
      m_power(power), m_journal(journal)
{
    MenuBinder &menu = m_ctx.menu;
    menu.bind(QStringLiteral("settings"), [this] { openSettings(); });
    menu.bind(QStringLiteral("journalView"), [this] {
        // The viewer gets the journal's file path, not the journal object.
        m_tools.open(JournalWindow::windowName(),
                     [this] { return new JournalWindow(m_journal.path()); });
    });
    menu.bind(QStringLiteral("dateTime"), [this] {
        m_tools.open(DateTimeWindow::windowName(), [this] {
            // The window shares the context's clock function, display formats, system clock and
            // prompts. Its help requests go to HelpTopics.
            return new DateTimeWindow(m_ctx.now, m_ctx.display, *m_ctx.platform.systemClock,
                                      m_ctx.prompts, [this](int topic) { m_help.show(topic); });
        });
    });
}

void CoreWindows::openSettings()
{
    m_tools.open(SettingsDialog::windowName(), [this] {
        // m_pages is passed as it stands when the factory runs, together with a help callback.
        return new SettingsDialog(
            m_ctx, m_placement, m_power, [this](int topic) { m_help.show(topic); }, m_pages);
    });
}

} // namespace vremix::clock
