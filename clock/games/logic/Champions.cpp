/*
 * Loads, saves and updates the champions table: defaults fill every row, the settings file
 * overrides them row by row under section Чемпион, and checkRecord replaces a row only when
 * beatsRecord says the result wins.
 */
#include "clock/games/logic/Champions.h"

#include "common/IniFile.h"
#include "common/NumberText.h"

namespace vremix::games {
namespace {

const QString kSection = QStringLiteral("Чемпион");
const QString kNobody = QStringLiteral("Неизвестен");
constexpr std::array<int, kGameCount> kDefaultScores = {8, 15, 250, 10, 100};

// Row r uses key 2r+1 for the name and 2r+2 for the score: row 0 uses 1 and 2, and row 4 (Медиум)
// uses 9 and 10.
QString nameKey(int row)
{
    return QString::number(2 * row + 1);
}

QString scoreKey(int row)
{
    return QString::number(2 * row + 2);
}

} // namespace

Champions defaultChampions()
{
    Champions c;
    for (int row = 0; row < kGameCount; ++row)
        c[row] = {kNobody, kDefaultScores[row]};
    return c;
}

Champions readChampions(const IniFile &settings)
{
    Champions c = defaultChampions();
    for (int row = 0; row < kGameCount; ++row) {
        c[row].name = settings.readString(kSection, nameKey(row), kNobody);
        const QString score =
            settings.readString(kSection, scoreKey(row), QString::number(kDefaultScores[row]));
        // A score that tryStrToInt rejects falls back to the row's default, for example 250 for
        // Пятнашки.
        c[row].score = tryStrToInt(score).value_or(kDefaultScores[row]);
    }
    return c;
}

void writeChampions(IniFile &settings, const Champions &champions)
{
    for (int row = 0; row < kGameCount; ++row) {
        settings.writeString(kSection, nameKey(row), champions[row].name);
        settings.writeString(kSection, scoreKey(row), QString::number(champions[row].score));
    }
}

bool beatsRecord(Game game, int result, int record)
{
    switch (game) {
    case Game::Puzzle:
    case Game::Guess:
        return result < record;
    case Game::Chain:
    case Game::Speed:
    case Game::Medium:
        return result > record;
    }
    // Reached only for a value outside the five enumerators.
    return false;
}

bool checkRecord(Champions &champions, Game game, int result, const QString &name)
{
    ChampionRow &row = champions[gameIndex(game)];
    if (!beatsRecord(game, result, row.score))
        return false;
    row = {name, result};
    return true;
}

} // namespace vremix::games
