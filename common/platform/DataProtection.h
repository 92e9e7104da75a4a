#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vremix {

// Seals secrets with a key only the current user can reach, so a password in
// a settings file is useless to anyone who copies the file alone.
class DataProtection
{
public:
    virtual ~DataProtection() = default;
    // nullopt when no key can be had; problem() says why.
    virtual std::optional<QByteArray> protect(const QByteArray &plain) = 0;
    // nullopt for data sealed with another key, or damaged.
    virtual std::optional<QByteArray> unprotect(const QByteArray &sealed) = 0;
    // Why the last call failed, in Russian, for the user.
    virtual QString problem() const = 0;
};

} // namespace vremix
