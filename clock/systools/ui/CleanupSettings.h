#pragma once

#include <QObject>

#include <functional>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::systools {

class Cleanup;

// The menu's "Настройка чистки": the window of the cleanup rules, kept in
// the section "Чистка" of the settings file.
class CleanupSettings : public QObject
{
    Q_OBJECT
public:
    // `cleanup` outlives this; its counters show in the window.
    CleanupSettings(const clock::ClockContext &ctx, clock::ToolWindowHost &tools, Cleanup &cleanup,
                    std::function<void(int)> showHelp, QObject *parent = nullptr);

    void open();

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    Cleanup &m_cleanup;
    std::function<void(int)> m_showHelp;
};

} // namespace vremix::systools
