/*
 * Ties the menu's "notes" command to opening the notebook window through the tool window host. The
 * host gets a factory that builds the window with the page, secret and clear-text file paths from
 * the user's profile. The password options live here in m_passwords and are handed to each new
 * window by reference.
 */
#include "clock/organizer/ui/Notebook.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/organizer/logic/OrganizerFiles.h"
#include "clock/organizer/ui/NotebookWindow.h"

namespace vremix::organizer {

Notebook::Notebook(const clock::ClockContext &ctx, clock::ToolWindowHost &tools, BlockCrypt &crypt,
                   std::function<void(int)> showHelp, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_crypt(crypt), m_showHelp(std::move(showHelp))
{
    m_ctx.menu.bind(QStringLiteral("notes"), [this] { open(); });
}

void Notebook::open()
{
    m_tools.open(NotebookWindow::windowName(), [this] {
        NotebookWindow::Files files;
        // kPageFiles and files.pages are walked by the same index, so page i of the window reads
        // kPageFiles[i].
        for (size_t i = 0; i < kPageFiles.size(); ++i)
            files.pages[i] = m_ctx.profile.userFile(kPageFiles[i]);
        files.secret = m_ctx.profile.userFile(files::kSecretPage);
        files.secretClearText = m_ctx.profile.userFile(files::kSecretClearText);
        return new NotebookWindow(std::move(files), m_passwords, m_crypt, m_ctx.profile.userName(),
                                  m_ctx.now, m_ctx.display, m_ctx.prompts, m_showHelp);
    });
}

} // namespace vremix::organizer
