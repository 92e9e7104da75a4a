#pragma once

#include "clock/core/ui/SettingsPage.h"

#include <QObject>

#include <vector>

namespace vremix::clock {

struct ClockContext;
class EventJournal;
class HelpTopics;
class Placement;
class PowerActions;
class ToolWindowHost;

// The menu items that open the clock core's own tool windows: the settings
// dialog, the journal viewer and the system date-and-time window.
class CoreWindows : public QObject
{
    Q_OBJECT
public:
    CoreWindows(const ClockContext &ctx, ToolWindowHost &tools, HelpTopics &help,
                Placement &placement, PowerActions &power, EventJournal &journal,
                QObject *parent = nullptr);

    void openSettings();
    // A subsystem's own tab of the settings dialog.
    void addSettingsPage(SettingsPageFactory page) { m_pages.push_back(std::move(page)); }

private:
    const ClockContext &m_ctx;
    ToolWindowHost &m_tools;
    HelpTopics &m_help;
    Placement &m_placement;
    PowerActions &m_power;
    EventJournal &m_journal;
    std::vector<SettingsPageFactory> m_pages;
};

} // namespace vremix::clock
