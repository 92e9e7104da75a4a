#pragma once

#include "common/BlockCrypt.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace vremix::organizer {

// The five plain pages of the notebook: code page 1251 text, CR LF after
// every line.
inline constexpr std::array<QStringView, 5> kPageFiles = {
    u" zapisi.txt", u" zapisi2.txt", u" zapisi3.txt", u" zapisi4.txt", u" zapisi5.txt"};

// A page file as the notebook reads it. A file that does not exist yet is an
// empty page; one that cannot be read has a problem and must not be written
// over, or what it holds would be lost.
struct PageText
{
    QString text;
    std::optional<QString> problem;
};

// Pages are text files of a person's notes: 16 MiB is far beyond any.
inline constexpr qint64 kMaxPageBytes = 16 * 1024 * 1024;

PageText readPage(const QString &path);
// The bytes a page is kept as: each line of the box followed by CR LF.
QByteArray pageBytes(const QString &boxText);
QString pageFromBytes(const QByteArray &bytes);
// Writes through a temporary file and a rename; an error text when it fails
// or the file would be larger than a page that opens.
std::optional<QString> writePage(const QString &path, const QString &boxText);

// The secret page: the page's bytes encrypted with Blowfish under the key
// made of the password, never written in the clear. Pages the older release
// wrote with LockBox's "Blowfish" still open; saving writes real Blowfish.
PageText openSecretPage(BlockCrypt &crypt, const QString &path, const QString &password);
std::optional<QString> saveSecretPage(BlockCrypt &crypt, const QString &path,
                                      const QString &password, const QString &boxText);

// The password options of the secret page, kept for the run of the program
// (never stored): "Пароль - имя пользователя", "Помнить пароль в течении
// сеанса" and the password remembered with the latter.
struct SecretPasswords
{
    bool userNameAsPassword = false;
    bool remember = false;
    QString remembered;

    // The password "Открыть" uses: the remembered one, then the user name,
    // then the field; nullopt when there is none. `field` shows what is used
    // when it comes from the first two.
    std::optional<QString> forOpening(QString &field, const QString &userName);
    // "Сохранить" asks in another order: the user name first, then the
    // remembered password (put into the field), then the field.
    std::optional<QString> forSaving(QString &field, const QString &userName);
};

} // namespace vremix::organizer
