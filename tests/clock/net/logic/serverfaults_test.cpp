// The mail check and the time synchronisation against servers that refuse,
// keep silent, send garbage or hang up halfway: each gives up in time with
// words the user can read, the event loop keeps running, and the files the
// settings live in come out as they went in.
#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/net/logic/MailCheck.h"
#include "clock/net/logic/NtpPacket.h"
#include "clock/net/logic/TimeAnswer.h"
#include "clock/net/logic/TimeSync.h"
#include "tests/support/FaultyServer.h"
#include "tests/support/FeatureFixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace vremix;
using namespace vremix::net;
using namespace vremix::test;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTimeoutMs = 1500;
// Longer than any gap of a busy machine's event loop, shorter than the wait
// for the time-out: a client that blocked until it gave up shows here.
constexpr qint64 kLongestGapMs = 1000;

class NoNotice : public Notice
{
public:
    void show(const QString &title, const QString &) override { shown.append(title); }
    void close() override {}
    QStringList shown;
};

// What the user is told, by case.
struct Expected
{
    Fault fault;
    QString says;
    bool waitsForTimeout;
};

// How long the client took to give up, checked against the case.
void expectGaveUpInTime(qint64 elapsedMs, bool waitsForTimeout)
{
    if (waitsForTimeout) {
        // Coarse timers may fire up to 5 % early.
        EXPECT_GE(elapsedMs, kTimeoutMs * 9 / 10);
        EXPECT_LT(elapsedMs, kTimeoutMs + 2000);
    } else {
        // An answer that settles it is acted on at once, not at the time-out.
        EXPECT_LT(elapsedMs, kTimeoutMs - 200);
    }
}

// --- the mail check ------------------------------------------------------

// A POP3 server's side of a check of a box with two messages.
const QList<QByteArray> kPop3Dialogue = {
    "+OK POP3 ready\r\n",
    "-ERR no capabilities\r\n",                 // CAPA
    "+OK\r\n",                                  // USER
    "+OK logged in\r\n",                        // PASS
    "+OK 2 300\r\n",                            // STAT
    "+OK 2 messages\r\n1 100\r\n2 200\r\n.\r\n" // LIST: cut in half
};

class MailFaults : public FeatureFixture, public ::testing::WithParamInterface<Fault>
{
protected:
    QString mailFile() const { return profile.userFile(u" mail.ini"); }

    // Two boxes on the server as the settings window saved them, through a
    // clock of its own that has ended since.
    void saveAccounts(int port)
    {
        clock::SettingsStore first{settingsFile()};
        clock::MenuBinder firstMenu{clock::clockMenu()};
        clock::ClockContext firstCtx{first,
                                     firstMenu,
                                     prompts,
                                     fakes.services(),
                                     profile,
                                     [this] { return now; },
                                     FormatSettings::russian(),
                                     [this] { return screen; }};
        MailCheck mail(firstCtx, notice, [] {});
        MailSettings s = mail.settings();
        const QString names[] = {u"Дом"_s, u"Работа"_s};
        for (int i = 0; i < 2; ++i) {
            MailAccount &a = s.accounts[i];
            a.host = u"127.0.0.1"_s;
            a.port = port;
            a.login = u"alice"_s;
            a.password = u"секрет"_s;
            a.name = names[i];
            a.enabled = true;
        }
        s.checkEnabled = true;
        s.notify = true;
        mail.apply(s);
        ASSERT_TRUE(first.save());
    }

    NoNotice notice;
};

