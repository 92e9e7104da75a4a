/*
 * Tests the ICMP echo service against the loopback address. A ping reports running statistics
 * after each echo and then a completed signal with whether any reply came and the final figures,
 * or a failed signal with an error text. listen() gathers those signals into a Received record.
 * Tests that send echoes skip when mayPing cannot open an ICMP socket, and the silent host is
 * staged in a child process inside a new network namespace.
 */
#include "common/platform/linux/IcmpEcho.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <optional>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vremix;

namespace {

// One field per signal: each echoFinished appended in order, completed's two values, and failed's
// text.
struct Received
{
    QList<EchoStatistics> echoes;
    std::optional<bool> anyReply;
    EchoStatistics final;
    QString error;
};

void listen(IcmpEcho &echo, Received &r)
{
    QObject::connect(&echo, &EchoService::echoFinished,
                     [&r](const EchoStatistics &s) { r.echoes.append(s); });
    QObject::connect(&echo, &EchoService::completed, [&r](bool any, const EchoStatistics &s) {
        r.anyReply = any;
        r.final = s;
    });
    QObject::connect(&echo, &EchoService::failed, [&r](const QString &e) { r.error = e; });
}

bool mayPing()
{
    // Tries an unprivileged datagram ICMP socket first, then a raw one; if either opens, this user
    // may send echo requests.
    int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

TEST(IcmpEcho, LoopbackAnswersFiveEchoes)
{
    if (!mayPing())
        GTEST_SKIP() << "this user may not send ICMP echo requests";
    IcmpEcho echo;
    Received r;
    listen(echo, r);
    echo.ping(QStringLiteral("127.0.0.1"), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.anyReply.has_value(); }, 10000));
    EXPECT_TRUE(*r.anyReply);
    ASSERT_EQ(r.echoes.size(), 5);
    for (int i = 0; i < 5; ++i) // running statistics
        EXPECT_EQ(r.echoes[i].received, i + 1);
    EXPECT_EQ(r.final.sent, 5);
    EXPECT_EQ(r.final.received, 5);
    EXPECT_LE(r.final.minimum, r.final.average);
    EXPECT_LE(r.final.average, r.final.maximum);
    EXPECT_TRUE(r.error.isEmpty());
}

TEST(IcmpEcho, ANameThatDoesNotResolveFails)
{
    IcmpEcho echo;
    Received r;
    listen(echo, r);
    // A label over 63 characters is refused by the resolver itself, so no
    // name server is asked.
    echo.ping(QString(70, u'x') + QStringLiteral(".invalid"), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !r.error.isEmpty(); }, 10000));
    EXPECT_EQ(r.error, QStringLiteral("Host not found"));
    // A short pause, so that a completed signal sent after failed would still be caught.
    QTest::qWait(50);
    EXPECT_FALSE(r.anyReply.has_value());
}

TEST(IcmpEcho, NothingIsHeardOfAStoppedPing)
{
    if (!mayPing())
        GTEST_SKIP() << "this user may not send ICMP echo requests";
    IcmpEcho echo;
    Received r;
    listen(echo, r);
    echo.ping(QStringLiteral("127.0.0.1"), 5);
    // stop right after ping, before the event loop runs, must silence every signal.
    echo.stop();
    QTest::qWait(300);
    EXPECT_TRUE(r.echoes.isEmpty());
    EXPECT_FALSE(r.anyReply.has_value());

    // A new ping replaces the one under way.
    echo.ping(QStringLiteral("127.0.0.1"), 5);
    // The second ping replaces the first: the final sent count is 2, and 200 ms more shows no
    // stray echoes from the first.
    echo.ping(QStringLiteral("127.0.0.1"), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.anyReply.has_value(); }, 10000));
    EXPECT_EQ(r.final.sent, 2);
    QTest::qWait(200);
    EXPECT_EQ(r.echoes.size(), 2);
}

// In a network namespace of its own whose loopback ignores echo requests,
// every request of the ping runs into its time-out.
int pingASilentHost()
{
    // Each failing step returns its own exit code from 2 to 6, which the death test reports as a
    // wrong exit code.
    if (::unshare(CLONE_NEWNET) != 0)
        return 2;
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq ifr{};
    std::strcpy(ifr.ifr_name, "lo");
    if (::ioctl(s, SIOCGIFFLAGS, &ifr) != 0)
        return 3;
    // The loopback of the new namespace is brought up so the requests go out, and
    // icmp_echo_ignore_all set to 1 makes the kernel drop them unanswered.
    ifr.ifr_flags |= IFF_UP;
    if (::ioctl(s, SIOCSIFFLAGS, &ifr) != 0)
        return 3;
    ::close(s);
    const int f = ::open("/proc/sys/net/ipv4/icmp_echo_ignore_all", O_WRONLY);
    if (f < 0 || ::write(f, "1", 1) != 1)
        return 4;
    ::close(f);

    IcmpEcho::Options options;
    // At 200 ms per request, five time-outs take about a second, well inside the ten-second wait.
    options.timeoutMs = 200;
    IcmpEcho echo(options);
    Received r;
    listen(echo, r);
    echo.ping(QStringLiteral("127.0.0.1"), 5);
    if (!QTest::qWaitFor([&] { return r.anyReply.has_value(); }, 10000))
        return 5;
    const bool ok =
        !*r.anyReply && r.final.sent == 5 && r.final.received == 0 && r.echoes.size() == 5;
    return ok ? 0 : 6;
}

TEST(IcmpEchoDeathTest, EveryRequestOfASilentHostTimesOut)
{
    if (!mayPing() || QProcess::execute(QStringLiteral("unshare"),
                                        {QStringLiteral("-n"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "needs the right to make a network namespace";
    // The threadsafe style re-runs this program in the child, so only the child enters the
    // namespace.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The namespace is entered in a child process, so this program's own
    // network stays as it was.
    EXPECT_EXIT(std::exit(pingASilentHost()), ::testing::ExitedWithCode(0), "");
}

} // namespace
