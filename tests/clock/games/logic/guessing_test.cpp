// Угадай and Медиум, and what selecting a game does.
#include "clock/games/logic/GameSession.h"
#include "tests/clock/games/GameTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace vremix;
using namespace vremix::games;

namespace {

// Fixture for Угадай and Медиум: each test builds its own session through open() and scripts every
// random draw the session will make.
class GuessingTest : public ::testing::Test
{
protected:
    // Rebuilds the session over the given champion table. The sixteen values 1..16 are pushed
    // first because open() deals the Пятнашки board from the scripted source. The player is then
    // named Вася and `asked` is cleared, so later checks see only the draws the test itself
    // causes.
    void open(Champions champions = defaultChampions())
    {
        session = std::make_unique<GameSession>(champions, random.seam());
        QList<int> solved(16);
        std::iota(solved.begin(), solved.end(), 1);
        random.push(solved);
        session->open();
        session->setPlayerName(QStringLiteral("Вася"));
        random.asked.clear();
    }
    // The champion row of a game, found in the table through gameIndex().
    const ChampionRow &row(Game game) const { return session->champions()[gameIndex(game)]; }

    // Hands out the pushed values in order; `asked` collects the bound given to each draw and
    // left() counts the values not yet taken.
    test::ScriptedRandom random;
    std::unique_ptr<GameSession> session;
};

} // namespace

// Selecting Угадай hides one number drawn below 100, and every guess counts as an attempt.
TEST_F(GuessingTest, GuessSaysMoreOrLessAndCountsTheAttempts)
{
    open();
    random.push({42});
    session->select(Game::Guess);
    EXPECT_FALSE(session->fieldShown());
    EXPECT_EQ(session->status(), QStringLiteral("Готово"));
    EXPECT_EQ(session->hint(), QStringLiteral("Начали"));
    // Preparing Угадай draws exactly once, with the bound 100.
    EXPECT_EQ(random.asked, QList<int>{100});

    const struct
    {
        int position;
        const char *hint;
    } steps[] = {
        {50, "Меньше"}, {1, "Больше"}, {41, "Больше"}, {43, "Меньше"},
        {42, "Угадал"}, {42, "Угадал"}}; // the secret stays until the game is prepared again
    int attempts = 0;
    for (const auto &s : steps) {
        session->guess(s.position);
        EXPECT_EQ(session->hint(), QString::fromUtf8(s.hint)) << s.position;
        // The attempt count goes up on every guess, the correct ones included, so the sixth step
        // shows "6".
        EXPECT_EQ(session->status(), QString::number(++attempts));
    }
    // Five attempts beat the record of 10; the sixth, right again, keeps it.
    EXPECT_EQ(row(Game::Guess), (ChampionRow{QStringLiteral("Вася"), 5}));

    // The next secret, taken when the title click prepares the game again; the status returns to
    // "Готово".
    random.push({7});
    session->titleClicked(Game::Guess);
    EXPECT_EQ(session->status(), QStringLiteral("Готово"));
    session->guess(7);
    EXPECT_EQ(session->status(), QStringLiteral("1"));
    // One attempt is fewer than Вася's 5, so the row is taken again: fewer attempts win in Угадай.
    EXPECT_EQ(row(Game::Guess), (ChampionRow{QStringLiteral("Вася"), 1}));
}

TEST_F(GuessingTest, AFirstTryIsARecordUnlessTheRecordIsOneAlready)
{
    // A first-try win replaces the holder only when it is strictly fewer attempts; with a record
    // of 1 it ties, and Оля keeps the row.
    for (int record : {10, 2, 1}) {
        Champions table = defaultChampions();
        table[gameIndex(Game::Guess)] = {QStringLiteral("Оля"), record};
        // Each pass opens a fresh session, so a row won in one pass does not carry into the next.
        open(table);
        random.push({77});
        session->select(Game::Guess);
        session->guess(77);
        EXPECT_EQ(session->hint(), QStringLiteral("Угадал"));
        EXPECT_EQ(row(Game::Guess), (record > 1 ? ChampionRow{QStringLiteral("Вася"), 1}
                                                : ChampionRow{QStringLiteral("Оля"), 1}))
            << record;
    }
}

