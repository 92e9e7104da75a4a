/*
 * Seals and opens small values with AES-256-GCM under a 32-byte per-user key. The key is kept
 * either in a 0600 key file or as hex in the Secret Service through secretservice::Client. Callers
 * first call prepareKey, which queues a waiter, reads the key file and, if enabled and needed,
 * asks the keyring. settle runs the waiters once no keyring call is pending, making a new key only
 * when sealing is wanted and no key can exist. protect seals with the file key when there is one,
 * else the ring key; unprotect tries both.
 */
#include "common/platform/linux/keys/UserKeyProtection.h"
#include "common/platform/DataProtection.h"

#include "common/platform/linux/keys/SecretServiceKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vremix {
namespace {

// 32 bytes for AES-256, a 12-byte GCM nonce and a 16-byte tag.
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

UserKeyProtection::~UserKeyProtection() = default;

QString UserKeyProtection::keySource() const
{
    if (m_fileKey)
        return QStringLiteral("file");
    if (m_ringKey)
        return QStringLiteral("secret-service");
    return QString();
}

const QByteArray *UserKeyProtection::sealingKey() const
{
    // The file key wins over a ring key, so a key file once made keeps sealing.
    if (m_fileKey)
        return &*m_fileKey;
    if (m_ringKey)
        return &*m_ringKey;
    return nullptr;
}

std::optional<QByteArray> UserKeyProtection::readKeyFile()
{
    QFile file(m_keyFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than a key is read, so a longer file fails the size check (33 bytes read)
    // instead of being cut short.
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
    // A short write counts as failure; the partial file is unlinked so no later read takes it as
    // the key.
    const bool written = ::write(fd, key.constData(), size_t(key.size())) == key.size();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(path.constData());
        return std::nullopt;
    }
    return key;
}

void UserKeyProtection::prepareKey(KeyNeed need, QObject *context, std::function<void()> done)
{
    // Every call queues a waiter, and settle runs them all together.
    m_waiters.push_back({need, context, std::move(done)});
    if (!m_fileKey)
        m_fileKey = readKeyFile();
    // The keyring is asked again after a cancelled unlock or a failure: the
    // person may have unlocked it meanwhile.
    if (m_useSecretService && !m_ringKey && !m_ringBusy)
        askRing();
    else
        settle();
}

void UserKeyProtection::askRing()
{
    // While set, settle holds the waiters back and prepareKey starts no second look-up.
    m_ringBusy = true;
    if (!m_client)
        m_client = std::make_unique<secretservice::Client>();
    // The client belongs to this object and cancels on destruction, so this callback never runs on
    // a destroyed object.
    m_client->lookup([this](secretservice::Answer a) {
        m_ringBusy = false;
        m_ringAnswer = a.outcome;
        if (a.outcome == secretservice::Outcome::Found) {
            // A proper key is 64 hex characters giving 32 bytes; anything else becomes Failed.
            const QByteArray key = QByteArray::fromHex(QByteArray::fromStdString(a.key));
            if (key.size() == kKeySize) {
                m_ringKey = key;
            } else {
                // Something else under our name: never overwritten.
                m_ringAnswer = secretservice::Outcome::Failed;
                m_problem = QStringLiteral("ключ защиты паролей в связке ключей повреждён");
            }
        } else if (a.outcome == secretservice::Outcome::Failed) {
            m_problem = QStringLiteral("связка ключей не ответила (%1)")
                            .arg(QString::fromStdString(a.message));
        }
        settle();
    });
}

void UserKeyProtection::makeKey()
{
    QByteArray fresh(kKeySize, '\0');
    // With no random bytes no key is made; settle still runs the waiters, which find no key.
    if (RAND_bytes(bytes(fresh), kKeySize) != 1) {
        m_problem = QStringLiteral("нет источника случайных чисел");
        return;
    }
    // The keyring is used only when it answered Absent, and m_client exists then because askRing
    // made it.
    if (m_useSecretService && m_ringAnswer == secretservice::Outcome::Absent) {
        m_ringBusy = true;
        // fresh is captured by value because the callback outlives this call.
        m_client->store(fresh.toHex().toStdString(), [this, fresh](bool ok, std::string) {
            m_ringBusy = false;
            if (ok) {
                m_ringKey = fresh;
                m_ringAnswer = secretservice::Outcome::Found;
            } else {
                // No keyring took it (none made, the prompt cancelled): the
                // key file stands in.
                useKeyFile(fresh);
            }
            settle();
        });
        return;
    }
    useKeyFile(fresh);
}

void UserKeyProtection::useKeyFile(const QByteArray &fresh)
{
    // O_EXCL makes creation fail when the file already exists.
    m_fileKey = createKeyFile(fresh);
    // Another process of the user may have made it meanwhile.
    if (!m_fileKey)
        m_fileKey = readKeyFile();
    if (!m_fileKey)
        m_problem = QStringLiteral("не удалось создать файл ключа %1").arg(m_keyFile);
}

void UserKeyProtection::settle()
{
    using secretservice::Outcome;
    // The waiters wait for the keyring; its callback calls settle again.
    if (m_ringBusy)
        return;
    const bool toSeal = std::any_of(m_waiters.begin(), m_waiters.end(),
                                    [](const Waiter &w) { return w.need == KeyNeed::Seal; });
    // No ring means the keyring is disabled, has not answered yet, or has no service on the bus.
    const bool noRing = !m_useSecretService || !m_ringAnswer || m_ringAnswer == Outcome::NoService;
    if (!sealingKey()) {
        if (m_ringAnswer == Outcome::Locked)
            m_problem = QStringLiteral("связка ключей заблокирована, ключ защиты паролей сейчас "
                                       "недоступен");
        else if (m_ringAnswer != Outcome::Failed)
            m_problem = QStringLiteral("ключ защиты паролей не найден");
        // A new key only where no key can exist: the keyring answered that it
        // holds none, or there is no keyring at all.
        if (toSeal && (m_ringAnswer == Outcome::Absent || noRing)) {
            // If makeKey started storing in the keyring, the waiters wait for the store callback,
            // which calls settle.
            makeKey();
            if (m_ringBusy)
                return;
        }
    }
    // The list is taken out first, so a done() that calls prepareKey queues into a fresh list, not
    // the one being walked.
    std::vector<Waiter> waiters = std::exchange(m_waiters, {});
    for (Waiter &w : waiters) {
        // A waiter with no context or no callback is dropped.
        if (w.context && w.done)
            w.done();
    }
}

std::optional<QByteArray> UserKeyProtection::protect(const QByteArray &plain)
{
    const QByteArray *keyPtr = sealingKey();
    if (!keyPtr) {
        if (m_problem.isEmpty())
            m_problem = QStringLiteral("ключ защиты паролей ещё не получен");
        return std::nullopt;
    }
    const QByteArray key = *keyPtr;
    // Layout is nonce, ciphertext, tag; GCM ciphertext is as long as the plain text, so a 5-byte
    // password gives 12 + 5 + 16 = 33 bytes.
    QByteArray out(kNonceSize + plain.size() + kTagSize, '\0');
    unsigned char *nonce = bytes(out);
    if (RAND_bytes(nonce, kNonceSize) != 1) {
        m_problem = QStringLiteral("нет источника случайных чисел");
        return std::nullopt;
    }
    CipherContext ctx = newContext();
    int len = 0;
    int total = 0;
    // kContext is authenticated but not stored, so only openWith with the same context opens the
    // value.
    const QByteArray aad(kContext);
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nonce + kNonceSize, &len, bytes(plain), int(plain.size())) !=
            1) {
        m_problem = QStringLiteral("ошибка шифрования");
        return std::nullopt;
    }
    total = len;
    // In GCM the final step writes no bytes, and the tag goes right after the ciphertext.
    if (EVP_EncryptFinal_ex(ctx.get(), nonce + kNonceSize + total, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                            nonce + kNonceSize + total + len) != 1) {
        m_problem = QStringLiteral("ошибка шифрования");
        return std::nullopt;
    }
    return out;
}

