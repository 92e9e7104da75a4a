/*
 * Reads and writes credential values so that one the person did not change goes back to its file
 * exactly as stored. readCredential() records each key's stored text and what it reads as; a
 * sealed password stays empty until openCredential() is given a codec. On save, nextStored()
 * chooses through storedCredential() the text for each key and records the resulting state into
 * `written`, noting typed changes in the tally. writeCredentialFile() reads the file, lets the
 * caller's `fill` do that per key, saves it, and only then updates the file's mark in the settings
 * file.
 */
#include "clock/net/logic/StoredCredential.h"

#include "common/CredentialFiles.h"
#include "common/IniFile.h"

namespace vremix::net {

void readCredential(const IniFile &ini, QStringView section, QStringView key, bool isPassword,
                    const QString &fieldName, QString &field,
                    QHash<QString, StoredCredential> &stored, QStringList *problems)
{
    StoredCredential c;
    // An absent key reads as the placeholder text.
    c.stored = ini.readString(section, key, CredentialCodec::kPlaceholder.toString());
    // A password in the sealed form is not decoded here: `read` stays empty, so `field` is empty
    // until openCredential().
    if (isPassword && CredentialCodec::isPasswordForm(c.stored)) {
        c.readable = false;
        c.waitsForKey = true;
    } else if (const CredentialCodec::Result r = CredentialCodec::decodeText(c.stored, fieldName)) {
        c.read = *r.value;
    } else {
        c.readable = false;
        if (problems)
            problems->append(r.error);
    }
    field = c.read;
    // A key read again replaces its earlier entry.
    stored.insert(key.toString(), c);
}

void openCredential(StoredCredential &c, const CredentialCodec &codec, const QString &fieldName,
                    QString &field, QStringList *problems)
{
    if (!c.waitsForKey)
        return;
    // Cleared before the attempt: a password that fails to open is not tried again and stays
    // unreadable with its stored text kept.
    c.waitsForKey = false;
    const CredentialCodec::Result r = codec.readPassword(c.stored, fieldName);
    if (!r) {
        if (problems)
            problems->append(r.error);
        return;
    }
    c.read = *r.value;
    c.readable = true;
    field = c.read;
}

namespace {

CredentialCodec::Result storedCredential(const CredentialCodec &codec, const QString &value,
                                         const StoredCredential &asRead, const QString &fieldName,
                                         bool isPassword)
{
    // An unreadable credential has an empty `read`, so an empty value counts as unchanged and its
    // stored text goes back as it was.
    if (value == asRead.read) {
        // A password an earlier release kept in the text form is sealed once
        // a key is at hand; never one read leniently, which would seal garbage.
        if (isPassword && asRead.readable && CredentialCodec::isStrictTextForm(asRead.stored) &&
            CredentialCodec::isSecret(value) && codec.canSealNow()) {
            // When sealing fails, the stored text as read is written instead.
            if (CredentialCodec::Result sealed = codec.writePassword(value, fieldName))
                return sealed;
        }
        return {asRead.stored, {}};
    }
    return isPassword ? codec.writePassword(value, fieldName)
                      : CredentialCodec::encodeText(value, fieldName);
}

} // namespace

CredentialCodec::Result nextStored(const CredentialCodec &codec, const QString &value,
                                   const QHash<QString, StoredCredential> &asRead, QStringView key,
                                   const QString &fieldName, bool isPassword,
                                   CredentialTally &tally,
                                   QHash<QString, StoredCredential> &written)
{
    StoredCredential before;
    // A key never read counts as the placeholder, both as stored text and as value.
    if (const auto it = asRead.constFind(key.toString()); it != asRead.constEnd()) {
        before = *it;
    } else {
        before.stored = CredentialCodec::kPlaceholder.toString();
        before.read = CredentialCodec::placeholderValue();
    }
    const CredentialCodec::Result r = storedCredential(codec, value, before, fieldName, isPassword);
    // On failure nothing is recorded in `written` and the tally is left as it was.
    if (!r)
        return r;
    if (value != before.read)
        tally.wroteTyped = true;
    // The state is replaced only when the text or the value changed; an unchanged unreadable
    // credential keeps readable false in `written`.
    if (*r.value != before.stored || value != before.read)
        before = {*r.value, value, true, false};
    written.insert(key.toString(), before);
    return r;
}

QString credentialNotice(const QStringList &oldFiles, const QStringList &problems)
{
    QStringList parts;
    if (!oldFiles.isEmpty())
        parts.append(
            QStringLiteral("В файлах %1 остались настройки старой версии (до 2.6.1): адреса "
                           "серверов, логины или пароли записаны открытым текстом, и часы не "
                           "могут их прочитать. Закройте часы и запустите программу sovmest из "
                           "папки часов, нажмите в ней «Совместимость», затем проверьте "
                           "настройки почты и SMS.")
                .arg(oldFiles.join(QStringLiteral(", "))));
    if (!problems.isEmpty())
        parts.append(QStringLiteral("Не удаётся прочитать:\n") + problems.join(u'\n'));
    // The two parts are separated by a blank line; with no old files and no problems the result is
    // empty.
    return parts.join(QStringLiteral("\n\n"));
}

QString writeCredentialFile(const QString &path, QStringView literal, const QString &settingsPath,
                            const std::function<QString(IniFile &, CredentialTally &)> &fill)
{
    namespace cf = credentialfiles;
    IniFile file(path);
    // A file that does not read is never overwritten.
    if (file.readProblem())
        return *file.readProblem();
    IniFile settings(settingsPath);
    const cf::Mark before = cf::markOf(settings, literal, file);
    // The old mark inside the file goes once the settings file holds the mark.
    if (before == cf::Mark::Converted && cf::hasLegacyMark(file))
        cf::dropLegacyMark(file);
    CredentialTally tally;
    // A problem from `fill` returns before the save, so the file on disk stays as it was.
    if (QString problem = fill(file, tally); !problem.isEmpty())
        return problem;
    if (!file.save())
        return QStringLiteral("Файл «%1» не записан.").arg(path);
    // The mark is computed only after a successful save, so the settings file never claims more
    // than the file holds.
    const cf::Mark after =
        cf::markAfterWrite(before, cf::allTodaysForm(literal, file), tally.wroteTyped);
    if (after != before) {
        cf::setMark(settings, literal, after);
        // The credential file is already written, so a failed settings save only warns and still
        // counts as success.
        if (!settings.save())
            qWarning("clock: the mark of a credential file could not be written");
    }
    return QString();
}

} // namespace vremix::net
