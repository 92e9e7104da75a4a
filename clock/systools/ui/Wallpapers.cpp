/*
 * Builds the wallpaper changer over a Qt renderer and hands out tab pages bound to it.
 */
#include "clock/systools/ui/Wallpapers.h"

#include "common/ui/ToolWindow.h"

namespace vremix::systools {

Wallpapers::Wallpapers(const clock::ClockContext &ctx, WallpaperTab::Dialogs dialogs,
                       QObject *parent)
    : QObject(parent), m_changer(ctx, m_renderer), m_dialogs(std::move(dialogs))
{
}

WallpaperTab *Wallpapers::makePage(ToolWindow &window)
{
    auto *page = new WallpaperTab(m_changer, m_dialogs);
    // The page's values reach the changer only when the tool window closes.
    connect(&window, &ToolWindow::closed, page, [page] { page->takeOver(); });
    return page;
}

} // namespace vremix::systools
