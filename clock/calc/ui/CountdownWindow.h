#pragma once

#include "clock/calc/logic/Countdown.h"
#include "common/ui/ToolWindow.h"

#include <QDate>
#include <QTimer>

#include <array>
#include <functional>

class QDateEdit;
class QLabel;

namespace vremix::calc {

// "Countdown": today's date and the days left until three dates the settings
// file keeps; they are written back whenever the window closes. Today is asked
// of the clock at every count, so a window left open over midnight moves on.
class CountdownWindow : public ToolWindow
{
    Q_OBJECT
public:
    using Save = std::function<void(const std::array<QDate, kCountdownDates> &)>;
    CountdownWindow(std::function<QDate()> today, const FormatSettings &display,
                    const std::array<QDate, kCountdownDates> &dates, Save save,
                    QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Countdown"); }
    static constexpr int kRefreshMs = 60 * 1000;

    QLabel *today() const { return m_today; }
    // By the key's number: picker 0 is "Отсчет_1", shown at the top.
    QDateEdit *picker(int date) const { return m_pickers[date]; }
    QLabel *daysLeft(int date) const { return m_left[date]; }
    // Counts again now and then, so an untouched window follows the date.
    QTimer &refreshTimer() { return m_refresh; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void recount();

    std::function<QDate()> m_todayDate;
    FormatSettings m_display;
    Save m_save;
    QTimer m_refresh;
    QLabel *m_today;
    std::array<QDateEdit *, kCountdownDates> m_pickers{};
    std::array<QLabel *, kCountdownDates> m_left{};
};

} // namespace vremix::calc
