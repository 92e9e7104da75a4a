/*
 * Connects the organizer's calendars to the clock. It registers itself as the trigger's popup and
 * builds the InfoWindow only when first needed. While that window is visible, it refills it on
 * mail and ping signals. The menu's "calendar" command opens the calendar tool window. The trigger
 * drives popupSize, showPopupAt and closePopup, and the destructor unregisters this object.
 */
#include "clock/organizer/ui/Calendars.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/InfoWindowTrigger.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/net/logic/MailCheck.h"
#include "clock/net/logic/PingMonitor.h"
#include "clock/organizer/ui/CalendarWindow.h"
#include "clock/organizer/ui/InfoWindow.h"
#include "common/ui/Controls.h"

namespace vremix::organizer {

// The inputs lambda keeps references to ctx, mail and ping, so they must outlive this object. Each
// call reads fresh values: the time, mail status, whether pinging runs, whether the host list was
// read, and the host count.
Calendars::Calendars(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
                     clock::InfoWindowTrigger &trigger, const net::MailCheck &mail,
                     net::PingMonitor &ping, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_trigger(trigger),
      m_inputs([&ctx, &mail, &ping] {
          return InfoInputs{ctx.now(), mail.status(), ping.timer().isActive(), ping.listRead(),
                            int(ping.hosts().size())};
      })
{
    trigger.setPopup(this);
    // What changes while the window is up shows at once.
    const auto refresh = [this] {
        // Skips the refill when the window was never built or is hidden, so these signals never
        // create it.
        if (m_info && m_info->isVisible())
            m_info->fill();
    };
    connect(&mail, &net::MailCheck::statusChanged, this, refresh);
    connect(&ping, &net::PingMonitor::cycleEnded, this, refresh);

    m_ctx.menu.bind(QStringLiteral("calendar"), [this] { openCalendar(); });
}

Calendars::~Calendars()
{
    // The trigger may outlive the window it was given.
    m_trigger.setPopup(nullptr);
}

InfoWindow &Calendars::infoWindow() const
{
    if (!m_info)
        m_info = std::make_unique<InfoWindow>(m_ctx.display, net::PingMonitor::resultsPath(m_ctx),
                                              m_inputs, m_ctx.beforeWindow);
    return *m_info;
}

QSize Calendars::popupSize() const
{
    return infoWindow().popupSize();
}

void Calendars::showPopupAt(QPoint topLeft)
{
    infoWindow().showPopupAt(topLeft);
}

void Calendars::closePopup()
{
    // Closing does not build the window just to close it.
    if (m_info)
        m_info->closePopup();
}

void Calendars::openCalendar()
{
    m_tools.open(CalendarWindow::windowName(), [this] {
        return new CalendarWindow([this] { return m_ctx.now().date(); }, ui::readerLocale());
    });
}

} // namespace vremix::organizer
