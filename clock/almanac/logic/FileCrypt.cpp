/*
 * Runs a file through a block cipher in 1 MiB pieces into a QSaveFile, so the output appears only
 * when commit succeeds; it also hashes files with MD5 and seals short texts with AES-128 as
 * Base64. An encrypted file is the input, zero-padded, with the count of bytes in its last partial
 * block stored in the final byte. It is therefore always 1 to blockSize bytes longer than the
 * input and a whole number of blocks. Decryption reverses this and may switch to an older cipher,
 * judged by the final block alone. JobControl carries progress and cancellation, which each loop
 * checks before every piece.
 */
#include "clock/almanac/logic/FileCrypt.h"

#include "common/Cp1251.h"
#include "common/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace vremix::almanac {

QString outputFileName(const QString &input)
{
    // Any ".cod" in the name, not only at the end, makes it an output to strip: "x.cod" → "x",
    // "x.txt" → "x.txt.cod", "a.cod.txt" → "a.cod".
    if (input.contains(QLatin1String(".cod")))
        return input.chopped(4);
    return input + QLatin1String(".cod");
}

QString invalidFormatMessage()
{
    return QStringLiteral("Invalid file format");
}

namespace {

// A whole number of blocks of every cipher; large enough that the library
// calls cost nothing beside the cipher.
constexpr qint64 kPiece = 1 << 20;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

JobResult failed(QString error)
{
    JobResult result;
    result.error = std::move(error);
    return result;
}

JobResult cancelled()
{
    JobResult result;
    result.cancelled = true;
    return result;
}

// The input, opened, with its size fixed at this moment.
struct Input
{
    // Only stores the path; open() must succeed before read() or size mean anything.
    explicit Input(const QString &path) : file(path) {}

    QString open()
    {
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("Не удалось открыть файл «%1»: %2.")
                .arg(shown(file.fileName()), file.errorString());
        // A pipe or a device has no end to encrypt up to.
        if (file.isSequential())
            return QStringLiteral("«%1» — не обычный файл.").arg(shown(file.fileName()));
        // Every loop works to this size, so bytes appended later are ignored, and a file that
        // shrinks is caught by read().
        size = file.size();
        return QString();
    }

    // Exactly `count` bytes, or an error.
    QString read(char *into, qint64 count)
    {
        qint64 got = 0;
        while (got < count) {
            // QFile::read may return fewer bytes than asked, hence the loop; a return of 0 means
            // the file ended early.
            const qint64 n = file.read(into + got, count - got);
            if (n <= 0)
                return n < 0 ? QStringLiteral("Не удалось прочитать файл «%1»: %2.")
                                   .arg(shown(file.fileName()), file.errorString())
                             : QStringLiteral("Файл «%1» стал короче, пока его читали.")
                                   .arg(shown(file.fileName()));
            got += n;
        }
        return QString();
    }

    QFile file;
    qint64 size = 0;
};

QString openOutput(QSaveFile &out)
{
    // QSaveFile writes to a temporary file, and the target is untouched until commit().
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("Не удалось создать файл «%1»: %2.")
            .arg(shown(out.fileName()), out.errorString());
    return QString();
}

QString write(QSaveFile &out, const char *data, qint64 count)
{
    if (out.write(data, count) != count)
        return QStringLiteral("Не удалось записать файл «%1»: %2.")
            .arg(shown(out.fileName()), out.errorString());
    return QString();
}

JobResult commit(QSaveFile &out, const JobControl &control)
{
    // Cancellation is checked once more here; returning without commit() leaves the QSaveFile to
    // discard its temporary file when it is destroyed.
    if (control.cancelled)
        return cancelled();
    if (!out.commit())
        return failed(QStringLiteral("Не удалось записать файл «%1»: %2.")
                          .arg(shown(out.fileName()), out.errorString()));
    // A job killed in the moment of its rename leaves its whole temporary
    // file beside the output; an old one goes now.
    IniFile::removeSaveLeftovers(out.fileName(), QDateTime::currentDateTimeUtc());
    return JobResult();
}

// The final block's count fits the block, and the bytes after the counted
// ones are zeros.
bool wholeFinalBlock(const char *block, int blockSize)
{
    // Example with blockSize 16: a last byte of 5 requires bytes 5 to 14 to be zero, 15 passes
    // with nothing to check, and 16 or more fails.
    const int count = uchar(block[blockSize - 1]);
    if (count > blockSize - 1)
        return false;
    return std::all_of(block + count, block + blockSize - 1, [](char c) { return c == '\0'; });
}

} // namespace

