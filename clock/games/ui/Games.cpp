/*
 * Binds the menu command "game" to open(), which hands the tool-window host a factory for the
 * "Game" window. Each window built that way gets the champions table read from the store's file,
 * this object's random source, the help callback and a save callback that writes only the
 * champions keys.
 */
#include "clock/games/ui/Games.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/games/logic/Champions.h"
#include "clock/games/ui/GameWindow.h"
#include "common/IniFile.h"

namespace vremix::games {

// An empty `random` is replaced by systemRandom(); the one stored here is copied into each window
// that open() builds.
Games::Games(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
             std::function<void(int)> showHelp, Random random, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_showHelp(std::move(showHelp)),
      m_random(random ? std::move(random) : systemRandom())
{
    m_ctx.menu.bind(QStringLiteral("game"), [this] { open(); });
}

void Games::open()
{
    m_tools.open(GameWindow::windowName(), [this] {
        // The champions are read from the store's file each time the factory runs, not from a copy
        // held by this object.
        return new GameWindow(
            readChampions(m_ctx.store.readFile()), m_random,
            [this](const Champions &champions) {
                // The table's own keys, written at once; the settings save
                // leaves the section alone.
                if (!m_ctx.store.writeKeys(
                        [&champions](IniFile &ini) { writeChampions(ini, champions); }))
                    qWarning("clock: the champions table could not be written");
            },
            m_showHelp);
    });
}

} // namespace vremix::games