namespace {

std::optional<QByteArray> openWith(const QByteArray &key, const QByteArray &sealed)
{
    // unprotect has checked the size first, so textSize is never negative; 33 bytes give 5.
    const int textSize = int(sealed.size()) - kNonceSize - kTagSize;
    const unsigned char *nonce = bytes(sealed);
    QByteArray tag = sealed.right(kTagSize);
    QByteArray plain(textSize, '\0');
    CipherContext ctx = newContext();
    int len = 0;
    const QByteArray aad(kContext);
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, nonce + kNonceSize, textSize) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + len, &len) != 1)
        return std::nullopt;
    return plain;
}

} // namespace

std::optional<QByteArray> UserKeyProtection::unprotect(const QByteArray &sealed)
{
    // Fewer than 28 bytes cannot hold a nonce and a tag.
    if (sealed.size() < kNonceSize + kTagSize) {
        m_problem = QStringLiteral("значение повреждено");
        return std::nullopt;
    }
    if (!m_fileKey && !m_ringKey) {
        if (m_problem.isEmpty())
            m_problem = QStringLiteral("ключ защиты паролей ещё не получен");
        return std::nullopt;
    }
    // The file key is tried first, then the ring key, so values sealed under either key open.
    for (const std::optional<QByteArray> &key : {m_fileKey, m_ringKey}) {
        if (key) {
            if (std::optional<QByteArray> plain = openWith(*key, sealed))
                return plain;
        }
    }
    m_problem = QStringLiteral("значение повреждено или сохранено с другим ключом");
    return std::nullopt;
}

} // namespace vremix
