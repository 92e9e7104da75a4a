// The longest stall of the clock's GUI thread while its features work. The
// clock starts as main() starts it; a 10 ms timer on the GUI thread records
// the longest gap between its ticks while the features run one after the
// other through their menu items: a mail check, a send, a time
// synchronisation (TIME, then NTP), a ping cycle, a big cleanup, a wallpaper
// change and the encryption of a large file. Boxes the features raise are
// answered at once, as a person would, and their titles are listed.
// bench/gui_stall.sh starts the servers and this program; the peers come from
// the environment:
//   VREMIX_STALL_POP3_SLOW, VREMIX_STALL_POP3_SILENT, VREMIX_STALL_SMTP,
//   VREMIX_STALL_TIME, VREMIX_STALL_NTP     ports on 127.0.0.1
//   VREMIX_STALL_CA       the servers' certificate (PEM)
//   VREMIX_STALL_PING     the address that never answers a ping
//   VREMIX_STALL_TREE     folder for the big cleanup (*.bak goes)
//   VREMIX_STALL_PICTURE  the wallpaper picture
//   VREMIX_STALL_CRYPT    the file to encrypt
#include "clock/almanac/ui/EncryptionTab.h"
#include "clock/app/ClockProgram.h"
#include "clock/app/ClockStart.h"
#include "clock/core/logic/ClockSettings.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/net/logic/MailCheck.h"
#include "clock/net/logic/PingMonitor.h"
#include "clock/net/logic/SmsSettings.h"
#include "clock/net/logic/TimeSync.h"
#include "clock/net/ui/PingReporter.h"
#include "clock/systools/logic/Cleanup.h"
#include "clock/systools/logic/CleanupRules.h"
#include "clock/systools/logic/WallpaperChanger.h"
#include "clock/systools/logic/WallpaperList.h"
#include "clock/systools/ui/Wallpapers.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "common/Profile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSslCertificate>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace vremix;
using namespace vremix::clock;

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

int port(const char *name)
{
    return env(name).toInt();
}

// The longest gap between the ticks of a 10 ms timer on the GUI thread.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(10);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (now - m_last > m_worst) {
                m_worst = now - m_last;
                m_worstAt = now - m_start;
            }
            m_last = now;
        });
        m_clock.start();
        m_tick.start();
    }
    void reset()
    {
        m_last = m_start = m_clock.nsecsElapsed();
        m_worst = 0;
        m_worstAt = 0;
    }
    // When the longest gap ended, in seconds since the reset.
    double worstAtS() const { return double(m_worstAt) / 1e9; }
    // The gap still open counts too.
    double worstMs() const
    {
        return double(std::max(m_worst, m_clock.nsecsElapsed() - m_last)) / 1e6;
    }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_start = 0;
    qint64 m_last = 0;
    qint64 m_worst = 0;
    qint64 m_worstAt = 0;
};

// Answers every box as soon as it shows, and keeps its title and first line.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        connect(&m_poll, &QTimer::timeout, this, &BoxAnswerer::answer);
        m_poll.start(20);
    }
    QStringList take() { return std::exchange(m_seen, {}); }
    bool saw(const QString &title) const
    {
        for (const QString &s : m_seen)
            if (s.startsWith(title + u':'))
                return true;
        return false;
    }

private:
    void answer()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            m_seen.append(box->windowTitle() + u':' + box->text().section(u'\n', 0, 0));
            if (QAbstractButton *b =
                    box->defaultButton() ? box->defaultButton() : box->buttons().value(0))
                b->click();
            else
                box->done(0);
        }
    }

    QTimer m_poll;
    QStringList m_seen;
};

struct Step
{
    QString name;
    // Starts the work; the work calls `done` when it has ended.
    std::function<void(std::function<void()> done)> start;
    int timeoutMs;
};

class StallRun : public QObject
{
public:
    // VREMIX_STALL_ONLY: the steps whose names contain it, for a look at one.
    void add(Step step)
    {
        if (step.name.contains(env("VREMIX_STALL_ONLY")))
            m_steps.push_back(std::move(step));
    }
    void begin()
    {
        QTimer::singleShot(2000, this, [this] { next(); });
    }

private:
    void next()
    {
        if (m_index >= int(m_steps.size())) {
            std::printf("%s\n", m_failed ? "RESULT FAIL" : "RESULT PASS");
            std::fflush(stdout);
            QCoreApplication::exit(m_failed ? 1 : 0);
            return;
        }
        const Step &step = m_steps[size_t(m_index)];
        m_answerer.take();
        m_meter.reset();
        m_elapsed.start();
        const int token = ++m_token;
        auto finished = [this, token](bool timedOut) {
            if (token != m_token)
                return;
            ++m_token;
            report(timedOut);
            ++m_index;
            // A quiet second between the steps.
            QTimer::singleShot(1000, this, [this] { next(); });
        };
        QTimer::singleShot(step.timeoutMs, this, [finished] { finished(true); });
        step.start([this, finished] {
            // Whatever the end queued (its box, its notice) is part of it.
            QTimer::singleShot(300, this, [finished] { finished(false); });
        });
    }