TEST_F(GuessingTest, MediumScoresByDistanceAndHidesANewNumberEachRound)
{
    open();
    // The secret for the first round; each later secret is pushed inside the loop.
    random.push({50});
    session->select(Game::Medium);
    EXPECT_FALSE(session->fieldShown());
    EXPECT_EQ(session->status(), QStringLiteral("Готово"));
    EXPECT_EQ(session->hint(), QStringLiteral("Начали"));

    // The score bands read from the table are: exact +1000, off by 3 or 4 +100, by 5 or 9 +50, by
    // 10 or 49 −10. So 0 −10 −10 +100 +100 +50 +50 +1000 −10 gives −10, −20, 80, 180, 230, 280,
    // 1280, 1270.
    const struct
    {
        int away; // from the secret 50, below when negative
        const char *hint;
        int score;
    } rounds[] = {{10, "Далеко", -10}, {-10, "Далеко", -20}, {3, "Близко", 80},
                  {-4, "Близко", 180}, {5, "Средне", 230},   {-9, "Средне", 280},
                  {0, "Угадал", 1280}, {49, "Далеко", 1270}};
    for (const auto &r : rounds) {
        // Every guess draws a new secret, and pushing 50 each time keeps the next round's distance
        // measured from 50.
        random.push({50});
        session->guess(50 + r.away);
        EXPECT_EQ(session->hint(), QString::fromUtf8(r.hint)) << r.away;
        EXPECT_EQ(session->status(), QString::number(r.score)) << r.away;
    }
    // Nine draws with the bound 100: one for selecting the game and one after each of the eight
    // guesses.
    EXPECT_EQ(random.asked, QList<int>(9, 100));
    // Checked after every round: the best score so far holds the row.
    EXPECT_EQ(row(Game::Medium), (ChampionRow{QStringLiteral("Вася"), 1280}));

    // Preparing again starts from 0.
    random.push({20});
    session->titleClicked(Game::Medium);
    random.push({1});
    // 31 is 11 away from the new secret 20, which falls in the −10 band, counted from 0.
    session->guess(31);
    EXPECT_EQ(session->status(), QStringLiteral("-10"));
}

// Selecting each game prepares it. Before that, a running Скорость game leaves a lit button, to
// check that the caption gets cleared.
TEST_F(GuessingTest, SelectingAGameMakesItReady)
{
    const struct
    {
        Game game;
        int draws; // what preparing draws
        const char *status;
        bool field;
    } cases[] = {{Game::Chain, 0, "Готово", true},
                 {Game::Speed, 0, "Готово", true},
                 {Game::Puzzle, 16, "0", true},
                 {Game::Guess, 1, "Готово", false},
                 {Game::Medium, 1, "Готово", false}};
    for (const auto &c : cases) {
        open();
        session->select(Game::Speed);
        session->titleClicked(Game::Speed);
        random.push({9});
        session->tick(); // a lit button to clear
        // Only the draws made by select() below should be counted.
        random.asked.clear();
        QList<int> deal(16);
        // Filling from the back gives the deal 16, 15, …, 1.
        std::iota(deal.rbegin(), deal.rend(), 1);
        // Exactly the number of values the game is expected to draw is pushed, so asked.size()
        // shows whether it drew more or fewer.
        random.push(deal.mid(0, c.draws));
        session->select(c.game);
        EXPECT_EQ(session->selected(), c.game);
        EXPECT_EQ(random.asked.size(), c.draws) << gameTitle(c.game).toStdString();
        EXPECT_EQ(session->status(), QString::fromUtf8(c.status))
            << gameTitle(c.game).toStdString();
        EXPECT_EQ(session->fieldShown(), c.field);
        // Captions: blank, or the freshly dealt board.
        for (int k = 1; k <= 16; ++k) {
            // For Пятнашки, cell k holds 17−k. Cell 1 holds 16, which is the value shown blank.
            const QString expected = c.game == Game::Puzzle
                                         ? (k == 1 ? QStringLiteral(" ") : QString::number(17 - k))
                                         : QStringLiteral(" ");
            // Угадай and Медиум hide the field, so their captions are not checked.
            if (c.field) {
                EXPECT_EQ(session->caption(k), expected) << k;
            }
        }
        // Selecting does not stop the timer.
        EXPECT_TRUE(session->timerRunning());
    }
}

// Title clicks and timer ticks act only for the selected game.
TEST_F(GuessingTest, OnlyTheSelectedGamesTitleAndTheTimerActForIt)
{
    open();
    session->select(Game::Speed);
    // Цепочка is not selected, so its title does not start the timer.
    session->titleClicked(Game::Chain);
    EXPECT_FALSE(session->timerRunning());
    session->titleClicked(Game::Speed);
    ASSERT_TRUE(session->timerRunning());
    // The Пятнашки deal, so that a draw made by the tick below would show up in left().
    random.push({4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    session->select(Game::Puzzle);
    session->tick(); // Пятнашки does not take ticks
    EXPECT_EQ(session->status(), QStringLiteral("0"));
    EXPECT_EQ(session->caption(1), QStringLiteral("4"));
    // All the pushed values went to the deal, so the tick drew nothing.
    EXPECT_EQ(random.left(), 0);
    session->guess(50); // nor guesses
    EXPECT_EQ(session->status(), QStringLiteral("0"));
    // The slider still writes its value into the hint while Пятнашки is selected.
    session->sliderMoved(37);
    EXPECT_EQ(session->hint(), QStringLiteral("37"));
}
