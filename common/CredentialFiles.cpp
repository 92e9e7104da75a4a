/*
 * Lists the credential keys of mail.ini, sms.ini and book.ini, keeps their conversion marks in the
 * settings file, and finds the files that still hold old values. A mark is keyed by the file's
 * literal with its leading blank trimmed off. markOf also counts the legacy mark inside the file
 * itself. The caller is expected to combine markOf, allTodaysForm and markAfterWrite when it
 * writes, and then store the outcome with setMark.
 */
#include "common/CredentialFiles.h"

#include "common/CredentialCodec.h"
#include "common/IniFile.h"

#include <QFileInfo>

namespace vremix::credentialfiles {
namespace {

QString markKey(QStringView literal)
{
    // " mail.ini" becomes "mail.ini", the key under "Совместимость" and the name shown to the
    // user.
    return literal.trimmed().toString();
}

QString markValue(const IniFile &settings, QStringView literal)
{
    // A missing key reads as empty, which markOf takes as no mark.
    return settings.readString(kMarkSection, markKey(literal), QString()).trimmed();
}

} // namespace

QList<Key> keysOf(QStringView literal, const IniFile &file)
{
    QList<Key> keys;
    if (literal == kMail) {
        // Five accounts in sections "0" to "4", fifteen keys in all; only each account's password
        // key is flagged as a password.
        for (int i = 0; i < 5; ++i) {
            const QString section = QString::number(i);
            keys.append({section, QStringLiteral("Хост"), false});
            keys.append({section, QStringLiteral("Логин"), false});
            keys.append({section, QStringLiteral("Пароль"), true});
        }
    } else if (literal == kSms) {
        const QString section = QStringLiteral("Настройки");
        keys.append({section, QStringLiteral("Сервер"), false});
        keys.append({section, QStringLiteral("Логин"), false});
        keys.append({section, QStringLiteral("Пароль"), true});
    } else if (literal == kBook) {
        // Every section of book.ini except the mark section, compared without case, is a recipient
        // with one address key.
        for (const QString &section : file.sections()) {
            if (section.compare(kMarkSection, Qt::CaseInsensitive) != 0)
                keys.append({section, QStringLiteral("Адрес"), false});
        }
    }
    return keys;
}

Mark markOf(const IniFile &settings, QStringView literal, const IniFile &file)
{
    const QString value = markValue(settings, literal);
    // "1" means converted. "2" or a legacy mark in the file means partly. Any other value, an
    // empty one included, means none.
    if (value == u"1")
        return Mark::Converted;
    if (value == u"2" || hasLegacyMark(file))
        return Mark::Partly;
    return Mark::None;
}

void setMark(IniFile &settings, QStringView literal, Mark mark)
{
    // None deletes the key instead of writing a value, so markValue then reads it as empty.
    if (mark == Mark::None)
        settings.deleteKey(kMarkSection, markKey(literal));
    else
        settings.writeString(kMarkSection, markKey(literal),
                             mark == Mark::Converted ? QStringLiteral("1") : QStringLiteral("2"));
}

bool hasLegacyMark(const IniFile &file)
{
    return file.readBool(kMarkSection, kLegacyMarkKey, false);
}

void dropLegacyMark(IniFile &file)
{
    // The whole section goes, not only the legacy key.
    file.eraseSection(kMarkSection);
}

Mark markAfterWrite(Mark before, bool allTodays, bool wroteTyped)
{
    // A file wholly in today's forms is converted whatever it was before.
    if (allTodays)
        return Mark::Converted;
    // Once partly, a file stays partly until every value is today's. For example, before None with
    // wroteTyped false and old values left stays None.
    if (wroteTyped || before != Mark::None)
        return Mark::Partly;
    return Mark::None;
}

bool allTodaysForm(QStringView literal, const IniFile &file)
{
    for (const Key &k : keysOf(literal, file)) {
        // A key that is absent reads as the placeholder, which is today's form, so missing keys
        // never make a file count as old.
        const QString stored =
            file.readString(k.section, k.key, CredentialCodec::kPlaceholder.toString());
        if (!CredentialCodec::isTodaysForm(stored, k.isPassword))
            return false;
    }
    return true;
}

QStringList filesWithOldValues(const QString &settingsPath, const QString &profilePrefix)
{
    QStringList names;
    const IniFile settings(settingsPath);
    for (QStringView literal : {kMail, kSms, kBook}) {
        const QString path = profilePrefix + literal.toString();
        // A file marked converted is not read at all: the usual start.
        if (markValue(settings, literal) == u"1" || !QFileInfo::exists(path))
            continue;
        const IniFile file(path);
        if (!allTodaysForm(literal, file))
            names.append(markKey(literal));
    }
    return names;
}

} // namespace vremix::credentialfiles
