// The password form's own readers over any bytes: the key file, taken only
// when it holds exactly a key, and sealed values, which open only as they
// were sealed; any other bytes, a changed byte included, never open.
#include "common/CredentialCodec.h"
#include "common/platform/linux/keys/UserKeyProtection.h"
#include "fuzz/FuzzSupport.h"

#include <QObject>

using namespace vremix;
using namespace vremix::fuzz;

namespace {

// A protection with its key read from the file at `path`, as at the first
// password the clock opens: never a new key.
std::unique_ptr<UserKeyProtection> opened(const QString &path)
{
    auto p = std::make_unique<UserKeyProtection>(path, false);
    QObject context;
    bool done = false;
    p->prepareKey(DataProtection::KeyNeed::Open, &context, [&] { done = true; });
    FUZZ_CHECK(done);
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size).toByteArray();

    // The input as the key file.
    const QString keyFile = fileWith("protection.key", data, size);
    {
        const auto p = opened(keyFile);
        FUZZ_CHECK(p->canSeal() == (size == 32));
        FUZZ_CHECK(QFile::exists(keyFile));
        if (p->canSeal())
            FUZZ_CHECK(p->keySource() == QStringLiteral("file"));
    }

    // The input as a sealed value and as a value to seal, under a key.
    static const QByteArray key(32, '\x5c');
    static const QString fixed = fileWith(
        "fixed.key", reinterpret_cast<const std::uint8_t *>(key.data()), std::size_t(key.size()));
    static const std::unique_ptr<UserKeyProtection> p = opened(fixed);
    FUZZ_CHECK(p->canSeal());
    FUZZ_CHECK(!p->unprotect(bytes).has_value());
    FUZZ_CHECK(!p->problem().isEmpty());
    const std::optional<QByteArray> sealed = p->protect(bytes);
    FUZZ_CHECK(sealed && sealed->size() == bytes.size() + 28);
    FUZZ_CHECK(p->unprotect(*sealed) == bytes);
    QByteArray changed = *sealed;
    changed[qsizetype(size % std::size_t(changed.size()))] ^= char(1 + size % 255);
    FUZZ_CHECK(!p->unprotect(changed).has_value());
    FUZZ_CHECK(!p->unprotect(sealed->chopped(1)).has_value());

    // As the settings file holds it: the marker and Base64.
    const CredentialCodec codec(p.get());
    const QString field = QStringLiteral("«Пароль» ящика «Первый»");
    const CredentialCodec::Result typed = codec.readPassword(
        QString(CredentialCodec::kPasswordMarker + QString::fromLatin1(bytes)), field);
    FUZZ_CHECK(!typed && typed.error.contains(field));
    const QString password = QString::fromUtf8(bytes);
    if (CredentialCodec::isSecret(password)) {
        const CredentialCodec::Result written = codec.writePassword(password, field);
        FUZZ_CHECK(written && CredentialCodec::isPasswordForm(*written.value));
        FUZZ_CHECK(codec.readPassword(*written.value, field).value == password);
    }
    return 0;
}
