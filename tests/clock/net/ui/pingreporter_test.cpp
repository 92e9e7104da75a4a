/*
 * Tests the path of a ping report from a PingMonitor cycle through PingReporter to a notice box
 * and, when enabled, to a mail sent with the SMS window's SMTP settings. SetUp turns the ping
 * notice and its mail on and writes a one-host ping list, so every report names that host.
 * RecordedNoticeBox keeps every text it is asked to show, so the order of reports stays checkable
 * after a box has closed. The tests cover the ding that comes before the box, the next cycle
 * closing the box, the error prompt when no server is set, the windows-1251 mail body, and a
 * second report queued behind a mail that is still being sent.
 */
#include "clock/net/logic/PingMonitor.h"
#include "clock/net/logic/SmsSettings.h"
#include "clock/net/ui/NoticeBox.h"
#include "clock/net/ui/PingReporter.h"
#include "common/Cp1251.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "tests/clock/net/logic/SmtpTestServer.h"
#include "tests/support/FeatureFixture.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QMessageBox>
#include <QTest>

using namespace vremix;
using namespace vremix::net;
using namespace vremix::test;
using namespace Qt::StringLiterals;

namespace {

// The real box, with a record of every report it was asked to show.
class RecordedNoticeBox : public NoticeBox
{
public:
    using NoticeBox::NoticeBox;
    void show(const QString &title, const QString &text) override
    {
        // The text is recorded before the real box is shown, so a report counts even if its box is
        // closed and replaced later.
        shown.append(text);
        NoticeBox::show(title, text);
    }
    QStringList shown;
};

class PingReporterTest : public FeatureFixture
{
protected:
    void SetUp() override
    {
        // Both the box notice and the mail notice are on, with one recipient; a test that wants no
        // mail turns announceMail off through the store.
        loadSettings(u"[Настройки]\r\nПинг_оповещение=1\r\nПинг_оповещение_Mail=1\r\n"
                     u"Пинг_Mail=admin@example.com\r\n"_s);
        writeAll(profile.userFile(u" pinglist.txt"), "gw\r\n10.0.0.1\r\n");
    }
    // Returns null while no report is shown, so tests can wait for the box to appear or to go
    // away.
    QMessageBox *box() const { return pingBox.box(); }
    // Writes sms.ini as the SMS window would.
    void configureSms(const SmtpTestServer &server)
    {
        SmsSettings s;
        s.senderName = u"Часы"_s;
        s.senderAddress = u"clock@example.com"_s;
        // The port is the test server's plain port, so configureSms needs a started server.
        s.server = {u"127.0.0.1"_s, server.plainPort, true, u"alice"_s, u"секрет"_s};
        IniFile ini(profile.userFile(u" sms.ini"));
        CredentialTally tally;
        // An empty result from storeSmsSettings means the settings were encoded and stored without
        // a problem.
        ASSERT_TRUE(storeSmsSettings(s, CredentialCodec(&protection), ini, tally).isEmpty());
        ASSERT_TRUE(ini.save());
    }

    // The members depend on each other in declaration order: the reporter shows into pingBox and
    // the monitor reports to the reporter, so this order must be kept.
    RecordedNoticeBox pingBox{QMessageBox::Warning, u"ping"_s};
    PingReporter reporter{ctx, pingBox};
    PingMonitor monitor{ctx, reporter};
};

TEST_F(PingReporterTest, AChangeDingsThriceThenShowsTheBoxThatTheNextCycleCloses)
{
    // With the mail off, the missing SMTP server cannot add an error prompt to this test.
    store.update([](clock::ClockSettings &s) { s.ping.announceMail = false; });
    // Holding the sound keeps it unfinished, so the test can see that the box is not shown yet.
    sound.hold = true;
    monitor.startCycle();
    echo.silent();
    ASSERT_EQ(sound.played.size(), 1);
    // One play request that holds three dings.
    EXPECT_EQ(sound.played[0], QStringList(3, u"DING.WAV"_s));
    EXPECT_FALSE(box()); // the box waits for the sound
    sound.finishAll();
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->windowTitle(), u"Ping"_s);
    EXPECT_EQ(box()->icon(), QMessageBox::Warning);
    // The report is a time stamp line followed by one line per host, each ending in \n.
    EXPECT_EQ(box()->text(), u"14.12.2026 10:00:00\ngw - 10.0.0.1 - OFFLINE!\n"_s);
    EXPECT_TRUE(box()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(box()->isModal());

    monitor.startCycle();
    // The next cycle closes the open box, so the test polls for up to 2 s until box() is null
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box(); }, 2000));
}

