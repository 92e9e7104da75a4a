// The window "Game" from the clock's menu, on the offscreen platform.
#include "clock/games/ui/GameWindow.h"
#include "clock/games/ui/Games.h"
#include "common/Cp1251.h"
#include "tests/clock/games/GameTestSupport.h"
#include "tests/support/UiFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include <numeric>

using namespace vremix;
using namespace vremix::games;

namespace {

// All five games, used to check every champion row.
constexpr std::array<Game, kGameCount> kGames = {Game::Chain, Game::Speed, Game::Puzzle,
                                                 Game::Guess, Game::Medium};

// Drives the real window through the clock's menu and scripts its random draws.
class GameWindowTest : public test::UiFixture
{
protected:
    // Opens the window from the menu, dealing Пятнашки as `deal`.
    GameWindow *open(const QString &settings = QString(), QList<int> deal = {})
    {
        // The settings text is loaded before the feature is built, so the champion table comes
        // from it.
        loadSettings(settings);
        feature = std::make_unique<Games>(
            ctx, tools, [this](int t) { helpTopics << t; }, random.seam());
        // With no deal given, the board opens solved, 1 to 16.
        if (deal.isEmpty()) {
            deal.resize(16);
            std::iota(deal.begin(), deal.end(), 1);
        }
        random.push(deal);
        menu.trigger(QStringLiteral("game"));
        // Looks the window up by name among the tools. The cast gives null when nothing is found,
        // which each test asserts against.
        return qobject_cast<GameWindow *>(tools.find(GameWindow::windowName()));
    }
    static QColor background(QWidget *w) { return w->palette().color(QPalette::Window); }

    test::ScriptedRandom random;
    QList<int> helpTopics;
    std::unique_ptr<Games> feature;
};

} // namespace

