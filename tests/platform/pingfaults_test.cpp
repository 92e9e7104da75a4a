// The ping monitor with the real ICMP echo, in a network of its own: a host
// that never answers, a name that does not resolve and a machine that does
// not let this program send echo requests each end in their result, the
// event loop keeps running, and the settings stay as they were.
#include "clock/core/logic/SettingsStore.h"
#include "clock/net/logic/PingMonitor.h"
#include "common/Cp1251.h"
#include "common/platform/linux/IcmpEcho.h"
#include "tests/support/FaultyServer.h"
#include "tests/support/FeatureFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace vremix;
using namespace vremix::net;
using namespace vremix::test;
using namespace Qt::StringLiterals;

namespace {

class RecordedEffects : public PingReportEffects
{
public:
    void closeReportBox() override {}
    void mailReport(const QString &, const QString &, std::function<void(bool)> done) override
    {
        done(false);
    }
    void announceReport(const QString &report) override { announced.append(report); }
    void resultsNotWritten(const QString &path) override { unwritten.append(path); }
    QStringList announced;
    QStringList unwritten;
};

bool writeProc(const char *path, const char *value)
{
    const int f = ::open(path, O_WRONLY | O_CLOEXEC);
    if (f < 0)
        return false;
    const bool ok = ::write(f, value, std::strlen(value)) == ssize_t(std::strlen(value));
    ::close(f);
    return ok;
}

// A network namespace with its loopback up and a link 10.99.0.1/24 on which
// nobody owns 10.99.0.2: requests to it go out and are never answered. No
// name server can be reached from here, so no lookup leaves the machine.
QString enterOwnNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return u"unshare: "_s + QString::fromLocal8Bit(std::strerror(errno));
    const QStringList steps[] = {
        {u"link"_s, u"set"_s, u"lo"_s, u"up"_s},
        {u"link"_s, u"add"_s, u"vx0"_s, u"type"_s, u"veth"_s, u"peer"_s, u"name"_s, u"vx1"_s},
        {u"addr"_s, u"add"_s, u"10.99.0.1/24"_s, u"dev"_s, u"vx0"_s},
        {u"link"_s, u"set"_s, u"vx0"_s, u"up"_s},
        {u"link"_s, u"set"_s, u"vx1"_s, u"up"_s},
    };
    for (const QStringList &args : steps)
        if (QProcess::execute(u"ip"_s, args) != 0)
            return u"ip "_s + args.join(u' ') + u" failed"_s;
    return {};
}

// Takes the right to raw sockets from this thread and those it starts.
bool dropRawSockets()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << (CAP_NET_RAW % 32);
    data[CAP_NET_RAW / 32].effective &= ~bit;
    data[CAP_NET_RAW / 32].permitted &= ~bit;
    data[CAP_NET_RAW / 32].inheritable &= ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

