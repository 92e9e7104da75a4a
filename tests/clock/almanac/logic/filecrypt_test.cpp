/*
 * Tests file and text encryption for the almanac's crypt tab. Each cipher's stream encrypts a file
 * into whole blocks plus one final block, decrypts it back, matches known cipher texts, and
 * refuses damaged input while keeping the old output. Jobs run against a JobControl that carries
 * progress and a cancel flag, and md5File hashes through the same kind of job. The fixture derives
 * each key from a password through LockBoxCrypt and opens a fresh stream per job. For Blowfish it
 * also hands decryptFile the older Blowfish stream as a second reading. Text results are the same
 * cipher texts in base64.
 */
#include "clock/almanac/logic/FileCrypt.h"
#include "clock/almanac/logic/FileJobRunner.h"
#include "common/crypto/LockBoxCrypt.h"

#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace vremix;
using namespace vremix::almanac;
using vremix::test::readAll;
using vremix::test::writeAll;

namespace {

// LockBoxBlowfish stays out of these loops; it is used only as the older reading when decrypting
// Blowfish.
const BlockCipher kCiphers[] = {BlockCipher::Blowfish, BlockCipher::Des, BlockCipher::TripleDes,
                                BlockCipher::Aes128};

const char *nameOf(BlockCipher c)
{
    switch (c) {
    case BlockCipher::Blowfish:
        return "Blowfish";
    case BlockCipher::LockBoxBlowfish:
        return "LockBox Blowfish";
    case BlockCipher::Des:
        return "DES";
    case BlockCipher::TripleDes:
        return "Triple DES";
    case BlockCipher::Aes128:
        return "AES-128";
    }
    return "?";
}

// Byte i is (131 × i + i / 251) mod 256; the second term shifts each 256-byte cycle, so the
// content does not simply repeat.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 251) & 0xFF);
    return bytes;
}

class FileCrypt : public testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Each call opens a new stream with the key derived for the cipher and password; a failure to
    // open is recorded as a test failure with its error text.
    std::unique_ptr<BlockStream> stream(BlockCipher c, bool encrypting,
                                        const QString &password = QStringLiteral("secret"))
    {
        QString error;
        auto s = crypt.openStream(c, crypt.keyFromPassword(c, password), encrypting, &error);
        EXPECT_TRUE(s) << error.toStdString();
        return s;
    }

    JobResult encrypt(BlockCipher c, const QString &in, const QString &out,
                      const QString &password = QStringLiteral("secret"))
    {
        JobControl control;
        return encryptFile(*stream(c, true, password), cipherBlockSize(c), in, out, control);
    }

    // Blowfish is read as the tab reads it, with LockBox's own as the older
    // reading.
    JobResult decrypt(BlockCipher c, const QString &in, const QString &out,
                      const QString &password = QStringLiteral("secret"))
    {
        JobControl control;
        std::unique_ptr<BlockStream> older;
        if (c == BlockCipher::Blowfish)
            older = stream(BlockCipher::LockBoxBlowfish, false, password);
        return decryptFile(*stream(c, false, password), older.get(), cipherBlockSize(c), in, out,
                           control);
    }

    // Only the names given, no temporary file left over.
    void expectFiles(const QStringList &names) const
    {
        // Hidden files are listed too, so a leftover temporary file would show.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    }

    QTemporaryDir dir;
    LockBoxCrypt crypt;
};

} // namespace

TEST(OutputFileName, CodIsAddedOrTakenAway)
{
    const struct
    {
        const char *input;
        const char *output;
    } cases[] = {
        {"report.txt", "report.txt.cod"},
        {"report.txt.cod", "report.txt"},
        {"/home/anna/Документы/план.doc", "/home/anna/Документы/план.doc.cod"},
        {"/home/anna/план.doc.cod", "/home/anna/план.doc"},
        // ".cod" anywhere: the last four characters go, whatever they are.
        {"archive.cod.txt", "archive.cod"},
        {"report.COD", "report.COD.cod"},
        {"", ".cod"},
    };
    // The match is case-sensitive: .COD is not taken away.
    for (const auto &c : cases)
        EXPECT_EQ(outputFileName(QString::fromUtf8(c.input)), QString::fromUtf8(c.output))
            << c.input;
}

