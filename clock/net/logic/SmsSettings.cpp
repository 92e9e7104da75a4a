/*
 * Reads and writes sms.ini: the sender's name and address and the SMTP server. The plain fields
 * are read and written directly. Host, login and password go through the shared credential
 * helpers, with fieldOf picking the member for each key so one loop serves all three. `stored`
 * keeps what the file held for each key: loading fills it, openSealedPassword uses the password's
 * entry, and a successful store replaces it with what was written. Storing computes all three
 * credentials before touching the file.
 */
#include "clock/net/logic/SmsSettings.h"

#include "clock/net/logic/StoredCredential.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"

namespace vremix::net {

namespace {

// Any key that is neither server nor login maps to the password, so only the three credential keys
// may be passed.
QString *fieldOf(SmsSettings &s, QStringView key)
{
    if (key == smskeys::server)
        return &s.server.host;
    if (key == smskeys::login)
        return &s.server.login;
    return &s.server.password;
}

} // namespace

bool SmsSettings::hasServer() const
{
    // An unread server leaves the host empty.
    return !server.host.trimmed().isEmpty() && server.host != CredentialCodec::placeholderValue();
}

bool SmsSettings::waitsForKey() const
{
    // QHash::value gives a default-constructed entry when the file held no password, and its flag
    // is returned.
    return stored.value(smskeys::password.toString()).waitsForKey;
}

QString smsFieldName(QStringView key)
{
    return QStringLiteral("«%1» настроек SMS").arg(key);
}

SmsSettings loadSmsSettings(const IniFile &ini, const CredentialCodec &codec, QStringList *problems,
                            bool openSealed)
{
    SmsSettings s;
    const auto section = smskeys::section;
    // The struct's current value is passed as the fallback for an entry the file lacks.
    s.senderName = ini.readString(section, smskeys::senderName, s.senderName);
    s.senderAddress = ini.readString(section, smskeys::senderAddress, s.senderAddress);
    // A file never saved holds the placeholder, shown decoded as in the mail
    // settings.
    for (QStringView key : {smskeys::server, smskeys::login, smskeys::password})
        readCredential(ini, section, key, key == smskeys::password, smsFieldName(key),
                       *fieldOf(s, key), s.stored, problems);
    s.server.authenticate = ini.readBool(section, smskeys::authenticate, false);
    // A missing port reads as 25.
    s.server.port = ini.readInteger(section, smskeys::port, 25);
    // With openSealed false the password may stay sealed until openSealedPassword() is called with
    // a codec that has the key.
    if (openSealed)
        openSealedPassword(s, codec, problems);
    return s;
}

void openSealedPassword(SmsSettings &s, const CredentialCodec &codec, QStringList *problems)
{
    // Only a password entry the file held is opened; without one the field keeps what loading set.
    const auto it = s.stored.find(smskeys::password.toString());
    if (it != s.stored.end())
        openCredential(*it, codec, smsFieldName(smskeys::password), s.server.password, problems);
}

QString storeSmsSettings(SmsSettings &s, const CredentialCodec &codec, IniFile &ini,
                         CredentialTally &tally)
{
    // Values are collected first and written only after all three credentials succeed, so one
    // failure leaves the file untouched.
    QList<std::pair<QString, QString>> writes;
    QHash<QString, StoredCredential> written;
    for (QStringView key : {smskeys::server, smskeys::login, smskeys::password}) {
        const CredentialCodec::Result r =
            nextStored(codec, *fieldOf(s, key), s.stored, key, smsFieldName(key),
                       key == smskeys::password, tally, written);
        // An error for any key returns at once, before any write and before s.stored changes.
        if (!r)
            return r.error;
        writes.append({key.toString(), *r.value});
    }
    const auto section = smskeys::section;
    ini.writeString(section, smskeys::senderName, s.senderName);
    ini.writeString(section, smskeys::senderAddress, s.senderAddress);
    for (const auto &[key, value] : writes)
        ini.writeString(section, key, value);
    ini.writeBool(section, smskeys::authenticate, s.server.authenticate);
    ini.writeInteger(section, smskeys::port, s.server.port);
    // From now on stored holds what the file holds, so a later store starts from these values.
    s.stored = written;
    // An empty string means success.
    return QString();
}

} // namespace vremix::net
