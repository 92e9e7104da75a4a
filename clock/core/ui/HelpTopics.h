#pragma once

#include <QObject>

namespace vremix::clock {

struct ClockContext;
class ToolWindowHost;

// The help window: one window whose topic every "Help" button and item
// replaces (help/<topic>.txt of the delivered data).
class HelpTopics : public QObject
{
    Q_OBJECT
public:
    HelpTopics(const ClockContext &ctx, ToolWindowHost &tools, QObject *parent = nullptr);

    // Opens (or reuses) the help window on a topic.
    void show(int topic);

private:
    const ClockContext &m_ctx;
    ToolWindowHost &m_tools;
};

} // namespace vremix::clock
