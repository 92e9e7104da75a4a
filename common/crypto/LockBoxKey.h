#pragma once

#include "common/BlockCrypt.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace vremix {

// LockBox 2's own message digest (LMD), which its GenerateKey uses to make a
// key of a password: the first `size` (at most 256) bytes of the digest.
// OpenSSL has nothing like it.
QByteArray lockBoxDigest(QByteArrayView data, int size);

// The key LockBox 2's GenerateKey makes of the password bytes for the cipher.
QByteArray lockBoxKey(BlockCipher c, QByteArrayView password);

// LockBox 2 (since 2.01, up to 2.07, its last release) keeps a copy of the
// block for the Blowfish round function and never refreshes it, so every
// round's function value is applied an even number of times and cancels: its
// "Blowfish" XORs each 8-byte block with a mask that depends on the key alone
// (the key schedule reduces the same way). Files it wrote can only be read,
// and written for it, with that mask.
std::array<std::uint8_t, 8> lockBoxBlowfishMask(QByteArrayView key);

} // namespace vremix
