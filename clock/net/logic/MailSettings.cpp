#include "clock/net/logic/MailSettings.h"

#include "clock/net/logic/StoredCredential.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"

namespace vremix::net {

QString accountCaption(int account)
{
    static const char16_t *const captions[] = {u"Первый", u"Второй", u"Третий", u"Четвертый",
                                               u"Пятый"};
    return QString::fromUtf16(captions[account]);
}

QString mailFieldName(int account, QStringView key)
{
    return QStringLiteral("%1» ящика «%2").arg(key.toString(), accountCaption(account));
}

MailSettings loadMailSettings(const IniFile &ini, const CredentialCodec &codec,
                              QStringList *problems)
{
    MailSettings s;
    const QString placeholder = mailkeys::placeholder.toString();
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        MailAccount &a = s.accounts[i];
        const QString section = QString::number(i);
        const auto credential = [&](QStringView key, QString &field, bool isPassword) {
            readCredential(codec, ini.readString(section, key, placeholder), key,
                           mailFieldName(i, key), isPassword, field, a.unreadable, problems);
        };
        credential(mailkeys::host, a.host, false);
        credential(mailkeys::login, a.login, false);
        credential(mailkeys::password, a.password, true);
        a.name = ini.readString(section, mailkeys::name, QStringLiteral("none"));
        a.enabled = ini.readBool(section, mailkeys::enabled, false);
        a.port = ini.readInteger(section, mailkeys::port, 110);
    }
    s.checkEnabled = ini.readBool(mailkeys::general, mailkeys::enabled, false);
    s.intervalMs = ini.readInteger(mailkeys::general, mailkeys::interval, 60000);
    s.notify = ini.readBool(mailkeys::general, mailkeys::notify, false);
    s.onlyOnSizeChange = ini.readBool(mailkeys::general, mailkeys::onlyOnSizeChange, true);
    return s;
}

QString storeMailSettings(const MailSettings &s, const CredentialCodec &codec, IniFile &ini)
{
    // Everything is encoded first, so a value that fails leaves the file as it was.
    QList<std::pair<QString, std::pair<QString, QString>>> writes;
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        const MailAccount &a = s.accounts[i];
        const QString section = QString::number(i);
        const auto put = [&](QStringView key, const QString &value) {
            writes.append({section, {key.toString(), value}});
        };
        QString problem;
        const auto credential = [&](QStringView key, const QString &value, bool isPassword) {
            const CredentialCodec::Result r = storedCredential(
                codec, value, key, mailFieldName(i, key), isPassword, a.unreadable);
            if (r)
                put(key, *r.value);
            else if (problem.isEmpty())
                problem = r.error;
        };
        credential(mailkeys::host, a.host, false);
        credential(mailkeys::login, a.login, false);
        credential(mailkeys::password, a.password, true);
        if (!problem.isEmpty())
            return problem;
        put(mailkeys::name, a.name);
        put(mailkeys::enabled, a.enabled ? QStringLiteral("1") : QStringLiteral("0"));
        put(mailkeys::port, QString::number(a.port));
    }
    for (const auto &[section, kv] : writes)
        ini.writeString(section, kv.first, kv.second);
    const QString g = mailkeys::general.toString();
    ini.writeBool(g, mailkeys::enabled, s.checkEnabled);
    ini.writeInteger(g, mailkeys::interval, s.intervalMs);
    ini.writeBool(g, mailkeys::notify, s.notify);
    ini.writeBool(g, mailkeys::onlyOnSizeChange, s.onlyOnSizeChange);
    // Written in today's forms: the converter for old releases leaves it be.
    ini.writeBool(CredentialCodec::kConvertedSection, CredentialCodec::kConvertedKey, true);
    return QString();
}

} // namespace vremix::net
