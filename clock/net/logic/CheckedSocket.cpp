/*
 * Builds TLS sockets that verify the server against the default certificate store plus any extra
 * authorities, and turns socket and certificate errors into user texts. checkedSocket records
 * handshake failures in a string the caller owns. connectionError prefers that string over the
 * socket's own error, so a rejected certificate is reported by its cause. Both translators end in
 * a default branch that wraps the library's English text.
 */
#include "clock/net/logic/CheckedSocket.h"

#include <QSslConfiguration>

namespace vremix::net {

QSslSocket *checkedSocket(QObject *owner, const QList<QSslCertificate> &extraAuthorities,
                          QString *sslProblem)
{
    // The string is cleared first, so a problem left from an earlier connection is not reported
    // for this one.
    sslProblem->clear();
    auto *socket = new QSslSocket(owner);
    // Starting from the default configuration keeps the system's CA certificates; the extra ones
    // are added to them, not put in their place.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    if (!extraAuthorities.isEmpty())
        config.addCaCertificates(extraAuthorities);
    // With VerifyPeer, any certificate error fails the handshake; nothing here ignores errors, so
    // the handler below only records why.
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setSslConfiguration(config);
    // Several errors can map to one text and duplicates are dropped: for example,
    // InvalidNotBeforeField, InvalidNotAfterField and HostNameMismatch give two texts joined by ";
    // ". A later emission overwrites the whole string.
    QObject::connect(socket, &QSslSocket::sslErrors, owner,
                     [sslProblem](const QList<QSslError> &errors) {
                         QStringList texts;
                         for (const QSslError &e : errors) {
                             const QString text = sslErrorText(e);
                             if (!texts.contains(text))
                                 texts.append(text);
                         }
                         *sslProblem = texts.join(QStringLiteral("; "));
                     });
    return socket;
}

QString connectionError(const QString &host, int port, const QString &sslProblem,
                        const QAbstractSocket &socket)
{
    // A recorded certificate problem is reported instead of the socket's error, with the host but
    // no port.
    if (!sslProblem.isEmpty())
        return QStringLiteral("Сертификат сервера %1 не прошёл проверку: %2.")
            .arg(host, sslProblem);
    // The socket branch adds host and port and supplies the final full stop; for example, host
    // "srv", port 465 and a refused connection produce "Ошибка соединения с srv:465: сервер
    // отказал в соединении.".
    return QStringLiteral("Ошибка соединения с %1:%2: %3.")
        .arg(host)
        .arg(port)
        .arg(socketErrorText(socket.error(), socket.errorString()));
}

QString socketErrorText(QAbstractSocket::SocketError error, const QString &libraryText)
{
    using E = QAbstractSocket::SocketError;
    switch (error) {
    case E::ConnectionRefusedError:
        return QStringLiteral("сервер отказал в соединении");
    case E::RemoteHostClosedError:
        return QStringLiteral("сервер закрыл соединение");
    case E::HostNotFoundError:
        return QStringLiteral("сервер с таким именем не найден");
    case E::SocketAccessError:
        return QStringLiteral("нет прав на это соединение");
    case E::SocketResourceError:
        return QStringLiteral("системе не хватило ресурсов для соединения");
    case E::SocketTimeoutError:
        return QStringLiteral("сервер не ответил вовремя");
    case E::NetworkError:
        // One value for several failures of the system's connect(); Qt's own
        // (untranslated) text tells them apart.
        if (libraryText.contains(QLatin1String("Network unreachable"), Qt::CaseInsensitive))
            return QStringLiteral("сеть недоступна");
        if (libraryText.contains(QLatin1String("Host unreachable"), Qt::CaseInsensitive))
            return QStringLiteral("сервер недоступен");
        if (libraryText.contains(QLatin1String("timed out"), Qt::CaseInsensitive))
            return QStringLiteral("сервер не ответил вовремя");
        // This is used when Qt's text matches none of the phrases above.
        return QStringLiteral("сеть недоступна или связь с сервером прервалась");
    case E::AddressInUseError:
        return QStringLiteral("адрес уже занят");
    case E::SocketAddressNotAvailableError:
        return QStringLiteral("адрес недоступен на этом компьютере");
    case E::ProxyAuthenticationRequiredError:
        return QStringLiteral("прокси-сервер требует входа");
    case E::ProxyConnectionRefusedError:
        return QStringLiteral("прокси-сервер отказал в соединении");
    case E::ProxyConnectionClosedError:
        return QStringLiteral("прокси-сервер закрыл соединение");
    case E::ProxyConnectionTimeoutError:
        return QStringLiteral("прокси-сервер не ответил вовремя");
    case E::ProxyNotFoundError:
        return QStringLiteral("прокси-сервер не найден");
    case E::ProxyProtocolError:
        return QStringLiteral("прокси-сервер ответил не по протоколу");
    case E::SslHandshakeFailedError:
        return QStringLiteral("не удалось установить защищённое соединение");
    case E::SslInternalError:
        return QStringLiteral("внутренняя ошибка шифрования");
    case E::SslInvalidUserDataError:
        return QStringLiteral("неверные данные для шифрования");
    case E::TemporaryError:
        return QStringLiteral("временная ошибка, попробуйте ещё раз");
    // Errors with no words of their own, such as UnknownSocketError, keep the library's text in
    // brackets.
    default:
        return QStringLiteral("ошибка сети (%1)").arg(libraryText);
    }
}

QString sslErrorText(const QSslError &error)
{
    using E = QSslError::SslError;
    switch (error.error()) {
    case E::SelfSignedCertificate:
        return QStringLiteral("сертификат самоподписанный, и ему нет доверия");
    case E::SelfSignedCertificateInChain:
        return QStringLiteral("в цепочке сертификатов есть самоподписанный, которому нет доверия");
    case E::CertificateExpired:
        return QStringLiteral("срок действия сертификата истёк");
    case E::CertificateNotYetValid:
        return QStringLiteral("срок действия сертификата ещё не начался");
    case E::InvalidNotBeforeField:
    // Both malformed validity fields share one text, which is why the sslErrors handler can
    // collapse them into one entry.
    case E::InvalidNotAfterField:
        return QStringLiteral("в сертификате неверно указан срок действия");
    case E::HostNameMismatch:
        return QStringLiteral("сертификат выдан не для этого сервера");
    case E::UnableToGetIssuerCertificate:
    case E::UnableToGetLocalIssuerCertificate:
    case E::UnableToVerifyFirstCertificate:
        return QStringLiteral("издатель сертификата неизвестен, и ему нет доверия");
    case E::CertificateUntrusted:
        return QStringLiteral("корневой сертификат не пользуется доверием");
    case E::CertificateRejected:
        return QStringLiteral("корневой сертификат отвергнут");
    case E::CertificateSignatureFailed:
    case E::UnableToDecryptCertificateSignature:
    case E::UnableToDecodeIssuerPublicKey:
        return QStringLiteral("подпись сертификата неверна");
    case E::CertificateRevoked:
        return QStringLiteral("сертификат отозван");
    case E::InvalidCaCertificate:
        return QStringLiteral("сертификат издателя недействителен");
    case E::PathLengthExceeded:
        return QStringLiteral("цепочка сертификатов слишком длинная");
    case E::InvalidPurpose:
        return QStringLiteral("сертификат не предназначен для этой цели");
    case E::SubjectIssuerMismatch:
    case E::AuthorityIssuerSerialNumberMismatch:
        return QStringLiteral("сертификат не соответствует своему издателю");
    case E::NoPeerCertificate:
        return QStringLiteral("сервер не предъявил сертификат");
    case E::NoSslSupport:
        return QStringLiteral("шифрование на этом компьютере недоступно");
    case E::CertificateBlacklisted:
        return QStringLiteral("сертификат в чёрном списке");
    // Certificate errors not listed above fall back to the library's own description in brackets.
    default:
        return QStringLiteral("ошибка сертификата (%1)").arg(error.errorString());
    }
}

} // namespace vremix::net
