#include "common/BlockCrypt.h"

namespace vremix {

int cipherKeySize(BlockCipher c)
{
    switch (c) {
    case BlockCipher::Blowfish:
        return 16;
    case BlockCipher::Des:
        return 8;
    case BlockCipher::TripleDes:
        return 16;
    case BlockCipher::Aes128:
        return 16;
    }
    return 0;
}

int cipherBlockSize(BlockCipher c)
{
    return c == BlockCipher::Aes128 ? 16 : 8;
}

} // namespace vremix
