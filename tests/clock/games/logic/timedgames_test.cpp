// Цепочка and Скорость: the games the timer drives.
#include "clock/games/logic/GameSession.h"
#include "tests/clock/games/GameTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace vremix;
using namespace vremix::games;

namespace {

// Fixture for the timed games. It keeps one session as a member, and tests that need a clean game
// swap in a freshly built one.
class TimedGamesTest : public ::testing::Test
{
protected:
    // Pushes the solved board before open(), because opening deals Пятнашки from the scripted
    // source.
    TimedGamesTest()
    {
        QList<int> solved(16);
        std::iota(solved.begin(), solved.end(), 1);
        random.push(solved);
        session.open();
        session.setPlayerName(QStringLiteral("Вася"));
    }
    // Selecting only prepares the game; the title click of the selected game starts it.
    void startGame(Game game)
    {
        session.select(game);
        session.titleClicked(game);
    }
    // The captions that are not blank, as "button:caption".
    QStringList written() const
    {
        QStringList out;
        for (int k = 1; k <= GameSession::kButtons; ++k) {
            // A blank caption is a single space.
            if (session.caption(k) != QStringLiteral(" "))
                out << QStringLiteral("%1:%2").arg(k).arg(session.caption(k));
        }
        return out;
    }
    // Цепочка: the next round is drawn as `buttons` and shown, one tick a
    // button, until the game asks to repeat it.
    void showRound(const QList<int> &buttons)
    {
        // Цепочка shows its buttons at 700 ms a tick.
        ASSERT_TRUE(session.timerRunning());
        ASSERT_EQ(session.timerInterval(), 700);
        random.push(buttons);
        // The first tick draws the whole round and switches the status to "Запоминай".
        session.tick();
        ASSERT_EQ(session.status(), QStringLiteral("Запоминай"));
        for (int i = 0; i < buttons.size(); ++i) {
            session.tick();
            // Each tick shows only the current button, captioned with its 1-based place in the
            // round; the previous caption is already blank.
            ASSERT_EQ(written(), QStringList{QStringLiteral("%1:%2").arg(buttons[i]).arg(i + 1)});
        }
        // One tick after the last button clears the field, asks for the repeat and stops the timer
        // until the round is clicked.
        session.tick();
        ASSERT_EQ(session.status(), QStringLiteral("Повтори"));
        ASSERT_TRUE(written().isEmpty());
        ASSERT_FALSE(session.timerRunning());
    }
    // A round of `length` distinct buttons, different for every length.
    static QList<int> round(int length)
    {
        QList<int> buttons;
        for (int i = 0; i < length; ++i)
            buttons << (i * 5 + length) % 16 + 1;
        return buttons;
    }
    const ChampionRow &row(Game game) const { return session.champions()[gameIndex(game)]; }

    test::ScriptedRandom random;
    // `random` is declared before `session`, so it is built first, as the session's constructor
    // needs its seam.
    GameSession session{defaultChampions(), random.seam()};
};

} // namespace

TEST_F(TimedGamesTest, ChainShowsADistinctRoundAndCountsEveryRightClick)
{
    startGame(Game::Chain);
    EXPECT_TRUE(written().isEmpty());
    // 5 and 9 come twice: a round never repeats a button.
    random.push({5, 5, 9, 5, 2});
    session.tick();
    EXPECT_EQ(random.left(), 0);
    // Every draw, the Пятнашки deal at opening included, uses the bound 16.
    EXPECT_EQ(random.asked, QList<int>(random.asked.size(), 16));
    for (const char *shown : {"5:1", "9:2", "2:3"}) {
        session.tick();
        EXPECT_EQ(written(), QStringList{QString::fromLatin1(shown)});
    }
    session.tick();
    EXPECT_EQ(session.status(), QStringLiteral("Повтори"));
    session.buttonClicked(5);
    EXPECT_EQ(session.status(), QStringLiteral("1"));
    session.buttonClicked(9);
    session.buttonClicked(2);
    EXPECT_EQ(session.status(), QStringLiteral("3"));
    // Once the round is repeated whole, the timer runs again for a round one button longer.
    EXPECT_TRUE(session.timerRunning()); // the next, longer round comes
    showRound({1, 2, 3, 4});
}