bool mayOpen(int type)
{
    const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

struct PingCase
{
    const char *what;
    bool icmpPermitted;
    QString list;
    // One pattern per host for its "Итог" in pingrez.txt.
    QStringList results;
    // The lines of the first cycle's report, after its time stamp.
    QString reported;
};

void PrintTo(const PingCase &c, std::ostream *os)
{
    *os << c.what;
}

const QString kRoundTrip = uR"(\(\d+/\d+/\d+\) \(5/5\))"_s;

class PingFaults : public FeatureFixture, public ::testing::WithParamInterface<PingCase>
{
protected:
    void SetUp() override
    {
        loadSettings(u"[Настройки]\r\nПинг=1\r\nПинг_интервал=600000\r\nПинг_оповещение=1\r\n"
                     u"Пинг_Mail=admin@example.com\r\n"_s);
        ASSERT_TRUE(store.save());
    }

    // Runs two cycles over the case's list in a network of its own; what
    // went wrong goes to the standard error, and the exit code is 0 when
    // nothing did.
    int twoCycles(const PingCase &c)
    {
        QStringList problems;
        const auto check = [&](bool ok, const QString &what) {
            if (!ok)
                problems << what;
        };
        const auto finish = [&](int code) {
            for (const QString &p : problems)
                std::fprintf(stderr, "%s\n", p.toUtf8().constData());
            return problems.isEmpty() ? code : 1;
        };

        if (const QString why = enterOwnNetwork(); !why.isEmpty()) {
            problems << why;
            return finish(2);
        }
        // Echo sockets for every group, or for none.
        if (!writeProc("/proc/sys/net/ipv4/ping_group_range",
                       c.icmpPermitted ? "0 2147483647" : "1 0")) {
            problems << u"ping_group_range could not be set"_s;
            return finish(3);
        }
        if (!c.icmpPermitted && (!dropRawSockets() || mayOpen(SOCK_RAW) || mayOpen(SOCK_DGRAM))) {
            problems << u"the right to ICMP sockets could not be taken away"_s;
            return finish(4);
        }

        IcmpEcho::Options options;
        options.timeoutMs = 300;
        IcmpEcho echo(options);
        clock::ClockContext here = ctx;
        here.platform.echo = &echo;
        RecordedEffects effects;
        PingMonitor monitor(here, effects);
        writeAll(PingMonitor::listPath(here), toCp1251(c.list));
        const QByteArray settingsBefore = readAll(settingsFile());

        for (int cycle = 1; cycle <= 2; ++cycle) {
            bool ended = false;
            const auto connection = QObject::connect(&monitor, &PingMonitor::cycleEnded,
                                                     [&](const QString &, bool) { ended = true; });
            LoopWatch loop;
            QElapsedTimer elapsed;
            elapsed.start();
            monitor.startCycle();
            check(QTest::qWaitFor([&] { return ended; }, 10000), u"the cycle never ended"_s);
            QObject::disconnect(connection);
            check(elapsed.elapsed() < 4000,
                  u"cycle %1 took %2 ms"_s.arg(cycle).arg(elapsed.elapsed()));
            check(loop.longestGapMs() < 500,
                  u"the event loop stood still for %1 ms"_s.arg(loop.longestGapMs()));

            const QString results = fromCp1251(readAll(PingMonitor::resultsPath(here)));
            const QStringList lines = results.split(u'\n');
            QStringList got;
            for (const QString &line : lines)
                if (line.startsWith(u"Итог : "_s))
                    got << line.mid(7);
            check(got.size() == c.results.size(), u"pingrez.txt: "_s + results);
            for (qsizetype i = 0; i < std::min(got.size(), c.results.size()); ++i)
                check(QRegularExpression(u'^' + c.results[i] + u'$').match(got[i]).hasMatch(),
                      u"host %1: %2, not %3"_s.arg(i + 1).arg(got[i], c.results[i]));
        }
        // Reported by the first cycle only; the second found no change.
        check(effects.announced.size() == 1,
              u"announced: "_s + effects.announced.join(u"\n----\n"_s));
        if (!effects.announced.isEmpty()) {
            const QString report = effects.announced.first();
            check(report.mid(report.indexOf(u'\n') + 1) == c.reported, u"report: "_s + report);
        }
        check(effects.unwritten.isEmpty(), u"pingrez.txt was not written"_s);
        check(monitor.timer().isActive(), u"the ping timer stopped"_s);

        check(readAll(settingsFile()) == settingsBefore, u"the settings file changed"_s);
        check(store.save(), u"the settings save failed"_s);
        check(readAll(settingsFile()) == settingsBefore, u"the settings save changed the file"_s);
        return finish(0);
    }
};

TEST_P(PingFaults, EachHostEndsInItsResultAndTheClockGoesOn)
{
    if (QProcess::execute(u"unshare"_s, {u"-n"_s, u"true"_s}) != 0)
        GTEST_SKIP() << "needs the right to make a network namespace";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The namespace is entered in a child process, so this program's own
    // network stays as it was.
    EXPECT_EXIT(std::exit(twoCycles(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, PingFaults,
    ::testing::Values(PingCase{"never_answers",
                               true,
                               u"шлюз\r\n10.99.0.2\r\nсвой\r\n127.0.0.1\r\n"_s,
                               {u"OFFLINE!"_s, kRoundTrip},
                               u"шлюз - 10.99.0.2 - OFFLINE!\n"_s},
                      PingCase{"unresolvable_name",
                               true,
                               u"нет такого\r\nnonexistent.invalid\r\nсвой\r\n127.0.0.1\r\n"_s,
                               {u"ERROR!"_s, kRoundTrip},
                               u"нет такого - nonexistent.invalid - ERROR!\n"_s},
                      PingCase{"icmp_not_permitted",
                               false,
                               u"свой\r\n127.0.0.1\r\n"_s,
                               {u"ERROR!"_s},
                               u"свой - 127.0.0.1 - ERROR!\n"_s}),
    [](const ::testing::TestParamInfo<PingCase> &info) { return std::string(info.param.what); });

} // namespace
