// Пятнашки: the shuffle, the moves with reading-order neighbours, the win and
// its record.
#include "clock/games/logic/GameSession.h"
#include "clock/games/logic/Puzzle.h"
#include "tests/clock/games/GameTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QHash>
#include <gtest/gtest.h>

#include <deque>
#include <numeric>

using namespace vremix;
using namespace vremix::games;

namespace {

constexpr int E = Puzzle::kEmpty;

Puzzle::Cells solvedCells()
{
    Puzzle::Cells c;
    std::iota(c.begin(), c.end(), 1);
    return c;
}

// The solved board with the empty cell swapped into cell `empty`.
Puzzle::Cells emptyAt(int empty)
{
    Puzzle::Cells c = solvedCells();
    std::swap(c[empty - 1], c[15]);
    return c;
}

QStringList captions(const GameSession &s)
{
    QStringList out;
    for (int k = 1; k <= GameSession::kButtons; ++k)
        out << s.caption(k);
    return out;
}

} // namespace

TEST(PuzzleShuffle, FillsTheCellsInOrderDrawingAgainUntilTheValueIsNew)
{
    test::ScriptedRandom random;
    // 7 twice and 16 three times: the repeats are drawn again.
    random.push({7, 7, 16, 1, 16, 2, 16, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2, 16});
    Puzzle puzzle;
    puzzle.click(15); // a move to count
    puzzle.shuffle(random.seam());
    EXPECT_EQ(puzzle.cells(),
              (Puzzle::Cells{7, 16, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(puzzle.moves(), 0);
    EXPECT_EQ(random.left(), 2); // nothing more was drawn than needed
    EXPECT_EQ(random.asked, QList<int>(random.asked.size(), 16));
    EXPECT_EQ(puzzle.caption(1), QStringLiteral("7"));
    EXPECT_EQ(puzzle.caption(2), QStringLiteral(" "));
}

TEST(PuzzleMoves, ATileMovesOnlyIntoAnEmptyNeighbourInReadingOrder)
{
    const struct
    {
        int empty;
        int clicked;
        bool moves;
    } cases[] = {
        {5, 4, true},    {4, 5, true},   {9, 8, true},  {8, 9, true},    {13, 12, true},
        {12, 13, true},  {7, 6, true},   {6, 7, true},  {10, 6, true},   {6, 10, true},
        {16, 12, true},  {1, 5, true},   {5, 3, false}, {16, 1, false},  {1, 16, false},
        {16, 11, false}, {6, 11, false}, {5, 5, false}, {13, 16, false}, {4, 8, true},
    };
    for (const auto &c : cases) {
        Puzzle puzzle;
        puzzle.setCells(emptyAt(c.empty));
        const Puzzle::Cells before = puzzle.cells();
        EXPECT_EQ(puzzle.click(c.clicked), c.moves)
            << c.clicked << " with the empty cell at " << c.empty;
        Puzzle::Cells expected = before;
        if (c.moves)
            std::swap(expected[c.empty - 1], expected[c.clicked - 1]);
        EXPECT_EQ(puzzle.cells(), expected) << c.clicked << " with the empty cell at " << c.empty;
        EXPECT_EQ(puzzle.moves(), c.moves ? 1 : 0);
    }
}

// A classic 15-puzzle reaches only half the arrangements. With the moves
// across a row's end every arrangement of the lower two rows (the empty cell
// included) can be reached from the solved board, and as every move can be
// undone, every such arrangement can be solved.
TEST(PuzzleMoves, EveryArrangementOfTheLowerRowsCanBeSolved)
{
    auto key = [](const Puzzle::Cells &c) {
        quint64 k = 0;
        for (int i = 8; i < 16; ++i)
            k = k * 16 + quint64(c[i] - 1);
        return k;
    };
    QHash<quint64, bool> seen;
    std::deque<Puzzle::Cells> queue{solvedCells()};
    seen.insert(key(solvedCells()), true);
    while (!queue.empty()) {
        const Puzzle::Cells cells = queue.front();
        queue.pop_front();
        for (int p = 9; p <= 16; ++p) {
            Puzzle puzzle;
            puzzle.setCells(cells);
            if (!puzzle.click(p))
                continue;
            ASSERT_EQ(std::vector<int>(puzzle.cells().begin(), puzzle.cells().begin() + 8),
                      std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8}));
            const quint64 k = key(puzzle.cells());
            if (!seen.contains(k)) {
                seen.insert(k, true);
                queue.push_back(puzzle.cells());
            }
        }
    }
    EXPECT_EQ(seen.size(), 40320); // 8!
}

class PuzzleSessionTest : public ::testing::Test
{
protected:
    // The window opens on a given board.
    void open(const Puzzle::Cells &cells, Champions champions = defaultChampions())
    {
        session = std::make_unique<GameSession>(champions, random.seam());
        random.push(QList<int>(cells.begin(), cells.end()));
        session->open();
        ASSERT_EQ(session->puzzle().cells(), cells);
    }
    test::ScriptedRandom random;
    std::unique_ptr<GameSession> session;
};

TEST_F(PuzzleSessionTest, OpeningDealsTheBoardAndShowsNoMoves)
{
    open({3, 1, 2, E, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 4});
    EXPECT_EQ(session->selected(), Game::Puzzle);
    EXPECT_TRUE(session->fieldShown());
    EXPECT_EQ(session->status(), QStringLiteral("0"));
    EXPECT_EQ(captions(*session).join(u','),
              QStringLiteral("3,1,2, ,5,6,7,8,9,10,11,12,13,14,15,4"));
}

TEST_F(PuzzleSessionTest, ATileMovesIntoTheEmptyCellAndAStuckClickOnlyRefreshes)
{
    open({1, 2, 3, 4, E, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 5});
    session->buttonClicked(4); // cell 4 touches cell 5 across the row's end
    EXPECT_EQ(session->caption(5), QStringLiteral("4"));
    EXPECT_EQ(session->caption(4), QStringLiteral(" "));
    EXPECT_EQ(session->status(), QStringLiteral("1"));

    session->buttonClicked(16); // no empty neighbour
    EXPECT_EQ(session->status(), QStringLiteral("1"));
    EXPECT_EQ(session->caption(16), QStringLiteral("5"));
    EXPECT_EQ(session->caption(4), QStringLiteral(" "));
}

TEST_F(PuzzleSessionTest, AWinBelowTheRecordTakesTheRowAndOneAtTheRecordDoesNot)
{
    const struct
    {
        int moves;
        bool record;
    } cases[] = {{1, true}, {2, true}, {249, true}, {250, false}, {251, false}};
    for (const auto &c : cases) {
        // One move from the end for an odd count, two for an even one; the
        // moves before go back and forth beside the empty cell.
        const bool odd = c.moves % 2 == 1;
        open(odd ? emptyAt(15)
                 : Puzzle::Cells{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, E, 14, 15});
        session->setPlayerName(QStringLiteral("Вася"));
        const int empty = odd ? 15 : 14;
        const int last = odd ? 1 : 2;
        for (int i = 0; i < (c.moves - last) / 2; ++i) {
            session->buttonClicked(empty - 1);
            session->buttonClicked(empty);
        }
        if (!odd)
            session->buttonClicked(15);
        ASSERT_EQ(session->status(), QString::number(c.moves - 1)) << c.moves;
        session->buttonClicked(16);
        EXPECT_EQ(session->status(), QStringLiteral("Победа!!!")) << c.moves;
        const ChampionRow row = session->champions()[gameIndex(Game::Puzzle)];
        EXPECT_EQ(row, (c.record ? ChampionRow{QStringLiteral("Вася"), c.moves}
                                 : ChampionRow{QStringLiteral("Неизвестен"), 250}))
            << c.moves;
    }
}

TEST_F(PuzzleSessionTest, TheGameGoesOnAfterAWin)
{
    open(emptyAt(15));
    session->buttonClicked(16);
    ASSERT_EQ(session->status(), QStringLiteral("Победа!!!"));
    session->buttonClicked(15);
    EXPECT_EQ(session->status(), QStringLiteral("2"));
    EXPECT_EQ(session->caption(16), QStringLiteral("15"));
}
