#pragma once

#include "common/BlockCrypt.h"
#include "common/Profile.h"

#include <memory>

namespace vremix {

// The block ciphers in a module (libvremix_crypt.so) loaded on the first use,
// so that a program which never opens an encrypted file does not map OpenSSL.
class LazyBlockCrypt : public BlockCrypt
{
public:
    explicit LazyBlockCrypt(QString modulePath);
    ~LazyBlockCrypt() override;

    static QString modulePath(const Profile &profile);

    // Empty when the module cannot load; encrypt and decrypt then say why.
    QByteArray keyFromPassword(BlockCipher c, const QString &password) override;
    CryptResult encrypt(BlockCipher c, const QByteArray &key, const QByteArray &clear) override;
    CryptResult decrypt(BlockCipher c, const QByteArray &key, const QByteArray &data) override;
    std::unique_ptr<BlockStream> openStream(BlockCipher c, const QByteArray &key, bool encrypting,
                                            QString *error) override;
    std::unique_ptr<Md5Stream> openMd5(QString *error) override;

private:
    BlockCrypt *real();

    QString m_modulePath;
    std::unique_ptr<BlockCrypt> m_real;
    QString m_loadProblem;
};

} // namespace vremix