TEST_F(FileCrypt, SizesOfEncryptedFiles)
{
    const struct
    {
        BlockCipher cipher;
        int clear;
        int encrypted;
    } cases[] = {
        {BlockCipher::Blowfish, 0, 8},  {BlockCipher::Aes128, 0, 16},  {BlockCipher::Des, 16, 24},
        {BlockCipher::TripleDes, 7, 8}, {BlockCipher::Aes128, 17, 32}, {BlockCipher::Des, 0, 8},
    };
    // The encrypted size is the clear size rounded down to the block, plus one block. 17 bytes of
    // AES fill one 16-byte block, plus a final block, for 32. An empty file still gives one block
    // of 8 or 16.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << nameOf(c.cipher) << ", " << c.clear << " bytes");
        const QByteArray clear = pattern(c.clear);
        writeAll(path("in"), clear);
        ASSERT_TRUE(encrypt(c.cipher, path("in"), path("in.cod")).ok());
        EXPECT_EQ(QFile(path("in.cod")).size(), c.encrypted);
        ASSERT_TRUE(decrypt(c.cipher, path("in.cod"), path("back")).ok());
        EXPECT_EQ(readAll(path("back")), clear);
    }
}

// The DES, Triple DES and AES files are LockBox 2's own; the Blowfish ones
// come from OpenSSL's command line with LockBox's key of "secret".
TEST_F(FileCrypt, FilesOfKnownContent)
{
    const struct
    {
        BlockCipher cipher;
        QByteArray clear;
        const char *file;
    } cases[] = {
        {BlockCipher::Blowfish, QByteArray(), "3125897046809d38"},
        {BlockCipher::Blowfish, "seventeen bytes!!",
         "2d54aad3bc73eca0f20259312d9f58dbbd61ef58f19886a1"},
        {BlockCipher::Des, "sixteen bytes!!!", "73f49225af1b58d78eebceffc97ebe1bdfa472bd4888c3a1"},
        {BlockCipher::TripleDes, "seventeen bytes!!",
         "32cda415cc5f5ddfb2ea89772b19c4c493e08dcc5978b0ad"},
        {BlockCipher::Aes128, "seventeen bytes!!",
         "8b02527a9d58a65258ea1827dbc686e0857ecdc3ebaa85b27a316a3de174fc14"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << nameOf(c.cipher) << ", " << c.clear.size() << " bytes");
        writeAll(path("clear"), c.clear);
        ASSERT_TRUE(encrypt(c.cipher, path("clear"), path("sealed")).ok());
        // The encrypted bytes must equal the known file and the known file must decrypt to the
        // clear text, which ties both directions to fixed output.
        EXPECT_EQ(readAll(path("sealed")).toHex(), QByteArray(c.file));
        writeAll(path("known"), QByteArray::fromHex(c.file));
        ASSERT_TRUE(decrypt(c.cipher, path("known"), path("opened")).ok());
        EXPECT_EQ(readAll(path("opened")), c.clear);
    }
}

TEST_F(FileCrypt, RoundTripsOfEverySmallSize)
{
    for (const BlockCipher c : kCiphers) {
        for (int size = 0; size <= 40; ++size) {
            SCOPED_TRACE(testing::Message() << nameOf(c) << ", " << size << " bytes");
            const QByteArray clear = pattern(size);
            writeAll(path("in"), clear);
            ASSERT_TRUE(encrypt(c, path("in"), path("sealed")).ok());
            const int block = cipherBlockSize(c);
            // At size 40 with an 8-byte block this is 8 × (5 + 1) = 48: a final block is added
            // even when the size is a multiple of the block.
            EXPECT_EQ(QFile(path("sealed")).size(), block * (size / block + 1));
            ASSERT_TRUE(decrypt(c, path("sealed"), path("out")).ok());
            EXPECT_EQ(readAll(path("out")), clear);
        }
    }
}

