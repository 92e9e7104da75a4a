#pragma once

#include "clock/core/logic/InfoWindowTrigger.h"
#include "clock/organizer/logic/InfoContent.h"

#include <QObject>

#include <functional>
#include <memory>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::net {
class MailCheck;
class PingMonitor;
} // namespace vremix::net

namespace vremix::organizer {

class InfoWindow;

// The organizer's calendars: the information window the clock shows while
// the mouse rests on it, and the menu's "Календарь". The information window
// is made the first time it is to show, so the idle clock never builds it.
class Calendars : public QObject, public clock::InfoPopup
{
    Q_OBJECT
public:
    // Hands the information window to `trigger`, which shows and hides it.
    Calendars(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
              clock::InfoWindowTrigger &trigger, const net::MailCheck &mail, net::PingMonitor &ping,
              QObject *parent = nullptr);
    ~Calendars() override;

    void openCalendar();
    InfoWindow &infoWindow() const;

    QSize popupSize() const override;
    void showPopupAt(QPoint topLeft) override;
    void closePopup() override;

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    clock::InfoWindowTrigger &m_trigger;
    std::function<InfoInputs()> m_inputs;
    mutable std::unique_ptr<InfoWindow> m_info;
};

} // namespace vremix::organizer