    void report(bool timedOut)
    {
        const Step &step = m_steps[size_t(m_index)];
        const double worst = m_meter.worstMs();
        const bool ok = worst < 100.0 && !timedOut;
        m_failed = m_failed || !ok;
        std::printf("STALL %-30s worst %7.1f ms (at %5.1f s)  took %6.1f s  %s%s\n",
                    qPrintable(step.name), worst, m_meter.worstAtS(),
                    double(m_elapsed.elapsed()) / 1000.0, ok ? "PASS" : "FAIL",
                    timedOut ? " (did not end)" : "");
        for (const QString &box : m_answerer.take())
            std::printf("      box %s\n", qPrintable(box));
        std::fflush(stdout);
    }

public:
    const BoxAnswerer &boxes() const { return m_answerer; }

private:
    BoxAnswerer m_answerer;
    StallMeter m_meter;
    QElapsedTimer m_elapsed;
    std::vector<Step> m_steps;
    int m_index = 0;
    int m_token = 0;
    bool m_failed = false;
};

// The files the features read when they run, written before the clock reads
// its settings.
void writeFiles(const Profile &profile)
{
    IniFile sms(profile.userFile(net::smskeys::file));
    const auto section = net::smskeys::section;
    sms.writeString(section, net::smskeys::senderAddress, QStringLiteral("bench@localhost"));
    sms.writeString(section, net::smskeys::server,
                    *CredentialCodec::encodeText(u"127.0.0.1", QString()).value);
    sms.writeInteger(section, net::smskeys::port, port("VREMIX_STALL_SMTP"));
    sms.writeBool(section, net::smskeys::authenticate, false);
    sms.save();

    QFile list(profile.userFile(u" pinglist.txt"));
    if (list.open(QIODevice::WriteOnly))
        list.write("loopback\r\n127.0.0.1\r\nsilent\r\n" + env("VREMIX_STALL_PING").toLatin1() +
                   "\r\n");
    list.close();

    IniFile settings(profile.userFile(keys::settingsFile));
    systools::writeCleanupRules(settings,
                                {env("VREMIX_STALL_TREE") + QStringLiteral("$sclear bak")});
    settings.save();

    IniFile wallpaper(profile.userFile(systools::wallpaperkeys::file));
    systools::WallpaperSettings ws;
    ws.total = systools::writeWallpaperList(wallpaper, {env("VREMIX_STALL_PICTURE")});
    ws.placement = 2;
    systools::writeWallpaperSettings(wallpaper, ws);
    wallpaper.save();
}

