// libvremix_keys.so: the user's key (OpenSSL, the keyring), loaded by the
// clock on the first use of a password.
#include "common/platform/linux/keys/UserKeyProtection.h"

extern "C" Q_DECL_EXPORT vremix::DataProtection *vremixCreateKeyProtection(const QString &keyFile)
{
    return new vremix::UserKeyProtection(keyFile);
}
