/*
 * Binds the two screen saver menu items to startNow and openWindow, and does so only when the
 * platform offers a screen saver service. startNow asks that service to start the saver; only when
 * its callback reports failure does it show a message naming what was tried. openWindow hands the
 * tool window host a factory, so the settings window is built only when the host asks for it.
 */
#include "clock/systools/ui/ScreenSaver.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "common/Prompts.h"
#include "common/platform/ScreenSaver.h"

namespace vremix::systools {

ScreenSaver::ScreenSaver(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                         std::function<void(int)> showHelp,
                         ScreenSaverWindow::ChooseFile chooseFile, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_showHelp(std::move(showHelp)),
      m_chooseFile(std::move(chooseFile))
{
    // Both methods dereference the service, so without one nothing is bound; a direct call to
    // either method needs the service to exist.
    if (!m_ctx.platform.screenSaver)
        return;
    m_ctx.menu.bind(QStringLiteral("screenSaver"), [this] { startNow(); });
    m_ctx.menu.bind(QStringLiteral("saverShellPath"), [this] { openWindow(); });
}

void ScreenSaver::startNow()
{
    // Without a saver the item would seem to do nothing at all: say why.
    m_ctx.platform.screenSaver->activate(this, [this](bool started) {
        if (started)
            return;
        m_ctx.beforeWindow();
        m_ctx.prompts.message(
            QStringLiteral("Screen Saver"),
            QStringLiteral("Хранитель экрана не запустился: его не запустили ни служба рабочего "
                           "стола org.freedesktop.ScreenSaver, ни программы xdg-screensaver "
                           "(пакет xdg-utils) и xscreensaver-command (пакет xscreensaver)."),
            MessageIcon::Information);
    });
}

void ScreenSaver::openWindow()
{
    m_tools.open(ScreenSaverWindow::windowName(), [this] {
        return new ScreenSaverWindow(*m_ctx.platform.screenSaver, m_ctx.prompts, m_showHelp,
                                     m_chooseFile);
    });
}

} // namespace vremix::systools
