#pragma once

#include "common/Profile.h"

#include <QString>
#include <QStringList>

namespace vremix {
class DataProtection;
}

namespace vremix::sovmest {

struct ConversionReport
{
    QStringList converted; // file names done now
    QStringList skipped;   // converted before
    QStringList problems;  // for the user: values left as they were, files not written
};

// The four conversions in order: the mail accounts' hosts, logins and
// passwords; the SMS sender's server, login and password; four alarm records
// shown; the address book's addresses. Hosts, logins and addresses go into the
// text form, passwords into the password form. A file marked converted is
// skipped; in a file marked partly converted only values not already in
// today's forms are converted; the marks go into the settings file once a
// file is written. Never waits for a key: a password that needs sealing
// without the key at hand is left as it was and named.
ConversionReport convertUserFiles(const Profile &profile, DataProtection *protection);

// The passwords convertUserFiles() would seal, so the key can be asked for
// first.
int passwordsToSeal(const Profile &profile);

} // namespace vremix::sovmest
