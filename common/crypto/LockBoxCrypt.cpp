/*
 * Provides the block ciphers and MD5 through OpenSSL, in a private library context that openSsl()
 * creates on first use. Every stream and digest shares that context by shared_ptr, so it lives as
 * long as any of them. openStream checks the key length, serves LockBox's Blowfish as an XOR mask
 * without OpenSSL, and otherwise builds an unpadded ECB context. encrypt pads to whole blocks,
 * with a last byte holding the tail length, then runs one stream over the buffer through
 * transformBlocks. decrypt rejects empty or misaligned data, decrypts, and uses that last byte to
 * cut the padding and judge whether it is well formed. Errors come back as Russian text.
 */
#include "common/crypto/LockBoxCrypt.h"

#include "common/Cp1251.h"
#include "common/crypto/LockBoxKey.h"

#include <QDir>
#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <array>

namespace vremix {
namespace {

// Display name used in every error message.
QString cipherName(BlockCipher c)
{
    switch (c) {
    case BlockCipher::Blowfish:
        return QStringLiteral("Blowfish");
    case BlockCipher::LockBoxBlowfish:
        return QStringLiteral("Blowfish (LockBox)");
    case BlockCipher::Des:
        return QStringLiteral("DES");
    case BlockCipher::TripleDes:
        return QStringLiteral("Triple DES");
    case BlockCipher::Aes128:
        return QStringLiteral("AES-128");
    }
    return QString();
}

// The oldest entry of OpenSSL's error queue, which is then emptied.
QString openSslError()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    // An empty queue gives a generic "reason unknown" text.
    if (code == 0)
        return QStringLiteral("причина неизвестна");
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

CryptResult failure(QString error)
{
    return {QByteArray(), std::move(error)};
}

} // namespace

// A library context of our own, so that loading providers for the old
// ciphers changes nothing for other users of OpenSSL in the process (TLS,
// the password form).
struct LockBoxCrypt::OpenSsl
{
    // No step aborts the constructor: a failing step leaves its pointer null and stores OpenSSL's
    // text in the matching problem field, which problem() and openMd5 report later.
    explicit OpenSsl(const QString &providerDir)
    {
        context = OSSL_LIB_CTX_new();
        if (!context) {
            contextProblem = openSslError();
            return;
        }
        // An empty directory keeps OpenSSL's own search path.
        if (!providerDir.isEmpty())
            OSSL_PROVIDER_set_default_search_path(
                context, QFile::encodeName(QDir::toNativeSeparators(providerDir)).constData());
        // Once a provider is loaded by name the default one no longer loads by
        // itself: both are needed, legacy for DES, default for the rest.
        legacy = OSSL_PROVIDER_load(context, "legacy");
        if (!legacy)
            legacyProblem = openSslError();
        defaults = OSSL_PROVIDER_load(context, "default");
        if (!defaults)
            defaultProblem = openSslError();
        // Blowfish and DES depend on legacy, Triple DES and AES on default. When that provider did
        // not load, fetch leaves the pointer null and the provider's own problem explains it.
        blowfish = fetch("BF-ECB", legacy);
        des = fetch("DES-ECB", legacy);
        tripleDes = fetch("DES-EDE-ECB", defaults);
        aes = fetch("AES-128-ECB", defaults);
        if (defaults) {
            md5 = EVP_MD_fetch(context, "MD5", nullptr);
            if (!md5)
                fetchProblem = openSslError();
        }
    }

    // Ciphers and the digest are freed before the providers and the context they came from;
    // OpenSSL's free functions accept null.
    ~OpenSsl()
    {
        EVP_CIPHER_free(blowfish);
        EVP_CIPHER_free(des);
        EVP_CIPHER_free(tripleDes);
        EVP_CIPHER_free(aes);
        EVP_MD_free(md5);
        if (legacy)
            OSSL_PROVIDER_unload(legacy);
        if (defaults)
            OSSL_PROVIDER_unload(defaults);
        OSSL_LIB_CTX_free(context);
    }