JobResult encryptFile(BlockStream &stream, int blockSize, const QString &input,
                      const QString &output, JobControl &control)
{
    Input in(input);
    // A failure before openOutput leaves no output at all.
    if (QString error = in.open(); !error.isEmpty())
        return failed(std::move(error));
    // total and done count input bytes, so done reaches total even though the output is longer.
    control.total = in.size;
    QSaveFile out(output);
    if (QString error = openOutput(out); !error.isEmpty())
        return failed(std::move(error));
    // One piece and room for the final block.
    QByteArray buffer(kPiece + blockSize, Qt::Uninitialized);
    char *data = buffer.data();
    qint64 left = in.size;
    for (;;) {
        if (control.cancelled)
            return cancelled();
        // kPiece is a whole number of blocks, so only the last piece can end in a partial block.
        const qint64 count = std::min(kPiece, left);
        if (QString error = in.read(data, count); !error.isEmpty())
            return failed(std::move(error));
        left -= count;
        qint64 length = count;
        if (left == 0) {
            // The rest, zeros, and the count of the rest in the last byte.
            const qint64 rest = count % blockSize;
            std::memset(data + count, 0, size_t(blockSize - rest));
            length = count - rest + blockSize;
            data[length - 1] = char(rest);
        }
        // Encrypts in place; length is always a multiple of blockSize here.
        if (QString error = stream.transform(data, length); !error.isEmpty())
            return failed(std::move(error));
        if (QString error = write(out, data, length); !error.isEmpty())
            return failed(std::move(error));
        control.done += count;
        if (left == 0)
            break;
    }
    return commit(out, control);
}

JobResult decryptFile(BlockStream &stream, BlockStream *older, int blockSize, const QString &input,
                      const QString &output, JobControl &control)
{
    Input in(input);
    if (QString error = in.open(); !error.isEmpty())
        return failed(std::move(error));
    control.total = in.size;
    // Encrypted files are never empty and are always whole blocks, so anything else is refused
    // before any output is created.
    if (in.size == 0 || in.size % blockSize != 0)
        return failed(invalidFormatMessage());
    BlockStream *cipher = &stream;
    if (older) {
        // ECB: the final block decrypts on its own, before the rest.
        QByteArray last(blockSize, Qt::Uninitialized);
        if (!in.file.seek(in.size - blockSize))
            return failed(QStringLiteral("Не удалось прочитать файл «%1»: %2.")
                              .arg(shown(input), in.file.errorString()));
        if (QString error = in.read(last.data(), blockSize); !error.isEmpty())
            return failed(std::move(error));
        // The copy is taken before the in-place transform, so each cipher works on the same
        // ciphertext.
        QByteArray asOlder = last;
        if (QString error = stream.transform(last.data(), blockSize); !error.isEmpty())
            return failed(std::move(error));
        if (QString error = older->transform(asOlder.data(), blockSize); !error.isEmpty())
            return failed(std::move(error));
        // The older cipher is chosen only when the current one gives a malformed final block and
        // the older gives a well-formed one; if both or neither pass, the current one stays.
        if (!wholeFinalBlock(last.constData(), blockSize) &&
            wholeFinalBlock(asOlder.constData(), blockSize))
            cipher = older;
        // Goes back to the start, since the trial read left the file at its end.
        if (!in.file.seek(0))
            return failed(QStringLiteral("Не удалось прочитать файл «%1»: %2.")
                              .arg(shown(input), in.file.errorString()));
    }
    QSaveFile out(output);
    if (QString error = openOutput(out); !error.isEmpty())
        return failed(std::move(error));
    // No extra room is needed, because the output is never longer than the input.
    QByteArray buffer(kPiece, Qt::Uninitialized);
    char *data = buffer.data();
    qint64 left = in.size;
    while (left > 0) {
        if (control.cancelled)
            return cancelled();
        const qint64 count = std::min(kPiece, left);
        if (QString error = in.read(data, count); !error.isEmpty())
            return failed(std::move(error));
        left -= count;
        if (QString error = cipher->transform(data, count); !error.isEmpty())
            return failed(std::move(error));
        qint64 length = count;
        if (left == 0) {
            // A wrong password leaves any count here: it is clamped to the
            // block, and the garbage is written as it is.
            const qint64 stated = uchar(data[count - 1]);
            // Example with blockSize 16 and count 48: a stated 5 gives 48 − 16 + 5 = 37 bytes, and
            // a stated 200 is clamped to 15, giving 47.
            length = count - blockSize + std::min<qint64>(stated, blockSize - 1);
        }
        if (QString error = write(out, data, length); !error.isEmpty())
            return failed(std::move(error));
        control.done += count;
    }
    return commit(out, control);
}

