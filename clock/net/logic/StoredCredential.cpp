#include "clock/net/logic/StoredCredential.h"

namespace vremix::net {

void readCredential(const CredentialCodec &codec, const QString &stored, QStringView key,
                    const QString &fieldName, bool isPassword, QString &field,
                    QHash<QString, QString> &unreadable, QStringList *problems)
{
    const CredentialCodec::Result r = isPassword ? codec.readPassword(stored, fieldName)
                                                 : CredentialCodec::decodeText(stored, fieldName);
    if (r) {
        field = *r.value;
        return;
    }
    unreadable.insert(key.toString(), stored);
    if (problems)
        problems->append(r.error);
}

CredentialCodec::Result storedCredential(const CredentialCodec &codec, const QString &value,
                                         QStringView key, const QString &fieldName, bool isPassword,
                                         const QHash<QString, QString> &unreadable)
{
    if (const auto kept = unreadable.constFind(key.toString()); kept != unreadable.constEnd())
        return {*kept, {}};
    return isPassword ? codec.writePassword(value, fieldName)
                      : CredentialCodec::encodeText(value, fieldName);
}

} // namespace vremix::net