TEST_P(MailFaults, TheRunStopsWithItsReasonAndTheAccountsStayAsSaved)
{
    const Fault fault = GetParam();
    const Expected expected[] = {
        {Fault::Refuses, u"сервер отказал в соединении"_s, false},
        {Fault::Silent, u"не ответил за 1.5 с"_s, true},
        {Fault::Garbage, u"прислал ответ, который не похож на POP3"_s, false},
        {Fault::ClosesMidReply, u"сервер закрыл соединение"_s, false},
    };
    const Expected &e = expected[int(fault)];
    FaultyServer server(fault, kPop3Dialogue);
    ASSERT_NE(server.port(), 0);
    saveAccounts(server.port());
    const QByteArray mailBefore = readAll(mailFile());
    const QByteArray settingsBefore = readAll(settingsFile());
    ASSERT_TRUE(mailBefore.contains(toCp1251(u"Пароль=*VXP1*"_s))) << mailBefore.toStdString();

    store.load();
    MailCheck mail(ctx, notice, [] {});
    ASSERT_EQ(mail.settings().accounts[0].password, u"секрет"_s);
    Pop3Options options;
    options.readTimeoutMs = kTimeoutMs;
    mail.setPop3Options(options);
    mail.setAccountPause(10);

    LoopWatch loop;
    QElapsedTimer elapsed;
    elapsed.start();
    mail.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mail.isRunning(); }, kTimeoutMs + 5000));
    expectGaveUpInTime(elapsed.elapsed(), e.waitsForTimeout);
    EXPECT_LT(loop.longestGapMs(), kLongestGapMs);

    ASSERT_EQ(prompts.messages.size(), 1);
    const QString text = prompts.messages[0].text;
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(text.startsWith(u"Проверка почты «Дом»: "_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(e.says)) << text.toStdString();
    EXPECT_FALSE(hasControlCharacters(text)) << text.toStdString();
    // The second box waits for the next run; no news, no sound.
    EXPECT_EQ(server.connections, fault == Fault::Refuses ? 0 : 1);
    EXPECT_TRUE(notice.shown.isEmpty());
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_FALSE(mail.status()[0].lastCheck.has_value());
    EXPECT_EQ(mail.status()[0].count, 0);
    if (fault == Fault::ClosesMidReply) {
        EXPECT_EQ(server.received,
                  (QList<QByteArray>{"CAPA", "USER alice", "PASS " + toCp1251(u"секрет"_s), "STAT",
                                     "LIST"}));
    }

    // Nothing of the accounts is lost, neither now nor at the next save.
    EXPECT_EQ(readAll(mailFile()), mailBefore);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readAll(mailFile()), mailBefore);
    EXPECT_EQ(readAll(settingsFile()), settingsBefore);
    EXPECT_TRUE(mail.timer().isActive());
}

INSTANTIATE_TEST_SUITE_P(Servers, MailFaults, ::testing::ValuesIn(kAllFaults), faultTestName);

// --- the time synchronisation --------------------------------------------

