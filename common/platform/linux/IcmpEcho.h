#pragma once

#include "common/platform/Echo.h"

#include <QByteArray>

#include <memory>

namespace vremix {

// ICMP echo over IPv4. An ICMP datagram socket where the system's
// ping_group_range lets this user have one, else a raw socket (root or
// CAP_NET_RAW). Each ping runs on a thread of its own, so a slow name lookup
// never holds the window; a stopped ping's thread ends by itself and is never
// heard of again.
class IcmpEcho : public EchoService
{
    Q_OBJECT
public:
    struct Options
    {
        int timeoutMs = 5000; // per echo request
        int timeToLive = 255;
        int maxInFlight = 4;
        QByteArray payload = QByteArrayLiteral("Internet Professional Version 1,16 Beta");
    };

    explicit IcmpEcho(QObject *parent = nullptr);
    explicit IcmpEcho(Options options, QObject *parent = nullptr);
    ~IcmpEcho() override;

    void ping(const QString &host, int count) override;
    void stop() override;

    struct Run; // what a ping's thread shares with this object

private:
    Options m_options;
    std::shared_ptr<Run> m_run;
};

} // namespace vremix
