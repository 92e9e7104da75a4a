// One file job of the tab "Шифрование/CRC", as the tab runs it, for timing
// against the OpenSSL command line and md5sum (bench/crypt_speed.sh).
// Usage: crypt_file encrypt|decrypt aes|blowfish IN OUT   or   crypt_file md5 IN
#include "clock/almanac/logic/FileCrypt.h"
#include "common/crypto/LockBoxCrypt.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

using namespace vremix;
using namespace vremix::almanac;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    LockBoxCrypt crypt;
    JobControl control;
    JobResult result;
    QString error;
    // Exactly three arguments with "md5" select the digest job; any other count than five is a
    // usage error.
    if (args.size() == 3 && args[1] == QLatin1String("md5")) {
        // A failed open leaves the error text in `error`, which becomes the job's error and is
        // printed at the end.
        const auto md5 = crypt.openMd5(&error);
        if (md5)
            result = md5File(*md5, args[2], control);
        else
            result.error = error;
        if (result.ok())
            std::printf("%s\n", qPrintable(result.digest));
    } else if (args.size() == 5) {
        // Any word other than "encrypt" decrypts, and any cipher name other than "aes" selects
        // Blowfish.
        const bool encrypting = args[1] == QLatin1String("encrypt");
        const BlockCipher c =
            args[2] == QLatin1String("aes") ? BlockCipher::Aes128 : BlockCipher::Blowfish;
        // The password is fixed, so a decrypt run with the same cipher derives the same key as the
        // encrypt run.
        const QByteArray key = crypt.keyFromPassword(c, QStringLiteral("bench"));
        const auto stream = crypt.openStream(c, key, encrypting, &error);
        if (!stream)
            result.error = error;
        else if (encrypting)
            result = encryptFile(*stream, cipherBlockSize(c), args[3], args[4], control);
        else
            result = decryptFile(*stream, nullptr, cipherBlockSize(c), args[3], args[4], control);
    } else {
        std::fprintf(stderr, "usage: crypt_file encrypt|decrypt aes|blowfish IN OUT | md5 IN\n");
        // Exit codes: 2 for wrong usage, 1 for a failed job, 0 for success.
        return 2;
    }
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return 1;
    }
    return 0;
}
