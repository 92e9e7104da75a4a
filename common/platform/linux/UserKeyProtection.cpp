/*
 * Seals and opens short values with AES-256-GCM under a per-user key. ensureKey finds the key once
 * and keeps it in memory: an existing key file first, then, when enabled, the Secret Service
 * keyring, and last a new key file. m_source records where the key came from, and m_problem holds
 * the reason for the latest failure. protect lays out its output as nonce, ciphertext and tag;
 * unprotect expects exactly that layout, and both bind the value to kContext as associated data.
 */
#include "common/platform/linux/UserKeyProtection.h"

#include "common/platform/linux/SecretServiceKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vremix {
namespace {

// Sizes are in bytes: a 256-bit key, the 96-bit nonce that GCM takes directly, and a full 128-bit
// tag.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Binds a sealed value to its use: a value sealed for something else of the
// same key does not open as a password.
constexpr char kContext[] = "Vremix password form 1";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

unsigned char *bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

} // namespace

UserKeyProtection::UserKeyProtection(QString keyFile, bool useSecretService)
    : m_keyFile(std::move(keyFile)), m_useSecretService(useSecretService)
{
}

QString UserKeyProtection::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vremix/protection.key");
}

std::optional<QByteArray> UserKeyProtection::readKeyFile()
{
    QFile file(m_keyFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte past the key size makes a longer file fail the size check, instead of being
    // cut to its first 32 bytes.
    QByteArray key = file.read(kKeySize + 1);
    if (key.size() != kKeySize)
        return std::nullopt;
    // Whoever made it more open, only the user keeps reading it.
    ::chmod(QFile::encodeName(m_keyFile).constData(), S_IRUSR | S_IWUSR);
    return key;
}

std::optional<QByteArray> UserKeyProtection::createKeyFile(const QByteArray &key)
{
    const QFileInfo info(m_keyFile);
    if (!QDir().mkpath(info.absolutePath()))
        return std::nullopt;
    const QByteArray path = QFile::encodeName(m_keyFile);
    // Made with mode 0600 at once and never over an existing file.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    // A short write counts as failure. The file is then removed, so O_EXCL does not stop the next
    // createKeyFile at a broken file.
    const bool written = ::write(fd, key.constData(), size_t(key.size())) == key.size();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(path.constData());
        return std::nullopt;
    }
    return key;
}

bool UserKeyProtection::ensureKey()
{
    // A key found once is kept for the object's life, so later calls cost nothing.
    if (!m_key.isEmpty())
        return true;
    if (std::optional<QByteArray> key = readKeyFile()) {
        m_key = *key;
        m_source = QStringLiteral("file");
        return true;
    }
    // The fresh key is drawn before the keyring is asked, so the same bytes can go either to the
    // keyring or to the file.
    QByteArray fresh(kKeySize, '\0');
    if (RAND_bytes(bytes(fresh), kKeySize) != 1) {
        m_problem = QStringLiteral("нет источника случайных чисел");
        return false;
    }
    if (m_useSecretService) {
        bool answered = false;
        if (std::optional<std::string> hex = secretservice::lookupKey(answered)) {
            const QByteArray key = QByteArray::fromHex(QByteArray::fromStdString(*hex));
            // A keyring entry that does not decode to 32 bytes is passed over. A fresh key is then
            // stored under the same attribute, provided the keyring answered.
            if (key.size() == kKeySize) {
                m_key = key;
                m_source = QStringLiteral("secret-service");
                return true;
            }
        }
        // Only a keyring that answered receives the fresh key. When none answers, or storing
        // fails, the key falls back to a file.
        if (answered && secretservice::storeKey(fresh.toHex().toStdString())) {
            m_key = fresh;
            m_source = QStringLiteral("secret-service");
            return true;
        }
    }
    if (std::optional<QByteArray> key = createKeyFile(fresh)) {
        m_key = *key;
        m_source = QStringLiteral("file");
        return true;
    }
    // Another process of the user may have made it meanwhile.
    if (std::optional<QByteArray> key = readKeyFile()) {
        m_key = *key;
        m_source = QStringLiteral("file");
        return true;
    }
    // Reached when the file can be neither created nor read. For example, a key file of the wrong
    // size is already in place, and O_EXCL will not overwrite it.
    m_problem = QStringLiteral("не удалось создать файл ключа %1").arg(m_keyFile);
    return false;
}

std::optional<QByteArray> UserKeyProtection::protect(const QByteArray &plain)
{
    if (!ensureKey())
        return std::nullopt;
    // Example: a 10-byte value seals to 12 + 10 + 16 = 38 bytes. nonce points at the start of out,
    // and the ciphertext and tag are written right behind it.
    QByteArray out(kNonceSize + plain.size() + kTagSize, '\0');
    unsigned char *nonce = bytes(out);
    if (RAND_bytes(nonce, kNonceSize) != 1) {
        m_problem = QStringLiteral("нет источника случайных чисел");
        return std::nullopt;
    }
    CipherContext ctx = newContext();
    int len = 0;
    int total = 0;
    const QByteArray aad(kContext);
    // kContext enters only as associated data: it is authenticated but not stored, so unprotect
    // must pass the same text.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(m_key), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nonce + kNonceSize, &len, bytes(plain), int(plain.size())) !=
            1) {
        m_problem = QStringLiteral("ошибка шифрования");
        return std::nullopt;
    }
    // total + len is the full ciphertext length, which places the tag at the very end of out.
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), nonce + kNonceSize + total, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                            nonce + kNonceSize + total + len) != 1) {
        m_problem = QStringLiteral("ошибка шифрования");
        return std::nullopt;
    }
    return out;
}

std::optional<QByteArray> UserKeyProtection::unprotect(const QByteArray &sealed)
{
    // Checked before ensureKey, so a value that is too short never causes a key to be created.
    if (sealed.size() < kNonceSize + kTagSize) {
        m_problem = QStringLiteral("значение повреждено");
        return std::nullopt;
    }
    if (!ensureKey())
        return std::nullopt;
    // Example: 38 sealed bytes give textSize 38 - 12 - 16 = 10.
    const int textSize = int(sealed.size()) - kNonceSize - kTagSize;
    const unsigned char *nonce = bytes(sealed);
    QByteArray tag = sealed.right(kTagSize);
    QByteArray plain(textSize, '\0');
    CipherContext ctx = newContext();
    int len = 0;
    const QByteArray aad(kContext);
    // EVP_DecryptFinal_ex checks the tag. A wrong key, a changed byte or a different kContext
    // fails at that point, and the partly decrypted plain is dropped.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(m_key), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, nonce + kNonceSize, textSize) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + len, &len) != 1) {
        m_problem = QStringLiteral("значение повреждено или сохранено с другим ключом");
        return std::nullopt;
    }
    return plain;
}

} // namespace vremix
