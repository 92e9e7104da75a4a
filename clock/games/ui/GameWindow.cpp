/*
 * Gives GameSession a widget face. The constructor builds the choice column, a stacked page
 * holding the 4x4 field or the slider panel, the status line and the champions table, then routes
 * every toggle, click, tick and slider move through play. refresh copies the session's state into
 * the widgets, and followTimer makes the QTimer match the session's flag and interval. Closing
 * stops the timer and hands the champions to the save callback.
 */
#include "clock/games/ui/GameWindow.h"

#include "common/ui/Controls.h"
#include "common/ui/FixedColours.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vremix::games {
namespace {

// The games in enum order, which through gameIndex is also their radio, title and champion row
// order.
constexpr std::array<Game, kGameCount> kGames = {Game::Chain, Game::Speed, Game::Puzzle,
                                                 Game::Guess, Game::Medium};

} // namespace

GameWindow::GameWindow(Champions champions, Random random, SaveChampions save,
                       std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_session(std::move(champions), std::move(random)),
      m_save(std::move(save))
{
    setWindowTitle(windowName());
    setWindowFlag(Qt::Dialog, true);
    QPalette sky = palette();
    sky.setColor(QPalette::Window, backgroundColour());
    setPalette(sky);
    setAutoFillBackground(true);

    auto *layout = new QHBoxLayout(this);
    // SetFixedSize pins the window to its layout's size hint, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QGroupBox *choiceBox = ui::groupBox(this, "choiceGroup", QStringLiteral("Выбор"));
    auto *choiceLayout = new QVBoxLayout(choiceBox);
    for (Game g : kGames) {
        // The radio drops the trailing blank that gameTitle keeps for Медиум, and is named choice1
        // to choice5 by the enum value.
        auto *radio = ui::named(new QRadioButton(gameTitle(g).trimmed(), choiceBox),
                                QStringLiteral("choice%1").arg(int(g)), gameTitle(g).trimmed());
        m_choices[gameIndex(g)] = radio;
        choiceLayout->addWidget(radio);
    }
    choiceLayout->addStretch();
    layout->addWidget(choiceBox);

    auto *middle = new QVBoxLayout;
    m_pages = new QStackedWidget(this);
    // makeField must run before the style sheet below, which reads the m_buttonSide that it
    // computes.
    m_field = makeField();
    m_guessPanel = makeGuessPanel();
    m_pages->addWidget(m_field);
    m_pages->addWidget(m_guessPanel);
    middle->addWidget(m_pages);
    m_status =
        ui::named(new QLabel(m_session.status(), this), "status", QStringLiteral("Состояние"));
    m_status->setAlignment(Qt::AlignCenter);
    QFont statusFont = m_status->font();
    statusFont.setBold(true);
    statusFont.setPointSizeF(statusFont.pointSizeF() * 1.3);
    m_status->setFont(statusFont);
    middle->addWidget(m_status);
    layout->addLayout(middle);

    auto *right = new QVBoxLayout;
    // makeChampions creates m_titles, and makeGuessPanel above created m_slider and m_guess; the
    // connections below need all of them built.
    right->addWidget(makeChampions());
    QGroupBox *nameBox = ui::groupBox(this, "nameGroup", QStringLiteral("Ваше имя"));
    auto *nameLayout = new QHBoxLayout(nameBox);
    m_playerName = ui::lineEdit(nameBox, "playerName", QStringLiteral("Ваше имя"));
    // The same name GameSession starts with, set before the textChanged connection, so the two
    // agree without a signal.
    m_playerName->setText(QStringLiteral("Безымянный"));
    nameLayout->addWidget(m_playerName);
    right->addWidget(nameBox);
    QPushButton *help = ui::button(this, "help", QStringLiteral("Help"));
    right->addWidget(help, 0, Qt::AlignRight);
    right->addStretch();
    layout->addLayout(right);

    // Sky blue under any skin: the window's own sheet wins over the program's,
    // and the containers let it show through. Dark text on it whatever the
    // skin's text colour, and field buttons square whatever its padding.
    setAttribute(Qt::WA_StyledBackground, true);
    // %1 keys the first rule to windowName() as an object name, %2 is the background colour's
    // name, and %3 is the field button side less two pixels, e.g. 46 when m_buttonSide is 48.
    setStyleSheet(
        QStringLiteral("#%1 { background-color: %2; }"
                       " QGroupBox, QRadioButton, QLabel, QStackedWidget, #field,"
                       " #guessPanel { background: transparent; }"
                       " QGroupBox, QGroupBox::title, QRadioButton, QLabel { color: black; }"
                       " #field QPushButton { padding: 0px; min-width: %3px; max-width: %3px;"
                       " min-height: %3px; max-height: %3px; }")
            .arg(windowName(), backgroundColour().name(), QString::number(m_buttonSide - 2)));

    for (Game g : kGames) {
        // Only the radio turning on acts; the one turning off also sends toggled(false), which is
        // ignored.
        connect(m_choices[gameIndex(g)], &QRadioButton::toggled, this, [this, g](bool on) {
            if (on)
                play([&] { m_session.select(g); });
        });
        // A title click is forwarded for every game; the session ignores titles of unselected
        // games.
        connect(m_titles[gameIndex(g)], &QPushButton::clicked, this,
                [this, g] { play([&] { m_session.titleClicked(g); }); });
    }
    for (int k = 1; k <= GameSession::kButtons; ++k) {
        connect(m_buttons[k - 1], &QPushButton::clicked, this,
                [this, k] { play([&] { m_session.buttonClicked(k); }); });
    }
    // Скорость comes down to 10 ms a button: a coarse timer would be off by
    // more than the step.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { play([&] { m_session.tick(); }); });
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int v) { play([&] { m_session.sliderMoved(v); }); });
    connect(m_guess, &QPushButton::clicked, this,
            [this] { play([&] { m_session.guess(m_slider->value()); }); });
    connect(m_playerName, &QLineEdit::textChanged, this,
            [this](const QString &name) { m_session.setPlayerName(name); });
    // showHelp is captured by copy, as the window keeps no member for it.
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(kHelpTopic); });

    // Every opening starts on a freshly dealt Пятнашки.
    {
        // The blocker keeps setChecked from firing toggled, which would run select(Puzzle) and
        // deal a board; open() below then does the only deal.
        const QSignalBlocker blocker(m_choices[gameIndex(Game::Puzzle)]);
        m_choices[gameIndex(Game::Puzzle)]->setChecked(true);
    }
    play([&] { m_session.open(); });
    ui::centreOnScreen(this);
}

