#pragma once

#include "common/platform/DataProtection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A property every input must keep; a broken one is a finding like a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace vremix::fuzz {

// One folder for the whole run; in memory where there is /dev/shm, as every
// save ends with an fsync.
inline const QTemporaryDir &folder()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/vremix-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/vremix-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    return dir;
}

// Writes the bytes to a file of that name in the folder and returns its path.
inline QString fileWith(const char *name, const std::uint8_t *data, std::size_t size)
{
    const QString path = folder().filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

inline QByteArrayView bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The bytes as UTF-16 code units, unpaired surrogates included.
inline QString utf16Of(const std::uint8_t *data, std::size_t size)
{
    QString out(qsizetype(size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        out[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return out;
}

// Seals by a reversible scramble behind a prefix, so sealed values open and
// anything else does not; the key is always at hand.
class ScrambleProtection : public DataProtection
{
public:
    void prepareKey(KeyNeed, QObject *, std::function<void()> done) override { done(); }
    bool canSeal() const override { return true; }
    std::optional<QByteArray> protect(const QByteArray &plain) override
    {
        QByteArray out = kPrefix;
        for (const char c : plain)
            out.append(char(c ^ 0x5A));
        return out;
    }
    std::optional<QByteArray> unprotect(const QByteArray &sealed) override
    {
        if (!sealed.startsWith(kPrefix))
            return std::nullopt;
        QByteArray out;
        for (const char c : sealed.mid(kPrefix.size()))
            out.append(char(c ^ 0x5A));
        return out;
    }
    QString problem() const override { return QStringLiteral("значение повреждено"); }

private:
    const QByteArray kPrefix = QByteArrayLiteral("K1:");
};

} // namespace vremix::fuzz
