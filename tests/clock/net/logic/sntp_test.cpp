// NTP synchronisation: the packet, the reply rules and whole synchronisations
// with the option on against an SNTP server on loopback.
#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/net/logic/NtpPacket.h"
#include "clock/net/logic/TimeAnswer.h"
#include "clock/net/logic/TimeSync.h"
#include "tests/support/FeatureFixture.h"
#include "tests/support/SntpServer.h"
#include "tests/support/TimeServer.h"

#include <QSignalSpy>
#include <QTimeZone>

using namespace vremix;
using namespace vremix::net;

namespace {

// Milliseconds since the Unix epoch for a UTC date and time; every timestamp below is built from
// it.
qint64 utcMs(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toMSecsSinceEpoch();
}

} // namespace

TEST(NtpPacket, TimestampsCountFrom1900WithTheEraRuleOfTheTimeProtocol)
{
    const struct
    {
        qint64 unixMs;
        quint32 seconds;
    } cases[] = {
        {utcMs(2022, 9, 1, 0, 0, 0) + 250, 0xE6BA7480u},
        {utcMs(1968, 1, 20, 3, 14, 8), 0x80000000u},
        {utcMs(2036, 2, 7, 6, 28, 15) + 999, 0xFFFFFFFFu},
        {utcMs(2036, 2, 7, 6, 28, 16), 0x00000000u}, // the wrap: the next era, not 1900
        {utcMs(2040, 1, 1, 0, 0, 0) + 1, 0x0754FD00u},
    };
    for (const auto &c : cases) {
        // The noise fills low fraction bits. Whatever its value, the seconds must not change, and
        // the time read back must stay within the same millisecond.
        for (quint32 noise : {0u, 0x3FFFFFu, 0xFFFFFFFFu}) {
            const NtpTimestamp t = ntpTimestamp(c.unixMs, noise);
            // The high 32 bits of the 64-bit timestamp are the seconds.
            EXPECT_EQ(quint32(t >> 32), c.seconds) << c.unixMs;
            // The noise stays below a millisecond.
            const qint64 us = ntpToUnixMicroseconds(t);
            EXPECT_GE(us, c.unixMs * 1000) << c.unixMs << ' ' << noise;
            EXPECT_LT(us, c.unixMs * 1000 + 1000) << c.unixMs << ' ' << noise;
        }
    }
}

TEST(NtpPacket, RequestIsAVersion4ClientPacketCarryingItsStamp)
{
    // The stamp is copied verbatim into the request's last 8 bytes, its transmit field.
    const NtpTimestamp stamp = 0x0123456789ABCDEFull;
    const QByteArray request = ntpRequest(stamp);
    ASSERT_EQ(request.size(), 48);
    EXPECT_EQ(quint8(request[0]), 0x23); // LI 0, VN 4, mode 3
    // Every byte before the stamp is zero except the first.
    EXPECT_EQ(request.left(40), QByteArray(40, '\0').replace(0, 1, "\x23"));
    EXPECT_EQ(request.mid(40).toHex(), QByteArray("0123456789abcdef"));
    // A reply that echoes it back reads the stamp as its originate.
    QByteArray reply = request;
    reply[0] = char(0x24);
    // Copying the transmit field at offset 40 into the originate field at offset 24 makes the
    // packet look like a server's answer to this very request.
    reply.replace(24, 8, request.mid(40, 8));
    const auto parsed = parseNtpReply(reply);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->originate, stamp);
    EXPECT_EQ(parsed->mode, 4);
    EXPECT_EQ(parsed->version, 4);
    // A packet one byte short of 48 is rejected.
    EXPECT_FALSE(parseNtpReply(reply.left(47)).has_value());
}

