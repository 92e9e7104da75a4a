/*
 * Holds the sixteen-cell board. shuffle and setCells reset the move count, click swaps a tile with
 * an adjacent empty cell and counts it, and solved and caption read the board.
 */
#include "clock/games/logic/Puzzle.h"

#include <algorithm>
#include <numeric>

namespace vremix::games {

Puzzle::Puzzle()
{
    std::iota(m_cells.begin(), m_cells.end(), 1);
}

void Puzzle::shuffle(const Random &random)
{
    // Each value is redrawn until it differs from those already placed before it.
    for (int i = 0; i < kCells; ++i) {
        const auto placed = m_cells.begin() + i;
        int value;
        do {
            value = random(kCells);
        } while (std::find(m_cells.begin(), placed, value) != placed);
        m_cells[i] = value;
    }
    m_moves = 0;
}

void Puzzle::setCells(const Cells &cells)
{
    m_cells = cells;
    m_moves = 0;
}

bool Puzzle::click(int p)
{
    if (p < 1 || p > kCells)
        return false;
    const auto emptyAt = [this](int q) { return m_cells[q - 1] == kEmpty; };
    int target = 0;
    // The bounds keep the neighbour in 1..16: cell 16 has no next, cell 1 no previous, 13-16 no
    // lower and 1-4 no upper. Cell 4 with the empty cell at 5 moves across the row end.
    if (p <= 15 && emptyAt(p + 1))
        target = p + 1;
    else if (p >= 2 && emptyAt(p - 1))
        target = p - 1;
    else if (p <= 12 && emptyAt(p + 4))
        target = p + 4;
    else if (p >= 5 && emptyAt(p - 4))
        target = p - 4;
    if (target == 0)
        return false;
    std::swap(m_cells[p - 1], m_cells[target - 1]);
    ++m_moves;
    return true;
}

bool Puzzle::solved() const
{
    for (int p = 1; p <= kCells; ++p) {
        if (m_cells[p - 1] != p)
            return false;
    }
    return true;
}

QString Puzzle::caption(int p) const
{
    const int value = m_cells[p - 1];
    return value == kEmpty ? QStringLiteral(" ") : QString::number(value);
}

} // namespace vremix::games
