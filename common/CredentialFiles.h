#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vremix {

class IniFile;

// The user's files that hold credentials (mail.ini, sms.ini, book.ini), which
// of their keys are credentials, and the marks that tell whether a file was
// converted from an old release's plain values to today's forms.
//
// The marks live in the settings file, section "Совместимость", one key per
// file ("mail.ini" = 1), where no program lists them: book.ini's sections
// are recipients. Earlier builds put "Совместимость"/"Преобразовано" into
// the file itself and wrote it whatever the file held; that mark is taken as
// "partly" and dropped once the settings file says "converted".
namespace credentialfiles {

inline constexpr QStringView kMail = u" mail.ini";
inline constexpr QStringView kSms = u" sms.ini";
inline constexpr QStringView kBook = u" book.ini";
inline constexpr QStringView kMarkSection = u"Совместимость";
inline constexpr QStringView kLegacyMarkKey = u"Преобразовано";

struct Key
{
    QString section;
    QString key;
    bool isPassword = false;
};

// The credential keys of a file as it stands (book.ini: one per recipient).
QList<Key> keysOf(QStringView literal, const IniFile &file);

enum class Mark
{
    None,      // nothing known: an old release's file, every value plain
    Partly,    // values in today's strict forms are today's, the rest plain
    Converted, // every value in today's forms
};

// `literal` is the file's literal (" mail.ini"); `file` the file itself.
Mark markOf(const IniFile &settings, QStringView literal, const IniFile &file);
void setMark(IniFile &settings, QStringView literal, Mark mark);
bool hasLegacyMark(const IniFile &file);
void dropLegacyMark(IniFile &file);

// The mark a file earns once written: "converted" when every credential is in
// today's forms; "partly" when the clock wrote today's forms into a file that
// still holds old values (`before` is the mark it had).
Mark markAfterWrite(Mark before, bool allTodaysForm, bool wroteTyped);

// Every credential of the file is in today's forms by the strict rule.
bool allTodaysForm(QStringView literal, const IniFile &file);

// Names of the files (trimmed, "mail.ini") among mail.ini, sms.ini and
// book.ini in `folderPrefix` (the profile prefix) that still hold an old
// release's values: not marked converted, with a value not in today's forms.
QStringList filesWithOldValues(const QString &settingsPath, const QString &profilePrefix);

} // namespace credentialfiles
} // namespace vremix