// Several pieces of the stream and a ragged end; the digest over the same.
TEST_F(FileCrypt, LargeFileRoundTripAndDigest)
{
    const QByteArray clear = pattern(3 * 1024 * 1024 + 13);
    writeAll(path("big"), clear);
    for (const BlockCipher c : kCiphers) {
        SCOPED_TRACE(nameOf(c));
        JobControl control;
        ASSERT_TRUE(
            encryptFile(*stream(c, true), cipherBlockSize(c), path("big"), path("big.cod"), control)
                .ok());
        // Progress counts clear bytes: total and done both end at the input size.
        EXPECT_EQ(control.total.load(), clear.size());
        EXPECT_EQ(control.done.load(), clear.size());
        // The same bytes as encrypting it all at once.
        const QByteArray key = crypt.keyFromPassword(c, QStringLiteral("secret"));
        EXPECT_TRUE(readAll(path("big.cod")) == crypt.encrypt(c, key, clear).bytes);
        ASSERT_TRUE(decrypt(c, path("big.cod"), path("big.out")).ok());
        EXPECT_TRUE(readAll(path("big.out")) == clear);
    }
    QString error;
    JobControl control;
    const JobResult digest = md5File(*crypt.openMd5(&error), path("big"), control);
    ASSERT_TRUE(digest.ok()) << digest.error.toStdString();
    // md5File gives upper-case hex, compared with Qt's digest of the same bytes.
    EXPECT_EQ(digest.digest,
              QString::fromLatin1(
                  QCryptographicHash::hash(clear, QCryptographicHash::Md5).toHex().toUpper()));
}

