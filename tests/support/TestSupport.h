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

// RUN_ALL_TESTS for the test mains, except that a run which skipped a test
// (a tool it needs is missing) and failed none returns the code ctest is told
// means "skipped" (SKIP_RETURN_CODE in tests/CMakeLists.txt): such a program
// is then counted as skipped, not as passed.
int runAllTests();

} // namespace vremix::test
