/*
 * Reads and writes the mail settings: one section per account, named by its index, plus a general
 * section. Host, login and password pass through the credential helpers, which keep a
 * StoredCredential record per key in each account's stored map. Name, enabled and port are plain
 * values. Loading can leave sealed values to openSealedPasswords(). Storing encodes every value
 * before the file is touched.
 */
#include "clock/net/logic/MailSettings.h"

#include "clock/net/logic/StoredCredential.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"

#include <algorithm>

namespace vremix::net {

QString accountCaption(int account)
{
    static const char16_t *const captions[] = {u"Первый", u"Второй", u"Третий", u"Четвертый",
                                               u"Пятый"};
    // The index must be below five, the number of captions.
    return QString::fromUtf16(captions[account]);
}

QString mailFieldName(int account, QStringView key)
{
    // For account 1, the key's text and the caption "Второй" each appear inside guillemets.
    return QStringLiteral("«%1» ящика «%2»").arg(key.toString(), accountCaption(account));
}

bool MailAccount::hasUnreadable() const
{
    return std::any_of(stored.cbegin(), stored.cend(),
                       [](const StoredCredential &c) { return !c.readable; });
}

bool MailAccount::waitsForKey() const
{
    return std::any_of(stored.cbegin(), stored.cend(),
                       [](const StoredCredential &c) { return c.waitsForKey; });
}

namespace {

QString *fieldOf(MailAccount &a, QStringView key)
{
    if (key == mailkeys::host)
        return &a.host;
    if (key == mailkeys::login)
        return &a.login;
    // Every key other than host and login, including any other key found in stored, maps to the
    // password field.
    return &a.password;
}

} // namespace

MailSettings loadMailSettings(const IniFile &ini, const CredentialCodec &codec,
                              QStringList *problems, bool openSealed)
{
    MailSettings s;
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        MailAccount &a = s.accounts[i];
        const QString section = QString::number(i);
        // Only the password key is read with the password flag set.
        for (QStringView key : {mailkeys::host, mailkeys::login, mailkeys::password})
            readCredential(ini, section, key, key == mailkeys::password, mailFieldName(i, key),
                           *fieldOf(a, key), a.stored, problems);
        // Defaults for a missing section: the name "none", disabled, and POP3's standard port 110.
        a.name = ini.readString(section, mailkeys::name, QStringLiteral("none"));
        a.enabled = ini.readBool(section, mailkeys::enabled, false);
        a.port = ini.readInteger(section, mailkeys::port, 110);
    }
    s.checkEnabled = ini.readBool(mailkeys::general, mailkeys::enabled, false);
    // The default interval is 60000 ms, one minute.
    s.intervalMs = ini.readInteger(mailkeys::general, mailkeys::interval, 60000);
    s.notify = ini.readBool(mailkeys::general, mailkeys::notify, false);
    s.onlyOnSizeChange = ini.readBool(mailkeys::general, mailkeys::onlyOnSizeChange, true);
    if (openSealed)
        openSealedPasswords(s, codec, problems);
    return s;
}

bool hasClearPasswords(const MailSettings &s)
{
    return std::any_of(s.accounts.cbegin(), s.accounts.cend(), [](const MailAccount &a) {
        // value() gives a default record when there is no password entry; the test holds when a
        // secret was read unchanged from the strict text form.
        const StoredCredential c = a.stored.value(mailkeys::password.toString());
        return c.readable && a.password == c.read && CredentialCodec::isStrictTextForm(c.stored) &&
               CredentialCodec::isSecret(c.read);
    });
}

void openSealedPasswords(MailSettings &s, const CredentialCodec &codec, QStringList *problems)
{
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        MailAccount &a = s.accounts[i];
        for (auto it = a.stored.begin(); it != a.stored.end(); ++it)
            openCredential(*it, codec, mailFieldName(i, it.key()), *fieldOf(a, it.key()), problems);
    }
}

QString storeMailSettings(MailSettings &s, const CredentialCodec &codec, IniFile &ini,
                          CredentialTally &tally)
{
    // Everything is encoded first, so a value that fails leaves the file as it was.
    QList<std::pair<QString, std::pair<QString, QString>>> writes;
    // New records collect here and replace each account's stored map only after the file writes
    // below.
    std::array<QHash<QString, StoredCredential>, MailSettings::kAccounts> written;
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        MailAccount &a = s.accounts[i];
        const QString section = QString::number(i);
        const auto put = [&](QStringView key, const QString &value) {
            writes.append({section, {key.toString(), value}});
        };
        for (QStringView key : {mailkeys::host, mailkeys::login, mailkeys::password}) {
            const CredentialCodec::Result r =
                nextStored(codec, *fieldOf(a, key), a.stored, key, mailFieldName(i, key),
                           key == mailkeys::password, tally, written[i]);
            // The first value that fails to encode returns its error before anything is written to
            // the ini.
            if (!r)
                return r.error;
            put(key, *r.value);
        }
        put(mailkeys::name, a.name);
        // Account flags go out as the strings "1" and "0", while the general section uses
        // writeBool().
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
    // What the file holds from now on is what later saves compare with.
    for (int i = 0; i < MailSettings::kAccounts; ++i)
        s.accounts[i].stored = written[i];
    // An empty string means every value was stored.
    return QString();
}

} // namespace vremix::net
