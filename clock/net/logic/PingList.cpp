/*
 * Reads the host list file and writes the results file, both in code page 1251.
 */
#include "clock/net/logic/PingList.h"

#include "common/Cp1251.h"

namespace vremix::net {

QList<PingHost> parsePingList(const QByteArray &fileBytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Each LF ends a line, and a CR before it is dropped, so CR LF and LF files read the same.
    for (qsizetype lf = fileBytes.indexOf('\n'); lf >= 0; lf = fileBytes.indexOf('\n', start)) {
        QByteArray line = fileBytes.mid(start, lf - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = lf + 1;
    }
    // Whatever follows the last line break is no complete line.
    QList<PingHost> hosts;
    // Lines pair up as name and address. An odd last line has no address and is dropped, so lines
    // a, b, c give one host.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        hosts.append({fromCp1251(lines[i]), fromCp1251(lines[i + 1]), {}});
    return hosts;
}

QByteArray pingResultsFileBytes(const QString &timeStamp, const QList<PingHost> &hosts)
{
    const QString rule = QString(20, u'-');
    QString text = timeStamp + u'\n' + rule + u'\n';
    for (const PingHost &host : hosts) {
        text += QStringLiteral("Имя  : ") + host.name + u'\n';
        text += QStringLiteral("Адрес: ") + host.address + u'\n';
        text += QStringLiteral("Итог : ") + host.result + u'\n';
        text += rule + u'\n';
    }
    return toCp1251(text);
}

} // namespace vremix::net
