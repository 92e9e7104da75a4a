#pragma once

#include "clock/net/ui/SmsWindow.h"

#include <QObject>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::net {

// The menu item "SMS": opens "Отправка SMS/E-Mail" unless it is open.
class SmsSender : public QObject
{
    Q_OBJECT
public:
    SmsSender(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
              std::function<void(int)> showHelp, QObject *parent = nullptr);

    void open();
    static SmsFiles files(const clock::ClockContext &ctx);

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    std::function<void(int)> m_showHelp;
};

} // namespace vremix::net
