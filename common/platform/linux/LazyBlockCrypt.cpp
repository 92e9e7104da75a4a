/*
 * Forwards each BlockCrypt call to an implementation created from a shared module, which real()
 * loads on the first call. A failed load is remembered, so the module is tried at most once. After
 * a failure, calls return empty results and report the load problem wherever they carry an error.
 */
#include "common/platform/linux/LazyBlockCrypt.h"

#include "common/platform/linux/ModuleFactory.h"

#include <QDir>

namespace vremix {

using CreateBlockCrypt = BlockCrypt *(*)();

LazyBlockCrypt::LazyBlockCrypt(QString modulePath) : m_modulePath(std::move(modulePath)) {}

LazyBlockCrypt::~LazyBlockCrypt() = default;

QString LazyBlockCrypt::modulePath(const Profile &profile)
{
    return profile.moduleFile(u"libvremix_crypt.so");
}

BlockCrypt *LazyBlockCrypt::real()
{
    // A non-empty m_loadProblem marks a failed load and stops retries. The message always names
    // the module path and the loader's reason.
    if (!m_real && m_loadProblem.isEmpty()) {
        QString problem;
        if (const auto create =
                moduleFactory<CreateBlockCrypt>(m_modulePath, "vremixCreateBlockCrypt", &problem))
            m_real.reset(create());
        if (!m_real)
            m_loadProblem = QStringLiteral("Не загружен модуль шифров %1 (%2).")
                                .arg(QDir::toNativeSeparators(m_modulePath), problem);
    }
    return m_real.get();
}

QByteArray LazyBlockCrypt::keyFromPassword(BlockCipher c, const QString &password)
{
    BlockCrypt *crypt = real();
    // Without the module the key is empty, and no reason is given here.
    return crypt ? crypt->keyFromPassword(c, password) : QByteArray();
}

CryptResult LazyBlockCrypt::encrypt(BlockCipher c, const QByteArray &key, const QByteArray &clear)
{
    BlockCrypt *crypt = real();
    return crypt ? crypt->encrypt(c, key, clear) : CryptResult{QByteArray(), m_loadProblem};
}

CryptResult LazyBlockCrypt::decrypt(BlockCipher c, const QByteArray &key, const QByteArray &data)
{
    BlockCrypt *crypt = real();
    return crypt ? crypt->decrypt(c, key, data) : CryptResult{QByteArray(), m_loadProblem};
}

std::unique_ptr<BlockStream> LazyBlockCrypt::openStream(BlockCipher c, const QByteArray &key,
                                                        bool encrypting, QString *error)
{
    // error may be null; it is written only when the module failed to load.
    if (BlockCrypt *crypt = real())
        return crypt->openStream(c, key, encrypting, error);
    if (error)
        *error = m_loadProblem;
    return nullptr;
}

std::unique_ptr<Md5Stream> LazyBlockCrypt::openMd5(QString *error)
{
    if (BlockCrypt *crypt = real())
        return crypt->openMd5(error);
    if (error)
        *error = m_loadProblem;
    return nullptr;
}

} // namespace vremix
