/*
 * Names the games and supplies the default random source.
 */
#include "clock/games/logic/Game.h"

#include <QRandomGenerator>

namespace vremix::games {

QString gameTitle(Game game)
{
    switch (game) {
    case Game::Chain:
        return QStringLiteral("Цепочка");
    case Game::Speed:
        return QStringLiteral("Скорость");
    case Game::Puzzle:
        return QStringLiteral("Пятнашки");
    case Game::Guess:
        return QStringLiteral("Угадай");
    case Game::Medium:
        return QStringLiteral("Медиум ");
    }
    return {};
}

Random systemRandom()
{
    // bounded(count) gives 0 to count-1, and the +1 shifts that to 1..count: for 100, 1 to 100.
    return [](int count) { return int(QRandomGenerator::global()->bounded(count)) + 1; };
}

} // namespace vremix::games
