/*
 * Declares the tool window that shows the current date and time and offers a date picker and a
 * time picker for setting the system clock. It reads the time through the injected now function
 * and formats it with its own copy of the display settings. Changes go to the referenced
 * SystemClockService. acceptDate, acceptTime and refresh are public, so other code can drive them.
 */
#pragma once

#include "common/DateTime.h"
#include "common/ui/ToolWindow.h"

#include <QTimer>

#include <functional>

class QDateEdit;
class QLabel;
class QTimeEdit;

namespace vremix {
class Prompts;
class SystemClockService;
} // namespace vremix

namespace vremix::clock {

// "Установка системной даты и времени": the current date and time, and
// pickers that set the system's clock.
class DateTimeWindow : public ToolWindow
{
    Q_OBJECT
public:
    // clock and prompts are kept as references, so both must outlive the window; now and display
    // are held by value.
    DateTimeWindow(std::function<QDateTime()> now, const FormatSettings &display,
                   SystemClockService &clock, Prompts &prompts, std::function<void(int)> showHelp,
                   QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Установка системной даты и времени"); }

    QLabel *panel() const { return m_panel; }
    QDateEdit *datePicker() const { return m_date; }
    QTimeEdit *timePicker() const { return m_time; }
    QTimer &refreshTimer() { return m_refresh; }

    void acceptTime();
    void acceptDate();
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::function<QDateTime()> m_now;
    FormatSettings m_display;
    SystemClockService &m_clock;
    Prompts &m_prompts;
    QLabel *m_panel;
    QDateEdit *m_date;
    QTimeEdit *m_time;
    // The timer is a plain member with no parent; refreshTimer hands it out by reference so
    // callers can inspect or drive it.
    QTimer m_refresh;
};

} // namespace vremix::clock
