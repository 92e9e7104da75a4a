#pragma once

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
inline constexpr QStringView file = u" mail.ini";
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
// What an account that was never set up holds in its credential keys.
inline constexpr QStringView placeholder = u"7nLNv";
} // namespace mailkeys

struct MailAccount
{
    QString host;
    QString login;
    QString password;
    QString name = QStringLiteral("none");
    bool enabled = false;
    int port = 110;
    // Stored credential values that could not be read, by key: written back
    // as they stand until the user types a new value, so nothing is lost.
    QHash<QString, QString> unreadable;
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
// The field as messages name it, inside «»: «Логин» ящика «Первый».
QString mailFieldName(int account, QStringView key);

// Reads mail.ini; a missing file or key gives its default. A credential that
// does not read is left empty, kept for the save, and named in `problems`.
MailSettings loadMailSettings(const IniFile &ini, const CredentialCodec &codec,
                              QStringList *problems = nullptr);
// Writes every key in the file's order. Returns an empty text on success,
// else why a value could not be written (the file is then left unsaved).
QString storeMailSettings(const MailSettings &settings, const CredentialCodec &codec, IniFile &ini);

} // namespace vremix::net
