/*
 * Binds the three help menu items to topic numbers and keeps one shared help window. The window is
 * found by its name in the tool host and is created and adopted there on first use.
 */
#include "clock/core/ui/HelpTopics.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "common/ui/HelpWindow.h"

namespace vremix::clock {

HelpTopics::HelpTopics(const ClockContext &ctx, ToolWindowHost &tools, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools)
{
    // Each topic number n is loaded from help/n.txt in the delivered data, so 500, 501 and 502
    // need matching files.
    m_ctx.menu.bind(QStringLiteral("help"), [this] { show(500); });
    m_ctx.menu.bind(QStringLiteral("utilitiesHelp"), [this] { show(501); });
    m_ctx.menu.bind(QStringLiteral("appearanceHelp"), [this] { show(502); });
}

void HelpTopics::show(int topic)
{
    auto *help = qobject_cast<HelpWindow *>(m_tools.find(HelpWindow::windowName()));
    if (!help) {
        // The profile is copied into the lambda, so the help window can load topics without
        // referring back to this object.
        const Profile profile = m_ctx.profile;
        help = new HelpWindow(
            [profile](int t) {
                return profile.deliveredFile(QStringLiteral("help/%1.txt").arg(t));
            },
            m_ctx.prompts, applicationTitle());
        m_tools.adopt(help);
    }
    help->showTopic(topic);
}

} // namespace vremix::clock