TEST_F(TimedGamesTest, ChainScoresTheRightClicksOfAllRoundsUntilTheFirstWrongOne)
{
    const struct
    {
        // The score is the lengths of the completed rounds plus the right clicks before the
        // mistake. For example, 3 + 4 + 2 = 9 beats 8, while exactly 8 leaves the default holder.
        int roundsDone; // rounds of 3, 4, ... repeated whole
        int rightThen;  // right clicks in the next round before the wrong one
        int score;
        bool record; // the default record is 8
    } cases[] = {{0, 0, 0, false}, {0, 2, 2, false}, {1, 0, 3, false},
                 {2, 0, 7, false}, {2, 1, 8, false}, {2, 2, 9, true}};
    for (const auto &c : cases) {
        GameSession fresh(defaultChampions(), random.seam());
        // The new session replaces the member, and the old one is destroyed with `fresh` at the
        // end of the pass. No open() is made, so no board is dealt.
        std::swap(session, fresh);
        session.setPlayerName(QStringLiteral("Вася"));
        startGame(Game::Chain);
        for (int r = 0; r < c.roundsDone; ++r) {
            const QList<int> buttons = round(3 + r);
            showRound(buttons);
            for (int b : buttons)
                session.buttonClicked(b);
        }
        const QList<int> buttons = round(3 + c.roundsDone);
        showRound(buttons);
        for (int i = 0; i < c.rightThen; ++i)
            session.buttonClicked(buttons[i]);
        // The button after the expected one, wrapping 16 to 1, is never the expected one.
        session.buttonClicked(buttons[c.rightThen] % 16 + 1); // a wrong one
        EXPECT_EQ(session.status(), QStringLiteral("Game over")) << c.score;
        EXPECT_FALSE(session.timerRunning());
        EXPECT_EQ(row(Game::Chain), (c.record ? ChampionRow{QStringLiteral("Вася"), c.score}
                                              : ChampionRow{QStringLiteral("Неизвестен"), 8}))
            << c.score;
        // The game is over: the right button now counts for nothing.
        session.buttonClicked(buttons[c.rightThen]);
        // Clicks after game over are ignored.
        EXPECT_EQ(session.status(), QStringLiteral("Game over"));
    }
}

TEST_F(TimedGamesTest, ChainEndsWithAWinAfterTheRoundOfSixteen)
{
    startGame(Game::Chain);
    int score = 0;
    // The rounds run from 3 to 16 buttons, and their lengths add up to (3 + 16) · 14 / 2 = 133.
    for (int length = 3; length <= 16; ++length) {
        const QList<int> buttons = round(length);
        showRound(buttons);
        for (int b : buttons)
            session.buttonClicked(b);
        score += length;
    }
    EXPECT_EQ(score, 133);
    EXPECT_EQ(session.status(), GameSession::chainWonText());
    EXPECT_FALSE(session.timerRunning()); // no round of 17 is drawn
    EXPECT_EQ(row(Game::Chain), (ChampionRow{QStringLiteral("Вася"), 133}));
    // After the win, a click changes nothing and draws nothing.
    session.buttonClicked(round(16)[0]);
    EXPECT_EQ(session.status(), GameSession::chainWonText());
    EXPECT_EQ(random.left(), 0);
}

TEST_F(TimedGamesTest, AWrongClickDuringTheShowEndsTheShowWithTheGame)
{
    startGame(Game::Chain);
    random.push({4, 8, 12});
    session.tick();
    session.tick(); // 1 on button 4; the position is now at button 8
    // The show has moved on to button 8, so clicking 4 counts as wrong and ends the game at once.
    session.buttonClicked(4);
    EXPECT_EQ(session.status(), QStringLiteral("Game over"));
    EXPECT_FALSE(session.timerRunning());
    // A tick after the game ends neither shows anything nor changes the status.
    session.tick();
    EXPECT_EQ(session.status(), QStringLiteral("Game over"));
}

// The score in Скорость is the number of lit buttons clicked in time. The record must be beaten
// strictly: 15 leaves the default holder and 16 takes the row.
TEST_F(TimedGamesTest, SpeedScoresTheButtonsClickedInTime)
{
    const struct
    {
        int clicked;
        bool record; // the default record is 15
    } cases[] = {{0, false}, {15, false}, {16, true}, {20, true}};
    for (const auto &c : cases) {
        GameSession fresh(defaultChampions(), random.seam());
        std::swap(session, fresh);
        session.setPlayerName(QStringLiteral("Вася"));
        startGame(Game::Speed);
        EXPECT_EQ(session.timerInterval(), 1000);
        for (int i = 1; i <= c.clicked; ++i) {
            // The lit buttons cycle through 8, 9, 7.
            const int lit = i % 3 + 7;
            random.push({lit});
            session.tick();
            ASSERT_EQ(written(), QStringList{QStringLiteral("%1:%2").arg(lit).arg(i)});
            // The status counts lit buttons, not clicks, so the unclicked last one makes it
            // c.clicked + 1.
            ASSERT_EQ(session.status(), QString::number(i));
            session.buttonClicked(lit == 16 ? 1 : lit + 1); // a wrong one changes nothing
            session.buttonClicked(lit);
        }
        random.push({3});
        session.tick(); // the last one lit, and missed
        EXPECT_EQ(session.status(), QString::number(c.clicked + 1));
        EXPECT_TRUE(session.timerRunning());
        // The button lit on the last tick was not clicked, so this tick ends the game without
        // drawing.
        session.tick();
        EXPECT_EQ(session.status(), QStringLiteral("Game over")) << c.clicked;
        EXPECT_FALSE(session.timerRunning());
        EXPECT_EQ(row(Game::Speed), (c.record ? ChampionRow{QStringLiteral("Вася"), c.clicked}
                                              : ChampionRow{QStringLiteral("Неизвестен"), 15}))
            << c.clicked;
    }
}