TEST(NtpPacket, RepliesThatCountAndRepliesThatDoNot)
{
    const NtpTimestamp sent = ntpTimestamp(utcMs(2026, 12, 15, 9, 30, 0), 12345);
    NtpReply good;
    good.leap = 0;
    good.version = 4;
    good.mode = 4;
    good.stratum = 2;
    good.originate = sent;
    good.receive = sent + 1;
    good.transmit = sent + 2;
    // Returns a copy of the good reply with one field changed, so each case differs from it only
    // in that field.
    const auto with = [&](auto change) {
        NtpReply r = good;
        change(r);
        return r;
    };
    const struct
    {
        const char *what;
        NtpReply reply;
        NtpVerdict::Kind kind;
        QString reason;
    } cases[] = {
        {"good", good, NtpVerdict::Accepted, {}},
        {"version 3", with([](NtpReply &r) { r.version = 3; }), NtpVerdict::Accepted, {}},
        {"leap second ahead", with([](NtpReply &r) { r.leap = 1; }), NtpVerdict::Accepted, {}},
        {"other origin",
         with([&](NtpReply &r) { r.originate = sent ^ 1; }),
         NtpVerdict::Ignored,
         {}},
        {"our own request", with([](NtpReply &r) { r.mode = 3; }), NtpVerdict::Ignored, {}},
        {"broadcast", with([](NtpReply &r) { r.mode = 5; }), NtpVerdict::Ignored, {}},
        {"version 0", with([](NtpReply &r) { r.version = 0; }), NtpVerdict::Ignored, {}},
        {"no transmit", with([](NtpReply &r) { r.transmit = 0; }), NtpVerdict::Ignored, {}},
        {"kiss RATE", with([](NtpReply &r) {
             r.stratum = 0;
             // Stratum 0 makes the reference id a kiss code, and that code becomes the verdict's
             // reason.
             r.referenceId = "RATE";
         }),
         NtpVerdict::KissOfDeath, QStringLiteral("RATE")},
        {"kiss of a forger",
         with([&](NtpReply &r) {
             r.stratum = 0;
             r.referenceId = "DENY";
             // A kiss whose originate does not match our request could come from anyone, so it is
             // ignored instead of obeyed.
             r.originate = 0;
         }),
         NtpVerdict::Ignored,
         {}},
        {"kiss unprintable", with([](NtpReply &r) {
             r.stratum = 0;
             // Non-printable bytes of the code appear as '?' in the reason.
             r.referenceId = QByteArray("D\nN\0", 4);
         }),
         NtpVerdict::KissOfDeath, QStringLiteral("D?N?")},
        {"alarm", with([](NtpReply &r) { r.leap = 3; }), NtpVerdict::Unsynchronised, {}},
        {"stratum 16", with([](NtpReply &r) { r.stratum = 16; }), NtpVerdict::Unsynchronised, {}},
    };
    for (const auto &c : cases) {
        // Each reply is judged against the stamp we sent, which its originate must echo.
        const NtpVerdict v = judgeNtpReply(c.reply, sent);
        EXPECT_EQ(v.kind, c.kind) << c.what;
        EXPECT_EQ(v.reason, c.reason) << c.what;
    }
}

TEST(NtpPacket, OffsetFromTheFourTimestamps)
{
    const qint64 t1 = utcMs(2026, 12, 15, 9, 30, 0);
    const qint64 late = utcMs(2036, 2, 7, 6, 28, 15) + 900; // the wrap between T1 and T2
    const struct
    {
        // The offset is ((T2 - T1) + (T3 - T4)) / 2. For the first case that is (1503 + (1505 -
        // 8)) / 2 = 1500 ms, for the second (-2498 + (-2496 - 10)) / 2 = -2502 ms, and for the
        // third (5 + (6 - 11)) / 2 = 0.
        qint64 t1, t2, t3, t4, offsetUs;
    } cases[] = {
        {t1, t1 + 1503, t1 + 1505, t1 + 8, 1500000},
        {t1, t1 - 2498, t1 - 2496, t1 + 10, -2502000},
        {t1, t1 + 5, t1 + 6, t1 + 11, 0},
        {late, late + 300, late + 302, late + 2, 300000},
    };
    for (const auto &c : cases) {
        // In the last case T1 lies before the 2036 wrap and the other three after it. It must
        // still give (300 + 300) / 2 = 300 ms, so the differences are taken across the era
        // boundary.
        const qint64 got = ntpOffsetMicroseconds(ntpTimestamp(c.t1), ntpTimestamp(c.t2),
                                                 ntpTimestamp(c.t3), ntpTimestamp(c.t4));
        EXPECT_EQ(got, c.offsetUs) << c.t1 << ' ' << c.t2;
    }
}

