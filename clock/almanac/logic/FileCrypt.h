#pragma once

#include "common/BlockCrypt.h"

#include <QString>

#include <atomic>

namespace vremix::almanac {

// Where encrypting `input` writes by default, and decrypting reads back: a
// name with ".cod" anywhere loses its last four characters, any other gains
// ".cod".
QString outputFileName(const QString &input);

// Shared by a running file job and the window that shows it.
struct JobControl
{
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelled{false};
};

struct JobResult
{
    // For the user; empty on success or when cancelled.
    QString error;
    // The MD5 digest as 32 upper-case hex digits.
    QString digest;
    bool cancelled = false;
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Said of a cipher text that is empty or not a whole number of blocks.
QString invalidFormatMessage();

// The files are read and written piece by piece, in constant memory. The
// output is written to a temporary file beside it and renamed over it only
// on success, so a failed or cancelled job leaves the old output (or none),
// and the output may be the input itself. Exactly the bytes the input had
// when it was opened are read, so a file that grows cannot make an endless
// output.
JobResult encryptFile(BlockStream &stream, int blockSize, const QString &input,
                      const QString &output, JobControl &control);
// `older`, when given, is a second reading of the same key (LockBox's own
// Blowfish) tried when the file's final block is whole only under it.
JobResult decryptFile(BlockStream &stream, BlockStream *older, int blockSize, const QString &input,
                      const QString &output, JobControl &control);
JobResult md5File(Md5Stream &md5, const QString &input, JobControl &control);

// The text form: the code page 1251 bytes of the text, encrypted with
// AES-128 in the file layout, as standard Base64 without line breaks.
struct TextResult
{
    QString text;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
TextResult encryptText(BlockCrypt &crypt, const QString &password, const QString &text);
// Blanks and line breaks in the Base64 are skipped, as a pasted text has them.
TextResult decryptText(BlockCrypt &crypt, const QString &password, const QString &base64);

} // namespace vremix::almanac