QWidget *GameWindow::makeField()
{
    auto *field = ui::named(new QWidget(this), "field", QStringLiteral("Поле"));
    auto *grid = new QGridLayout(field);
    grid->setSpacing(2);
    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    // Square buttons that hold "16" with room, at any font size.
    m_buttonSide = QFontMetrics(font).height() * 2 + 8;
    for (int k = 1; k <= GameSession::kButtons; ++k) {
        auto *b = ui::named(new QPushButton(field), QStringLiteral("button%1").arg(k),
                            QStringLiteral("Кнопка %1").arg(k));
        b->setFont(font);
        b->setFixedSize(m_buttonSide, m_buttonSide);
        // Button k sits at row (k-1)/4, column (k-1)%4, matching Puzzle's reading order: button 6
        // lands at row 1, column 1.
        grid->addWidget(b, (k - 1) / 4, (k - 1) % 4);
        m_buttons[k - 1] = b;
    }
    return field;
}

QWidget *GameWindow::makeGuessPanel()
{
    auto *panel = ui::named(new QWidget(this), "guessPanel", QStringLiteral("Число"));
    auto *box = new QVBoxLayout(panel);
    box->addStretch();
    m_slider = ui::named(new QSlider(Qt::Horizontal, panel), "slider",
                         QStringLiteral("Число от 1 до 100"));
    m_slider->setRange(1, GameSession::kHighestNumber);
    // Set before the valueChanged connection, so the session's hint is not touched here.
    m_slider->setValue(1);
    m_slider->setPageStep(10);
    box->addWidget(m_slider);
    m_hint = ui::named(new QLabel(panel), "hint", QStringLiteral("Подсказка"));
    m_hint->setAlignment(Qt::AlignCenter);
    QFont hintFont = m_hint->font();
    hintFont.setBold(true);
    hintFont.setPointSizeF(hintFont.pointSizeF() * 1.3);
    m_hint->setFont(hintFont);
    box->addWidget(m_hint);
    m_guess = ui::button(panel, "guess", QStringLiteral("Давай"));
    box->addWidget(m_guess, 0, Qt::AlignHCenter);
    box->addStretch();
    return panel;
}

