#pragma once

#include "common/BlockCrypt.h"

#include <QString>

#include <memory>

namespace vremix {

// BlockCrypt compatible with files of TurboPower LockBox 2: DES, two-key
// Triple DES and AES-128 from OpenSSL (ECB, no padding); LockBox's Blowfish,
// which is not the standard cipher, and its key derivation written here.
class LockBoxCrypt final : public BlockCrypt
{
public:
    // providerDir: where OpenSSL's provider modules are, empty for its own
    // default. DES needs the "legacy" module from there.
    explicit LockBoxCrypt(QString providerDir = QString());
    ~LockBoxCrypt() override;

    QByteArray keyFromPassword(BlockCipher c, const QString &password) override;
    CryptResult encrypt(BlockCipher c, const QByteArray &key, const QByteArray &clear) override;
    CryptResult decrypt(BlockCipher c, const QByteArray &key, const QByteArray &data) override;
    std::unique_ptr<BlockStream> openStream(BlockCipher c, const QByteArray &key, bool encrypting,
                                            QString *error) override;
    std::unique_ptr<Md5Stream> openMd5(QString *error) override;

    struct OpenSsl;

private:
    // Every block of data (a whole number of blocks), each on its own.
    CryptResult transformBlocks(BlockCipher c, const QByteArray &key, QByteArray data,
                                bool encrypting);
    // Shared with the open streams, which may outlive this.
    const std::shared_ptr<OpenSsl> &openSsl();

    QString m_providerDir;
    std::shared_ptr<OpenSsl> m_openSsl;
};

} // namespace vremix
