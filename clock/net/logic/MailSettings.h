#pragma once

#include "clock/net/logic/StoredCredential.h"
#include "common/CredentialFiles.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace vremix {
class CredentialCodec;
class IniFile;
} // namespace vremix

namespace vremix::net {

namespace mailkeys {
inline constexpr QStringView file = credentialfiles::kMail;
inline constexpr QStringView host = u"Хост";
inline constexpr QStringView login = u"Логин";
inline constexpr QStringView password = u"Пароль";
inline constexpr QStringView name = u"Название";
inline constexpr QStringView enabled = u"Включен";
inline constexpr QStringView port = u"Порт";
inline constexpr QStringView general = u"Общие";
inline constexpr QStringView interval = u"Интервал";
inline constexpr QStringView notify = u"Оповещение";
inline constexpr QStringView onlyOnSizeChange = u"От_размера";
} // namespace mailkeys

struct MailAccount
{
    QString host;
    QString login;
    QString password;
    QString name = QStringLiteral("none");
    bool enabled = false;
    int port = 110;
    // The credentials as the file held them, by key: what is written back
    // while the value stays as read.
    QHash<QString, StoredCredential> stored;

    // A credential that cannot be used now: it does not read, or waits for
    // the key.
    bool hasUnreadable() const;
    bool waitsForKey() const;
};

struct MailSettings
{
    static constexpr int kAccounts = 5;
    std::array<MailAccount, kAccounts> accounts;
    bool checkEnabled = false;
    int intervalMs = 60000;
    bool notify = false;
    bool onlyOnSizeChange = true;
};

// "Первый" … "Пятый".
QString accountCaption(int account);
// The field as messages name it: «Логин» ящика «Первый».
QString mailFieldName(int account, QStringView key);

// Reads mail.ini; a missing file or key gives its default. A credential that
// does not read is left empty, kept for the save, and named in `problems`.
// Sealed passwords wait for openSealedPasswords() (with the key at hand), or
// are opened at once with `openSealed`.
MailSettings loadMailSettings(const IniFile &ini, const CredentialCodec &codec,
                              QStringList *problems = nullptr, bool openSealed = true);
// Passwords an earlier release kept in today's text form: sealed at a save
// once a key is at hand.
bool hasClearPasswords(const MailSettings &settings);
// Opens the sealed passwords that wait; those that do not open are named.
void openSealedPasswords(MailSettings &settings, const CredentialCodec &codec,
                         QStringList *problems);

// Writes every key in the file's order: values as read go back byte for
// byte, changed ones in today's forms. Returns an empty text on success, else
// why a value could not be written (nothing is then written).
QString storeMailSettings(MailSettings &settings, const CredentialCodec &codec, IniFile &ini,
                          CredentialTally &tally);

} // namespace vremix::net
