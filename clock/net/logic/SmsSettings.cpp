#include "clock/net/logic/SmsSettings.h"

#include "clock/net/logic/StoredCredential.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"

namespace vremix::net {

namespace {
// What a file that was never saved holds in its credential keys.
const QString kPlaceholder = QStringLiteral("7nLNv");
} // namespace

bool SmsSettings::hasServer() const
{
    return !server.host.trimmed().isEmpty() && !unreadable.contains(smskeys::server.toString());
}

QString smsFieldName(QStringView key)
{
    return QStringLiteral("«%1» настроек SMS").arg(key);
}

SmsSettings loadSmsSettings(const IniFile &ini, const CredentialCodec &codec, QStringList *problems)
{
    SmsSettings s;
    const auto section = smskeys::section;
    s.senderName = ini.readString(section, smskeys::senderName, s.senderName);
    s.senderAddress = ini.readString(section, smskeys::senderAddress, s.senderAddress);
    const auto credential = [&](QStringView key, QString &field, bool isPassword) {
        const QString stored = ini.readString(section, key, kPlaceholder);
        // The placeholder of a file never saved decodes to three odd
        // characters: nothing anybody typed. The box stays empty.
        if (stored == kPlaceholder) {
            s.unreadable.insert(key.toString(), stored);
            return;
        }
        readCredential(codec, stored, key, smsFieldName(key), isPassword, field, s.unreadable,
                       problems);
    };
    credential(smskeys::server, s.server.host, false);
    credential(smskeys::login, s.server.login, false);
    credential(smskeys::password, s.server.password, true);
    s.server.authenticate = ini.readBool(section, smskeys::authenticate, false);
    s.server.port = ini.readInteger(section, smskeys::port, 25);
    return s;
}

QString storeSmsSettings(const SmsSettings &s, const CredentialCodec &codec, IniFile &ini)
{
    QList<std::pair<QString, QString>> writes;
    QString problem;
    const auto credential = [&](QStringView key, const QString &value, bool isPassword) {
        const CredentialCodec::Result r =
            storedCredential(codec, value, key, smsFieldName(key), isPassword, s.unreadable);
        if (r)
            writes.append({key.toString(), *r.value});
        else if (problem.isEmpty())
            problem = r.error;
    };
    credential(smskeys::server, s.server.host, false);
    credential(smskeys::login, s.server.login, false);
    credential(smskeys::password, s.server.password, true);
    if (!problem.isEmpty())
        return problem;
    const auto section = smskeys::section;
    ini.writeString(section, smskeys::senderName, s.senderName);
    ini.writeString(section, smskeys::senderAddress, s.senderAddress);
    for (const auto &[key, value] : writes)
        ini.writeString(section, key, value);
    ini.writeBool(section, smskeys::authenticate, s.server.authenticate);
    ini.writeInteger(section, smskeys::port, s.server.port);
    ini.writeBool(CredentialCodec::kConvertedSection, CredentialCodec::kConvertedKey, true);
    return QString();
}

} // namespace vremix::net