// Each lit button shortens the interval by 10 ms from 1000, down to a floor of 10: 98 lit gives
// 20, and 99 or more give 10.
TEST_F(TimedGamesTest, SpeedHurriesByTenMillisecondsDownToTen)
{
    startGame(Game::Speed);
    const struct
    {
        int lit;
        int interval;
    } cases[] = {{1, 990}, {2, 980}, {98, 20}, {99, 10}, {100, 10}, {101, 10}, {150, 10}};
    int lit = 0;
    for (const auto &c : cases) {
        // `lit` carries over between cases, so each case only adds the ticks that are still
        // missing.
        for (; lit < c.lit; ++lit) {
            random.push({16}); // the same button may be lit again at once
            session.tick();
            session.buttonClicked(16);
        }
        EXPECT_EQ(session.timerInterval(), c.interval) << c.lit;
        EXPECT_EQ(session.status(), QString::number(c.lit));
    }
    EXPECT_TRUE(session.timerRunning());
}

TEST_F(TimedGamesTest, ARoundClickedAheadOfTheShowIsFollowedByANewLongerRound)
{
    const struct
    {
        int shownBeforeClicks; // show ticks before the player clicks ahead
        int score;             // the right clicks counted in the round
    } cases[] = {{0, 3}, {1, 2}, {2, 1}};
    for (const auto &c : cases) {
        GameSession fresh(defaultChampions(), random.seam());
        std::swap(session, fresh);
        startGame(Game::Chain);
        const QList<int> buttons = {4, 8, 12};
        random.push(buttons);
        // This tick draws the round; each later tick shows one more button.
        session.tick();
        for (int i = 0; i < c.shownBeforeClicks; ++i)
            session.tick();
        // The clicks are judged from the position the show has reached.
        for (int i = c.shownBeforeClicks; i < buttons.size(); ++i)
            session.buttonClicked(buttons[i]);
        // After k show ticks, only buttons[k..2] count, so the score is 3 − k.
        EXPECT_EQ(session.status(), QString::number(c.score)) << c.shownBeforeClicks;
        // The next tick draws a round of four instead of showing the old one on.
        showRound({1, 2, 3, 4});
        for (int b : {1, 2, 3, 4})
            session.buttonClicked(b);
        // The round of four scores all four of its clicks on top of the score from the shortened
        // round.
        EXPECT_EQ(session.status(), QString::number(c.score + 4)) << c.shownBeforeClicks;
    }
}

TEST_F(TimedGamesTest, TheRoundOfSixteenClickedAheadOfTheShowStillEndsTheGame)
{
    startGame(Game::Chain);
    int score = 0;
    // Rounds 3 to 15 are repeated whole, for 133 − 16 = 117.
    for (int length = 3; length < 16; ++length) {
        const QList<int> buttons = round(length);
        showRound(buttons);
        for (int b : buttons)
            session.buttonClicked(b);
        score += length;
    }
    const QList<int> last = round(16);
    random.push(last);
    session.tick();
    session.tick(); // the first button shown
    // After the first button is shown, the remaining fifteen are clicked ahead. That completes the
    // round of 16 and wins, for 117 + 15 = 132.
    for (int i = 1; i < 16; ++i)
        session.buttonClicked(last[i]);
    EXPECT_EQ(session.status(), GameSession::chainWonText());
    EXPECT_FALSE(session.timerRunning());
    EXPECT_EQ(row(Game::Chain), (ChampionRow{QStringLiteral("Вася"), score + 15}));
    // The win drew nothing beyond the last round.
    EXPECT_EQ(random.left(), 0);
}
