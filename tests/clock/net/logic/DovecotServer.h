/*
 * Runs a real Dovecot POP3 server as a child process, with every file it uses kept inside one
 * QTemporaryDir. Users from addUser and messages from deliver are only recorded or written into
 * that folder. start then writes the certificate, a passwd-file of the users and a config whose
 * paths all point into the folder. It launches dovecot in the foreground and waits until both
 * listeners accept connections. Users must be added before start, because the users file is
 * written only there, while deliver works before or after it. The mail tree is chowned to the uid
 * and gid of "nobody" once start has looked them up, and stop, also called by the destructor, ends
 * the process.
 */
#pragma once

#include "tests/support/TestCertificate.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vremix::test {

// A free TCP port on loopback (free a moment ago).
inline int freePort()
{
    // Port 0 lets the system choose; the listener closes when `s` leaves scope, so the port is
    // released for the caller, and serverPort() is 0 if listen failed.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// A real Dovecot POP3 server on loopback, in a throw-away folder: one plain
// port (offering STLS) and one implicit-TLS port, both with a certificate of
// its own authority for 127.0.0.1.
class DovecotServer
{
public:
    ~DovecotServer() { stop(); }

    // Why the server cannot run here (a missing tool, not root); empty when it can.
    static QString unavailable()
    {
        // Tested first, so a non-root run is skipped with this reason even when dovecot is
        // installed.
        if (::geteuid() != 0)
            return QStringLiteral("Dovecot drops privileges only when started as root");
        if (dovecot().isEmpty())
            return QStringLiteral("dovecot (dovecot-core, dovecot-pop3d) is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            return QStringLiteral("openssl is not installed");
        return QString();
    }

    // Adding the same name again replaces its password; only users added before start reach the
    // users file.
    void addUser(const QString &name, const QString &password) { m_users[name] = password; }

    // A message of exactly `size` bytes (as LIST counts them) into the box.
    void deliver(const QString &user, int size)
    {
        // The maildir "new" folder of the user, matching mail_location in the config.
        const QString dir = m_dir.filePath(QStringLiteral("mail/") + user + QStringLiteral("/new"));
        QDir().mkpath(dir);
        const QByteArray head = "Subject: test\r\n\r\n";
        // The header is 17 bytes and the body ends in CRLF, so a size of 4000 gives 4000 - 17 - 2
        // = 3981 'x' bytes and 4000 in total; below 19 the filler is empty and the message stays
        // 19 bytes.
        QByteArray body = head + QByteArray(qMax(0, size - int(head.size()) - 2), 'x') + "\r\n";
        // The counter is shared by all users, so file names never repeat: 1.test, 2.test and so
        // on.
        writeAll(dir + QStringLiteral("/%1.test").arg(++m_delivered), body);
        // Hands the new file to the server's uid; before start this does nothing, and start's own
        // call covers it.
        ownMail();
    }

    bool start()
    {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        const QString d = m_dir.path();
        // Writes cert.pem and key.pem into the folder, the names the config refers to; an empty
        // list means openssl failed.
        certificates = makeLoopbackCertificate(d);
        if (certificates.isEmpty())
            return false;

        // Mail and passwd-file entries take nobody's uid and gid, so the server can work on them
        // after dropping root.
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody)
            return false;
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
        QByteArray users;
        for (auto it = m_users.cbegin(); it != m_users.cend(); ++it) {
            QDir().mkpath(d + QStringLiteral("/mail/") + it.key() + QStringLiteral("/new"));
            // One passwd-file line per user, e.g. "alice:{PLAIN}secret:U:G::<folder>/mail/alice::"
            // with U and G nobody's ids; the mail folder is created first so even a user with no
            // mail has a box.
            users += QStringLiteral("%1:{PLAIN}%2:%3:%4::%5/mail/%1::\n")
                         .arg(it.key(), it.value())
                         .arg(m_uid)
                         .arg(m_gid)
                         .arg(d)
                         .toUtf8();
        }
        writeAll(d + QStringLiteral("/users"), users);
        // From here on m_uid is set, so this also chowns mail delivered before start.
        ownMail();

        plainPort = freePort();
        tlsPort = freePort();
        // Everything lives under the folder; plaintext auth is allowed so USER/PASS work on the
        // plain port, auth_failure_delay 0 makes refused logins answer at once, and
        // first_valid_uid 1 admits nobody's uid.
        const QString conf = QStringLiteral(R"(base_dir = %1/run
state_dir = %1/state
log_path = %1/log
protocols = pop3
listen = 127.0.0.1
ssl = yes
ssl_cert = <%1/cert.pem
ssl_key = <%1/key.pem
disable_plaintext_auth = no
auth_failure_delay = 0
first_valid_uid = 1
mail_location = maildir:%1/mail/%u
passdb {
  driver = passwd-file
  args = %1/users
}
userdb {
  driver = passwd-file
  args = %1/users
}
service pop3-login {
  inet_listener pop3 {
    port = %2
  }
  inet_listener pop3s {
    port = %3
    ssl = yes
  }
}
service anvil {
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}
)")
                                 .arg(d)
                                 .arg(plainPort)
                                 .arg(tlsPort);
        writeAll(d + QStringLiteral("/dovecot.conf"), conf.toUtf8());
        test::endsWithTest(m_process);
        // Server output goes through one channel; the config sends the log itself to the "log"
        // file.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // -F keeps dovecot in the foreground, so QProcess tracks the real server process and
        // terminate reaches it.
        m_process.start(dovecot(), {QStringLiteral("-F"), QStringLiteral("-c"),
                                    d + QStringLiteral("/dovecot.conf")});
        if (!m_process.waitForStarted(5000))
            return false;
        // Polls for up to 10 s; an early exit ends the wait with true, and the state check after
        // it turns that into failure.
        return QTest::qWaitFor(
                   [this] {
                       if (m_process.state() != QProcess::Running)
                           return true;
                       // Each probe waits at most 200 ms, and only both ports connecting counts as
                       // ready.
                       QTcpSocket probe;
                       probe.connectToHost(QHostAddress::LocalHost, quint16(tlsPort));
                       const bool ok = probe.waitForConnected(200);
                       QTcpSocket probe2;
                       probe2.connectToHost(QHostAddress::LocalHost, quint16(plainPort));
                       return ok && probe2.waitForConnected(200);
                   },
                   10000) &&
               m_process.state() == QProcess::Running;
    }

    void stop()
    {
        // Also runs from the destructor, so a server that never started or already stopped is left
        // alone.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // A polite stop first; kill only if the server has not exited within 10 s.
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }

    QString log() const
    {
        // log_path in the config points here; tests print it when start fails.
        return QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("log"))));
    }

    int plainPort = 0;
    int tlsPort = 0;
    QList<QSslCertificate> certificates;

private:
    // The sbin folders are searched explicitly because they are often not on PATH.
    static QString dovecot()
    {
        return QStandardPaths::findExecutable(
            QStringLiteral("dovecot"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin")});
    }

    void ownMail()
    {
        // Zero until start sets nobody's ids; without this, chown would run before there is an
        // owner to give.
        if (!m_uid)
            return;
        QProcess::execute(QStringLiteral("chown"),
                          {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(m_uid).arg(m_gid),
                           m_dir.filePath(QStringLiteral("mail"))});
    }

    // Removed with all its contents when the object is destroyed, after the destructor has stopped
    // the server.
    QTemporaryDir m_dir;
    QProcess m_process;
    QMap<QString, QString> m_users;
    // Numbers the delivered files of all users.
    int m_delivered = 0;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

} // namespace vremix::test