TEST_F(FileCrypt, KnownDigests)
{
    const struct
    {
        QByteArray data;
        const char *digest;
    } cases[] = {
        {QByteArray(), "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    };
    // MD5 of the empty input and of abc, in upper-case hex.
    for (const auto &c : cases) {
        writeAll(path("data"), c.data);
        QString error;
        JobControl control;
        const JobResult result = md5File(*crypt.openMd5(&error), path("data"), control);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.digest, QString::fromLatin1(c.digest));
    }
}

// An empty or truncated cipher text is refused before anything is written;
// a failed job keeps the old output and leaves no temporary file.
TEST_F(FileCrypt, DamagedCipherTextsFailAndKeepTheOutput)
{
    for (const BlockCipher c : kCiphers) {
        SCOPED_TRACE(nameOf(c));
        const int block = cipherBlockSize(c);
        writeAll(path("clear"), pattern(40));
        ASSERT_TRUE(encrypt(c, path("clear"), path("sealed")).ok());
        const QByteArray sealed = readAll(path("sealed"));
        // Lengths 0, 1 and block - 1 are under a block, and sealed - 1 is a ragged length. sealed
        // + 1 appends one 'x'. Every case is empty or not a whole number of blocks.
        for (const qsizetype length : {qsizetype(0), qsizetype(1), qsizetype(block - 1),
                                       sealed.size() - 1, sealed.size() + 1}) {
            writeAll(path("damaged"), QByteArray(sealed + QByteArray(block, 'x')).left(length));
            // The previous output is written first, so a refused job can be seen to leave it
            // untouched.
            writeAll(path("out"), "previous output");
            const JobResult result = decrypt(c, path("damaged"), path("out"));
            EXPECT_EQ(result.error, QStringLiteral("Invalid file format")) << length << " bytes";
            EXPECT_EQ(readAll(path("out")), QByteArray("previous output"));
        }
        // This exact list after the loop proves that the refused jobs left no temporary file.
        expectFiles({QStringLiteral("clear"), QStringLiteral("damaged"), QStringLiteral("out"),
                     QStringLiteral("sealed")});
    }
}

TEST_F(FileCrypt, MissingInputFailsWithoutOutput)
{
    EXPECT_FALSE(encrypt(BlockCipher::Aes128, path("nowhere"), path("out")).ok());
    EXPECT_FALSE(decrypt(BlockCipher::Des, path("nowhere"), path("out")).ok());
    QString error;
    JobControl control;
    EXPECT_FALSE(md5File(*crypt.openMd5(&error), path("nowhere"), control).ok());
    // A folder that does not exist for the output.
    writeAll(path("in"), "text");
    // An output path inside a folder that does not exist cannot be written, and nothing is
    // created.
    EXPECT_FALSE(encrypt(BlockCipher::Aes128, path("in"), path("no/such/folder")).ok());
    expectFiles({QStringLiteral("in")});
}

TEST_F(FileCrypt, OutputMayBeTheInputItself)
{
    const QByteArray clear = pattern(1234567);
    writeAll(path("same"), clear);
    for (const BlockCipher c : kCiphers) {
        SCOPED_TRACE(nameOf(c));
        ASSERT_TRUE(encrypt(c, path("same"), path("same")).ok());
        // For AES, 1234567 / 16 × 16 + 16 = 1234576; for 8-byte blocks, 1234560 + 8 = 1234568.
        // Decrypting in place shrinks the file back to the clear size.
        EXPECT_EQ(QFile(path("same")).size(),
                  clear.size() / cipherBlockSize(c) * cipherBlockSize(c) + cipherBlockSize(c));
        ASSERT_TRUE(decrypt(c, path("same"), path("same")).ok());
        EXPECT_TRUE(readAll(path("same")) == clear);
    }
    expectFiles({QStringLiteral("same")});
}

TEST_F(FileCrypt, CancelledJobsLeaveNothing)
{
    writeAll(path("in"), pattern(3 * 1024 * 1024));
    writeAll(path("sealed"), pattern(3 * 1024 * 1024));
    JobControl control;
    // Cancelled before the start: both jobs report cancelled, and neither an output nor a
    // temporary file is left.
    control.cancelled = true;
    EXPECT_TRUE(
        encryptFile(*stream(BlockCipher::Aes128, true), 16, path("in"), path("out"), control)
            .cancelled);
    EXPECT_TRUE(decryptFile(*stream(BlockCipher::Aes128, false), nullptr, 16, path("sealed"),
                            path("out"), control)
                    .cancelled);
    expectFiles({QStringLiteral("in"), QStringLiteral("sealed")});
}

TEST_F(FileCrypt, AJobKilledAtItsRenameLeavesNothingForTheNextToKeep)
{
    // What QSaveFile leaves when the job dies between linking its file and
    // the rename: the whole output under a random suffix.
    writeAll(path("in"), pattern(100000));
    // An older file beside the output, under a name with a temporary-looking suffix.
    writeAll(path("out.AbcXyz"), pattern(200000));
    {
        QFile f(path("out.AbcXyz"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC),
                                  QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(encrypt(BlockCipher::Aes128, path("in"), path("out")).ok());
    // Only in and out remain, so the leftover is gone, and the round trip shows that its bytes did
    // not take the output's place.
    expectFiles({QStringLiteral("in"), QStringLiteral("out")});
    ASSERT_TRUE(decrypt(BlockCipher::Aes128, path("out"), path("out")).ok());
    EXPECT_TRUE(readAll(path("out")) == pattern(100000));
}

// A wrong password or a forged file leaves any count in the final block: at
// most block size - 1 bytes of it are written, and it is no error.
TEST_F(FileCrypt, FinalBlockCountIsClamped)
{
    for (const BlockCipher c : kCiphers) {
        const int block = cipherBlockSize(c);
        for (const int count : {0, block - 1, block, 200, 255}) {
            SCOPED_TRACE(testing::Message() << nameOf(c) << ", count " << count);
            // A block of 0x5A whose last byte is the count. Decrypted as the final block, it
            // yields min(count, block - 1) of its bytes: for AES with a count of 200, that is 15.
            QByteArray last(block, char(0x5A));
            last[block - 1] = char(count);
            // Encrypting `last` as a whole block and dropping the real final
            // block makes it the final block.
            writeAll(path("clear"), last);
            ASSERT_TRUE(encrypt(c, path("clear"), path("sealed")).ok());
            writeAll(path("forged"), readAll(path("sealed")).left(block));
            ASSERT_TRUE(decrypt(c, path("forged"), path("out")).ok());
            EXPECT_EQ(readAll(path("out")), last.left(std::min(count, block - 1)));
        }
        writeAll(path("clear"), pattern(30));
        ASSERT_TRUE(encrypt(c, path("clear"), path("sealed"), QStringLiteral("верный")).ok());
        ASSERT_TRUE(decrypt(c, path("sealed"), path("out"), QStringLiteral("неверный")).ok());
        EXPECT_NE(readAll(path("out")), pattern(30)) << nameOf(c);
        // 30 bytes seal to 32 with either block size. The full blocks before the final one always
        // come out, 32 - block bytes, plus up to block - 1 bytes of the final block.
        EXPECT_GE(QFile(path("out")).size(), 32 - block) << nameOf(c);
    }
}

// A Blowfish file of the older release (LockBox 2's own "Blowfish").
TEST_F(FileCrypt, OlderBlowfishFilesOpen)
{
    writeAll(path("old.cod"), QByteArray::fromHex("4cea6e3d0438e2cf7dd85d09310ed5f7"));
    ASSERT_TRUE(decrypt(BlockCipher::Blowfish, path("old.cod"), path("old")).ok());
    EXPECT_EQ(readAll(path("old")), QByteArray("12345678"));
}

TEST_F(FileCrypt, TextsInBase64)
{
    const QString secret = QStringLiteral("secret");
    const TextResult abc = encryptText(crypt, secret, QStringLiteral("abc"));
    ASSERT_TRUE(abc.ok()) << abc.error.toStdString();
    // Three bytes fill one 16-byte block, which base64 writes as 24 characters ending in two
    // padding signs.
    EXPECT_EQ(abc.text.size(), 24);
    EXPECT_TRUE(abc.text.endsWith(QLatin1String("=="))) << abc.text.toStdString();
    EXPECT_EQ(decryptText(crypt, secret, abc.text).text, QStringLiteral("abc"));

    // Code page 1251 bytes: AES of "seventeen bytes!!" is LockBox's file.
    EXPECT_EQ(QByteArray::fromBase64(
                  encryptText(crypt, secret, QStringLiteral("seventeen bytes!!")).text.toLatin1())
                  .toHex(),
              QByteArray("8b02527a9d58a65258ea1827dbc686e0857ecdc3ebaa85b27a316a3de174fc14"));
    const QString russian = QStringLiteral("Встреча в 18:00 у «Пушкина»,\r\nне опаздывай!");
    const TextResult sealed = encryptText(crypt, QStringLiteral("пароль"), russian);
    ASSERT_TRUE(sealed.ok());
    // The result is a single line even though the clear text holds a line break.
    EXPECT_FALSE(sealed.text.contains(u'\n'));
    EXPECT_EQ(decryptText(crypt, QStringLiteral("пароль"), sealed.text).text, russian);
    // As pasted, broken into lines.
    const QString pasted = sealed.text.left(20) + QStringLiteral("\r\n  ") + sealed.text.mid(20);
    EXPECT_EQ(decryptText(crypt, QStringLiteral("пароль"), pasted).text, russian);
    // A wrong password gives some text, not an error.
    const TextResult wrong = decryptText(crypt, QStringLiteral("Пароль"), sealed.text);
    EXPECT_TRUE(wrong.ok());
    EXPECT_NE(wrong.text, russian);

    const struct
    {
        const char *base64;
        bool format;
    } damaged[] = {
        {"YWJj", true},                             // 3 bytes
        {"====", false},                            // no data
        {"YWJj!ZGVm", false},                       // not the alphabet
        {"qrs", false},                             // cut short
        {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==", true}, // 22 bytes
    };
    // Input that decodes to nothing, breaks the alphabet or is cut short fails without a fixed
    // message. Data that decodes but is not whole blocks (3 or 22 bytes) fails as the file format.
    for (const auto &d : damaged) {
        const TextResult r = decryptText(crypt, secret, QString::fromLatin1(d.base64));
        EXPECT_FALSE(r.ok()) << d.base64;
        if (d.format) {
            EXPECT_EQ(r.error, QStringLiteral("Invalid file format")) << d.base64;
        }
        EXPECT_TRUE(r.text.isEmpty());
    }
    // A character outside base64's Latin alphabet makes the whole text fail.
    EXPECT_FALSE(decryptText(crypt, secret, abc.text.left(20) + QStringLiteral("ж")).ok());
}

TEST(FileJobRunner, ReportsTheResultAndCancels)
{
    // The runner takes one job at a time and reports its JobResult through the finished signal,
    // waited for here for up to five seconds.
    FileJobRunner runner;
    QSignalSpy finished(&runner, &FileJobRunner::finished);
    ASSERT_TRUE(runner.start([](JobControl &control) {
        control.total = 10;
        control.done = 10;
        JobResult r;
        r.digest = QStringLiteral("done");
        return r;
    }));
    EXPECT_TRUE(runner.isRunning());
    // One at a time.
    EXPECT_FALSE(runner.start([](JobControl &) { return JobResult(); }));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.at(0).at(0).value<JobResult>().digest, QStringLiteral("done"));
    EXPECT_FALSE(runner.isRunning());

    // A job that runs until it is told to stop.
    finished.clear();
    ASSERT_TRUE(runner.start([](JobControl &control) {
        // The job polls the cancel flag every millisecond, so cancel() ends it, and the job's own
        // cancelled result is what finished carries.
        while (!control.cancelled)
            QThread::msleep(1);
        JobResult r;
        r.cancelled = true;
        return r;
    }));
    runner.cancel();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(finished.at(0).at(0).value<JobResult>().cancelled);
}
