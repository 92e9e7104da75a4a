#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace vremix {

// The ciphers of the notebook's secret page and of the file encryption tools,
// each in ECB with the file layout of TurboPower LockBox 2: whole blocks, then
// one final block with the 0..(block size - 1) remaining bytes, zero-filled,
// and their count in its last byte. The final block is always there, so n
// clear bytes become blockSize * (n / blockSize + 1) bytes.
//
// LockBox 2's own "Blowfish" is no Blowfish: its rounds cancel out and each
// block is XORed with a mask made of the key. Files of the older release are
// read with it; new files are written with the real Blowfish.
enum class BlockCipher
{
    Blowfish,
    LockBoxBlowfish,
    Des,
    TripleDes,
    Aes128
};

// Key bytes: 16, 8, 16 (two-key EDE), 16.
int cipherKeySize(BlockCipher c);
// Block bytes: 8, 8, 8, 16.
int cipherBlockSize(BlockCipher c);

struct CryptResult
{
    QByteArray bytes;
    // In Russian, for the user; empty on success.
    QString error;
    // The final block was whole: its count fits the block and the bytes after
    // the rest are zeros. A wrong password or cipher mostly gives a block
    // that is not.
    bool wellFormed = true;
    bool ok() const { return error.isEmpty(); }
};

// One cipher in ECB over a file read piece by piece: every block is
// transformed on its own, so pieces may come in any order. Used by one thread
// at a time, which need not be the one that opened it.
class BlockStream
{
public:
    virtual ~BlockStream() = default;
    // Transforms `size` bytes (whole blocks) in place; an error in Russian,
    // empty on success.
    virtual QString transform(char *data, qsizetype size) = 0;
};

// The MD5 digest of data given piece by piece; same threading as BlockStream.
class Md5Stream
{
public:
    virtual ~Md5Stream() = default;
    virtual void add(QByteArrayView data) = 0;
    // The 16 bytes of the digest, or empty when the library failed.
    virtual QByteArray finish() = 0;
};

class BlockCrypt
{
public:
    virtual ~BlockCrypt() = default;

    // The key LockBox 2's GenerateKey makes of the password, which is hashed
    // as its code page 1251 bytes.
    virtual QByteArray keyFromPassword(BlockCipher c, const QString &password) = 0;
    virtual CryptResult encrypt(BlockCipher c, const QByteArray &key, const QByteArray &clear) = 0;
    // A wrong password is not detected: it gives garbage no longer than the
    // data less one byte. An empty file or one whose length is not a multiple
    // of the block size is damaged and gives an error.
    virtual CryptResult decrypt(BlockCipher c, const QByteArray &key, const QByteArray &data) = 0;

    // Loads what the cipher needs on the calling thread; the stream then
    // works alone. Null with the reason in `error` when the cipher is missing
    // or the key has the wrong length.
    virtual std::unique_ptr<BlockStream> openStream(BlockCipher c, const QByteArray &key,
                                                    bool encrypting, QString *error) = 0;
    virtual std::unique_ptr<Md5Stream> openMd5(QString *error) = 0;
};

// Decrypts a Blowfish file written by this program or by the older release,
// whose "Blowfish" was LockBox's: the reading whose final block is whole
// wins; when both are, the one that looks more like text. The password is
// not checked: a wrong one gives garbage, as it always did.
CryptResult decryptAnyBlowfish(BlockCrypt &crypt, const QString &password, const QByteArray &data);

} // namespace vremix
