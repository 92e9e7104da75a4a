#pragma once

#include "clock/systools/ui/ScreenSaverWindow.h"

#include <QObject>

#include <functional>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::systools {

// The menu items "Screen Saver" (Ctrl+Alt+S), which starts the desktop's
// screen saver now, and "Хранитель, оболочка, путь", which opens the window
// "Выбор заставки, оболочки, пути ". Without a screen saver service both
// stay greyed.
class ScreenSaver : public QObject
{
    Q_OBJECT
public:
    ScreenSaver(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                std::function<void(int)> showHelp, ScreenSaverWindow::ChooseFile chooseFile = {},
                QObject *parent = nullptr);

    void startNow();
    void openWindow();

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    std::function<void(int)> m_showHelp;
    ScreenSaverWindow::ChooseFile m_chooseFile;
};

} // namespace vremix::systools
