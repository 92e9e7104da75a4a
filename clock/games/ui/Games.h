#pragma once

#include "clock/games/logic/Game.h"

#include <QObject>

#include <functional>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::games {

// The menu item "Game" (Ctrl+G): opens the window of the five games with the
// champions table of the settings file, and writes the table back when the
// window closes.
class Games : public QObject
{
    Q_OBJECT
public:
    // `random` decides the games' chances; by default the system's source.
    Games(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
          std::function<void(int)> showHelp, Random random = {}, QObject *parent = nullptr);

    void open();

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    std::function<void(int)> m_showHelp;
    Random m_random;
};

} // namespace vremix::games
