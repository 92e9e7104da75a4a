#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Failures print strings as text rather than as arrays of code units.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vremix::test {

// Whole-file helpers for fixtures; paths are inside a test's temporary folder.
QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &bytes);

} // namespace vremix::test