TEST_F(GameWindowTest, OpensOnADealtPuzzleWithTheChampionsOfTheSettingsFile)
{
    // Keys 3–4 are the Скорость row and 5–6 the Пятнашки row. "сто" is not read as a number, so
    // the default 15 stays. In the deal 15 and 16 are swapped, leaving the empty cell at 15, one
    // move from solved.
    GameWindow *w = open(QStringLiteral("[Чемпион]\r\n3=Петя\r\n4=сто\r\n5=Маша\r\n6=31\r\n"),
                         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Game"));
    EXPECT_TRUE(w->choice(Game::Puzzle)->isChecked());
    EXPECT_EQ(w->status()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->fieldButton(14)->text(), QStringLiteral("14"));
    EXPECT_EQ(w->fieldButton(15)->text(), QStringLiteral(" "));
    EXPECT_EQ(w->playerName()->text(), QStringLiteral("Безымянный"));
    EXPECT_FALSE(w->gameTimer().isActive());

    const struct
    {
        Game game;
        const char *name;
        const char *score;
    } rows[] = {{Game::Chain, "Неизвестен", "8"},
                {Game::Speed, "Петя", "15"}, // "сто" is no whole number
                {Game::Puzzle, "Маша", "31"},
                {Game::Guess, "Неизвестен", "10"},
                {Game::Medium, "Неизвестен", "100"}};
    for (const auto &r : rows) {
        EXPECT_EQ(w->championName(r.game)->text(), QString::fromUtf8(r.name));
        EXPECT_EQ(w->championScore(r.game)->text(), QString::fromLatin1(r.score));
    }

    // A win in one move is a record under the name typed.
    w->playerName()->setText(QStringLiteral("Ира"));
    // Moves 15 into cell 15 and solves the board in 1 move, which beats Маша's 31.
    w->fieldButton(16)->click();
    EXPECT_EQ(w->status()->text(), QStringLiteral("Победа!!!"));
    EXPECT_EQ(w->championName(Game::Puzzle)->text(), QStringLiteral("Ира"));
    EXPECT_EQ(w->championScore(Game::Puzzle)->text(), QStringLiteral("1"));
    w->fieldButton(15)->click(); // the game goes on
    EXPECT_EQ(w->status()->text(), QStringLiteral("2"));
    EXPECT_EQ(w->fieldButton(16)->text(), QStringLiteral("15"));

    w->findChild<QPushButton *>(QStringLiteral("help"))->click();
    EXPECT_EQ(helpTopics, QList<int>{14});

    w->close();
    // The file is saved in CP1251 on close. Keys already present keep their place and take the
    // current values, including 4 = 15 for the unreadable entry, while the missing keys are
    // appended: 2g−1 is the name and 2g the score of game g.
    EXPECT_EQ(fromCp1251(test::readAll(settingsFile())),
              QStringLiteral("[Чемпион]\r\n3=Петя\r\n4=15\r\n5=Ира\r\n6=1\r\n1=Неизвестен\r\n"
                             "2=8\r\n7=Неизвестен\r\n8=10\r\n9=Неизвестен\r\n10=100\r\n"));
}

TEST_F(GameWindowTest, TheSelectedGameIsAquaAndBringsItsControls)
{
    GameWindow *w = open();
    ASSERT_TRUE(w);
    // The secrets drawn when Угадай and Медиум are selected, in that order.
    random.push({50, 50}); // the numbers Угадай and Медиум hide
    for (Game selected : {Game::Puzzle, Game::Chain, Game::Guess, Game::Speed, Game::Medium}) {
        const std::string title = gameTitle(selected).toStdString();
        // Пятнашки is already selected when the window opens.
        if (selected != Game::Puzzle)
            w->choice(selected)->click();
        for (Game g : kGames) {
            const QColor colour =
                g == selected ? GameWindow::selectedColour() : GameWindow::otherColour();
            EXPECT_EQ(background(w->title(g)), colour) << title;
            EXPECT_EQ(background(w->championName(g)), colour) << title;
            EXPECT_EQ(background(w->championScore(g)), colour) << title;
        }
        // Цепочка, Скорость and Пятнашки show the field. Угадай and Медиум show the slider, the
        // hint and the guess button instead.
        const bool field = selected != Game::Guess && selected != Game::Medium;
        EXPECT_EQ(w->field()->isVisible(), field) << title;
        for (int k : {1, 16})
            EXPECT_EQ(w->fieldButton(k)->isVisible(), field) << title;
        for (QWidget *c : {static_cast<QWidget *>(w->slider()), static_cast<QWidget *>(w->hint()),
                           static_cast<QWidget *>(w->guessButton())})
            EXPECT_EQ(c->isVisible(), !field) << title;
        EXPECT_TRUE(w->status()->isVisible()) << title;
    }
    EXPECT_EQ(background(w), GameWindow::backgroundColour());
}

TEST_F(GameWindowTest, TheTimerAndTheSliderDriveTheirGames)
{
    GameWindow *w = open();
    ASSERT_TRUE(w);
    w->choice(Game::Speed)->click();
    w->title(Game::Speed)->click();
    ASSERT_TRUE(w->gameTimer().isActive());
    EXPECT_EQ(w->gameTimer().interval(), 1000);
    random.push({6});
    // Lights button 6 with the caption "1" and shortens the interval by 10 ms.
    test::fire(w->gameTimer());
    EXPECT_EQ(w->fieldButton(6)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->gameTimer().interval(), 990);
    w->fieldButton(6)->click();
    random.push({6});
    test::fire(w->gameTimer());
    // Button 6 stayed unclicked after the second draw, so this third firing ends the game without
    // a draw.
    test::fire(w->gameTimer()); // the second one missed
    EXPECT_EQ(w->status()->text(), QStringLiteral("Game over"));
    EXPECT_FALSE(w->gameTimer().isActive());

    random.push({30});
    w->choice(Game::Guess)->click();
    EXPECT_EQ(w->hint()->text(), QStringLiteral("Начали"));
    // The slider value shows in the hint before any guess is made.
    w->slider()->setValue(20);
    EXPECT_EQ(w->hint()->text(), QStringLiteral("20"));
    w->guessButton()->click();
    EXPECT_EQ(w->hint()->text(), QStringLiteral("Больше"));
    w->slider()->setValue(30);
    w->guessButton()->click();
    EXPECT_EQ(w->hint()->text(), QStringLiteral("Угадал"));
    EXPECT_EQ(w->status()->text(), QStringLiteral("2"));
    // Two attempts beat the default 10, and the window shows the new score at once.
    EXPECT_EQ(w->championScore(Game::Guess)->text(), QStringLiteral("2"));
}

TEST_F(GameWindowTest, ClosingMidGameStopsTheTimerAndKeepsOnlyFinishedRecords)
{
    GameWindow *w = open();
    ASSERT_TRUE(w);
    w->playerName()->setText(QStringLiteral("Ира"));
    w->choice(Game::Speed)->click();
    w->title(Game::Speed)->click();
    // Twenty lit buttons clicked in time: more than the record, but the game
    // has not ended when the window closes.
    for (int i = 1; i <= 20; ++i) {
        // Lights buttons 2, 3, …, wrapping from 16 back to 1, and each is clicked in time.
        random.push({i % 16 + 1});
        test::fire(w->gameTimer());
        w->fieldButton(i % 16 + 1)->click();
    }
    ASSERT_EQ(w->status()->text(), QStringLiteral("20"));
    w->close();
    EXPECT_FALSE(w->gameTimer().isActive());
    // An empty settings file gets every default row, keys 1 to 10. The unfinished run of 20 is not
    // recorded.
    EXPECT_EQ(fromCp1251(test::readAll(settingsFile())),
              QStringLiteral("[Чемпион]\r\n1=Неизвестен\r\n2=8\r\n3=Неизвестен\r\n4=15\r\n"
                             "5=Неизвестен\r\n6=250\r\n7=Неизвестен\r\n8=10\r\n9=Неизвестен\r\n"
                             "10=100\r\n"));
}
