#include "clock/net/ui/SmsSender.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "common/CredentialFiles.h"

namespace vremix::net {

SmsSender::SmsSender(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                     std::function<void(int)> showHelp, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_showHelp(std::move(showHelp))
{
    m_ctx.menu.bind(QStringLiteral("sms"), [this] { open(); });
}

SmsFiles SmsSender::files(const clock::ClockContext &ctx)
{
    const Profile &p = ctx.profile;
    // The gateways are shared by the users; the delivered list is read until
    // the first change is kept in the data folder.
    return {p.userFile(smskeys::file),        p.userFile(credentialfiles::kBook),
            p.sharedFile(u"shluz.ini"),       p.deliveredFile(u"shluz.ini"),
            p.deliveredFile(u"translit.ini"), ctx.store.path()};
}

void SmsSender::open()
{
    m_tools.open(SmsWindow::windowName(), [this] {
        return new SmsWindow(files(m_ctx), m_ctx.platform.protection, m_ctx.prompts, m_ctx.now,
                             m_showHelp);
    });
}

} // namespace vremix::net