TEST_F(PingReporterTest, WithoutAServerTheMailIsExplainedAndTheBoxStillShows)
{
    monitor.startCycle();
    echo.silent();
    ASSERT_EQ(prompts.messages.size(), 1);
    // The mail is on, but no sms.ini has been written, so the reporter explains the missing SMTP
    // server in an error prompt and still shows the box.
    EXPECT_TRUE(prompts.messages[0].text.contains(u"не указан сервер SMTP"_s));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    ASSERT_TRUE(box());
}

TEST_F(PingReporterTest, TheReportGoesByMailThroughTheSmsServer)
{
    const QString why = SmtpTestServer::unavailable();
    if (!why.isEmpty())
        VREMIX_SKIP_WITHOUT_TOOL(why.toStdString());
    SmtpTestServer server;
    ASSERT_TRUE(server.start());
    configureSms(server);
    // Lets the client accept the test server's own certificates; the short timeout keeps a failing
    // run short.
    reporter.smtpOptions().extraCaCertificates = server.certificates;
    reporter.smtpOptions().timeoutMs = 5000;

    monitor.startCycle();
    echo.silent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box() != nullptr; }, 20000));
    EXPECT_TRUE(prompts.messages.isEmpty());
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject m = server.message(1);
    EXPECT_EQ(m[u"subject"_s].toString(), u"Ping"_s);
    EXPECT_EQ(m[u"from"_s].toString(), u"Часы <clock@example.com>"_s);
    EXPECT_EQ(m[u"rcpt_tos"_s].toArray()[0].toString(), u"admin@example.com"_s);
    const QJsonObject text = m[u"parts"_s].toArray()[0].toObject();
    EXPECT_EQ(text[u"charset"_s].toString(), u"windows-1251"_s);
    // The mail body is the box text with CRLF line ends plus one more CRLF, encoded in
    // windows-1251 and base64.
    EXPECT_EQ(fromCp1251(QByteArray::fromBase64(text[u"base64"_s].toString().toLatin1())),
              u"14.12.2026 10:00:00\r\ngw - 10.0.0.1 - OFFLINE!\r\n\r\n"_s);
}

TEST_F(PingReporterTest, AReportWhileTheLastOneIsStillBeingSentWaitsItsTurn)
{
    const QString why = SmtpTestServer::unavailable();
    if (!why.isEmpty())
        VREMIX_SKIP_WITHOUT_TOOL(why.toStdString());
    SmtpTestServer server;
    ASSERT_TRUE(server.start());
    configureSms(server);
    reporter.smtpOptions().extraCaCertificates = server.certificates;
    reporter.smtpOptions().timeoutMs = 10000;

    // The first report stalls at the server after its DATA...
    server.holdData(true);
    monitor.startCycle();
    echo.silent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.isHolding(); }, 20000));
    const QString first = u"14.12.2026 10:00:00\ngw - 10.0.0.1 - OFFLINE!\n"_s;

    // ...while the next cycle has something new to tell.
    now = now.addSecs(300);
    monitor.startCycle();
    echo.answer({12, 15, 13, 13, 12});
    const QString second = u"14.12.2026 10:05:00\ngw - 10.0.0.1 - (12/15/13) (5/5)\n"_s;
    server.holdData(false);

    // The joined texts are printed if the wait fails, to show which reports arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pingBox.shown.size() >= 2; }, 20000))
        << pingBox.shown.join(u"|"_s).toStdString();
    // Both reports are shown in order, so the second one waited for the first mail to finish.
    EXPECT_EQ(pingBox.shown, QStringList({first, second}));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages[0].text.toStdString();
    ASSERT_EQ(server.messageCount(), 2);
    // Each mail body has to match its own report, in the order the reports were made.
    for (int n : {1, 2}) {
        const QJsonObject text = server.message(n)[u"parts"_s].toArray()[0].toObject();
        EXPECT_EQ(fromCp1251(QByteArray::fromBase64(text[u"base64"_s].toString().toLatin1())),
                  QString(n == 1 ? first : second).replace(u"\n"_s, u"\r\n"_s) + u"\r\n"_s);
    }
}

} // namespace
