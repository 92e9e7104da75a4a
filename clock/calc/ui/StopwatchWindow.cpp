/*
 * Counts the hours, minutes and seconds fields up or down once a second, reading whatever is typed
 * in them at each tick. start records a base time and arms a single-shot timer. Each timeout
 * counts a tick, runs tick, and schedules the next from the base, so lateness does not add up.
 * tick parses, steps and writes the fields back, and stops and calls the finished callback when
 * the step gives nothing. reset only zeroes the fields.
 */
#include "clock/calc/ui/StopwatchWindow.h"

#include "common/NumberText.h"
#include "common/ui/Controls.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace vremix::calc {

StopwatchWindow::StopwatchWindow(std::function<void()> finished,
                                 std::function<void(const QString &)> showError,
                                 std::function<qint64()> elapsedMs, QWidget *parent)
    : ToolWindow(windowName(), parent), m_finished(std::move(finished)),
      m_showError(std::move(showError)), m_elapsedMs(std::move(elapsedMs))
{
    // Without an injected clock, a QElapsedTimer started here serves. The lambda's shared_ptr
    // keeps that timer alive as long as m_elapsedMs.
    if (!m_elapsedMs) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        m_elapsedMs = [steady] { return steady->elapsed(); };
    }
    setWindowTitle(windowName());
    setWindowFlag(Qt::Dialog, true);
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QHBoxLayout;
    layout->addLayout(fields);
    auto field = [&](const char *group, const QString &caption, const char *name) {
        QGroupBox *box = ui::groupBox(this, group, caption);
        auto *boxLayout = new QVBoxLayout(box);
        QLineEdit *edit = ui::lineEdit(box, name, caption);
        edit->setText(QStringLiteral("0"));
        edit->setAlignment(Qt::AlignCenter);
        QFont big = edit->font();
        big.setPointSizeF(big.pointSizeF() * 1.6);
        edit->setFont(big);
        boxLayout->addWidget(edit);
        fields->addWidget(box);
        return edit;
    };
    m_hours = field("hoursGroup", QStringLiteral("Часы"), "hours");
    m_minutes = field("minutesGroup", QStringLiteral("Минуты"), "minutes");
    m_seconds = field("secondsGroup", QStringLiteral("Секунды"), "seconds");

    auto *middle = new QHBoxLayout;
    layout->addLayout(middle);
    QGroupBox *stateBox = ui::groupBox(this, "stateGroup", QStringLiteral("Состояние"));
    auto *stateLayout = new QVBoxLayout(stateBox);
    m_state = ui::named(new QLabel(QStringLiteral("Стоп"), stateBox), "state",
                        QStringLiteral("Состояние"));
    stateLayout->addWidget(m_state);
    middle->addWidget(stateBox, 1);
    QGroupBox *direction = ui::groupBox(this, "directionGroup", QStringLiteral("Отсчет"));
    auto *directionLayout = new QVBoxLayout(direction);
    m_up = ui::named(new QRadioButton(QStringLiteral("Прямой"), direction), "up",
                     QStringLiteral("Прямой"));
    m_down = ui::named(new QRadioButton(QStringLiteral("Обратный"), direction), "down",
                       QStringLiteral("Обратный"));
    m_up->setChecked(true);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);
    middle->addWidget(direction, 1);

    QPushButton *startButton = ui::button(this, "start", QStringLiteral("Старт"));
    QPushButton *stopButton = ui::button(this, "stop", QStringLiteral("Стоп"));
    QPushButton *resetButton = ui::button(this, "reset", QStringLiteral("Обнулить"));
    ui::addButtonRow(layout, {startButton, stopButton, resetButton});
    connect(startButton, &QPushButton::clicked, this, &StopwatchWindow::start);
    connect(stopButton, &QPushButton::clicked, this, &StopwatchWindow::stop);
    connect(resetButton, &QPushButton::clicked, this, &StopwatchWindow::reset);

    // One tick a second that does not drift: each is timed from the start.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        ++m_ticks;
        // tick returns false only on an unreadable field. tick may also have stopped the watch, so
        // m_running is checked after it.
        if (!tick() && m_running) {
            // The seconds an error box stood open are not caught up: that
            // would bring the box back at once, before "Стоп" can be reached.
            m_since = m_elapsedMs();
            m_ticks = 0;
        }
        // Reschedules only while running, so a finish inside tick, or "Стоп" pressed while an
        // error box stood open, ends the ticking.
        if (m_running)
            scheduleNext();
    });
    ui::centreOnScreen(this);
}

void StopwatchWindow::scheduleNext()
{
    // Tick n falls due at m_since + n*1000. With a base of 5000 and two ticks done, the third is
    // due at 8000; at 7980 the timer waits 20 ms.
    const qint64 due = m_since + (m_ticks + 1) * 1000 - m_elapsedMs();
    // An overdue tick gets 0 ms and fires at once, so a late timer catches up instead of skipping
    // seconds.
    m_timer.start(int(std::max<qint64>(0, due)));
}

void StopwatchWindow::start()
{
    // Ignored while running, so the base time is not reset mid-count.
    if (m_running)
        return;
    m_running = true;
    m_ticks = 0;
    m_since = m_elapsedMs();
    scheduleNext();
    m_state->setText(QStringLiteral("Работа!"));
}

void StopwatchWindow::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    m_state->setText(QStringLiteral("Стоп!"));
}

void StopwatchWindow::reset()
{
    // A running watch keeps ticking, going on from 0.
    for (QLineEdit *f : {m_hours, m_minutes, m_seconds})
        f->setText(QStringLiteral("0"));
}

bool StopwatchWindow::tick()
{
    TimerReading now;
    for (auto [field, value] : {std::pair{m_hours, &now.hours}, std::pair{m_minutes, &now.minutes},
                                std::pair{m_seconds, &now.seconds}}) {
        const std::optional<int> v = tryStrToInt(field->text());
        // Fields are read in the order hours, minutes, seconds. Only the first unreadable one is
        // reported.
        if (!v) {
            // One box at a time: the ticks that come while it is open pass.
            if (!m_reporting) {
                m_reporting = true;
                m_showError(invalidIntegerMessage(field->text()));
                m_reporting = false;
            }
            return false;
        }
        *value = *v;
    }
    std::optional<TimerReading> next = m_down->isChecked() ? countDown(now) : countUp(now);
    // Stops before calling finished, so no further tick is scheduled whatever the callback does.
    if (!next) {
        stop();
        m_finished();
        return true;
    }
    m_hours->setText(QString::number(next->hours));
    m_minutes->setText(QString::number(next->minutes));
    m_seconds->setText(QString::number(next->seconds));
    return true;
}

void StopwatchWindow::closeEvent(QCloseEvent *event)
{
    // Stopping here keeps the timer from ticking after the window closes.
    stop();
    ToolWindow::closeEvent(event);
}

} // namespace vremix::calc
