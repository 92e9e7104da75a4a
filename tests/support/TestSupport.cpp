/*
 * Whole-file helpers for fixtures, a runner that turns a run with skips and no failures into the
 * skip exit code, a hook that ties a started process to the test's own life, and the
 * tools-required switch read from the environment.
 */
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <stdexcept>

#include <csignal>
#include <sys/prctl.h>

namespace vremix::test {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test fixture");
}

int runAllTests()
{
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    // A run where every test was skipped also gets the skip code, as long as none failed.
    if (result == 0 && unit.failed_test_count() == 0 && unit.skipped_test_count() > 0)
        return VREMIX_TEST_SKIPPED;
    return result;
}

void endsWithTest(QProcess &process)
{
    // Runs in the child before it executes the program: the kernel sends it SIGTERM when the
    // thread that spawned it dies.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

bool toolsRequired()
{
    return qEnvironmentVariable("VREMIX_REQUIRE_TOOLS") == QLatin1String("1");
}

} // namespace vremix::test
