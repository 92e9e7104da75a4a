#pragma once

#include <QString>

namespace vremix::net {

// A box that tells of something found by a run on a timer (new mail, hosts
// that changed). It has no owner and stays open while the clock goes on; the
// next run closes it.
class Notice
{
public:
    virtual ~Notice() = default;
    virtual void show(const QString &title, const QString &text) = 0;
    virtual void close() = 0;
};

} // namespace vremix::net
