#pragma once

#include <QObject>
#include <QString>

namespace vremix {

// Running statistics of one host's echo requests; round trips in whole
// milliseconds over the replies received so far.
struct EchoStatistics
{
    int sent = 0;
    int received = 0;
    int minimum = 0;
    int maximum = 0;
    int average = 0;
};

// ICMP echo ("ping") of one host at a time. The answers come as signals on
// the thread that owns the service. After stop() or a new ping() nothing more
// is reported for the ping before it.
class EchoService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Resolves `host` and sends `count` echo requests.
    virtual void ping(const QString &host, int count) = 0;
    virtual void stop() = 0;

signals:
    // One per echo request that ended, by a reply or by its time-out.
    void echoFinished(const vremix::EchoStatistics &statistics);
    // Once per ping() that got its requests out; `anyReply` tells whether one came back.
    void completed(bool anyReply, const vremix::EchoStatistics &statistics);
    // The ping could not start: the name does not resolve, no socket.
    void failed(const QString &error);
};

} // namespace vremix
