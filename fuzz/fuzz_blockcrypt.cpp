// Decrypting any bytes with each cipher: damaged lengths are errors, and
// otherwise the clear text is shorter than the file, no byte is read past a
// block (the sanitizers watch), and encrypting it again gives back the file's
// whole blocks but the last.
#include "common/crypto/LockBoxCrypt.h"
#include "common/crypto/LockBoxKey.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

using namespace vremix;
using namespace vremix::fuzz;

namespace {

constexpr BlockCipher kCiphers[] = {BlockCipher::Blowfish, BlockCipher::LockBoxBlowfish,
                                    BlockCipher::Des, BlockCipher::TripleDes, BlockCipher::Aes128};

// The seed corpus was encrypted with this password by LockBox 2.
LockBoxCrypt &crypt()
{
    static LockBoxCrypt instance;
    return instance;
}

void check(BlockCipher c, const QByteArray &data)
{
    static const QString kPassword = QStringLiteral("secret");
    const QByteArray key = crypt().keyFromPassword(c, kPassword);
    const qsizetype block = cipherBlockSize(c);
    const CryptResult opened = crypt().decrypt(c, key, data);
    const bool whole = !data.isEmpty() && data.size() % block == 0;
    FUZZ_CHECK(opened.ok() == whole);
    if (!opened.ok()) {
        FUZZ_CHECK(opened.bytes.isEmpty());
        return;
    }
    FUZZ_CHECK(opened.bytes.size() <= data.size() - 1);
    FUZZ_CHECK(opened.bytes.size() >= data.size() - block);
    const CryptResult again = crypt().encrypt(c, key, opened.bytes);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.bytes.size() == data.size());
    FUZZ_CHECK(again.bytes.first(data.size() - block) == data.first(data.size() - block));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size).toByteArray();
    for (const BlockCipher c : kCiphers)
        check(c, bytes);
    // The key derivation takes any password bytes.
    const QByteArray digest = lockBoxDigest(bytes, int(size % 300));
    FUZZ_CHECK(digest.size() == qsizetype(std::min<std::size_t>(size % 300, 256)));
    return 0;
}
