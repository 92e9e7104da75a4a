#pragma once

#include "tests/support/TestCertificate.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace vremix::test {

// The aiosmtpd server of smtp_server.py on loopback: STARTTLS on one port,
// TLS from the start on another, both with a certificate of its own for
// localhost and 127.0.0.1, and a third port that offers no TLS at all. The users "alice" and
// "почтальон" log in with "секрет", both in code page 1251; recipients named "nobody@..." are
// refused.
class SmtpTestServer
{
public:
    ~SmtpTestServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGINT);
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    // Why it cannot run here; empty when it can.
    static QString unavailable()
    {
        if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
            return QStringLiteral("/usr/bin/python3 is missing");
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
            return QStringLiteral("python3-aiosmtpd is not installed");
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            return QStringLiteral("openssl is not installed");
        return QString();
    }

    bool start()
    {
        const QString d = m_dir.path();
        certificates = makeLoopbackCertificate(d);
        if (certificates.isEmpty())
            return false;
        // Both held at once, so the two differ.
        QTcpServer first, second, third;
        first.listen(QHostAddress::LocalHost, 0);
        second.listen(QHostAddress::LocalHost, 0);
        third.listen(QHostAddress::LocalHost, 0);
        plainPort = first.serverPort();
        tlsPort = second.serverPort();
        barePort = third.serverPort();
        first.close();
        second.close();
        third.close();
        QDir(d).mkdir(QStringLiteral("out"));
        test::endsWithTest(m_process);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QString::fromUtf8(SMTP_SERVER_SCRIPT), d + QStringLiteral("/out"),
                         d + QStringLiteral("/cert.pem"), d + QStringLiteral("/key.pem"),
                         QString::number(plainPort), QString::number(tlsPort),
                         QString::number(barePort)});
        return m_process.waitForReadyRead(20000) && m_process.readLine().startsWith("ready");
    }

    // The n-th accepted message (from 1) as the server's parser read it.
    QJsonObject message(int n) const
    {
        QFile f(m_dir.filePath(QStringLiteral("out/%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    int messageCount() const
    {
        return int(QDir(m_dir.filePath(QStringLiteral("out")))
                       .entryList({QStringLiteral("*.json")}, QDir::Files)
                       .size());
    }

    // Every login tried, as the server decoded it from AUTH LOGIN.
    QList<QByteArray> logins() const
    {
        QFile f(m_dir.filePath(QStringLiteral("out/logins.txt")));
        QList<QByteArray> list;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    list.append(QByteArray::fromBase64(line));
        return list;
    }

    // While held, a message gets no answer after its DATA.
    void holdData(bool on)
    {
        QFile f(m_dir.filePath(QStringLiteral("out/hold")));
        if (on)
            f.open(QIODevice::WriteOnly);
        else
            f.remove();
    }
    // A message is being held.
    bool isHolding() const { return QFile::exists(m_dir.filePath(QStringLiteral("out/holding"))); }

    QList<QSslCertificate> certificates;
    int plainPort = 0;
    int tlsPort = 0;
    int barePort = 0;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace vremix::test
