#pragma once

#include "common/CredentialCodec.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vremix::net {

// One credential of a settings file as read: decoded into `field`, or, when it
// does not read, kept in `unreadable` under its key (to be written back as it
// stands until the user types a new value) and named in `problems`.
void readCredential(const CredentialCodec &codec, const QString &stored, QStringView key,
                    const QString &fieldName, bool isPassword, QString &field,
                    QHash<QString, QString> &unreadable, QStringList *problems);

// What to write for one credential: the kept value of one never read, else the
// text form, or the password form for a password.
CredentialCodec::Result storedCredential(const CredentialCodec &codec, const QString &value,
                                         QStringView key, const QString &fieldName, bool isPassword,
                                         const QHash<QString, QString> &unreadable);

} // namespace vremix::net
