#pragma once

#include "common/platform/DataProtection.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vremix {

// The data protection of a Linux desktop: AES-256-GCM with a per-user key.
// The key lives in the Secret Service when one answers, else in a key file
// only the user may read (mode 0600) in the user's config folder. A key file
// once made stays the key, so passwords sealed with it keep opening when a
// keyring turns up later.
class UserKeyProtection : public DataProtection
{
public:
    // `keyFile` is where the key is kept when no Secret Service answers.
    explicit UserKeyProtection(QString keyFile, bool useSecretService = true);
    // $XDG_CONFIG_HOME/Vremix/protection.key
    static QString defaultKeyFile();

    std::optional<QByteArray> protect(const QByteArray &plain) override;
    std::optional<QByteArray> unprotect(const QByteArray &sealed) override;
    QString problem() const override { return m_problem; }

    // Where the key came from: "file", "secret-service" or "" before the first use.
    QString keySource() const { return m_source; }

private:
    bool ensureKey();
    std::optional<QByteArray> readKeyFile();
    std::optional<QByteArray> createKeyFile(const QByteArray &key);

    QString m_keyFile;
    bool m_useSecretService;
    QByteArray m_key;
    QString m_source;
    QString m_problem;
};

} // namespace vremix
