// libvremix_crypt.so: the block ciphers (OpenSSL), loaded by the programs on
// the first use of an encrypted file.
#include "common/crypto/LockBoxCrypt.h"

extern "C" Q_DECL_EXPORT vremix::BlockCrypt *vremixCreateBlockCrypt()
{
    return new vremix::LockBoxCrypt();
}
