/*
 * Binds the menu command "misc" to opening the "Разное" window through the tool-window host.
 */
#include "clock/almanac/ui/Miscellany.h"

#include "clock/almanac/ui/MiscWindow.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/ToolWindowHost.h"

namespace vremix::almanac {

Miscellany::Miscellany(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                       const MiscTabs &tabs, QObject *parent)
    : QObject(parent), m_tools(tools), m_tabs(tabs)
{
    ctx.menu.bind(QStringLiteral("misc"), [this] { open(); });
}

void Miscellany::open()
{
    // The host gets the window name and a factory. The factory reads m_tabs when it is called, not
    // when the command is bound.
    m_tools.open(MiscWindow::windowName(), [this] { return new MiscWindow(m_tabs); });
}

} // namespace vremix::almanac
