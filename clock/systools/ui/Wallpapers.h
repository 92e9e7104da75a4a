#pragma once

#include "clock/systools/logic/WallpaperChanger.h"
#include "clock/systools/ui/WallpaperImageRenderer.h"
#include "clock/systools/ui/WallpaperTab.h"

#include <QObject>

namespace vremix {
class ToolWindow;
}

namespace vremix::systools {

// The wallpaper changer with its pictures made by Qt, and its tab "Обои" of
// the window "Разное", whose values go to the changer when the window closes.
class Wallpapers : public QObject
{
    Q_OBJECT
public:
    explicit Wallpapers(const clock::ClockContext &ctx, WallpaperTab::Dialogs dialogs = {},
                        QObject *parent = nullptr);

    WallpaperChanger &changer() { return m_changer; }
    WallpaperTab *makePage(ToolWindow &window);

private:
    WallpaperImageRenderer m_renderer;
    WallpaperChanger m_changer;
    WallpaperTab::Dialogs m_dialogs;
};

} // namespace vremix::systools
