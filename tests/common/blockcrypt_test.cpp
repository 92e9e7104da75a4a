/*
 * Checks LockBoxCrypt and lockBoxDigest against known answers for the password digest, the keys
 * made from passwords, whole files and single blocks. Each file case derives a key, encrypts and
 * compares the bytes, then decrypts the expected bytes back to the clear text. The remaining tests
 * fix the rules the format keeps: output one block longer than the whole blocks of clear text,
 * wrong passwords decrypting without error to bounded bytes, a clamped final count byte, and
 * errors with empty bytes for bad lengths and key sizes. They also check that decryptAnyBlowfish
 * opens both Blowfish variants, and that an empty module folder leaves DES failing while the other
 * tested ciphers work.
 */
#include "common/BlockCrypt.h"
#include "common/crypto/LockBoxCrypt.h"
#include "common/crypto/LockBoxKey.h"

#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vremix;

namespace {

// Every known answer below was printed by TurboPower LockBox 2's own code
// (LbCipher.pas, LbProc.pas) compiled with Free Pascal: tools/lockbox-check.

const BlockCipher kCiphers[] = {BlockCipher::Blowfish, BlockCipher::LockBoxBlowfish,
                                BlockCipher::Des, BlockCipher::TripleDes, BlockCipher::Aes128};

// Gives labels for failure messages. Both Blowfish values print the same name, so a message alone
// does not say which Blowfish failed.
const char *nameOf(BlockCipher c)
{
    switch (c) {
    case BlockCipher::Blowfish:
        return "Blowfish";
    case BlockCipher::LockBoxBlowfish:
        return "Blowfish";
    case BlockCipher::Des:
        return "DES";
    case BlockCipher::TripleDes:
        return "Triple DES";
    case BlockCipher::Aes128:
        return "AES-128";
    }
    return "?";
}

QByteArray hex(const char *text)
{
    // QByteArray::fromHex skips characters that are not hex digits, so a mistyped answer gives a
    // shorter array rather than an error.
    return QByteArray::fromHex(text);
}

// 300 bytes that cross LMD's 256-byte digest more than once.
QByteArray pattern300()
{
    // Byte i is (7i + 3) & 0xFF: i = 1 gives 10, and i = 300 gives 2103 & 255 = 55.
    QByteArray bytes;
    for (int i = 1; i <= 300; ++i)
        bytes.append(char((i * 7 + 3) & 0xFF));
    return bytes;
}

// Cyrillic passwords exercise the code page conversion that comes before hashing.
const QString kCyrillicPassword = QStringLiteral("Пароль");
const QString kCyrillicLongPassword = QStringLiteral("Ёжик в тумане");
const QString kFox = QStringLiteral("The quick brown fox jumps over the lazy dog");
// "Секретная страница" in code page 1251.
const QByteArray kCyrillicText = hex("d1e5eaf0e5f2ede0ff20f1f2f0e0ede8f6e0");
// The three CRLF lines make 33 bytes, so AES-128 gives 16 * (33 / 16 + 1) = 48 bytes and the
// 8-byte Blowfish gives 8 * (4 + 1) = 40.
const QByteArray kLines = QByteArrayLiteral("Line one.\r\nLine two.\r\nLine three.");

} // namespace

TEST(LockBoxDigest, MatchesLockBox)
{
    struct Case
    {
        QByteArray data;
        int size;
        const char *digest;
    };
    const Case cases[] = {
        {QByteArray(), 16, "0bd132aa831c56ac1f92e61084a342d2"},
        {QByteArrayLiteral("abc"), 8, "2aa17baa76a4c4cd"},
        {QByteArrayLiteral("abc"), 32,
         "2aa17baa76a4c4cd4b73a5f934b4cc1a6492b853fc94eb88eeb34e7ce128867b"},
        {pattern300(), 32, "68cb262ed586c5c2e3699b7114b1013160da67732af1be9c76797e868e1cfbbe"},
    };
    // Shorter digests of the same data are prefixes of longer ones: the 8-byte digest of abc is
    // the start of the 32-byte one.
    for (const Case &c : cases)
        EXPECT_EQ(lockBoxDigest(c.data, c.size).toHex(), QByteArray(c.digest))
            << c.data.size() << " bytes, digest of " << c.size;
    // At most the 256 bytes of the digest state.
    EXPECT_EQ(lockBoxDigest("abc", 1000).size(), 256);
    // Asking for 1000 bytes gives the whole 256-byte state, and its first 32 bytes equal the
    // 32-byte digest.
    EXPECT_EQ(lockBoxDigest("abc", 1000).left(32).toHex(), QByteArray(cases[2].digest));
    // Size 0 yields an empty digest.
    EXPECT_TRUE(lockBoxDigest("abc", 0).isEmpty());
}

