/*
 * Checks that LazyBlockCrypt brings OpenSSL into the process only on its first crypt call, by
 * looking for libcrypto in the process memory map before and after that call. It also checks that
 * a module file that is absent or is not a library turns every call into an empty key or a failed
 * CryptResult. Each case builds the module path from a temporary program folder through
 * LazyBlockCrypt::modulePath, so the file lands where the class itself looks for it.
 */
#include "common/platform/linux/LazyBlockCrypt.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vremix;

namespace {

// Scans this process's own memory map for the libcrypto.so name, so it turns true once any copy is
// mapped, by whatever path it came in.
bool libcryptoMapped()
{
    return vremix::test::readAll(QStringLiteral("/proc/self/maps")).contains("libcrypto.so");
}

} // namespace

// The module is found in the program folder and loaded only when first
// needed: before that the process has no OpenSSL in it.
TEST(LazyBlockCrypt, LoadsTheModuleFromTheProgramFolderOnFirstUse)
{
    const QTemporaryDir programDir;
    ASSERT_TRUE(programDir.isValid());
    const QString path = LazyBlockCrypt::modulePath(
        Profile(programDir.path(), programDir.path(), QString(), QStringLiteral("u")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CRYPT_MODULE), path));

    LazyBlockCrypt crypt(path);
    // Must run before any call on crypt, and it fails if anything earlier in this test binary
    // already mapped libcrypto.
    ASSERT_FALSE(libcryptoMapped());
    const QByteArray key =
        crypt.keyFromPassword(BlockCipher::LockBoxBlowfish, QStringLiteral("secret"));
    EXPECT_TRUE(libcryptoMapped());
    // LockBox 2's key and file for this password (tools/lockbox-check).
    EXPECT_EQ(key.toHex(), QByteArray("60e8a60079326715d45041bc99bd2369"));
    const CryptResult sealed = crypt.encrypt(BlockCipher::LockBoxBlowfish, key, "12345678");
    ASSERT_TRUE(sealed.ok()) << sealed.error.toStdString();
    EXPECT_EQ(sealed.bytes.toHex(), QByteArray("4cea6e3d0438e2cf7dd85d09310ed5f7"));

    // The same object serves a second cipher, using the module that the first call already loaded.
    const QByteArray desKey = crypt.keyFromPassword(BlockCipher::Des, QStringLiteral("secret"));
    const CryptResult opened =
        crypt.decrypt(BlockCipher::Des, desKey, QByteArray::fromHex("8e8b9b900b900ba5"));
    ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
    EXPECT_EQ(opened.bytes, QByteArray("abcdefg"));
}

TEST(LazyBlockCrypt, AModuleThatCannotLoadIsAnErrorResult)
{
    struct Case
    {
        const char *what;
        const char *content; // null: no file at all
    };
    // A null content leaves no file at the path, and the text case gives a file that exists but
    // cannot be loaded as a library.
    const Case cases[] = {{"absent", nullptr}, {"not a library", "just text"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir programDir;
        ASSERT_TRUE(programDir.isValid());
        const QString path = LazyBlockCrypt::modulePath(
            Profile(programDir.path(), programDir.path(), QString(), QStringLiteral("u")));
        if (c.content)
            vremix::test::writeAll(path, c.content);

        LazyBlockCrypt crypt(path);
        // A failed load shows in keyFromPassword only as an empty key with no reason; the reason
        // appears only in the two CryptResults below.
        EXPECT_TRUE(crypt.keyFromPassword(BlockCipher::Aes128, QStringLiteral("x")).isEmpty());
        const QByteArray key(16, 'k');
        for (const CryptResult &r :
             {crypt.encrypt(BlockCipher::Aes128, key, "text"),
              crypt.decrypt(BlockCipher::Aes128, key, QByteArray(16, 'z'))}) {
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.bytes.isEmpty());
            EXPECT_TRUE(r.error.startsWith(QStringLiteral("Не загружен модуль шифров")))
                << r.error.toStdString();
            // The error names the path it tried, so a user can see which file is missing or
            // broken.
            EXPECT_TRUE(r.error.contains(path)) << r.error.toStdString();
        }
    }
}
