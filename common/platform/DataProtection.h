#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vremix {

// Seals secrets with a key only the current user can reach, so a password in
// a settings file is useless to anyone who copies the file alone.
//
// Getting the key may mean asking the person (a locked keyring, a keyring not
// made yet), so it never happens inside protect() or unprotect(): a caller
// that needs the key asks prepareKey() first and goes on when `done` runs.
// Nothing at start-up, close, session end or a signal may wait for it.
class DataProtection
{
public:
    enum class KeyNeed
    {
        // To open sealed values: the key is looked up, never made.
        Open,
        // To seal a value the person typed: a key is made when none exists.
        Seal,
    };

    virtual ~DataProtection() = default;

    // Gets the key ready without blocking. `done` runs on the calling thread,
    // perhaps before this returns, once the key is at hand or cannot be had
    // (problem() says why); not at all when `context` is gone by then.
    virtual void prepareKey(KeyNeed need, QObject *context, std::function<void()> done) = 0;
    // A key to seal with is at hand now.
    virtual bool canSeal() const = 0;

    // Never wait: nullopt when no key is at hand (or sealing fails).
    virtual std::optional<QByteArray> protect(const QByteArray &plain) = 0;
    // nullopt when no key at hand opens it: sealed with another key, damaged,
    // or the key is not at hand (yet).
    virtual std::optional<QByteArray> unprotect(const QByteArray &sealed) = 0;
    // Why the last call failed, in Russian, for the user.
    virtual QString problem() const = 0;
};

// Where the user's key file lives when no keyring takes the key:
// $XDG_CONFIG_HOME/Vremix/protection.key.
QString defaultProtectionKeyFile();

} // namespace vremix
