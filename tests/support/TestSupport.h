#pragma once

#include <QByteArray>
#include <QString>

class QProcess;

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

// Whether every tool the tests use must be there: ./dev test installs them
// all and sets VREMIX_REQUIRE_TOOLS=1, so a missing one is a missing install
// step there, never a skip.
bool toolsRequired();

// Makes a server the test starts end with the test's process: one that ends
// abruptly (a crash, a sanitizer report) leaves no server behind holding
// ctest's output open until the timeout. Call before start().
void endsWithTest(QProcess &process);

} // namespace vremix::test

// Skips the test for a tool this machine lacks, or fails it when the tools
// are required. Only for what ./dev installs; what cannot exist on a machine
// (a right, a drive) is a plain GTEST_SKIP.
#define VREMIX_SKIP_WITHOUT_TOOL(why)                                                              \
    do {                                                                                           \
        if (::vremix::test::toolsRequired())                                                       \
            GTEST_FAIL() << "missing: " << (why) << " (./dev installs it)";                        \
        else                                                                                       \
            GTEST_SKIP() << (why);                                                                 \
    } while (false)
