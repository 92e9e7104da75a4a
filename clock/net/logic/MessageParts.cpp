/*
 * Splits a message's lines into numbered parts and sums its length. One walk runs twice: first it
 * only counts the parts so that each marker can name the total, then it collects them.
 */
#include "clock/net/logic/MessageParts.h"

namespace vremix::net {

QList<QStringList> splitIntoParts(const QStringList &lines, int maxLength)
{
    // The same walk twice: first to count the parts for the markers.
    const auto walk = [&](const auto &emitPart) {
        qsizetype running = 0;
        QStringList current;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            const bool last = i == lines.size() - 1;
            running += line.size();
            // With maxLength 7 and lines of 3, 4 and 5 characters, the 4 brings the sum to 7 and
            // opens a second part that the last line joins: [a, -1of2-] and [b, c, -2of2-].
            if (running >= maxLength || last) {
                if (last)
                    current.append(line);
                running = line.size();
                emitPart(current);
                current = QStringList{line};
            } else {
                current.append(line);
            }
        }
    };
    int count = 0;
    walk([&](const QStringList &) { ++count; });
    QList<QStringList> parts;
    walk([&](const QStringList &part) {
        parts.append(part);
        parts.last().append(QStringLiteral("-%1of%2-").arg(parts.size()).arg(count));
    });
    return parts;
}

int messageLength(const QStringList &lines)
{
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size();
    return int(length);
}

} // namespace vremix::net