TEST(BlockCrypt, KeysFromPasswordsMatchLockBox)
{
    struct Case
    {
        BlockCipher cipher;
        QString password;
        const char *key;
    };
    // Key lengths follow the cipher: 16 bytes for LockBox Blowfish, Triple DES and AES-128, and 8
    // for DES. The DES key of secret is the first 8 bytes of the Blowfish one, and the empty
    // password gives the 16-byte digest of empty data.
    const Case cases[] = {
        {BlockCipher::LockBoxBlowfish, QStringLiteral("secret"),
         "60b312a152accb5dd45041bc99bd2369"},
        {BlockCipher::Des, QStringLiteral("secret"), "60b312a152accb5d"},
        {BlockCipher::TripleDes, QString(), "0bd132aa831c56ac1f92e61084a342d2"},
        // Exactly one 8-byte round of the digest, then a whole block of padding.
        {BlockCipher::Aes128, QStringLiteral("password"), "e6d81e653680921fd7f6d082bb5f6b12"},
        {BlockCipher::LockBoxBlowfish, kFox, "058958eff07c0273462d697195c0b58d"},
        {BlockCipher::Des, kCyrillicPassword, "b2ea489f8689b95e"},
        {BlockCipher::Aes128, kCyrillicLongPassword, "d2952922db584f0cee92241dbfe67dd5"},
    };
    LockBoxCrypt crypt;
    for (const Case &c : cases)
        EXPECT_EQ(crypt.keyFromPassword(c.cipher, c.password).toHex(), QByteArray(c.key))
            << nameOf(c.cipher) << " " << c.password.toStdString();
    // A character code page 1251 lacks is hashed as the '?' Windows makes of it.
    EXPECT_EQ(crypt.keyFromPassword(BlockCipher::Aes128, QStringLiteral("中")),
              crypt.keyFromPassword(BlockCipher::Aes128, QStringLiteral("?")));
}

