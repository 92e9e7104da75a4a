#pragma once

#include <QObject>

#include <functional>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::organizer {

// The menu's "События, даты": the window of dated entries.
class EventDates : public QObject
{
    Q_OBJECT
public:
    EventDates(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
               std::function<void(int)> showHelp, QObject *parent = nullptr);

    void open();

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    std::function<void(int)> m_showHelp;
};

} // namespace vremix::organizer
