#pragma once

#include "clock/calc/logic/Countdown.h"
#include "common/ui/ToolWindow.h"

#include <QDate>

#include <array>
#include <functional>

class QDateEdit;
class QLabel;

namespace vremix::calc {

// "Countdown": today's date and the days left until three dates the settings
// file keeps; they are written back whenever the window closes.
class CountdownWindow : public ToolWindow
{
    Q_OBJECT
public:
    using Save = std::function<void(const std::array<QDate, kCountdownDates> &)>;
    CountdownWindow(QDate today, const FormatSettings &display,
                    const std::array<QDate, kCountdownDates> &dates, Save save,
                    QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Countdown"); }

    QLabel *today() const { return m_today; }
    // By the key's number: picker 0 is "Отсчет_1", shown at the top.
    QDateEdit *picker(int date) const { return m_pickers[date]; }
    QLabel *daysLeft(int date) const { return m_left[date]; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void recount();

    QDate m_todayDate;
    Save m_save;
    QLabel *m_today;
    std::array<QDateEdit *, kCountdownDates> m_pickers{};
    std::array<QLabel *, kCountdownDates> m_left{};
};

} // namespace vremix::calc
