/*
 * Makes the Sun and Moon page from the stored location, the current date, the display's decimal
 * separator and the prompts. It writes the page's location back to the settings store when the
 * window closes.
 */
#include "clock/almanac/ui/SunAndMoon.h"

#include "clock/almanac/logic/Location.h"
#include "clock/almanac/ui/SunMoonTab.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/SettingsStore.h"
#include "common/IniFile.h"
#include "common/ui/ToolWindow.h"

namespace vremix::almanac {

SunAndMoon::SunAndMoon(const clock::ClockContext &ctx, std::function<void(int)> showHelp,
                       QObject *parent)
    : QObject(parent), m_ctx(ctx), m_showHelp(std::move(showHelp))
{
}

SunMoonTab *SunAndMoon::makePage(ToolWindow &window)
{
    auto *page = new SunMoonTab(readLocation(m_ctx.store.readFile()), m_ctx.now().date(),
                                m_ctx.display.decimalSeparator, m_ctx.prompts, m_showHelp);
    // The page is the connection's context, so the write runs only while the page exists. The
    // fields are read at closing, so the text as typed is what gets stored.
    connect(&window, &ToolWindow::closed, page, [this, page] {
        // The location's own keys, written at once; the settings save leaves
        // them alone.
        const Location location = page->location();
        // A failed write only logs a warning; the user sees no message.
        if (!m_ctx.store.writeKeys([&location](IniFile &ini) { writeLocation(ini, location); }))
            qWarning("clock: the Sun and Moon location could not be written");
    });
    return page;
}

} // namespace vremix::almanac
