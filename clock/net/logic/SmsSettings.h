#pragma once

#include "clock/net/logic/SmtpClient.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vremix {
class CredentialCodec;
class IniFile;
} // namespace vremix

namespace vremix::net {

namespace smskeys {
inline constexpr QStringView file = u" sms.ini";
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
    // Stored credential values that could not be read, by key: written back
    // as they stand until the user types a new value, so nothing is lost.
    QHash<QString, QString> unreadable;

    // A server the mail can be sent through: one was typed and read.
    bool hasServer() const;
};

// The field as messages name it: «Логин» настроек SMS.
QString smsFieldName(QStringView key);

SmsSettings loadSmsSettings(const IniFile &ini, const CredentialCodec &codec,
                            QStringList *problems = nullptr);
// Empty on success, else why a value could not be written (nothing is then
// written).
QString storeSmsSettings(const SmsSettings &settings, const CredentialCodec &codec, IniFile &ini);

} // namespace vremix::net