namespace {

// The feature with the option on, its NTP servers at 127.0.0.1, served by an
// SNTP server of the test, and a clock of its own: T1 is `clientMs`, every
// later reading 8 ms later.
class NtpSyncTest : public test::FeatureFixture
{
protected:
    void SetUp() override
    {
        // Both loopback servers must be up before the feature is pointed at their ports.
        ASSERT_TRUE(ntp.isListening());
        ASSERT_TRUE(time.isListening());
        // The settings turn the NTP option on, which usesNtp then confirms.
        loadSettings(QStringLiteral("[Дополнительно]\r\nNTP=1\r\n"));
        ASSERT_TRUE(sync.usesNtp());
        sync.setNtpPort(ntp.port());
        sync.setPort(time.port());
        // Short timeouts keep the silent cases fast.
        sync.sntpClient().setAnswerTimeout(300);
        // The injected clock returns clientMs on its first reading, T1, and clientMs + 8 on each
        // later one. T4, and the time the offset is added to, are therefore clientMs + 8.
        sync.sntpClient().setClock([this] {
            const qint64 t = clientMs + (readings > 0 ? 8 : 0);
            ++readings;
            return t;
        });
        sync.client().setReadTimeout(300);
        // The TIME server is given the client's own time as its count.
        time.count = timeCount(QDateTime::fromMSecsSinceEpoch(clientMs, QTimeZone::utc()));
        // Menu items can only be triggered once binding is finished.
        menu.finishBinding();
    }

    void click(const char *id)
    {
        // Resetting readings makes each sync start with T1 = clientMs.
        readings = 0;
        QSignalSpy finished(&sync, &TimeSync::finished);
        menu.trigger(QString::fromLatin1(id));
        // Each click waits up to 5 s for finished, so a sync that hangs fails here.
        ASSERT_TRUE(finished.wait(5000)) << id;
    }

    const test::FakePrompts::Shown &onlyBox() const
    {
        // Every sync here must end in exactly one message box.
        EXPECT_EQ(prompts.messages.size(), 1);
        return prompts.messages.last();
    }

