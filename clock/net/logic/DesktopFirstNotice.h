#pragma once

#include "clock/net/logic/Notice.h"

#include <QObject>

namespace vremix::clock {
struct ClockContext;
}

namespace vremix::net {

// A notice that goes to the desktop's notifications when the user turned them
// on, and to the box it wraps otherwise or when no service takes it.
class DesktopFirstNotice : public Notice
{
public:
    DesktopFirstNotice(const clock::ClockContext &ctx, Notice &box) : m_ctx(ctx), m_box(box) {}
    void show(const QString &title, const QString &text) override;
    void close() override;

private:
    const clock::ClockContext &m_ctx;
    Notice &m_box;
    // Owns the pending answers, so none reaches a notice that is gone.
    QObject m_answers;
};

} // namespace vremix::net
