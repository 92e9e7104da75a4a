#pragma once

#include "clock/games/logic/GameSession.h"
#include "common/ui/ToolWindow.h"

#include <QTimer>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;

namespace vremix::games {

// The window "Game": five games on one 4 x 4 field of buttons or, for the
// guessing games, a slider with "Давай"; the status and hint lines and the
// table of champions, which is saved when the window closes. The rules live
// in GameSession; the window forwards every click and tick and shows what
// comes back.
class GameWindow : public ToolWindow
{
    Q_OBJECT
public:
    using SaveChampions = std::function<void(const Champions &)>;

    GameWindow(Champions champions, Random random, SaveChampions save,
               std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Game"); }
    static constexpr int kHelpTopic = 14;

    // The selected game's title and champions row are aqua, the others gray;
    // the window itself is sky blue.
    static QColor selectedColour() { return QColor(0x00, 0xFF, 0xFF); }
    static QColor otherColour() { return QColor(0x80, 0x80, 0x80); }
    static QColor backgroundColour() { return QColor(0xA6, 0xCA, 0xF0); }

    QPushButton *title(Game game) const { return m_titles[gameIndex(game)]; }
    QRadioButton *choice(Game game) const { return m_choices[gameIndex(game)]; }
    QLineEdit *championName(Game game) const { return m_championNames[gameIndex(game)]; }
    QLineEdit *championScore(Game game) const { return m_championScores[gameIndex(game)]; }
    QPushButton *fieldButton(int k) const { return m_buttons[k - 1]; }
    QWidget *field() const { return m_field; }
    QSlider *slider() const { return m_slider; }
    QLabel *hint() const { return m_hint; }
    QPushButton *guessButton() const { return m_guess; }
    QLabel *status() const { return m_status; }
    QLineEdit *playerName() const { return m_playerName; }
    QTimer &gameTimer() { return m_timer; }
    const GameSession &session() const { return m_session; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makeField();
    QWidget *makeGuessPanel();
    QWidget *makeChampions();
    // Runs one step of the game and shows its outcome.
    template <class Step> void play(Step &&step)
    {
        step();
        refresh();
    }
    void refresh();
    void followTimer();

    GameSession m_session;
    SaveChampions m_save;
    QTimer m_timer;
    std::array<QPushButton *, kGameCount> m_titles{};
    std::array<QRadioButton *, kGameCount> m_choices{};
    std::array<QLineEdit *, kGameCount> m_championNames{};
    std::array<QLineEdit *, kGameCount> m_championScores{};
    std::array<QPushButton *, GameSession::kButtons> m_buttons{};
    QStackedWidget *m_pages = nullptr;
    QWidget *m_field = nullptr;
    QWidget *m_guessPanel = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_guess = nullptr;
    QLabel *m_status = nullptr;
    QLineEdit *m_playerName = nullptr;
    std::optional<Game> m_coloured;
    int m_buttonSide = 0;
};

} // namespace vremix::games