    EVP_CIPHER *fetch(const char *name, OSSL_PROVIDER *provider)
    {
        if (!provider)
            return nullptr;
        EVP_CIPHER *cipher = EVP_CIPHER_fetch(context, name, nullptr);
        // Each failed fetch overwrites fetchProblem, so it holds the last failure.
        if (!cipher)
            fetchProblem = openSslError();
        return cipher;
    }

    // LockBoxBlowfish has no OpenSSL cipher; openStream handles it before asking.
    const EVP_CIPHER *cipher(BlockCipher c) const
    {
        switch (c) {
        case BlockCipher::Blowfish:
            return blowfish;
        case BlockCipher::Des:
            return des;
        case BlockCipher::TripleDes:
            return tripleDes;
        case BlockCipher::Aes128:
            return aes;
        case BlockCipher::LockBoxBlowfish:
            break;
        }
        return nullptr;
    }

    // Why the cipher is missing, in Russian.
    QString problem(BlockCipher c) const
    {
        // Checked in order: no context, then the provider this cipher needs, then the fetch error.
        if (!contextProblem.isEmpty())
            return QStringLiteral("Шифр %1 недоступен: OpenSSL не создал контекст (%2).")
                .arg(cipherName(c), contextProblem);
        const bool legacyCipher = c == BlockCipher::Des || c == BlockCipher::Blowfish;
        const QString &moduleProblem = legacyCipher ? legacyProblem : defaultProblem;
        if (!moduleProblem.isEmpty())
            return QStringLiteral("Шифр %1 недоступен: OpenSSL не загрузил модуль «%2» (%3).")
                .arg(cipherName(c),
                     legacyCipher ? QStringLiteral("legacy") : QStringLiteral("default"),
                     moduleProblem);
        return QStringLiteral("Шифр %1 недоступен в OpenSSL (%2).")
            .arg(cipherName(c), fetchProblem);
    }

    OSSL_LIB_CTX *context = nullptr;
    OSSL_PROVIDER *legacy = nullptr;
    OSSL_PROVIDER *defaults = nullptr;
    EVP_CIPHER *blowfish = nullptr;
    EVP_CIPHER *des = nullptr;
    EVP_CIPHER *tripleDes = nullptr;
    EVP_CIPHER *aes = nullptr;
    EVP_MD *md5 = nullptr;
    QString contextProblem;
    QString legacyProblem;
    QString defaultProblem;
    QString fetchProblem;
};

// Nothing is loaded here; OpenSSL is first touched by the first stream or digest.
LockBoxCrypt::LockBoxCrypt(QString providerDir) : m_providerDir(std::move(providerDir)) {}

LockBoxCrypt::~LockBoxCrypt() = default;

const std::shared_ptr<LockBoxCrypt::OpenSsl> &LockBoxCrypt::openSsl()
{
    // Both providers are loaded here, on the first cipher used.
    if (!m_openSsl)
        m_openSsl = std::make_shared<OpenSsl>(m_providerDir);
    // Streams copy this shared pointer, which keeps the context alive even after this object is
    // gone.
    return m_openSsl;
}

QByteArray LockBoxCrypt::keyFromPassword(BlockCipher c, const QString &password)
{
    // The password's code page 1251 bytes are turned into the key by lockBoxKey.
    return lockBoxKey(c, toCp1251(password));
}

namespace {

// LockBox's "Blowfish": encrypting and decrypting are the same XOR.
class MaskStream final : public BlockStream
{
public:
    // The mask is derived once from the key.
    explicit MaskStream(const QByteArray &key) : m_mask(lockBoxBlowfishMask(key)) {}

