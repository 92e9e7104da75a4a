#pragma once

#include "clock/net/logic/SmtpClient.h"
#include "clock/net/logic/StoredCredential.h"
#include "common/CredentialFiles.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vremix {
class CredentialCodec;
class IniFile;
} // namespace vremix

namespace vremix::net {

namespace smskeys {
inline constexpr QStringView file = credentialfiles::kSms;
inline constexpr QStringView section = u"Настройки";
inline constexpr QStringView senderName = u"От_кого";
inline constexpr QStringView senderAddress = u"С_адреса";
inline constexpr QStringView server = u"Сервер";
inline constexpr QStringView login = u"Логин";
inline constexpr QStringView password = u"Пароль";
inline constexpr QStringView authenticate = u"Аутентификация";
inline constexpr QStringView port = u"Порт";
} // namespace smskeys

// sms.ini: the sender and the SMTP server of the SMS window, which the ping
// monitor's mail uses too.
struct SmsSettings
{
    QString senderName = QStringLiteral("нету");
    QString senderAddress = QStringLiteral("name@example.com");
    SmtpServer server;
    // The credentials as the file held them, by key: what is written back
    // while the value stays as read.
    QHash<QString, StoredCredential> stored;

    // A server the mail can be sent through: one was typed and read.
    bool hasServer() const;
    // The sealed password waits for the key.
    bool waitsForKey() const;
};

// The field as messages name it: «Логин» настроек SMS.
QString smsFieldName(QStringView key);

// Reads sms.ini. A sealed password waits for openSealedPassword() unless
// `openSealed` opens it at once with the key at hand.
SmsSettings loadSmsSettings(const IniFile &ini, const CredentialCodec &codec,
                            QStringList *problems = nullptr, bool openSealed = true);
void openSealedPassword(SmsSettings &settings, const CredentialCodec &codec, QStringList *problems);

// Values as read go back byte for byte, changed ones in today's forms. The
// problem is empty on success; else nothing was written.
QString storeSmsSettings(SmsSettings &settings, const CredentialCodec &codec, IniFile &ini,
                         CredentialTally &tally);

} // namespace vremix::net
