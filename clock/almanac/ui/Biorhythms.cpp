#include "clock/almanac/ui/Biorhythms.h"

#include "clock/almanac/logic/BiorhythmDates.h"
#include "clock/almanac/ui/BiorhythmsWindow.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "common/IniFile.h"

namespace vremix::almanac {

Biorhythms::Biorhythms(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                       std::function<void(int)> showHelp, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_showHelp(std::move(showHelp))
{
    m_ctx.menu.bind(QStringLiteral("biorhythms"), [this] { open(); });
}

void Biorhythms::open()
{
    // Each opening makes a fresh window, which reads the keys as it shows
    // and writes them all back when it closes; the settings save leaves them
    // alone.
    m_tools.open(BiorhythmsWindow::windowName(), [this] {
        return new BiorhythmsWindow(
            readBiorhythmDates(m_ctx.store.readFile()), m_ctx.now().date(), m_ctx.display,
            [this](const BiorhythmDates &dates) {
                if (!m_ctx.store.writeKeys(
                        [&dates](IniFile &ini) { writeBiorhythmDates(ini, dates); }))
                    qWarning("clock: the biorhythm dates could not be written");
            },
            m_showHelp);
    });
}

} // namespace vremix::almanac