    QString transform(char *data, qsizetype size) override
    {
        // Byte i is XORed with mask[i % 8]. Each call starts again at mask byte 0, so a buffer
        // split across calls gives the same result only when split at multiples of 8.
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char(data[i] ^ m_mask[std::size_t(i % 8)]);
        return QString();
    }

private:
    std::array<std::uint8_t, 8> m_mask;
};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

class EvpStream final : public BlockStream
{
public:
    // Holding the OpenSsl pointer keeps the context and cipher alive as long as this stream.
    EvpStream(std::shared_ptr<LockBoxCrypt::OpenSsl> openSsl, CipherContext context, QString name)
        : m_openSsl(std::move(openSsl)), m_context(std::move(context)), m_name(std::move(name))
    {
    }

    QString transform(char *data, qsizetype size) override
    {
        auto *bytes = reinterpret_cast<unsigned char *>(data);
        // In pieces that fit OpenSSL's int lengths.
        constexpr qsizetype kPiece = 1 << 20;
        // The work is in place. kPiece is a multiple of 8 and 16, so every piece but the last
        // holds whole blocks. A length that is not a multiple of the block leaves bytes buffered
        // in OpenSSL, so written differs and an error is returned.
        for (qsizetype at = 0; at < size; at += kPiece) {
            const int length = int(std::min(kPiece, size - at));
            int written = 0;
            if (!EVP_CipherUpdate(m_context.get(), bytes + at, &written, bytes + at, length) ||
                written != length)
                return QStringLiteral("Ошибка шифра %1 в OpenSSL: %2.").arg(m_name, openSslError());
        }
        return QString();
    }

private:
    std::shared_ptr<LockBoxCrypt::OpenSsl> m_openSsl;
    CipherContext m_context;
    QString m_name;
};

class EvpMd5 final : public Md5Stream
{
public:
    // Takes ownership of context, which is freed with EVP_MD_CTX_free.
    EvpMd5(std::shared_ptr<LockBoxCrypt::OpenSsl> openSsl, EVP_MD_CTX *context)
        : m_openSsl(std::move(openSsl)), m_context(context, &EVP_MD_CTX_free)
    {
    }

    void add(QByteArrayView data) override
    {
        // After one failed update, later data is ignored and finish() returns empty.
        m_failed = m_failed || !EVP_DigestUpdate(m_context.get(), data.data(), size_t(data.size()));
    }

    QByteArray finish() override
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // An empty array signals failure; MD5 otherwise gives 16 bytes.
        if (m_failed || !EVP_DigestFinal_ex(m_context.get(), digest, &size))
            return QByteArray();
        return QByteArray(reinterpret_cast<const char *>(digest), qsizetype(size));
    }

private:
    std::shared_ptr<LockBoxCrypt::OpenSsl> m_openSsl;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_context;
    bool m_failed = false;
};

} // namespace

