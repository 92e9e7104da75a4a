#pragma once

#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QString>

namespace vremix::test {

// A self-signed certificate for localhost and 127.0.0.1, written as cert.pem
// and key.pem into `folder`; empty when openssl could not make it.
inline QList<QSslCertificate> makeLoopbackCertificate(const QString &folder)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("30"), QStringLiteral("-keyout"),
                   folder + QStringLiteral("/key.pem"), QStringLiteral("-out"),
                   folder + QStringLiteral("/cert.pem"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return {};
    return QSslCertificate::fromPath(folder + QStringLiteral("/cert.pem"));
}

} // namespace vremix::test
