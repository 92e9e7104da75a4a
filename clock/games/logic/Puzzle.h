#pragma once

#include "clock/games/logic/Game.h"

#include <QString>

#include <array>

namespace vremix::games {

// Пятнашки: sixteen cells in reading order holding 1 to 16, where 16 is the
// empty cell. Neighbours are taken in reading order, so the last cell of a
// row and the first of the next one touch as well (4 and 5, 8 and 9, 12 and
// 13). That odd loop through a row's end lets every arrangement be solved,
// so a uniform shuffle needs no parity check.
class Puzzle
{
public:
    static constexpr int kCells = 16;
    static constexpr int kEmpty = 16;
    using Cells = std::array<int, kCells>;

    // Solved: 1 to 15 and the empty cell last.
    Puzzle();

    // A uniformly random arrangement: the cells are filled one after the
    // other, each drawing again until its value is new. The move count goes
    // back to 0.
    void shuffle(const Random &random);
    // A given arrangement, with the move count at 0.
    void setCells(const Cells &cells);

    // A click on cell `p` (1-16) moves its tile into the empty cell when that
    // is the next, the previous, the lower or the upper cell, and counts the
    // move. True when a tile moved.
    bool click(int p);

    bool solved() const;
    int moves() const { return m_moves; }
    const Cells &cells() const { return m_cells; }
    // The button caption of cell `p`: its value, a blank for the empty cell.
    QString caption(int p) const;

private:
    Cells m_cells;
    int m_moves = 0;
};

} // namespace vremix::games
