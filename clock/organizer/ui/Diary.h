#pragma once

#include <QObject>

#include <functional>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::organizer {

// The menu's "Ежедневник " (Ctrl+D): a note and a schedule for every day.
class Diary : public QObject
{
    Q_OBJECT
public:
    Diary(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
          std::function<void(int)> showHelp, QObject *parent = nullptr);

    void open();

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    std::function<void(int)> m_showHelp;
};

} // namespace vremix::organizer
