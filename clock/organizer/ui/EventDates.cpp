/*
 * Binds the menu's "events" command to opening the dated-entries tool window. It hands the host a
 * factory that builds an EventsWindow on the profile's events file, with prompts, the help
 * callback, and a callback that reads today's date from the clock context.
 */
#include "clock/organizer/ui/EventDates.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/organizer/logic/OrganizerFiles.h"
#include "clock/organizer/ui/EventsWindow.h"

namespace vremix::organizer {

EventDates::EventDates(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                       std::function<void(int)> showHelp, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_showHelp(std::move(showHelp))
{
    m_ctx.menu.bind(QStringLiteral("events"), [this] { open(); });
}

void EventDates::open()
{
    m_tools.open(EventsWindow::windowName(), [this] {
        return new EventsWindow(
            m_ctx.profile.userFile(files::kEvents), [this] { return m_ctx.now().date(); },
            m_ctx.prompts, m_showHelp);
    });
}

} // namespace vremix::organizer
