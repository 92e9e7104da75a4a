#pragma once

#include "clock/calc/logic/Stopwatch.h"
#include "common/ui/ToolWindow.h"

#include <QTimer>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace vremix::calc {

// "Таймер, секундомер": hours, minutes and seconds counted up, or down to an
// end with a sound and a box.
class StopwatchWindow : public ToolWindow
{
    Q_OBJECT
public:
    // `finished` plays the signal and shows the box at the end of a countdown;
    // `showError` says that a field is no whole number. `elapsedMs` is a
    // steady clock in milliseconds the ticks are timed by (a real one if none).
    StopwatchWindow(std::function<void()> finished, std::function<void(const QString &)> showError,
                    std::function<qint64()> elapsedMs = {}, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Таймер, секундомер"); }

    QLineEdit *hours() const { return m_hours; }
    QLineEdit *minutes() const { return m_minutes; }
    QLineEdit *seconds() const { return m_seconds; }
    QLabel *state() const { return m_state; }
    QRadioButton *down() const { return m_down; }
    bool isRunning() const { return m_running; }
    QTimer &tickTimer() { return m_timer; }

    void start();
    void stop();
    void reset();
    // One second; false when a field was no whole number.
    bool tick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void scheduleNext();

    std::function<void()> m_finished;
    std::function<void(const QString &)> m_showError;
    QLineEdit *m_hours;
    QLineEdit *m_minutes;
    QLineEdit *m_seconds;
    QLabel *m_state;
    QRadioButton *m_up;
    QRadioButton *m_down;
    std::function<qint64()> m_elapsedMs;
    QTimer m_timer;
    qint64 m_since = 0; // when it started: every tick is due a whole second after it
    qint64 m_ticks = 0;
    bool m_running = false;
    bool m_reporting = false;
};

} // namespace vremix::calc
