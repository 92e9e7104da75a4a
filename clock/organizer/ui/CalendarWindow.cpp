/*
 * A fixed-size window that holds one BigCalendar, filling it edge to edge. Each time the program
 * (not the desktop) shows it, it asks the supplied callback for the date and puts the calendar
 * back on today, with today selected and keyboard focus on the calendar.
 */
#include "clock/organizer/ui/CalendarWindow.h"

#include "clock/organizer/ui/BigCalendar.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace vremix::organizer {

// m_today is declared before m_calendar, so it is already moved in when m_calendar's initializer
// calls it for the calendar's first date.
CalendarWindow::CalendarWindow(std::function<QDate()> today, const QLocale &locale, QWidget *parent)
    : ToolWindow(windowName(), parent), m_today(std::move(today)),
      m_calendar(new BigCalendar(m_today(), locale, this))
{
    setWindowTitle(windowName());
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    m_calendar->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    // With no layout margins, the calendar gets all of kSize, and the window cannot be resized.
    setFixedSize(kSize);
}

void CalendarWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    // Shown by the program, not restored by the desktop: back to today.
    if (event->spontaneous())
        return;
    // Read once, so all three calls below use the same date even if midnight passes between them.
    const QDate today = m_today();
    m_calendar->setToday(today);
    m_calendar->setFirstMonth(today);
    m_calendar->setSelection(today, today);
    // Focus goes to the calendar so arrow and page keys move the selection at once.
    m_calendar->setFocus();
}

} // namespace vremix::organizer
