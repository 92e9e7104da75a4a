#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslSocket>
#include <QString>

namespace vremix::net {

// A socket for a mail server: the server's certificate is checked against the
// system's store (plus `extraAuthorities`, a test's own) and the host name.
// Why a handshake failed is kept in `*sslProblem`, which must outlive `owner`'s
// connections, for connectionError().
QSslSocket *checkedSocket(QObject *owner, const QList<QSslCertificate> &extraAuthorities,
                          QString *sslProblem);

// What the user reads when the connection failed: the certificate's problem,
// else the socket's own error.
QString connectionError(const QString &host, int port, const QString &sslProblem,
                        const QAbstractSocket &socket);

} // namespace vremix::net
