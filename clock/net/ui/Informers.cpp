#include "clock/net/ui/Informers.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/net/logic/InformerFile.h"
#include "clock/net/logic/InformerPage.h"
#include "clock/net/ui/InformerSettingsWindow.h"
#include "clock/net/ui/InformerViewer.h"

namespace vremix::net {

Informers::Informers(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                     QString modulePath, std::function<void(int)> showHelp, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_modulePath(std::move(modulePath)),
      m_showHelp(std::move(showHelp))
{
    m_ctx.menu.bind(QStringLiteral("informerView"), [this] { openViewer(); });
    m_ctx.menu.bind(QStringLiteral("informerSettings"), [this] { openSettings(); });
}

QString Informers::informerFile() const
{
    return InformerFile::path(m_ctx.profile);
}

QString Informers::pagePath() const
{
    return InformerPage::path(InformerFile::folder(m_ctx.profile));
}

void Informers::openViewer()
{
    m_tools.open(InformerViewer::windowName(), [this] {
        return new InformerViewer(m_modulePath, informerFile(), pagePath(), m_ctx.prompts,
                                  m_showHelp);
    });
}

void Informers::openSettings()
{
    m_tools.open(InformerSettingsWindow::windowName(), [this] {
        return new InformerSettingsWindow(informerFile(), m_ctx.prompts, m_showHelp);
    });
}

} // namespace vremix::net
