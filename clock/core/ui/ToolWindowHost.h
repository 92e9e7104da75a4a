#pragma once

#include "common/ui/ToolWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace vremix::clock {

// Tool windows exist at most once, by name. A closed window joins the pending
// release set and is destroyed on the next tick of the release timer (timer 5),
// so every opening starts with a fresh window.
class ToolWindowHost : public QObject
{
    Q_OBJECT
public:
    // `beforeOpen` runs before a window is made (the skin for the windows).
    explicit ToolWindowHost(std::function<void()> beforeOpen = {}, QObject *parent = nullptr);
    ~ToolWindowHost() override;

    // The open (not closed) window of that name, or nullptr.
    ToolWindow *find(const QString &name) const;

    // Opens the window `create` makes unless one of that name is open; returns
    // the window that is open afterwards.
    template <class Create> ToolWindow *open(const QString &name, Create &&create)
    {
        if (ToolWindow *w = find(name))
            return w;
        if (m_beforeOpen)
            m_beforeOpen();
        ToolWindow *w = create();
        adopt(w);
        w->show();
        return w;
    }

    void adopt(ToolWindow *window);
    // Destroys every window, open or waiting for release, at once. The owner
    // calls it before the features whose state the windows refer to end.
    void destroyAll();
    int pendingCount() const { return int(m_pending.size()); }
    QTimer &releaseTimer() { return m_timer; }

private:
    void windowClosed(ToolWindow *window);
    void releasePending();

    std::function<void()> m_beforeOpen;
    QTimer m_timer;
    QList<QPointer<ToolWindow>> m_open;
    QList<QPointer<ToolWindow>> m_pending;
};

} // namespace vremix::clock
