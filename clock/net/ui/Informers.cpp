/*
 * Wires the "Информер" submenu to the informer viewer, a separate program run through
 * InformerViewerProcess, and to the settings window opened through the tool-window host. Help
 * requests and failures of the viewer process come back as signals: the first are forwarded to
 * showHelp, the second are shown as error boxes. The informer file and page paths are worked out
 * from the profile on each call.
 */
#include "clock/net/ui/Informers.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/net/logic/InformerFile.h"
#include "clock/net/logic/InformerPage.h"
#include "clock/net/logic/InformerViewerProcess.h"
#include "clock/net/ui/InformerSettingsWindow.h"
#include "common/Prompts.h"

namespace vremix::net {

Informers::Informers(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                     QString viewerProgram, std::function<void(int)> showHelp, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_showHelp(std::move(showHelp)),
      m_viewer(std::make_unique<InformerViewerProcess>(std::move(viewerProgram)))
{
    // The viewer asks for help by topic number, and the clock shows that topic.
    connect(m_viewer.get(), &InformerViewerProcess::helpRequested, this,
            [this](int topic) { m_showHelp(topic); });
    connect(m_viewer.get(), &InformerViewerProcess::failed, this, [this](const QString &why) {
        m_ctx.prompts.message(clock::applicationTitle(), why, MessageIcon::Error);
    });
    // The menu reaches these actions only through these ids; the lambdas capture `this`, so the
    // bindings rely on this object staying alive.
    m_ctx.menu.bind(QStringLiteral("informerView"), [this] { openViewer(); });
    m_ctx.menu.bind(QStringLiteral("informerSettings"), [this] { openSettings(); });
}

QString Informers::informerFile() const
{
    // Worked out from m_ctx.profile on each call, so it always follows the current profile.
    return InformerFile::path(m_ctx.profile);
}

QString Informers::pagePath() const
{
    return InformerPage::path(InformerFile::folder(m_ctx.profile));
}

Informers::~Informers() = default;

QString Informers::viewerProgram(const QString &programDir)
{
    // The name is appended directly, so programDir must end with a separator.
    return programDir + InformerViewerProcess::programName();
}

void Informers::openViewer()
{
    // The viewer gets the informer file and the page path as its arguments.
    m_viewer->open({informerFile(), pagePath()});
}

void Informers::closeViewer()
{
    m_viewer->close();
}

void Informers::openSettings()
{
    // The window name is the key handed to the host; the lambda builds the window only when the
    // host calls it.
    m_tools.open(InformerSettingsWindow::windowName(), [this] {
        return new InformerSettingsWindow(informerFile(), m_ctx.prompts, m_showHelp);
    });
}

} // namespace vremix::net
