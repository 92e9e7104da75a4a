#pragma once

#include <QString>

#include <functional>

class QObject;

namespace vremix::clock {

struct ClockContext;

// Tells `title` and `text` through the desktop's notifications when the user
// turned them on; otherwise, and when no service takes the notice, calls
// `box` (at once when off, after the desktop's answer when on). Nothing runs
// once `context` is gone.
void noticeOrBox(const ClockContext &ctx, QObject *context, const QString &title,
                 const QString &text, std::function<void()> box);

} // namespace vremix::clock
