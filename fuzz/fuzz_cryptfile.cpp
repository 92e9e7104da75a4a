// The files of the tab "Шифрование/CRC" over any bytes: a cipher text of each
// cipher read from a file, its digest, and the box's Base64 text. A damaged
// file fails with the format message and writes nothing; otherwise the clear
// text is less than a block shorter than the file and encrypts back to it but
// its final block; no temporary file is ever left.
#include "clock/almanac/logic/FileCrypt.h"
#include "common/crypto/LockBoxCrypt.h"
#include "fuzz/FuzzSupport.h"

#include <QCryptographicHash>

using namespace vremix;
using namespace vremix::almanac;
using namespace vremix::fuzz;

namespace {

constexpr BlockCipher kCiphers[] = {BlockCipher::Blowfish, BlockCipher::Des, BlockCipher::TripleDes,
                                    BlockCipher::Aes128};

LockBoxCrypt &crypt()
{
    static LockBoxCrypt instance;
    return instance;
}

std::unique_ptr<BlockStream> stream(BlockCipher c, bool encrypting)
{
    QString error;
    auto s = crypt().openStream(c, crypt().keyFromPassword(c, QStringLiteral("secret")), encrypting,
                                &error);
    FUZZ_CHECK(s);
    return s;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The input, the files the checks write, and nothing else.
void checkNoTemporaryFiles()
{
    const QStringList names = QDir(folder().path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        FUZZ_CHECK(name == QLatin1String("in") || name == QLatin1String("out") ||
                   name == QLatin1String("again"));
}

void checkFile(BlockCipher c, const QString &in, const QByteArray &data)
{
    const QString out = folder().filePath(QStringLiteral("out"));
    QFile::remove(out);
    const qsizetype block = cipherBlockSize(c);
    JobControl control;
    std::unique_ptr<BlockStream> older;
    if (c == BlockCipher::Blowfish)
        older = stream(BlockCipher::LockBoxBlowfish, false);
    const JobResult opened =
        decryptFile(*stream(c, false), older.get(), int(block), in, out, control);
    const bool whole = !data.isEmpty() && data.size() % block == 0;
    FUZZ_CHECK(opened.ok() == whole);
    checkNoTemporaryFiles();
    if (!opened.ok()) {
        FUZZ_CHECK(opened.error == invalidFormatMessage());
        FUZZ_CHECK(!QFile::exists(out));
        return;
    }
    const QByteArray clear = contents(out);
    FUZZ_CHECK(clear.size() <= data.size() - 1);
    FUZZ_CHECK(clear.size() >= data.size() - block);
    if (older)
        return; // either reading may have been taken
    const QString again = folder().filePath(QStringLiteral("again"));
    FUZZ_CHECK(encryptFile(*stream(c, true), int(block), out, again, control).ok());
    const QByteArray sealed = contents(again);
    FUZZ_CHECK(sealed.size() == data.size());
    FUZZ_CHECK(sealed.first(data.size() - block) == data.first(data.size() - block));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size).toByteArray();
    const QString in = fileWith("in", data, size);
    for (const BlockCipher c : kCiphers)
        checkFile(c, in, bytes);

    QString error;
    JobControl control;
    const JobResult digest = md5File(*crypt().openMd5(&error), in, control);
    FUZZ_CHECK(digest.ok());
    FUZZ_CHECK(digest.digest.toLatin1() ==
               QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());

    // The text box: Latin-1 (Base64 as typed) and UTF-16 (anything pasted).
    for (const QString &text : {QString::fromLatin1(bytes), utf16Of(data, size)}) {
        const TextResult r = decryptText(crypt(), QStringLiteral("secret"), text);
        FUZZ_CHECK(r.ok() != !r.error.isEmpty());
        FUZZ_CHECK(r.text.size() <= text.size());
        if (!r.ok())
            FUZZ_CHECK(r.text.isEmpty());
    }
    return 0;
}
