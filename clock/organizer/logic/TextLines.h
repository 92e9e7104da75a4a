#pragma once

#include <QString>
#include <QStringList>

namespace vremix::organizer {

// The lines of a multi-line box as the old program counted them: an empty box
// has none, a line break at the very end opens no further line, so "a\n" is
// one line and "\n" one empty line.
QStringList boxLines(const QString &text);
// The text a box shows for these lines.
QString boxText(const QStringList &lines);

} // namespace vremix::organizer