QWidget *GameWindow::makeChampions()
{
    QGroupBox *box = ui::groupBox(this, "championsGroup", QStringLiteral("Победители"));
    auto *grid = new QGridLayout(box);
    // Room for a long Медиум score; a longer one scrolls.
    const QStringList widest = {QStringLiteral("-1000000")};
    // Column 1, the champion names, takes any spare width; titles and scores keep their own.
    grid->setColumnStretch(1, 1);
    for (Game g : kGames) {
        const int row = gameIndex(g);
        const QString name = gameTitle(g);
        auto *title =
            ui::named(new QPushButton(name, box), QStringLiteral("title%1").arg(int(g)), name);
        title->setToolTip(QStringLiteral("Начать"));
        m_titles[row] = title;
        auto *champion = ui::lineEdit(box, QStringLiteral("champion%1").arg(int(g)),
                                      QStringLiteral("Чемпион: ") + name.trimmed());
        champion->setReadOnly(true);
        auto *score = ui::lineEditFor(box, QStringLiteral("record%1").arg(int(g)),
                                      QStringLiteral("Рекорд: ") + name.trimmed(), widest);
        score->setReadOnly(true);
        m_championNames[row] = champion;
        m_championScores[row] = score;
        grid->addWidget(title, row, 0);
        grid->addWidget(champion, row, 1);
        grid->addWidget(score, row, 2);
    }
    return box;
}

void GameWindow::refresh()
{
    // Captions, texts and champion rows are rewritten on every call; only the colours below are
    // guarded.
    for (int k = 1; k <= GameSession::kButtons; ++k)
        m_buttons[k - 1]->setText(m_session.caption(k));
    m_status->setText(m_session.status());
    m_hint->setText(m_session.hint());
    for (Game g : kGames) {
        const int row = gameIndex(g);
        const ChampionRow &champion = m_session.champions()[row];
        m_championNames[row]->setText(champion.name);
        m_championScores[row]->setText(QString::number(champion.score));
    }
    if (m_coloured != m_session.selected()) {
        // Style sheets are set only when the selection changes, not on
        // every tick of a fast game.
        m_coloured = m_session.selected();
        for (Game g : kGames) {
            const int row = gameIndex(g);
            // The selected game's title, champion and record cells get one colour and all others
            // another, each with black text.
            const QColor colour = g == m_coloured ? selectedColour() : otherColour();
            for (QWidget *w : {static_cast<QWidget *>(m_titles[row]),
                               static_cast<QWidget *>(m_championNames[row]),
                               static_cast<QWidget *>(m_championScores[row])})
                setFixedColours(w, Qt::black, colour);
        }
    }
    m_pages->setCurrentWidget(m_session.fieldShown() ? m_field : m_guessPanel);
    // The timer is brought into line last, after the session call has settled its running flag and
    // interval.
    followTimer();
}

void GameWindow::followTimer()
{
    // When the session's timer is stopped, the window's timer stops at once, e.g. right after Game
    // over in Скорость.
    if (!m_session.timerRunning()) {
        m_timer.stop();
        return;
    }
    // Скорость shortens the interval each tick, 1000 then 990 then 980 ms, so it is reset only
    // when it differs.
    if (m_timer.interval() != m_session.timerInterval())
        m_timer.setInterval(m_session.timerInterval());
    // start() on a running timer would restart its period, so a running timer is left alone and
    // clicks between ticks don't delay the next one.
    if (!m_timer.isActive())
        m_timer.start();
}

void GameWindow::closeEvent(QCloseEvent *event)
{
    m_timer.stop();
    // With no save callback, the records of this opening are not passed on.
    if (m_save)
        m_save(m_session.champions());
    ToolWindow::closeEvent(event);
}

} // namespace vremix::games
