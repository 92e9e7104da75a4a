/*
 * Reads and writes the notebook's page files: plain pages as code page 1251 text with CR LF line
 * ends, and the secret page as those same bytes encrypted with Blowfish. Reads go through
 * readRegularFile with the 16 MiB cap, and failures become Russian messages in PageText.problem.
 * Writes of both kinds share writeBytes, which checks the size and replaces the file through
 * QSaveFile. SecretPasswords picks the password for opening or saving from the options and the
 * field, and can keep it for the session.
 */
#include "clock/organizer/logic/Notebook.h"

#include "clock/organizer/logic/TextLines.h"
#include "common/Cp1251.h"
#include "common/FileRead.h"
#include "common/IniFile.h"

#include <QDateTime>
#include <QSaveFile>

namespace vremix::organizer {

namespace {

// Ok and Missing both give no problem, because a missing page is read as empty.
std::optional<QString> readProblem(FileRead::Status status, const QString &path)
{
    switch (status) {
    case FileRead::Status::Ok:
    case FileRead::Status::Missing:
        return std::nullopt;
    case FileRead::Status::NotRegular:
        return QStringLiteral("%1 — не обычный файл, он не прочитан.").arg(path);
    case FileRead::Status::TooLarge:
        return QStringLiteral("Файл %1 слишком велик (больше 16 МБ), он не прочитан.").arg(path);
    case FileRead::Status::Unreadable:
        return QStringLiteral("Файл %1 не удалось прочитать.").arg(path);
    }
    // Reached only for a status value outside the listed ones.
    return std::nullopt;
}

std::optional<QString> writeBytes(const QString &path, const QByteArray &bytes)
{
    // readPage() refuses a larger file, and a page that does not open is
    // never written again: the old file stays instead.
    if (bytes.size() > kMaxPageBytes)
        return QStringLiteral("Файл %1 не записан: он был бы больше 16 МБ, а такую страницу "
                              "блокнот не открывает. Прежний файл остался.")
            .arg(path);
    // QSaveFile writes a temporary file and renames it over the page on commit. If opening,
    // writing or committing fails, the old file is untouched and errorString explains why.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString());
    // Runs only after a successful commit.
    IniFile::removeSaveLeftovers(path, QDateTime::currentDateTimeUtc());
    return std::nullopt;
}

} // namespace

PageText readPage(const QString &path)
{
    const FileRead read = readRegularFile(path, kMaxPageBytes);
    PageText page;
    page.problem = readProblem(read.status, path);
    // Any other status leaves the text empty; with Missing, there is also no problem.
    if (read.status == FileRead::Status::Ok)
        page.text = pageFromBytes(read.bytes);
    return page;
}

QByteArray pageBytes(const QString &boxText)
{
    QString text;
    // Going through boxLines means "a" and "a\n" both store "a\r\n", and an empty box stores zero
    // bytes.
    for (const QString &line : boxLines(boxText))
        text += line + QStringLiteral("\r\n");
    return toCp1251(text);
}

QString pageFromBytes(const QByteArray &bytes)
{
    // The inverse of pageBytes: "a\r\n\r\n" gives the lines "a" and "", shown as "a\n\n", which
    // saves back to the same bytes.
    return boxText(boxLines(fromCp1251(bytes)));
}

std::optional<QString> writePage(const QString &path, const QString &boxText)
{
    return writeBytes(path, pageBytes(boxText));
}

PageText openSecretPage(BlockCrypt &crypt, const QString &path, const QString &password)
{
    const FileRead read = readRegularFile(path, kMaxPageBytes);
    // Unlike a plain page, a missing secret page is reported, so opening it yields a message and
    // not a blank page.
    if (read.status == FileRead::Status::Missing)
        return {{},
                QStringLiteral("Секретная страница ещё не сохранялась: файла %1 нет.").arg(path)};
    if (read.status != FileRead::Status::Ok)
        return {{}, readProblem(read.status, path)};
    const CryptResult clear = decryptAnyBlowfish(crypt, password, read.bytes);
    if (!clear.ok())
        return {{}, clear.error};
    return {pageFromBytes(clear.bytes), std::nullopt};
}

std::optional<QString> saveSecretPage(BlockCrypt &crypt, const QString &path,
                                      const QString &password, const QString &boxText)
{
    // The key is derived from the password on every save.
    const QByteArray key = crypt.keyFromPassword(BlockCipher::Blowfish, password);
    const CryptResult sealed = crypt.encrypt(BlockCipher::Blowfish, key, pageBytes(boxText));
    if (!sealed.ok())
        return sealed.error;
    // The ciphertext goes through the same size cap and atomic replace as a plain page.
    return writeBytes(path, sealed.bytes);
}

std::optional<QString> SecretPasswords::forOpening(QString &field, const QString &userName)
{
    std::optional<QString> chosen;
    // With remember on and "x" remembered, "x" is used and shown in the field, whatever the field
    // held.
    if (remember && !remembered.isEmpty()) {
        chosen = remembered;
        field = remembered;
    } else if (userNameAsPassword) {
        chosen = userName;
        field = userName;
    } else if (!field.isEmpty()) {
        chosen = field;
    }
    // Once remember is on, the password used is kept, so later openings skip the field.
    if (chosen && remember)
        remembered = *chosen;
    return chosen;
}

std::optional<QString> SecretPasswords::forSaving(QString &field, const QString &userName)
{
    std::optional<QString> chosen;
    // The user name wins here without being put into the field, unlike in forOpening.
    if (userNameAsPassword) {
        chosen = userName;
    } else {
        // A remembered password overwrites the field before the field is read, so it wins over
        // what was typed.
        if (remember && !remembered.isEmpty())
            field = remembered;
        if (!field.isEmpty())
            chosen = field;
    }
    if (chosen && remember)
        remembered = *chosen;
    return chosen;
}

} // namespace vremix::organizer
