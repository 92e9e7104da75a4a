#include "clock/games/logic/GameSession.h"

#include <algorithm>
#include <cstdlib>

namespace vremix::games {
namespace {

const QString kBlank = QStringLiteral(" ");
const QString kReady = QStringLiteral("Готово");
const QString kStarted = QStringLiteral("Начали");
const QString kGameOver = QStringLiteral("Game over");

} // namespace

GameSession::GameSession(Champions champions, Random random)
    : m_random(random ? std::move(random) : systemRandom()), m_champions(std::move(champions))
{
    m_captions.fill(kBlank);
}

void GameSession::open()
{
    m_selected = Game::Puzzle;
    dealPuzzle();
}

bool GameSession::fieldShown() const
{
    return m_selected != Game::Guess && m_selected != Game::Medium;
}

void GameSession::select(Game game)
{
    // The game timer runs on: its next tick acts for the game selected now.
    m_selected = game;
    switch (game) {
    case Game::Chain:
    case Game::Speed:
        m_status = kReady;
        clearCaptions();
        break;
    case Game::Puzzle:
        m_status = kStarted;
        dealPuzzle();
        break;
    case Game::Guess:
        prepareGuess();
        break;
    case Game::Medium:
        prepareMedium();
        break;
    }
}

void GameSession::titleClicked(Game game)
{
    if (game != m_selected)
        return;
    switch (game) {
    case Game::Chain:
        startChain();
        break;
    case Game::Speed:
        startSpeed();
        break;
    case Game::Puzzle:
        dealPuzzle();
        break;
    case Game::Guess:
        prepareGuess();
        break;
    case Game::Medium:
        prepareMedium();
        break;
    }
}

void GameSession::buttonClicked(int k)
{
    if (k < 1 || k > kButtons)
        return;
    switch (m_selected) {
    case Game::Puzzle:
        puzzleClicked(k);
        break;
    case Game::Chain:
        chainClicked(k);
        break;
    case Game::Speed:
        if (k == m_speed.lit)
            m_speed.pending = false;
        break;
    case Game::Guess:
    case Game::Medium:
        break;
    }
}

void GameSession::tick()
{
    if (m_selected == Game::Chain)
        chainTick();
    else if (m_selected == Game::Speed)
        speedTick();
}

void GameSession::sliderMoved(int position)
{
    m_hint = QString::number(position);
}

void GameSession::guess(int position)
{
    if (m_selected == Game::Guess)
        guessNumber(position);
    else if (m_selected == Game::Medium)
        guessMedium(position);
}

void GameSession::clearCaptions()
{
    m_captions.fill(kBlank);
}

void GameSession::showBoard()
{
    for (int p = 1; p <= kButtons; ++p)
        m_captions[p - 1] = m_puzzle.caption(p);
}

void GameSession::record(Game game, int result)
{
    checkRecord(m_champions, game, result, m_playerName);
}

// Пятнашки

void GameSession::dealPuzzle()
{
    m_puzzle.shuffle(m_random);
    showBoard();
    m_status = QString::number(m_puzzle.moves());
}

void GameSession::puzzleClicked(int k)
{
    // Not locked after a win: the tiles move and count on.
    m_puzzle.click(k);
    showBoard();
    m_status = QString::number(m_puzzle.moves());
    if (m_puzzle.solved()) {
        m_status = QStringLiteral("Победа!!!");
        record(Game::Puzzle, m_puzzle.moves());
    }
}

// Цепочка

void GameSession::startChain()
{
    clearCaptions();
    m_chain.active = true;
    m_chain.due = true;
    m_chain.showing = false;
    m_chain.length = kChainFirstLength;
    m_chain.position = 1;
    m_chain.score = 0;
    m_timerInterval = kChainInterval;
    m_timerRunning = true;
}

void GameSession::chainTick()
{
    Chain &c = m_chain;
    if (c.due) {
        // A round holds distinct buttons.
        const auto first = c.sequence.begin();
        for (int i = 0; i < c.length; ++i) {
            int button;
            do {
                button = draw(kButtons);
            } while (std::find(first, first + i, button) != first + i);
            c.sequence[i] = button;
        }
        c.due = false;
        c.showing = true;
        m_status = QStringLiteral("Запоминай");
    } else if (c.showing) {
        if (c.position > c.length) {
            c.showing = false;
            m_timerRunning = false;
            c.position = 1;
            c.due = true;
            m_status = QStringLiteral("Повтори");
            clearCaptions();
        } else {
            clearCaptions();
            m_captions[c.sequence[c.position - 1] - 1] = QString::number(c.position);
            ++c.position;
        }
    }
}

void GameSession::chainClicked(int k)
{
    Chain &c = m_chain;
    if (!c.active)
        return;
    // Clicks during the show are judged against the position it has reached;
    // past the round's end no button is right.
    const bool right = c.position <= c.length && k == c.sequence[c.position - 1];
    if (!right) {
        c.active = false;
        // The show ends with the game, so its last tick cannot put "Повтори"
        // over "Game over".
        c.showing = false;
        m_timerRunning = false;
        m_status = kGameOver;
        record(Game::Chain, c.score);
        return;
    }
    ++c.score;
    ++c.position;
    m_status = QString::number(c.score);
    if (c.position <= c.length)
        return;
    // A round can be completed while it is still being shown (clicked ahead
    // by luck): the show ends here as well, so no tick goes on showing the
    // old round past its end.
    c.showing = false;
    c.position = 1;
    if (c.length == kButtons) {
        c.active = false;
        m_timerRunning = false;
        m_status = chainWonText();
        record(Game::Chain, c.score);
        return;
    }
    // The next tick draws a completely new, longer round.
    c.due = true;
    ++c.length;
    m_timerInterval = kChainInterval;
    m_timerRunning = true;
}

// Скорость

void GameSession::startSpeed()
{
    clearCaptions();
    m_speed.score = 0;
    m_speed.pending = false;
    m_timerInterval = kSpeedFirstInterval;
    m_timerRunning = true;
}

void GameSession::speedTick()
{
    Speed &s = m_speed;
    if (s.pending) {
        // The last lit button was not clicked in time and does not count.
        m_timerRunning = false;
        m_status = kGameOver;
        --s.score;
        record(Game::Speed, s.score);
        return;
    }
    clearCaptions();
    s.lit = draw(kButtons);
    ++s.score;
    m_status = QString::number(s.score);
    s.pending = true;
    m_timerInterval = std::max(kSpeedShortest, m_timerInterval - kSpeedStep);
    m_captions[s.lit - 1] = QString::number(s.score);
}

// Угадай and Медиум

void GameSession::prepareGuess()
{
    m_status = kReady;
    m_guess.attempts = 0;
    m_guess.secret = draw(kHighestNumber);
    m_hint = kStarted;
}

void GameSession::prepareMedium()
{
    m_status = kReady;
    m_medium.score = 0;
    m_medium.secret = draw(kHighestNumber);
    m_hint = kStarted;
}

void GameSession::guessNumber(int position)
{
    // The secret stays after a right guess; only preparing draws a new one.
    ++m_guess.attempts;
    m_status = QString::number(m_guess.attempts);
    if (position < m_guess.secret) {
        m_hint = QStringLiteral("Больше");
    } else if (position > m_guess.secret) {
        m_hint = QStringLiteral("Меньше");
    } else {
        m_hint = QStringLiteral("Угадал");
        record(Game::Guess, m_guess.attempts);
    }
}

void GameSession::guessMedium(int position)
{
    const int d = std::abs(position - m_medium.secret);
    if (d == 0) {
        m_hint = QStringLiteral("Угадал");
        m_medium.score += 1000;
    } else if (d <= 4) {
        m_hint = QStringLiteral("Близко");
        m_medium.score += 100;
    } else if (d <= 9) {
        m_hint = QStringLiteral("Средне");
        m_medium.score += 50;
    } else {
        m_hint = QStringLiteral("Далеко");
        m_medium.score -= 10;
    }
    m_status = QString::number(m_medium.score);
    record(Game::Medium, m_medium.score);
    m_medium.secret = draw(kHighestNumber);
}

} // namespace vremix::games