QByteArray bigEndian(quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

class TimeFaults : public FeatureFixture, public ::testing::WithParamInterface<Fault>
{
protected:
    void SetUp() override
    {
        loadSettings(u"[Настройки]\r\nПинг=1\r\nПинг_Mail=admin@example.com\r\n"_s);
        // The file as the clock itself writes it.
        ASSERT_TRUE(store.save());
    }
};

TEST_P(TimeFaults, NoTimeIsSetAndTheBoxSaysWhy)
{
    const Fault fault = GetParam();
    // A refused connection is the TIME client's own error; a connection that
    // brought no time is the synchronisation's.
    const QString noTime = u"Ошибка синхронизации времени."_s;
    const Expected expected[] = {
        {Fault::Refuses, u"сервер отказал в соединении"_s, false},
        {Fault::Silent, noTime, true},
        {Fault::Garbage, noTime, false},
        {Fault::ClosesMidReply, noTime, false},
    };
    const Expected &e = expected[int(fault)];
    const QDateTime serverTime(QDate(2026, 12, 15), QTime(9, 30), QTimeZone::utc());
    FaultyServer server(fault, {bigEndian(timeCount(serverTime))});
    ASSERT_NE(server.port(), 0);
    const QByteArray settingsBefore = readAll(settingsFile());

    TimeSync sync(ctx, QStringList(6, u"127.0.0.1"_s));
    sync.setPort(quint16(server.port()));
    sync.client().setReadTimeout(kTimeoutMs);
    sync.client().setConnectTimeout(kTimeoutMs);
    menu.finishBinding();
    QSignalSpy finished(&sync, &TimeSync::finished);
    LoopWatch loop;
    QElapsedTimer elapsed;
    elapsed.start();
    menu.trigger(u"sync"_s);
    EXPECT_FALSE(menu.isEnabled(u"sync"_s));
    ASSERT_TRUE(finished.wait(kTimeoutMs + 5000));
    expectGaveUpInTime(elapsed.elapsed(), e.waitsForTimeout);
    EXPECT_LT(loop.longestGapMs(), kLongestGapMs);

    EXPECT_TRUE(systemClock.set.isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1);
    const auto &box = prompts.messages[0];
    EXPECT_EQ(box.icon, MessageIcon::Error);
    if (fault == Fault::Refuses) {
        EXPECT_EQ(box.title, clock::applicationTitle());
        EXPECT_TRUE(box.text.contains(e.says)) << box.text.toStdString();
    } else {
        EXPECT_EQ(box.title, TimeSync::boxTitle());
        EXPECT_EQ(box.text, e.says);
    }
    EXPECT_EQ(server.connections, fault == Fault::Refuses ? 0 : 1);
    EXPECT_TRUE(menu.isEnabled(u"sync"_s));
    EXPECT_TRUE(menu.isEnabled(u"syncChoose"_s));

    ASSERT_TRUE(store.save());
    EXPECT_EQ(readAll(settingsFile()), settingsBefore);
}

// The same over NTP, where a refusal, garbage and half a reply are all no
// answer to wait for.
TEST_P(TimeFaults, OverNtpNoTimeIsSetAndTheBoxSaysWhy)
{
    const Fault fault = GetParam();
    store.update([](clock::ClockSettings &s) { s.advanced.ntp = true; });
    ASSERT_TRUE(store.save());
    const QByteArray settingsBefore = readAll(settingsFile());
    // A server's reply: leap 0, version 4, mode 4, stratum 2.
    QByteArray reply(kNtpPacketSize, '\0');
    reply[0] = char(0x24);
    reply[1] = char(2);
    FaultyDatagramServer server(fault, reply);
    ASSERT_NE(server.port(), 0);

    TimeSync sync(ctx, QStringList(6, u"127.0.0.1"_s), QStringList(6, u"127.0.0.1"_s));
    sync.setNtpPort(quint16(server.port()));
    sync.sntpClient().setAnswerTimeout(kTimeoutMs);
    menu.finishBinding();
    QSignalSpy finished(&sync, &TimeSync::finished);
    LoopWatch loop;
    QElapsedTimer elapsed;
    elapsed.start();
    menu.trigger(u"sync"_s);
    ASSERT_TRUE(finished.wait(kTimeoutMs + 5000));
    expectGaveUpInTime(elapsed.elapsed(), true);
    EXPECT_LT(loop.longestGapMs(), kLongestGapMs);

    EXPECT_TRUE(systemClock.set.isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1);
    const auto &box = prompts.messages[0];
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.title, TimeSync::boxTitle());
    EXPECT_EQ(box.text, u"Ошибка синхронизации времени.\nСервер времени 127.0.0.1 не ответил "
                        u"(порт %1)."_s.arg(server.port()));
    EXPECT_EQ(server.requests, fault == Fault::Refuses ? 0 : 1);
    EXPECT_TRUE(menu.isEnabled(u"sync"_s));

    ASSERT_TRUE(store.save());
    EXPECT_EQ(readAll(settingsFile()), settingsBefore);
}

INSTANTIATE_TEST_SUITE_P(Servers, TimeFaults, ::testing::ValuesIn(kAllFaults), faultTestName);

} // namespace
