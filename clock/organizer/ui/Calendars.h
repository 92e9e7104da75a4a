#pragma once

#include <QObject>

#include <memory>

namespace vremix::clock {
struct ClockContext;
class InfoWindowTrigger;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::net {
class MailCheck;
class PingMonitor;
} // namespace vremix::net

namespace vremix::organizer {

class InfoWindow;

// The organizer's calendars: the information window the clock shows while
// the mouse rests on it, and the menu's "Календарь".
class Calendars : public QObject
{
    Q_OBJECT
public:
    // Hands the information window to `trigger`, which shows and hides it.
    Calendars(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
              clock::InfoWindowTrigger &trigger, const net::MailCheck &mail, net::PingMonitor &ping,
              QObject *parent = nullptr);
    ~Calendars() override;

    void openCalendar();
    InfoWindow &infoWindow() { return *m_info; }

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    clock::InfoWindowTrigger &m_trigger;
    std::unique_ptr<InfoWindow> m_info;
};

} // namespace vremix::organizer
