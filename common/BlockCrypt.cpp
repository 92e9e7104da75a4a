/*
 * Gives each cipher's key and block sizes, and picks between two readings of a Blowfish file: one
 * by the real Blowfish and one by LockBox's variant.
 */
#include "common/BlockCrypt.h"

namespace vremix {

int cipherKeySize(BlockCipher c)
{
    switch (c) {
    case BlockCipher::Blowfish:
    case BlockCipher::LockBoxBlowfish:
        return 16;
    case BlockCipher::Des:
        return 8;
    case BlockCipher::TripleDes:
        return 16;
    case BlockCipher::Aes128:
        return 16;
    }
    // Reached only for a value outside the enum's listed ciphers.
    return 0;
}

int cipherBlockSize(BlockCipher c)
{
    return c == BlockCipher::Aes128 ? 16 : 8;
}

namespace {

// Control characters other than tab and line ends: rare in a person's text,
// common in garbage.
qsizetype controlBytes(const QByteArray &bytes)
{
    qsizetype count = 0;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        count += u < 0x20 && u != '\t' && u != '\r' && u != '\n';
    }
    return count;
}

} // namespace

CryptResult decryptAnyBlowfish(BlockCrypt &crypt, const QString &password, const QByteArray &data)
{
    // Both readings use the same key: the one made for BlockCipher::Blowfish.
    const QByteArray key = crypt.keyFromPassword(BlockCipher::Blowfish, password);
    CryptResult current = crypt.decrypt(BlockCipher::Blowfish, key, data);
    CryptResult old = crypt.decrypt(BlockCipher::LockBoxBlowfish, key, data);
    // When the LockBox reading failed or is malformed, the real Blowfish reading wins if it
    // decrypted at all; otherwise the LockBox error is returned.
    if (!old.ok() || !old.wellFormed)
        return current.ok() ? current : old;
    if (!current.ok() || !current.wellFormed)
        return old;
    // Both readings are well formed: the one with fewer stray control bytes wins, and a tie goes
    // to the real Blowfish reading.
    return controlBytes(old.bytes) < controlBytes(current.bytes) ? old : current;
}

} // namespace vremix
