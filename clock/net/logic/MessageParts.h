#pragma once

#include <QList>
#include <QStringList>

namespace vremix::net {

// Cuts the lines of a message into numbered messages of about `maxLength`
// characters (line breaks not counted). Lines are never cut: the line that
// makes the running length reach `maxLength` starts the next part, the last
// line always joins the part under way, and every part ends with its marker
// line "-k" "of" "N-". No lines give no parts.
QList<QStringList> splitIntoParts(const QStringList &lines, int maxLength);

// The character count shown beside a message: line breaks are not counted.
int messageLength(const QStringList &lines);

} // namespace vremix::net
