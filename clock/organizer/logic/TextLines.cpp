#include "clock/organizer/logic/TextLines.h"

namespace vremix::organizer {

QStringList boxLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

QString boxText(const QStringList &lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    // An empty last line needs its own break, or it would not count.
    if (!lines.isEmpty() && lines.last().isEmpty())
        text += QLatin1Char('\n');
    return text;
}

} // namespace vremix::organizer