std::unique_ptr<BlockStream> LockBoxCrypt::openStream(BlockCipher c, const QByteArray &key,
                                                      bool encrypting, QString *error)
{
    // Writes the reason only when error is given; nullptr converts to either stream type.
    const auto fail = [error](QString why) {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    // The key length is checked for every cipher, LockBox's included.
    if (key.size() != cipherKeySize(c))
        return fail(QStringLiteral("Ключ шифра %1 неверной длины: %2 байт вместо %3.")
                        .arg(cipherName(c))
                        .arg(key.size())
                        .arg(cipherKeySize(c)));
    if (c == BlockCipher::LockBoxBlowfish)
        return std::make_unique<MaskStream>(key);
    const std::shared_ptr<OpenSsl> &ssl = openSsl();
    const EVP_CIPHER *cipher = ssl->cipher(c);
    if (!cipher)
        return fail(ssl->problem(c));
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    // A key and no IV selects ECB. Padding is off because callers pass whole blocks, and encrypt
    // pads by its own rule.
    if (!context ||
        !EVP_CipherInit_ex2(context.get(), cipher, keyBytes, nullptr, encrypting ? 1 : 0,
                            nullptr) ||
        !EVP_CIPHER_CTX_set_padding(context.get(), 0))
        return fail(
            QStringLiteral("Ошибка шифра %1 в OpenSSL: %2.").arg(cipherName(c), openSslError()));
    return std::make_unique<EvpStream>(ssl, std::move(context), cipherName(c));
}

std::unique_ptr<Md5Stream> LockBoxCrypt::openMd5(QString *error)
{
    const std::shared_ptr<OpenSsl> &ssl = openSsl();
    // With no MD5 no context is made. The message then gives the default provider's load error, or
    // else the fetch error.
    EVP_MD_CTX *context = ssl->md5 ? EVP_MD_CTX_new() : nullptr;
    if (!context || !EVP_DigestInit_ex2(context, ssl->md5, nullptr)) {
        EVP_MD_CTX_free(context);
        if (error)
            *error = ssl->md5 ? QStringLiteral("Ошибка MD5 в OpenSSL: %1.").arg(openSslError())
                              : QStringLiteral("MD5 недоступен в OpenSSL (%1).")
                                    .arg(ssl->defaultProblem.isEmpty() ? ssl->fetchProblem
                                                                       : ssl->defaultProblem);
        return nullptr;
    }
    return std::make_unique<EvpMd5>(ssl, context);
}

// data is taken by value, transformed in place and moved into the result; on any error the bytes
// are empty.
CryptResult LockBoxCrypt::transformBlocks(BlockCipher c, const QByteArray &key, QByteArray data,
                                          bool encrypting)
{
    QString error;
    const std::unique_ptr<BlockStream> stream = openStream(c, key, encrypting, &error);
    if (!stream)
        return failure(std::move(error));
    error = stream->transform(data.data(), data.size());
    if (!error.isEmpty())
        return failure(std::move(error));
    return {std::move(data), QString()};
}

CryptResult LockBoxCrypt::encrypt(BlockCipher c, const QByteArray &key, const QByteArray &clear)
{
    // With an 8-byte block and 13 bytes, rest is 5. Three bytes are added, giving 13 data bytes,
    // two zeros and a last byte of 5. With rest 0 a whole extra block is added, ending in 0.
    const qsizetype block = cipherBlockSize(c);
    const qsizetype rest = clear.size() % block;
    // The final block: the rest, zeros, and the count of the rest last.
    QByteArray data = clear + QByteArray(block - rest, '\0');
    data[data.size() - 1] = char(rest);
    return transformBlocks(c, key, std::move(data), true);
}

CryptResult LockBoxCrypt::decrypt(BlockCipher c, const QByteArray &key, const QByteArray &data)
{
    const qsizetype block = cipherBlockSize(c);
    // LockBox stops with "invalid file format" on a file shorter than a block
    // and silently drops a tail short of a whole block; only damage makes
    // either, so both are errors here.
    if (data.isEmpty())
        return failure(QStringLiteral("Файл повреждён: он пуст, а в зашифрованном файле "
                                      "всегда есть хотя бы один блок шифра."));
    // encrypt always gives whole blocks, so only damage gives this.
    if (data.size() % block != 0)
        return failure(QStringLiteral("Файл повреждён: его длина (%1 байт) не кратна размеру "
                                      "блока шифра %2 (%3 байт).")
                           .arg(data.size())
                           .arg(cipherName(c))
                           .arg(block));
    CryptResult result = transformBlocks(c, key, data, false);
    if (!result.ok())
        return result;
    // A wrong password leaves any count here (7 in 8 times out of range for an
    // 8-byte block): it is clamped, never read past the block, and the
    // garbage is returned as LockBox returns it.
    const qsizetype stated = uchar(result.bytes.back());
    // With 16 bytes, an 8-byte block and a last byte of 5, bytes 13 and 14 must be zero and 13
    // bytes remain. A last byte of 200 is clamped to 7, so wellFormed is false and 15 bytes
    // remain.
    const qsizetype count = std::min<qsizetype>(stated, block - 1);
    const qsizetype end = result.bytes.size() - 1;
    result.wellFormed = stated == count;
    for (qsizetype i = result.bytes.size() - block + count; i < end && result.wellFormed; ++i)
        result.wellFormed = result.bytes[i] == '\0';
    result.bytes.truncate(result.bytes.size() - block + count);
    return result;
}

} // namespace vremix
