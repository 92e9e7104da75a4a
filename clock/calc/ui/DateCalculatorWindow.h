#pragma once

#include "common/ui/ToolWindow.h"

#include <QDate>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;

namespace vremix::calc {

// "Калькулятор дат": a date plus a number of days gives a date, or two dates
// give the days between them, with the span in years, months and weeks.
class DateCalculatorWindow : public ToolWindow
{
    Q_OBJECT
public:
    DateCalculatorWindow(QDate today, std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Калькулятор дат"); }
    static constexpr int kHelpTopic = 5;

    QDateEdit *firstDate() const { return m_first; }
    QDateEdit *secondDate() const { return m_second; }
    QLineEdit *days() const { return m_days; }
    QLabel *approximation() const { return m_approximation; }
    // Says that the day count is no whole number; hidden while it is one.
    QLabel *status() const { return m_status; }
    QLineEdit *years() const { return m_years; }
    QLineEdit *months() const { return m_months; }
    QLineEdit *weeks() const { return m_weeks; }

    // The day count typed or written: strictly read, it sets the second date,
    // the three fields and the label.
    void daysChanged();
    // A key released in the day count: the leading digits set the second date
    // and the fields even while the text is no whole number.
    void daysKeyReleased();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void datesChanged();
    void showSpan(qint64 days);
    void showApproximation(qint64 days);
    void showDaysError();

    QDateEdit *m_first;
    QDateEdit *m_second;
    QLineEdit *m_days;
    QLabel *m_approximation;
    QLabel *m_status;
    QLineEdit *m_years;
    QLineEdit *m_months;
    QLineEdit *m_weeks;
};

} // namespace vremix::calc