TEST(BlockCrypt, FilesMatchLockBox)
{
    struct Case
    {
        BlockCipher cipher;
        QString password;
        QByteArray clear;
        const char *file;
    };
    const QString secret = QStringLiteral("secret");
    // For the 8-byte ciphers, 0 or 7 bytes give one block, 8 give two, 15 give 16 bytes, and 16 or
    // 17 give 24. AES-128 gives 16 bytes for 0 or 15 bytes of clear text and 32 for 16 or 17.
    const Case cases[] = {
        {BlockCipher::LockBoxBlowfish, secret, QByteArray(), "7db58ee222204f82"},
        {BlockCipher::LockBoxBlowfish, secret, "abcdefg", "1cdc98bbd44a6253"},
        {BlockCipher::LockBoxBlowfish, secret, "12345678", "4c7dcad6b21500ab8b3d33eb0a6a28b5"},
        {BlockCipher::LockBoxBlowfish, secret, "fifteen bytes!!",
         "1bb13b7d546bbbd71fa1296c422ff4f0"},
        {BlockCipher::LockBoxBlowfish, secret, "sixteen bytes!!!",
         "0eb1257d546bbbd71fa1296c422ff4d67db58ee222204f82"},
        {BlockCipher::LockBoxBlowfish, secret, "seventeen bytes!!",
         "0ebd2b6c5f7ab09213f83f70456ba6d65cd85d09310ed5f6"},
        {BlockCipher::LockBoxBlowfish, kCyrillicPassword, kCyrillicText,
         "b7b7a22b26b01b9d9972b92933a21b9590b248dbc342f67f"},
        {BlockCipher::LockBoxBlowfish, kCyrillicLongPassword, kLines,
         "37a82ede26cf6b9655cc4af76fce60d30fb62f950baa499a15a460cf6ed2609655c140bb06a005f2"},
        {BlockCipher::Des, secret, QByteArray(), "df512f9f783d9169"},
        {BlockCipher::Des, secret, "abcdefg", "8e8b9b900b900ba5"},
        {BlockCipher::Des, secret, "sixteen bytes!!!",
         "73f49225af1b58d78eebceffc97ebe1bdf512f9f783d9169"},
        {BlockCipher::Des, kFox, "fifteen bytes!!", "aeb7a908418a9379ab350aab7daf35d6"},
        {BlockCipher::Des, kCyrillicPassword, kCyrillicText,
         "2a638e7cf8e408e2245f29a8f2e79afc2bf61697caee68cc"},
        {BlockCipher::TripleDes, secret, QByteArray(), "08b60a5861e62200"},
        {BlockCipher::TripleDes, secret, "12345678", "995cdf83364caf29f5afebe386ca2ff8"},
        {BlockCipher::TripleDes, secret, "seventeen bytes!!",
         "32cda415cc5f5ddfb2ea89772b19c4c493e08dcc5978b0ad"},
        {BlockCipher::TripleDes, QStringLiteral("password"), "fifteen bytes!!",
         "c37f2fed2018d169fdaed10d2481f3b1"},
        {BlockCipher::TripleDes, kCyrillicPassword, kCyrillicText,
         "3c7bff763fad7f5d2c780272b469c3c35fc0a19e8ccf441c"},
        {BlockCipher::Aes128, secret, QByteArray(), "7a01aaf3d7bf0dd17987bc4f6c5bfc2c"},
        {BlockCipher::Aes128, secret, "fifteen bytes!!", "0cb836c41035c5d93f4e68be9164ba69"},
        {BlockCipher::Aes128, secret, "sixteen bytes!!!",
         "05750571654b442000050c91927007487a01aaf3d7bf0dd17987bc4f6c5bfc2c"},
        {BlockCipher::Aes128, secret, "seventeen bytes!!",
         "8b02527a9d58a65258ea1827dbc686e0857ecdc3ebaa85b27a316a3de174fc14"},
        {BlockCipher::Aes128, kCyrillicPassword, kCyrillicText,
         "a35a06729e98cf1fa86f3363d50b4abe512ebf06eb6967e95f076de30ffe4262"},
        {BlockCipher::Aes128, QString(), kLines,
         "a3f4f8c0e19295cebed852a88b66cdf597bae1c386372185db031a9e700acddd8ae0a8f5ba19006089650"
         "2afd289c298"},
    };
    LockBoxCrypt crypt;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << nameOf(c.cipher) << " " << c.password.toStdString()
                                        << " " << c.clear.size() << " bytes");
        // The key is derived from the password in every case, so a change in key derivation shows
        // up here as well as in the key test.
        const QByteArray key = crypt.keyFromPassword(c.cipher, c.password);
        const CryptResult sealed = crypt.encrypt(c.cipher, key, c.clear);
        ASSERT_TRUE(sealed.ok()) << sealed.error.toStdString();
        EXPECT_EQ(sealed.bytes.toHex(), QByteArray(c.file));
        // Decryption starts from the expected bytes, not from sealed, so it is checked
        // independently of encrypt.
        const CryptResult opened = crypt.decrypt(c.cipher, key, hex(c.file));
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        EXPECT_EQ(opened.bytes, c.clear);
    }
}

