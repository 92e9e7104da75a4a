/*
 * Runs IPv4 ICMP echo pings, one detached thread per ping() call, and reports back to this object
 * through queued calls. ping() stops any earlier run, creates a shared Run whose owner points
 * here, picks an identifier and starts runPing with a copy of the options. runPing resolves the
 * host and opens a datagram or raw socket. It keeps up to maxInFlight requests outstanding and
 * matches replies by sequence number, posting echoFinished after every settled request and
 * completed at the end. stop() clears Run::owner under its mutex; after that the thread posts
 * nothing and leaves at its next check.
 */
#include "common/platform/linux/IcmpEcho.h"

#include <QMetaObject>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vremix {

struct IcmpEcho::Run
{
    std::mutex mutex;
    IcmpEcho *owner = nullptr; // null once stopped: nothing is posted any more

    bool cancelled()
    {
        std::lock_guard lock(mutex);
        return owner == nullptr;
    }
    // Runs `emitIt` on the owner's thread unless the ping was stopped by then.
    template <typename F> void post(const std::shared_ptr<Run> &self, F emitIt)
    {
        std::lock_guard lock(mutex);
        if (!owner)
            return;
        QMetaObject::invokeMethod(
            owner,
            [self, emitIt, owner = owner] {
                // The comparison drops events from a run that a later ping() has already replaced
                // with a new Run.
                if (owner->m_run == self)
                    emitIt(owner);
            },
            Qt::QueuedConnection);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// Internet checksum: big-endian 16-bit words are summed, an odd last byte counts as the high byte
// of a word, carries are folded back in and the result is inverted. Example: a sum of 0x1FFFE
// folds to 0xFFFE + 1 = 0xFFFF, which inverts to 0.
quint16 checksum(const unsigned char *data, size_t size)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += quint32(data[i]) << 8 | data[i + 1];
    if (size % 2)
        sum += quint32(data[size - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

struct Socket
{
    int fd = -1;
    bool raw = false;
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Returns an empty string on success, else a reason. The datagram socket is tried first because it
// needs no privilege. The permission message is given only when both attempts were refused;
// otherwise the raw attempt's errno is described.
QString openSocket(Socket &s)
{
    s.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s.fd >= 0)
        return {};
    const int datagramError = errno;
    s.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s.fd >= 0) {
        s.raw = true;
        return {};
    }
    if (datagramError == EACCES && (errno == EPERM || errno == EACCES))
        return QStringLiteral("No permission to send ICMP echo requests");
    return QString::fromLocal8Bit(std::strerror(errno));
}

struct Reply
{
    quint16 id = 0;
    quint16 sequence = 0;
};

// The echo reply in a received datagram; a raw socket also hands over the IP
// header and every other ICMP message of the machine.
bool readReply(const unsigned char *data, ssize_t size, bool raw, Reply &reply)
{
    if (raw) {
        if (size < 20)
            return false;
        // The IHL field counts 32-bit words, so a first byte of 0x45 gives 5 * 4 = 20 header
        // bytes.
        const int headerLength = (data[0] & 0x0f) * 4;
        if (headerLength < 20 || size < headerLength)
            return false;
        data += headerLength;
        size -= headerLength;
    }
    // Only type echo reply with code 0 is accepted; identifier and sequence sit big-endian at
    // bytes 4 to 7, where runPing wrote them.
    if (size < 8 || data[0] != ICMP_ECHOREPLY || data[1] != 0)
        return false;
    reply.id = quint16(data[4] << 8 | data[5]);
    reply.sequence = quint16(data[6] << 8 | data[7]);
    return true;
}

void runPing(std::shared_ptr<IcmpEcho::Run> run, QByteArray host, int count,
             IcmpEcho::Options options, quint16 id)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_RAW;
    addrinfo *found = nullptr;
    // An empty host is refused before any lookup, and only the first IPv4 result is used.
    if (host.isEmpty() || ::getaddrinfo(host.constData(), nullptr, &hints, &found) != 0 || !found) {
        run->post(run, [](IcmpEcho *o) { emit o->failed(QStringLiteral("Host not found")); });
        return;
    }
    sockaddr_in target{};
    std::memcpy(&target, found->ai_addr, sizeof target);
    ::freeaddrinfo(found);

    Socket socket;
    const QString error = openSocket(socket);
    if (!error.isEmpty()) {
        run->post(run, [error](IcmpEcho *o) { emit o->failed(error); });
        return;
    }
    const int ttl = options.timeToLive;
    ::setsockopt(socket.fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    const int pmtu = IP_PMTUDISC_DONT; // fragmentation allowed
    ::setsockopt(socket.fd, IPPROTO_IP, IP_MTU_DISCOVER, &pmtu, sizeof pmtu);

    // Each report copies stats, so every echoFinished carries the totals so far. totalMs keeps the
    // exact sum, and the average is recomputed from it each time.
    EchoStatistics stats;
    qint64 totalMs = 0;
    // Outstanding requests are keyed by sequence number, with their send time. finished counts
    // replies, timeouts and failed sends alike, and the run ends when it reaches count. A count of
    // zero or less skips the loop and posts completed(false) at once.
    std::map<quint16, Clock::time_point> inFlight;
    int next = 0;
    int finished = 0;
    const auto timeout = std::chrono::milliseconds(options.timeoutMs);
    const auto report = [&] {
        run->post(run, [stats](IcmpEcho *o) { emit o->echoFinished(stats); });
    };

    while (finished < count) {
        if (run->cancelled())
            return;
        while (int(inFlight.size()) < options.maxInFlight && next < count) {
            // Sequence numbers run 1, 2, 3 in order of sending.
            const quint16 sequence = quint16(++next);
            QByteArray packet(8, '\0');
            packet[0] = char(ICMP_ECHO);
            packet[4] = char(id >> 8);
            packet[5] = char(id & 0xff);
            packet[6] = char(sequence >> 8);
            packet[7] = char(sequence & 0xff);
            packet += options.payload;
            const quint16 sum = checksum(
                reinterpret_cast<const unsigned char *>(packet.constData()), size_t(packet.size()));
            packet[2] = char(sum >> 8);
            packet[3] = char(sum & 0xff);
            // sent counts every attempt, including one whose sendto fails.
            ++stats.sent;
            if (::sendto(socket.fd, packet.constData(), size_t(packet.size()), 0,
                         reinterpret_cast<const sockaddr *>(&target), sizeof target) < 0) {
                // Unreachable network and the like: a request that can get no reply.
                ++finished;
                report();
                continue;
            }
            inFlight.emplace(sequence, Clock::now());
        }
        if (inFlight.empty())
            continue;

        auto now = Clock::now();
        auto firstDeadline = Clock::time_point::max();
        for (const auto &[sequence, sentAt] : inFlight)
            firstDeadline = std::min(firstDeadline, sentAt + timeout);
        // Wake now and then to notice a stop.
        const auto wait = std::clamp<qint64>(
            std::chrono::duration_cast<std::chrono::milliseconds>(firstDeadline - now).count(), 0,
            100);
        // The wait lasts until the earliest deadline, capped at 100 ms. A deadline 40 ms away
        // waits 40 ms; one 3 s away waits 100 ms. At most one datagram is read per pass.
        pollfd p{socket.fd, POLLIN, 0};
        if (::poll(&p, 1, int(wait)) > 0 && (p.revents & POLLIN)) {
            unsigned char buffer[1500];
            const ssize_t got = ::recv(socket.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            Reply reply;
            now = Clock::now();
            // A datagram socket's identifier is chosen by the system and the
            // system already sorts out replies that are not ours.
            if (got > 0 && readReply(buffer, got, socket.raw, reply) &&
                (!socket.raw || reply.id == id)) {
                const auto it = inFlight.find(reply.sequence);
                // A reply whose sequence is unknown or has already timed out is ignored.
                if (it != inFlight.end()) {
                    const int ms =
                        int(std::chrono::duration_cast<std::chrono::milliseconds>(now - it->second)
                                .count());
                    inFlight.erase(it);
                    // The first reply sets both minimum and maximum. The average is an integer:
                    // replies of 10 and 15 ms give 25 / 2 = 12.
                    stats.minimum = stats.received ? std::min(stats.minimum, ms) : ms;
                    stats.maximum = stats.received ? std::max(stats.maximum, ms) : ms;
                    ++stats.received;
                    totalMs += ms;
                    stats.average = int(totalMs / stats.received);
                    ++finished;
                    report();
                }
            }
        }
        now = Clock::now();
        // Requests past their timeout count as finished without a reply.
        for (auto it = inFlight.begin(); it != inFlight.end();) {
            if (now >= it->second + timeout) {
                it = inFlight.erase(it);
                ++finished;
                report();
            } else {
                ++it;
            }
        }
    }
    // Success means at least one reply came back.
    run->post(run, [stats](IcmpEcho *o) { emit o->completed(stats.received > 0, stats); });
}

} // namespace

IcmpEcho::IcmpEcho(QObject *parent) : IcmpEcho(Options{}, parent) {}

IcmpEcho::IcmpEcho(Options options, QObject *parent)
    : EchoService(parent), m_options(std::move(options))
{
    // Registers EchoStatistics so that it can travel through queued signal connections.
    qRegisterMetaType<EchoStatistics>();
}

IcmpEcho::~IcmpEcho()
{
    // Clearing owner before destruction keeps the thread from queuing calls to a deleted object.
    stop();
}

void IcmpEcho::ping(const QString &host, int count)
{
    // Any running ping is stopped first, so its thread posts nothing more.
    stop();
    m_run = std::make_shared<Run>();
    m_run->owner = this;
    // Raw sockets see every reply of the machine: tell ours apart.
    static std::atomic<quint16> counter{0};
    // Mixes the process id with a per-process counter, so pings started one after another carry
    // different identifiers; only the low 16 bits are kept.
    const quint16 id = quint16(::getpid() ^ (++counter << 8));
    // The thread gets its own reference to Run, the trimmed host in UTF-8 and a copy of the
    // options. Once detached, it outlives this call and ends on its own.
    std::thread(runPing, m_run, host.trimmed().toUtf8(), count, m_options, id).detach();
}

void IcmpEcho::stop()
{
    if (!m_run)
        return;
    // Taking the same mutex as post() means a post in progress either finishes queuing first or
    // sees owner as null.
    std::lock_guard lock(m_run->mutex);
    m_run->owner = nullptr;
}

} // namespace vremix
