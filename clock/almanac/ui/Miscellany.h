#pragma once

#include <QObject>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::almanac {

class MiscTabs;

// The menu's "Разное" (Ctrl+R): the window with the tabs contributed so far.
class Miscellany : public QObject
{
    Q_OBJECT
public:
    // `tabs` outlives this; it is read at every opening.
    Miscellany(const clock::ClockContext &ctx, clock::ToolWindowHost &tools, const MiscTabs &tabs,
               QObject *parent = nullptr);

    void open();

private:
    clock::ToolWindowHost &m_tools;
    const MiscTabs &m_tabs;
};

} // namespace vremix::almanac
