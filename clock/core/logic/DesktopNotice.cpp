/*
 * Chooses between a desktop notification and the fallback box. When notifications are on and a
 * service exists, box runs only if the service reports that the notice was not shown.
 */
#include "clock/core/logic/DesktopNotice.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/SettingsStore.h"
#include "common/platform/Notifications.h"

namespace vremix::clock {

void noticeOrBox(const ClockContext &ctx, QObject *context, const QString &title,
                 const QString &text, std::function<void()> box)
{
    if (!ctx.store.get().advanced.desktopNotifications || !ctx.platform.notifications) {
        box();
        return;
    }
    ctx.platform.notifications->notify(title, text, context, [box = std::move(box)](bool shown) {
        if (!shown)
            box();
    });
}

} // namespace vremix::clock
