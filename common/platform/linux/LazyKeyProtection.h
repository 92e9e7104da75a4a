#pragma once

#include "common/Profile.h"
#include "common/platform/DataProtection.h"

#include <memory>

namespace vremix {

// The user's key in a module (libvremix_keys.so) loaded on the first use, so
// that a clock which never needs a password maps neither OpenSSL nor the
// keyring's libraries (libsecret, GIO).
class LazyKeyProtection : public DataProtection
{
public:
    LazyKeyProtection(QString modulePath, QString keyFile);
    ~LazyKeyProtection() override;

    static QString modulePath(const Profile &profile);

    void prepareKey(KeyNeed need, QObject *context, std::function<void()> done) override;
    bool canSeal() const override;
    std::optional<QByteArray> protect(const QByteArray &plain) override;
    std::optional<QByteArray> unprotect(const QByteArray &sealed) override;
    QString problem() const override;

private:
    DataProtection *real() const;

    QString m_modulePath;
    QString m_keyFile;
    mutable std::unique_ptr<DataProtection> m_real;
    mutable QString m_loadProblem;
};

} // namespace vremix