    qint64 clientMs = utcMs(2026, 12, 15, 9, 30, 0);
    int readings = 0;
    test::SntpServer ntp;
    test::TimeServer time;
    // Six TIME server names and six NTP server names, all on loopback.
    net::TimeSync sync{
        ctx,
        {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"),
         QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"),
         QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1")}};
};

} // namespace

TEST_F(NtpSyncTest, TheOffsetMovesTheClockAndTheReportShowsIt)
{
    const struct
    {
        qint64 clientMs;
        qint64 receive, transmit; // from clientMs
        qint64 offsetMs;
        QString text;
    } cases[] = {
        {utcMs(2026, 12, 15, 9, 30, 0), 1503, 1505, 1500,
         QStringLiteral("Синхронизация времени произведена.\nПоправка часов: +1500 мс.")},
        {utcMs(2026, 12, 15, 9, 30, 0), -2498, -2496, -2501,
         QStringLiteral("Синхронизация времени произведена.\nПоправка часов: -2501 мс.")},
        {utcMs(2026, 12, 15, 9, 30, 0), 3, 5, 0,
         QStringLiteral("Синхронизация времени произведена.\nПоправка часов: 0 мс.")},
        // Past the wrap of NTP's seconds in 2036.
        {utcMs(2040, 3, 1, 12, 0, 0), 60004, 60006, 60001,
         QStringLiteral("Синхронизация времени произведена.\nПоправка часов: +60001 мс.")},
    };
    for (const auto &c : cases) {
        prompts.messages.clear();
        systemClock.set.clear();
        clientMs = c.clientMs;
        // Receive and transmit are given relative to the client's T1.
        ntp.receiveMs = c.clientMs + c.receive;
        ntp.transmitMs = c.clientMs + c.transmit;
        click("sync");
        // The clock moves by the offset from our time when the answer came.
        ASSERT_EQ(systemClock.set.size(), 1) << c.offsetMs;
        const QDateTime set = systemClock.set.first();
        EXPECT_EQ(set.timeSpec(), Qt::LocalTime);
        // For the first case, T1 = clientMs, T4 = clientMs + 8 and the offset is (1503 + 1497) / 2
        // = 1500, so the clock is set to clientMs + 8 + 1500. The other cases give (-2498 - 2504)
        // / 2 = -2501, (3 - 3) / 2 = 0 and (60004 + 59998) / 2 = 60001.
        EXPECT_EQ(set.toMSecsSinceEpoch() - (c.clientMs + 8), c.offsetMs);
        const auto &box = onlyBox();
        EXPECT_EQ(box.title, TimeSync::boxTitle());
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, MessageIcon::Information);
        // The box must stay on top of other windows.
        EXPECT_TRUE(box.topmost);
    }
    // Each request a fresh SNTPv4 client packet stamped with our time.
    ASSERT_EQ(ntp.requests.size(), int(std::size(cases)));
    for (const QByteArray &r : ntp.requests) {
        ASSERT_EQ(r.size(), 48);
        EXPECT_EQ(quint8(r[0]), 0x23);
    }
    // The last request carries its stamp in the transmit field. Read back after the 2036 wrap, it
    // still gives the 2040 time.
    EXPECT_EQ(ntpToUnixMicroseconds(parseNtpReply(ntp.requests.last())->transmit) / 1000,
              utcMs(2040, 3, 1, 12, 0, 0));
    // While NTP answers, the TIME server is never contacted.
    EXPECT_TRUE(time.reached.isEmpty());
}

TEST_F(NtpSyncTest, RepliesFromElsewhereOrToAnotherRequestAreIgnored)
{
    ntp.receiveMs = clientMs + 1503;
    ntp.transmitMs = clientMs + 1505;
    // In both modes the server first sends replies that must be ignored and then the right one.
    // The client keeps waiting and applies only the right one.
    for (auto mode :
         {test::SntpServer::Mode::DecoysFirst, test::SntpServer::Mode::WrongOriginFirst}) {
        prompts.messages.clear();
        systemClock.set.clear();
        ntp.mode = mode;
        click("sync");
        EXPECT_EQ(onlyBox().text,
                  QStringLiteral("Синхронизация времени произведена.\nПоправка часов: +1500 мс."))
            << int(mode);
        ASSERT_EQ(systemClock.set.size(), 1);
        EXPECT_EQ(systemClock.set.first().toMSecsSinceEpoch(), clientMs + 8 + 1500);
    }
}

TEST_F(NtpSyncTest, NoTimeFromTheServerIsAnErrorThatSaysWhy)
{
    const struct
    {
        test::SntpServer::Mode mode;
        QByteArray kiss;
        QString why;
    } cases[] = {
        {test::SntpServer::Mode::Silent,
         {},
         QStringLiteral("Сервер времени 127.0.0.1 не ответил (порт %1).").arg(ntp.port())},
        {test::SntpServer::Mode::Kiss, "RATE",
         QStringLiteral("Сервер времени 127.0.0.1 отказал в ответе (код RATE).")},
        {test::SntpServer::Mode::Kiss, "DENY",
         QStringLiteral("Сервер времени 127.0.0.1 отказал в ответе (код DENY).")},
        {test::SntpServer::Mode::Unsynchronised,
         {},
         QStringLiteral("Часы сервера времени 127.0.0.1 не синхронизированы.")},
    };
    for (const auto &c : cases) {
        prompts.messages.clear();
        ntp.mode = c.mode;
        // The kiss code is set for every case but only matters in Kiss mode.
        ntp.kissCode = c.kiss;
        click("sync");
        const auto &box = onlyBox();
        EXPECT_EQ(box.title, TimeSync::boxTitle());
        // Each failure text starts with the same line and then names its cause.
        EXPECT_EQ(box.text, QStringLiteral("Ошибка синхронизации времени.\n") + c.why);
        EXPECT_EQ(box.icon, MessageIcon::Error);
        // The menu item is enabled again after a failed sync.
        EXPECT_TRUE(menu.isEnabled(QStringLiteral("sync")));
    }
    // None of the failures sets the clock.
    EXPECT_TRUE(systemClock.set.isEmpty());
}

TEST_F(NtpSyncTest, TheChosenServerIsAskedAndTheBoxListsTheNtpServers)
{
    ntp.receiveMs = clientMs + 1503;
    ntp.transmitMs = clientMs + 1505;
    // The queued answer is what the input prompt returns, naming the server to ask.
    prompts.inputAnswers.push_back(QStringLiteral("127.0.0.1"));
    click("syncChoose");
    EXPECT_EQ(ntp.requests.size(), 1);
    ASSERT_FALSE(prompts.inputs.isEmpty());
    // The prompt is recorded as title, prompt text and default joined with '|', and its text is
    // built from the server list.
    EXPECT_EQ(prompts.inputs.first(), QStringLiteral("Выбор сервера|") +
                                          TimeSync::choicePrompt(sync.servers()) +
                                          QStringLiteral("|1"));
    // The chosen server moves to the front of the list.
    EXPECT_EQ(sync.servers().first(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(systemClock.set.size(), 1);

    // A name that is not found is a connection error of its own.
    prompts.messages.clear();
    // An empty answer names no server, so no server is asked.
    prompts.inputAnswers.push_back(QString());
    click("syncChoose");
    // This error comes under the application's title, not the synchronisation box title.
    EXPECT_EQ(onlyBox().title, clock::applicationTitle());
    EXPECT_EQ(onlyBox().text, QStringLiteral("Не указан сервер времени."));
}

TEST_F(NtpSyncTest, TurnedOffTheTimeProtocolIsAskedAsBefore)
{
    // usesNtp sees the option turned off at once, without a new TimeSync.
    store.update([](clock::ClockSettings &s) { s.advanced.ntp = false; });
    EXPECT_FALSE(sync.usesNtp());
    click("sync");
    EXPECT_EQ(time.reached.size(), 1);
    EXPECT_TRUE(ntp.requests.isEmpty());
    // The TIME protocol gives no offset, so the success text has no correction line.
    EXPECT_EQ(onlyBox().text, QStringLiteral("Синхронизация времени произведена."));
}

TEST(NtpServers, SixPublicPoolNames)
{
    const QStringList list = TimeSync::builtInNtpServers();
    EXPECT_EQ(list,
              (QStringList{QStringLiteral("0.ru.pool.ntp.org"), QStringLiteral("1.ru.pool.ntp.org"),
                           QStringLiteral("2.ru.pool.ntp.org"), QStringLiteral("3.ru.pool.ntp.org"),
                           QStringLiteral("0.pool.ntp.org"), QStringLiteral("1.pool.ntp.org")}));
    // A negative offset keeps its minus sign; earlier cases show a plus for a positive offset and
    // no sign for zero.
    EXPECT_EQ(TimeSync::ntpSuccessText(-7),
              QStringLiteral("Синхронизация времени произведена.\nПоправка часов: -7 мс."));
}
