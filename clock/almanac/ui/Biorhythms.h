#pragma once

#include <QObject>

#include <functional>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::almanac {

// The menu's "Биоритмы" (Ctrl+B): the window of two people's horoscopes and
// biorhythms, with its dates kept in the settings file.
class Biorhythms : public QObject
{
    Q_OBJECT
public:
    Biorhythms(const clock::ClockContext &ctx, clock::ToolWindowHost &tools,
               std::function<void(int)> showHelp, QObject *parent = nullptr);

    void open();

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    std::function<void(int)> m_showHelp;
};

} // namespace vremix::almanac
