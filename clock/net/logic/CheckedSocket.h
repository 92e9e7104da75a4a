#pragma once

#include <QAbstractSocket>
#include <QList>
#include <QSslCertificate>
#include <QSslError>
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

// A socket's or a certificate's error in the user's words, without a final
// full stop. What has no words of its own gets a lead-in before the library's
// (English) text.
QString socketErrorText(QAbstractSocket::SocketError error, const QString &libraryText);
QString sslErrorText(const QSslError &error);

} // namespace vremix::net
