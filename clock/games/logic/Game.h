#pragma once

#include <QString>

#include <functional>

namespace vremix::games {

// The five games of the window "Game", numbered as their radio buttons and
// their rows of the champions table.
enum class Game
{
    Chain = 1, // Цепочка
    Speed,     // Скорость
    Puzzle,    // Пятнашки
    Guess,     // Угадай
    Medium,    // Медиум
};

inline constexpr int kGameCount = 5;

inline int gameIndex(Game game)
{
    return int(game) - 1;
}

// The titles as the window shows them ("Медиум " keeps its trailing blank).
QString gameTitle(Game game);

// A uniformly drawn whole number from 1 to `count`. The games take it from
// their caller, so a test decides every button lit and every number hidden.
using Random = std::function<int(int count)>;

// The program's own source: a generator seeded by the system, so two windows
// opened within one second do not deal the same game.
Random systemRandom();

} // namespace vremix::games
