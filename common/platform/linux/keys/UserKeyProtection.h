#pragma once

#include "common/platform/DataProtection.h"
#include "common/platform/linux/keys/SecretServiceKey.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vremix {

// The data protection of a Linux desktop: AES-256-GCM with a per-user key.
// The key lives in the Secret Service when one answers, else in a key file
// only the user may read (mode 0600) in the user's config folder. A key file
// once made stays the key for sealing, so passwords sealed with it keep
// opening when a keyring turns up later; values are opened with whichever key
// at hand opens them.
//
// A key that exists is never replaced: a locked keyring, a cancelled unlock
// or a keyring that does not answer leave the key unknown, and only a
// keyring that answered that it holds no key (or no Secret Service at all)
// lets a new key be made, and only to seal a value the person typed.
class UserKeyProtection : public DataProtection
{
public:
    // `keyFile` is where the key is kept when no Secret Service takes it.
    explicit UserKeyProtection(QString keyFile, bool useSecretService = true);
    ~UserKeyProtection() override;

    void prepareKey(KeyNeed need, QObject *context, std::function<void()> done) override;
    bool canSeal() const override { return sealingKey() != nullptr; }
    std::optional<QByteArray> protect(const QByteArray &plain) override;
    std::optional<QByteArray> unprotect(const QByteArray &sealed) override;
    QString problem() const override { return m_problem; }

    // Where the sealing key came from: "file", "secret-service" or "".
    QString keySource() const;

private:
    struct Waiter
    {
        KeyNeed need;
        QPointer<QObject> context;
        std::function<void()> done;
    };

    const QByteArray *sealingKey() const;
    void askRing();
    void settle();
    void makeKey();
    void useKeyFile(const QByteArray &fresh);
    std::optional<QByteArray> readKeyFile();
    std::optional<QByteArray> createKeyFile(const QByteArray &key);

    QString m_keyFile;
    bool m_useSecretService;
    std::optional<QByteArray> m_fileKey;
    std::optional<QByteArray> m_ringKey;
    // The keyring's last answer (none: not asked), and a call under way.
    std::optional<secretservice::Outcome> m_ringAnswer;
    bool m_ringBusy = false;
    std::unique_ptr<secretservice::Client> m_client;
    std::vector<Waiter> m_waiters;
    QString m_problem;
};

} // namespace vremix
