#include "clock/net/logic/CheckedSocket.h"

#include <QSslConfiguration>

namespace vremix::net {

QSslSocket *checkedSocket(QObject *owner, const QList<QSslCertificate> &extraAuthorities,
                          QString *sslProblem)
{
    sslProblem->clear();
    auto *socket = new QSslSocket(owner);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    if (!extraAuthorities.isEmpty())
        config.addCaCertificates(extraAuthorities);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(config);
    QObject::connect(socket, &QSslSocket::sslErrors, owner,
                     [sslProblem](const QList<QSslError> &errors) {
                         QStringList texts;
                         for (const QSslError &e : errors)
                             texts.append(e.errorString());
                         *sslProblem = texts.join(QStringLiteral("; "));
                     });
    return socket;
}

QString connectionError(const QString &host, int port, const QString &sslProblem,
                        const QAbstractSocket &socket)
{
    if (!sslProblem.isEmpty())
        return QStringLiteral("Сертификат сервера %1 не прошёл проверку: %2.")
            .arg(host, sslProblem);
    return QStringLiteral("Ошибка соединения с %1:%2: %3.")
        .arg(host)
        .arg(port)
        .arg(socket.errorString());
}

} // namespace vremix::net