void addSteps(StallRun &run, ClockProgram &program)
{
    // The servers' own certificate, and waits shorter than a person's.
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(env("VREMIX_STALL_CA"));
    net::Pop3Options pop3;
    pop3.readTimeoutMs = 5000;
    pop3.extraCaCertificates = ca;
    program.mail().setPop3Options(pop3);
    program.pingReporter().smtpOptions().extraCaCertificates = ca;
    program.pingReporter().smtpOptions().timeoutMs = 5000;

    run.add({QStringLiteral("idle"), [](auto done) { QTimer::singleShot(2000, done); }, 5000});

    run.add({QStringLiteral("mail check (slow, silent)"),
             [&program](auto done) {
                 net::MailSettings s = program.mail().settings();
                 s.checkEnabled = false;
                 s.notify = true;
                 s.onlyOnSizeChange = false;
                 s.accounts[0].host = QStringLiteral("127.0.0.1");
                 s.accounts[0].port = port("VREMIX_STALL_POP3_SLOW");
                 s.accounts[0].login = QStringLiteral("alice");
                 s.accounts[0].password = QStringLiteral("secret");
                 s.accounts[0].name = QStringLiteral("slow");
                 s.accounts[0].enabled = true;
                 s.accounts[1] = s.accounts[0];
                 s.accounts[1].port = port("VREMIX_STALL_POP3_SILENT");
                 s.accounts[1].name = QStringLiteral("silent");
                 program.mail().apply(s);
                 auto c = std::make_shared<QMetaObject::Connection>();
                 *c = QObject::connect(&program.mail(), &net::MailCheck::runFinished, [c, done] {
                     QObject::disconnect(*c);
                     done();
                 });
                 program.menu().trigger(QStringLiteral("mailCheck"));
             },
             30000});

    run.add({QStringLiteral("send (slow SMTP)"),
             [&program](auto done) {
                 program.pingReporter().mailReport(QStringLiteral("watch@localhost"),
                                                   QStringLiteral("bench report"),
                                                   [done](bool) { done(); });
             },
             30000});

    auto sync = [&program](bool ntp) {
        return [&program, ntp](auto done) {
            program.store().update([ntp](ClockSettings &s) { s.advanced.ntp = ntp; });
            program.timeSync().setPort(quint16(port("VREMIX_STALL_TIME")));
            program.timeSync().setNtpPort(quint16(port("VREMIX_STALL_NTP")));
            auto c = std::make_shared<QMetaObject::Connection>();
            *c = QObject::connect(&program.timeSync(), &net::TimeSync::finished, [c, done] {
                QObject::disconnect(*c);
                done();
            });
            program.timeSync().synchronise(QStringLiteral("127.0.0.1"));
        };
    };
    run.add({QStringLiteral("time sync (silent TIME)"), sync(false), 30000});
    run.add({QStringLiteral("time sync (silent NTP)"), sync(true), 30000});

    run.add({QStringLiteral("ping cycle (+ mailed report)"),
             [&program, &run](auto done) {
                 program.store().update([](ClockSettings &s) {
                     s.ping.announce = true;
                     s.ping.announceMail = true;
                     s.ping.mail = QStringLiteral("watch@localhost");
                 });
                 // The cycle ends, its report is mailed, then the box "Ping".
                 auto poll = std::make_shared<QTimer>();
                 poll->setInterval(20);
                 QObject::connect(poll.get(), &QTimer::timeout, [poll, done, &run] {
                     if (run.boxes().saw(QStringLiteral("Ping"))) {
                         poll->stop();
                         done();
                     }
                 });
                 poll->start();
                 program.menu().trigger(QStringLiteral("pingNow"));
             },
             60000});

    run.add({QStringLiteral("big cleanup"),
             [&program](auto done) {
                 auto c = std::make_shared<QMetaObject::Connection>();
                 *c = QObject::connect(&program.cleanup(), &systools::Cleanup::finished, [c, done] {
                     QObject::disconnect(*c);
                     done();
                 });
                 program.menu().trigger(QStringLiteral("bigCleanup"));
             },
             120000});

    run.add({QStringLiteral("wallpaper change"),
             [&program](auto done) {
                 auto c = std::make_shared<QMetaObject::Connection>();
                 *c = QObject::connect(
                     &program.wallpapers().changer(), &systools::WallpaperChanger::changeFinished,
                     [c, done](const QString &error) {
                         if (!error.isEmpty())
                             std::printf("      wallpaper: %s\n", qPrintable(error));
                         QObject::disconnect(*c);
                         done();
                     });
                 program.menu().trigger(QStringLiteral("wallpaperNow"));
             },
             60000});

    // The tab as the window "Разное" shows it, on the GUI thread.
    auto encrypt = [&program](const char *button) {
        return [&program, button](auto done) {
            auto *tab = new almanac::EncryptionTab(*program.context().platform.crypt,
                                                   program.context().prompts);
            const QString in = env("VREMIX_STALL_CRYPT");
            tab->input()->setText(in);
            tab->output()->setText(in + u'.' + QLatin1String(button));
            tab->password()->setText(QStringLiteral("bench"));
            tab->show();
            QObject::connect(tab, &almanac::EncryptionTab::jobEnded, [tab, done] {
                tab->deleteLater();
                done();
            });
            QTimer::singleShot(200, tab, [tab, button] {
                tab->findChild<QPushButton *>(QLatin1String(button))->click();
            });
        };
    };
    run.add({QStringLiteral("encryption 256 MB Blowfish"), encrypt("encryptBlowfish"), 120000});
    run.add({QStringLiteral("encryption 256 MB AES-128"), encrypt("encryptRijndael"), 120000});
}

} // namespace

int main(int argc, char **argv)
{
    writeFiles(Profile::detect(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()));
    std::unique_ptr<StallRun> run;
    return runClock(argc, argv, [&run](ClockProgram &program) {
        run = std::make_unique<StallRun>();
        addSteps(*run, program);
        run->begin();
    });
}
