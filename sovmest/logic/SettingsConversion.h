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
// text form, passwords into the password form (one already in it stays).
ConversionReport convertUserFiles(const Profile &profile, DataProtection *protection);

} // namespace vremix::sovmest
