#pragma once

#include <QString>

#include <functional>

class QObject;

namespace vremix {

// The desktop's notification service: a notice in the corner of the screen
// instead of a box.
class NotificationService
{
public:
    virtual ~NotificationService() = default;
    // Hands a notice to the desktop and never waits for it. `done(true)` once
    // the desktop took it, `done(false)` when no service answers or it refuses;
    // `done` runs later on `context`, and not at all once `context` is gone.
    virtual void notify(const QString &summary, const QString &body, QObject *context,
                        std::function<void(bool shown)> done) = 0;
};

} // namespace vremix
