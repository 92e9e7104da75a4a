/*
 * Declares the window that only hosts the large calendar; the date comes from a callback.
 */
#pragma once

#include "common/ui/ToolWindow.h"

#include <QDate>
#include <QLocale>

#include <functional>

namespace vremix::organizer {

class BigCalendar;

// "Календарь": the large calendar, nothing else; it stores nothing.
class CalendarWindow : public ToolWindow
{
    Q_OBJECT
public:
    static constexpr QSize kSize{619, 612};

    CalendarWindow(std::function<QDate()> today, const QLocale &locale, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Календарь"); }

    BigCalendar *calendar() const { return m_calendar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Called at construction and at each show the program makes.
    std::function<QDate()> m_today;
    BigCalendar *m_calendar;
};

} // namespace vremix::organizer