// The published test keys, one block each: DES, Triple DES and AES are the
// standard ciphers (the same answers as the published vectors); LockBox's
// Blowfish is not (standard Blowfish gives 93142887EE3BE15C here).
TEST(BlockCrypt, SingleBlocksMatchLockBox)
{
    struct Case
    {
        BlockCipher cipher;
        const char *key;
        const char *clear;
        const char *block;
    };
    // These keys are raw bytes handed to encrypt, not passwords.
    const Case cases[] = {
        {BlockCipher::LockBoxBlowfish, "f0e1d2c3b4a5968778695a4b3c2d1e0f", "fedcba9876543210",
         "4070ee01d5ab702a"},
        {BlockCipher::Blowfish, "f0e1d2c3b4a5968778695a4b3c2d1e0f", "fedcba9876543210",
         "93142887ee3be15c"},
        {BlockCipher::Des, "133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
        {BlockCipher::TripleDes, "0123456789abcdef23456789abcdef01", "6bc1bee22e409f96",
         "06ede3d82884090a"},
        {BlockCipher::Aes128, "000102030405060708090a0b0c0d0e0f",
         "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    };
    LockBoxCrypt crypt;
    for (const Case &c : cases) {
        const CryptResult sealed = crypt.encrypt(c.cipher, hex(c.key), hex(c.clear));
        ASSERT_TRUE(sealed.ok()) << nameOf(c.cipher) << ": " << sealed.error.toStdString();
        // Each clear text fills exactly one block, so encrypt appends a further block, and only
        // the first block is compared.
        EXPECT_EQ(sealed.bytes.left(cipherBlockSize(c.cipher)).toHex(), QByteArray(c.block))
            << nameOf(c.cipher);
    }
}

TEST(BlockCrypt, SizesAndRoundTrips)
{
    LockBoxCrypt crypt;
    for (const BlockCipher c : kCiphers) {
        const int block = cipherBlockSize(c);
        const QByteArray key = crypt.keyFromPassword(c, QStringLiteral("ключ"));
        ASSERT_EQ(key.size(), cipherKeySize(c)) << nameOf(c);
        // Lengths around the block sizes 8 and 16, plus 1000.
        for (const int length : {0, 1, 7, 8, 9, 15, 16, 17, 33, 1000}) {
            SCOPED_TRACE(testing::Message() << nameOf(c) << ", " << length << " bytes");
            QByteArray clear;
            for (int i = 0; i < length; ++i)
                clear.append(char(i * 31 + 5));
            // For example, 1000 bytes give 8 * (125 + 1) = 1008 with an 8-byte block and 16 * (62
            // + 1) = 1008 with AES-128.
            const CryptResult sealed = crypt.encrypt(c, key, clear);
            ASSERT_TRUE(sealed.ok()) << sealed.error.toStdString();
            // Always one block more than the whole blocks of the clear text.
            EXPECT_EQ(sealed.bytes.size(), block * (length / block + 1));
            const CryptResult opened = crypt.decrypt(c, key, sealed.bytes);
            ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
            EXPECT_EQ(opened.bytes, clear);
        }
    }
    // The sizes the notebook's page shows most often.
    const QByteArray key = crypt.keyFromPassword(BlockCipher::LockBoxBlowfish, QStringLiteral("a"));
    EXPECT_EQ(crypt.encrypt(BlockCipher::LockBoxBlowfish, key, QByteArray()).bytes.size(), 8);
    EXPECT_EQ(crypt.encrypt(BlockCipher::LockBoxBlowfish, key, QByteArray(15, 'x')).bytes.size(),
              16);
    EXPECT_EQ(crypt.encrypt(BlockCipher::LockBoxBlowfish, key, QByteArray(16, 'x')).bytes.size(),
              24);
    const QByteArray aesKey = crypt.keyFromPassword(BlockCipher::Aes128, QStringLiteral("a"));
    EXPECT_EQ(crypt.encrypt(BlockCipher::Aes128, aesKey, QByteArray()).bytes.size(), 16);
    EXPECT_EQ(crypt.encrypt(BlockCipher::Aes128, aesKey, QByteArray(16, 'x')).bytes.size(), 32);
}

TEST(BlockCrypt, WrongPasswordGivesBoundedGarbage)
{
    LockBoxCrypt crypt;
    const QByteArray clear = "Пин-код от подъезда: 4711, от почты: 0815";
    for (const BlockCipher c : kCiphers) {
        const int block = cipherBlockSize(c);
        const CryptResult sealed =
            crypt.encrypt(c, crypt.keyFromPassword(c, QStringLiteral("верный")), clear);
        ASSERT_TRUE(sealed.ok());
        // The wrong passwords are near misses: an extra prefix, a truncation, other letter case,
        // and the empty password.
        for (const char *wrong : {"неверный", "верны", "ВЕРНЫЙ", ""}) {
            const CryptResult opened =
                crypt.decrypt(c, crypt.keyFromPassword(c, QString::fromUtf8(wrong)), sealed.bytes);
            // No error is raised for a wrong key. The result differs from the clear text, and its
            // length lies between the sealed size minus one block and the sealed size minus one.
            ASSERT_TRUE(opened.ok()) << nameOf(c) << ": " << opened.error.toStdString();
            EXPECT_NE(opened.bytes, clear) << nameOf(c) << " " << wrong;
            EXPECT_GE(opened.bytes.size(), sealed.bytes.size() - block) << nameOf(c);
            EXPECT_LE(opened.bytes.size(), sealed.bytes.size() - 1) << nameOf(c);
        }
    }
}

// Whatever count the final block decrypts to, at most block size - 1 bytes of
// it are taken. The final block here is an encrypted whole block of clear
// text, so its last byte is the count.
TEST(BlockCrypt, EveryCountByteIsClamped)
{
    LockBoxCrypt crypt;
    for (const BlockCipher c : kCiphers) {
        const int block = cipherBlockSize(c);
        const QByteArray key = crypt.keyFromPassword(c, QStringLiteral("count"));
        // With an 8-byte block and count 5, the result is first plus 5 bytes of last. Any count
        // from 7 up yields 7 bytes, and count 0 yields first alone.
        for (int count = 0; count < 256; ++count) {
            QByteArray last(block, char(0xA5));
            last[block - 1] = char(count);
            const QByteArray first(block, '1');
            // first + last is two whole blocks, so sealed has three, and its first two are the
            // encrypted first and last.
            const CryptResult sealed = crypt.encrypt(c, key, first + last);
            ASSERT_TRUE(sealed.ok());
            // Drop the real final block: the encrypted `last` ends the file.
            const CryptResult opened = crypt.decrypt(c, key, sealed.bytes.left(2 * block));
            ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
            EXPECT_EQ(opened.bytes, first + last.left(std::min(count, block - 1)))
                << nameOf(c) << ", count " << count;
        }
    }
}

TEST(BlockCrypt, DamagedLengthsAreErrors)
{
    LockBoxCrypt crypt;
    for (const BlockCipher c : kCiphers) {
        const int block = cipherBlockSize(c);
        const QByteArray key = crypt.keyFromPassword(c, QStringLiteral("x"));
        // Empty input and lengths that are not whole blocks are all rejected as damaged, with
        // empty bytes.
        for (const int length : {0, 1, block - 1, block + 1, 3 * block - 1}) {
            const CryptResult opened = crypt.decrypt(c, key, QByteArray(length, 'z'));
            EXPECT_FALSE(opened.ok()) << nameOf(c) << ", " << length << " bytes";
            EXPECT_TRUE(opened.error.startsWith(QStringLiteral("Файл повреждён")))
                << opened.error.toStdString();
            EXPECT_TRUE(opened.bytes.isEmpty());
        }
    }
}

TEST(BlockCrypt, KeysOfTheWrongSizeAreErrors)
{
    LockBoxCrypt crypt;
    for (const BlockCipher c : kCiphers) {
        // The sizes tried are empty, one off the cipher's key size either way, and 32, which none
        // of the five ciphers accepts.
        for (const int size : {0, cipherKeySize(c) - 1, cipherKeySize(c) + 1, 32}) {
            const QByteArray key(size, 'k');
            const CryptResult sealed = crypt.encrypt(c, key, "text");
            EXPECT_FALSE(sealed.ok()) << nameOf(c) << ", key of " << size;
            EXPECT_TRUE(sealed.bytes.isEmpty());
            // decrypt rejects the same keys.
            EXPECT_FALSE(crypt.decrypt(c, key, QByteArray(16, 'z')).ok());
        }
    }
}

// The notebook's secret page: files of the older release (LockBox's
// "Blowfish") and of this program (Blowfish) both open with the password.
TEST(BlockCrypt, EitherBlowfishOpens)
{
    LockBoxCrypt crypt;
    const QString secret = QStringLiteral("secret");
    const QByteArray old = hex("4c7dcad6b21500ab8b3d33eb0a6a28b5");
    // A file written by the older LockBox Blowfish: the 8-byte text 12345678 under secret.
    CryptResult opened = decryptAnyBlowfish(crypt, secret, old);
    ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
    EXPECT_EQ(opened.bytes, QByteArray("12345678"));

    // The key derived for plain Blowfish is used for both variants, so any difference in the bytes
    // comes from the cipher alone.
    const QByteArray key = crypt.keyFromPassword(BlockCipher::Blowfish, secret);
    for (const QByteArray &clear : {QByteArray(), QByteArray("abc\r\n"), QByteArray(40, 'x')}) {
        const CryptResult sealed = crypt.encrypt(BlockCipher::Blowfish, key, clear);
        ASSERT_TRUE(sealed.ok());
        EXPECT_NE(sealed.bytes, crypt.encrypt(BlockCipher::LockBoxBlowfish, key, clear).bytes);
        opened = decryptAnyBlowfish(crypt, secret, sealed.bytes);
        // Files written with plain Blowfish open as well and are reported well formed.
        EXPECT_TRUE(opened.wellFormed);
        EXPECT_EQ(opened.bytes, clear);
    }

    // A wrong password: garbage, bounded, no error.
    opened = decryptAnyBlowfish(crypt, QStringLiteral("wrong"), old);
    EXPECT_TRUE(opened.ok());
    EXPECT_NE(opened.bytes, QByteArray("12345678"));
    // A wrong password yields at most 15 bytes from the 16-byte old file.
    EXPECT_LE(opened.bytes.size(), old.size() - 1);
}

// Without OpenSSL's legacy module DES and Blowfish cannot work; the message
// says so, and the other ciphers go on working.
TEST(BlockCrypt, MissingProviderIsAnError)
{
    // LockBoxCrypt is pointed at an empty folder, so no provider module can be found there.
    const QTemporaryDir noModules;
    ASSERT_TRUE(noModules.isValid());
    LockBoxCrypt crypt(noModules.path());
    // Key derivation still works for DES; encryption and decryption are what fail.
    const QByteArray desKey = crypt.keyFromPassword(BlockCipher::Des, QStringLiteral("secret"));
    const CryptResult des = crypt.encrypt(BlockCipher::Des, desKey, "text");
    EXPECT_FALSE(des.ok());
    EXPECT_TRUE(des.error.contains(QStringLiteral("legacy"))) << des.error.toStdString();
    EXPECT_FALSE(crypt.decrypt(BlockCipher::Des, desKey, hex("df512f9f783d9169")).ok());
    // LockBox's Blowfish, Triple DES and AES-128 still round-trip; plain Blowfish is not tried
    // here.
    for (const BlockCipher c :
         {BlockCipher::LockBoxBlowfish, BlockCipher::TripleDes, BlockCipher::Aes128}) {
        const QByteArray key = crypt.keyFromPassword(c, QStringLiteral("secret"));
        const CryptResult sealed = crypt.encrypt(c, key, "text");
        ASSERT_TRUE(sealed.ok()) << nameOf(c) << ": " << sealed.error.toStdString();
        EXPECT_EQ(crypt.decrypt(c, key, sealed.bytes).bytes, QByteArray("text"));
    }
}
