#pragma once

#include "clock/games/logic/Game.h"

#include <QString>

#include <array>

namespace vremix {
class IniFile;
}

namespace vremix::games {

// One row of "Победители": who holds the record of a game, and the record.
struct ChampionRow
{
    QString name;
    int score = 0;
    bool operator==(const ChampionRow &) const = default;
};

// The rows in game order (Цепочка, Скорость, Пятнашки, Угадай, Медиум).
using Champions = std::array<ChampionRow, kGameCount>;

// "Неизвестен" everywhere, with the scores 8, 15, 250, 10 and 100.
Champions defaultChampions();

// Section "Чемпион" of the settings file: keys "1" to "10", each row's name
// then its score. A missing key reads as its default, and so does a score
// that is no whole number (an edited file): the row then shows the default
// and the next write puts it back, instead of every record check failing.
Champions readChampions(const IniFile &settings);
void writeChampions(IniFile &settings, const Champions &champions);

// Whether a result takes the record: more points for Цепочка, Скорость and
// Медиум, fewer moves or attempts for Пятнашки and Угадай. A tie keeps the
// old champion.
bool beatsRecord(Game game, int result, int record);

// Puts the result and the player's name into the game's row when it beats the
// record; true when it did.
bool checkRecord(Champions &champions, Game game, int result, const QString &name);

} // namespace vremix::games
