#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vremix::net {

struct PingHost
{
    QString name;
    QString address;
    QString result; // empty until the host's first ping ended
    bool operator==(const PingHost &) const = default;
};

// The hosts of pinglist.txt (code page 1251): a name line, then an address
// line, and so on. A pair counts only once its address line is ended by a
// line break (CR LF or LF); empty lines are taken as they are. Long lines and
// long lists are taken whole: no host of the list is dropped.
QList<PingHost> parsePingList(const QByteArray &fileBytes);

// pingrez.txt: the time stamp, a rule of hyphens and every host with its
// result, each line ended by a single LF.
QByteArray pingResultsFileBytes(const QString &timeStamp, const QList<PingHost> &hosts);

} // namespace vremix::net
