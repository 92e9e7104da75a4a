#pragma once

#include "common/CredentialCodec.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace vremix {
class IniFile;
}

namespace vremix::net {

// One credential as its file holds it: the stored text, kept byte for byte,
// and what it reads as. A value the person did not change is written back
// exactly as it was read, never decoded and encoded again: an old release's
// plain value, read leniently, would come back as something else.
struct StoredCredential
{
    QString stored;
    QString read;             // what the boxes show; empty when it does not read
    bool readable = true;     // false: `stored` is kept until a new value is typed
    bool waitsForKey = false; // a sealed password not opened yet
};

// Reads the credential `key` of `section` (the placeholder when absent) into
// `field` and records it in `stored`. A sealed password waits for
// openCredential(); what does not read is left empty and named in `problems`.
void readCredential(const IniFile &ini, QStringView section, QStringView key, bool isPassword,
                    const QString &fieldName, QString &field,
                    QHash<QString, StoredCredential> &stored, QStringList *problems);
// Opens a sealed password that waits, with the key at hand, into `field`;
// one that does not open is kept as stored and named in `problems`.
void openCredential(StoredCredential &c, const CredentialCodec &codec, const QString &fieldName,
                    QString &field, QStringList *problems);

// One text for the user about the credential files: those that still hold an
// old release's values (`oldFiles`, to be converted by sovmest) and the
// fields that cannot be read (`problems`). Empty when there is nothing to say.
QString credentialNotice(const QStringList &oldFiles, const QStringList &problems);

// What a file's save wrote, for its mark.
struct CredentialTally
{
    bool wroteTyped = false; // a value the person changed was written
};

// What to write for the credential `key` of a file read into `asRead` (a key
// never read counts as the placeholder), now holding `value`: when unchanged,
// the stored text as read (a password read in today's text form is sealed
// when a key is at hand); else the new value in its form. Counted in `tally`,
// and the state the file then holds recorded into `written`.
CredentialCodec::Result nextStored(const CredentialCodec &codec, const QString &value,
                                   const QHash<QString, StoredCredential> &asRead, QStringView key,
                                   const QString &fieldName, bool isPassword,
                                   CredentialTally &tally,
                                   QHash<QString, StoredCredential> &written);

// Saves one of the user's credential files (`literal`: " mail.ini", ...):
// `fill` puts the values into the file as it is on disk and returns an empty
// text, or why nothing may be written. Then the file is written, and only
// then its mark in the settings file follows what it now holds. Returns an
// empty text on success.
QString writeCredentialFile(const QString &path, QStringView literal, const QString &settingsPath,
                            const std::function<QString(IniFile &, CredentialTally &)> &fill);

} // namespace vremix::net
