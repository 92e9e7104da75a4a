/*
 * Binds the menu's "diary" command to opening the diary tool window. It hands the host a factory
 * that builds a DiaryWindow on the profile's diary file, with the date read from the clock context
 * each time the window asks for today.
 */
#include "clock/organizer/ui/Diary.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/organizer/logic/OrganizerFiles.h"
#include "clock/organizer/ui/DiaryWindow.h"

namespace vremix::organizer {

Diary::Diary(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
             std::function<void(int)> showHelp, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_showHelp(std::move(showHelp))
{
    m_ctx.menu.bind(QStringLiteral("diary"), [this] { open(); });
}

void Diary::open()
{
    m_tools.open(DiaryWindow::windowName(), [this] {
        return new DiaryWindow(
            m_ctx.profile.userFile(files::kDiary), [this] { return m_ctx.now().date(); },
            m_ctx.display, m_ctx.prompts, m_showHelp);
    });
}

} // namespace vremix::organizer
