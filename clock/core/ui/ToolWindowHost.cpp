/*
 * Keeps tool windows unique by name and owns them: adopt records a window and watches its closed
 * signal, windowClosed moves it to the pending list and starts the release timer, and the timer's
 * tick deletes the pending ones outside the closed signal.
 */
#include "clock/core/ui/ToolWindowHost.h"

#include "clock/core/logic/TimerTable.h"

#include <utility>

namespace vremix::clock {

ToolWindowHost::ToolWindowHost(std::function<void()> beforeOpen, QObject *parent)
    : QObject(parent), m_beforeOpen(std::move(beforeOpen))
{
    setUpTimer(m_timer, TimerId::ReleaseWindows);
    connect(&m_timer, &QTimer::timeout, this, &ToolWindowHost::releasePending);
}

ToolWindowHost::~ToolWindowHost()
{
    destroyAll();
}

void ToolWindowHost::destroyAll()
{
    // A window's destructor may close or open others: take the lists first.
    for (const auto &w : std::exchange(m_open, {}))
        delete w.data();
    for (const auto &w : std::exchange(m_pending, {}))
        delete w.data();
    m_timer.stop();
}

ToolWindow *ToolWindowHost::find(const QString &name) const
{
    for (const auto &w : m_open) {
        // Entries are QPointer, so a window deleted elsewhere reads as null and is skipped.
        if (w && w->objectName() == name)
            return w;
    }
    return nullptr;
}

void ToolWindowHost::adopt(ToolWindow *window)
{
    if (m_beforeOpen)
        m_beforeOpen();
    m_open.append(window);
    connect(window, &ToolWindow::closed, this, &ToolWindowHost::windowClosed);
}

void ToolWindowHost::windowClosed(ToolWindow *window)
{
    m_open.removeAll(window);
    // A window that reports closed twice is still queued only once.
    if (!m_pending.contains(window))
        m_pending.append(window);
    // Only an idle timer is started, so a later close doesn't push the release back.
    if (!m_timer.isActive())
        m_timer.start();
}

void ToolWindowHost::releasePending()
{
    const auto pending = std::exchange(m_pending, {});
    for (const auto &w : pending)
        delete w.data();
    m_timer.stop();
}

} // namespace vremix::clock
