#pragma once

#include "clock/games/logic/Champions.h"
#include "clock/games/logic/Game.h"
#include "clock/games/logic/Puzzle.h"

#include <QString>

#include <array>

namespace vremix::games {

// Everything the window "Game" shows and does, without a widget: the selected
// game, the sixteen button captions, the status and hint texts, the game timer
// (whether it runs, and its interval) and the champions table. The window
// forwards each click, slider move and timer tick here and then shows the
// result; a test drives the same calls.
class GameSession
{
public:
    static constexpr int kButtons = 16;
    // Цепочка shows one button a tick and starts with rounds of three.
    static constexpr int kChainInterval = 700;
    static constexpr int kChainFirstLength = 3;
    // Скорость starts at one button a second and hurries by 10 ms a button,
    // down to 10 ms: the interval must stay a real period.
    static constexpr int kSpeedFirstInterval = 1000;
    static constexpr int kSpeedStep = 10;
    static constexpr int kSpeedShortest = 10;
    // The numbers of Угадай and Медиум, and the slider's range.
    static constexpr int kHighestNumber = 100;

    // A completed round of all sixteen buttons ends Цепочка: no round can hold
    // seventeen distinct buttons.
    static QString chainWonText() { return QStringLiteral("Все 16! Победа!!!"); }

    GameSession(Champions champions, Random random);

    // The window opens: Пятнашки is selected and dealt.
    void open();
    // A radio button: the game becomes the selected one and is made ready.
    void select(Game game);
    // A click on a game's title; only the selected game's title acts.
    void titleClicked(Game game);
    // A click on button `k` (1-16) of the field.
    void buttonClicked(int k);
    // The game timer's tick, for whichever game is selected.
    void tick();
    void sliderMoved(int position);
    // "Давай": the slider's position as a guess.
    void guess(int position);
    // The name field's text, written into a row when a record falls.
    void setPlayerName(const QString &name) { m_playerName = name; }

    Game selected() const { return m_selected; }
    // The button field for Цепочка, Скорость and Пятнашки; the slider, "Давай"
    // and the hint for Угадай and Медиум.
    bool fieldShown() const;
    const QString &caption(int k) const { return m_captions[k - 1]; }
    const QString &status() const { return m_status; }
    const QString &hint() const { return m_hint; }
    bool timerRunning() const { return m_timerRunning; }
    int timerInterval() const { return m_timerInterval; }
    const Champions &champions() const { return m_champions; }
    Puzzle &puzzle() { return m_puzzle; }
    const Puzzle &puzzle() const { return m_puzzle; }

private:
    void clearCaptions();
    void showBoard();
    void record(Game game, int result);
    int draw(int count) { return m_random(count); }

    void dealPuzzle();
    void puzzleClicked(int k);
    void startChain();
    void chainTick();
    void chainClicked(int k);
    void startSpeed();
    void speedTick();
    void prepareGuess();
    void prepareMedium();
    void guessNumber(int position);
    void guessMedium(int position);

    Random m_random;
    Champions m_champions;
    QString m_playerName = QStringLiteral("Безымянный");
    Game m_selected = Game::Puzzle;
    std::array<QString, kButtons> m_captions;
    QString m_status = QStringLiteral("Начали ");
    QString m_hint;
    bool m_timerRunning = false;
    int m_timerInterval = kChainInterval;

    Puzzle m_puzzle;

    struct Chain
    {
        std::array<int, kButtons> sequence{};
        int length = kChainFirstLength;
        int position = 1;
        int score = 0;
        bool due = true;
        bool showing = false;
        bool active = false;
    } m_chain;

    struct Speed
    {
        int lit = 0;
        int score = 0;
        bool pending = false;
    } m_speed;

    struct Guessing
    {
        int secret = 0;
        int attempts = 0;
    } m_guess;

    struct Medium
    {
        int secret = 0;
        int score = 0;
    } m_medium;
};

} // namespace vremix::games