// Uses the same reading loop as decryption, but feeds the hash instead of an output file.
JobResult md5File(Md5Stream &md5, const QString &input, JobControl &control)
{
    Input in(input);
    if (QString error = in.open(); !error.isEmpty())
        return failed(std::move(error));
    control.total = in.size;
    QByteArray buffer(kPiece, Qt::Uninitialized);
    qint64 left = in.size;
    while (left > 0) {
        if (control.cancelled)
            return cancelled();
        const qint64 count = std::min(kPiece, left);
        if (QString error = in.read(buffer.data(), count); !error.isEmpty())
            return failed(std::move(error));
        md5.add(QByteArrayView(buffer.constData(), count));
        left -= count;
        control.done += count;
    }
    const QByteArray digest = md5.finish();
    // Any digest length other than 16 bytes is taken as a failure of the hash.
    if (digest.size() != 16)
        return failed(QStringLiteral("Ошибка MD5 в OpenSSL."));
    JobResult result;
    result.digest = QString::fromLatin1(digest.toHex().toUpper());
    return result;
}

TextResult encryptText(BlockCrypt &crypt, const QString &password, const QString &text)
{
    // The key is derived from the password on each call, and the cipher is always AES-128 here.
    const QByteArray key = crypt.keyFromPassword(BlockCipher::Aes128, password);
    const CryptResult sealed = crypt.encrypt(BlockCipher::Aes128, key, toCp1251(text));
    if (!sealed.ok())
        return {QString(), sealed.error};
    // Base64 is pure ASCII, so Latin-1 converts it exactly.
    return {QString::fromLatin1(sealed.bytes.toBase64()), QString()};
}

TextResult decryptText(BlockCrypt &crypt, const QString &password, const QString &base64)
{
    QByteArray letters;
    letters.reserve(base64.size());
    for (const QChar c : base64) {
        // Whitespace is skipped so that wrapped or indented Base64 still decodes.
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            continue;
        // Anything else outside ASCII is no Base64; the decoder below says so
        // of the rest.
        letters.append(c.unicode() < 0x80 ? char(c.unicode()) : '\x01');
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        letters, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {QString(), QStringLiteral("Это не текст Base64: в нём есть знаки, которых нет в "
                                          "алфавите Base64, или он оборван.")};
    const qsizetype block = cipherBlockSize(BlockCipher::Aes128);
    // Applies the same rule as decryptFile: the data must be non-empty and a whole number of
    // blocks.
    if (decoded.decoded.isEmpty() || decoded.decoded.size() % block != 0)
        return {QString(), invalidFormatMessage()};
    const QByteArray key = crypt.keyFromPassword(BlockCipher::Aes128, password);
    const CryptResult opened = crypt.decrypt(BlockCipher::Aes128, key, decoded.decoded);
    if (!opened.ok())
        return {QString(), opened.error};
    // The decrypted bytes are read as cp1251, the form that encryptText sealed.
    return {fromCp1251(opened.bytes), QString()};
}

} // namespace vremix::almanac
