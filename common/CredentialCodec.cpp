/*
 * Turns credential values into their stored forms and back. Text goes through XXE. A real password
 * is sealed by the data protection and written as the marker followed by Base64. Every outcome is
 * a Result made by ok() or fail(), so a caller checks the optional value and otherwise shows the
 * error, which names the field but never the value.
 */
#include "common/CredentialCodec.h"

#include "common/Cp1251.h"
#include "common/Xxe.h"
#include "common/platform/DataProtection.h"

namespace vremix {
namespace {

CredentialCodec::Result fail(QString message)
{
    return {std::nullopt, std::move(message)};
}

CredentialCodec::Result ok(QString value)
{
    return {std::move(value), QString()};
}

} // namespace

CredentialCodec::Result CredentialCodec::encodeText(QStringView text, const QString &field)
{
    // Any failure of xxeEncode is reported as the value being too long, with its size counted in
    // code page 1251 bytes.
    if (std::optional<QString> encoded = xxeEncode(text))
        return ok(*encoded);
    return fail(QStringLiteral("Значение поля %1 длиннее %2 байт (%3) и не может быть "
                               "сохранено. Сократите его.")
                    .arg(field)
                    .arg(kMaxTextBytes)
                    .arg(toCp1251(text).size()));
}

CredentialCodec::Result CredentialCodec::decodeText(QStringView stored, const QString &field)
{
    // This also reads an old release's plain value if the lenient XXE reading accepts it; anything
    // it rejects is reported as damaged.
    if (std::optional<QString> plain = xxeDecode(stored))
        return ok(*plain);
    return fail(QStringLiteral("Значение поля %1 в файле настроек повреждено и не может быть "
                               "прочитано. Введите его заново.")
                    .arg(field));
}

bool CredentialCodec::isPasswordForm(QStringView stored)
{
    // Only the prefix is checked; the Base64 after it is validated in readPassword.
    return stored.startsWith(kPasswordMarker);
}

bool CredentialCodec::isStrictTextForm(QStringView stored)
{
    return xxeIsStrict(stored);
}

bool CredentialCodec::isTodaysForm(QStringView stored, bool isPassword)
{
    // For a login or host a password form is not today's form, so isPassword decides whether the
    // marker is allowed.
    return stored == kPlaceholder || isStrictTextForm(stored) ||
           (isPassword && isPasswordForm(stored));
}

QString CredentialCodec::placeholderValue()
{
    // Decoded once, on the first call, and kept for the rest of the run.
    static const QString value = xxeDecode(kPlaceholder).value_or(QString());
    return value;
}

bool CredentialCodec::isSecret(const QString &password)
{
    // An empty password or the placeholder's value needs no key and is never sealed.
    return !password.isEmpty() && password != placeholderValue();
}

bool CredentialCodec::canSealNow() const
{
    return m_protection && m_protection->canSeal();
}

CredentialCodec::Result CredentialCodec::writePassword(const QString &password,
                                                       const QString &field) const
{
    // The placeholder's value is written back as the placeholder literal itself, so isTodaysForm
    // still recognises it and the account still reads as never set up.
    if (password == placeholderValue())
        return ok(kPlaceholder.toString());
    // Here the password is empty, since the placeholder's value was handled above; it goes into
    // the text form.
    if (!isSecret(password))
        return encodeText(password, field);
    // The same text starts both error messages below; only the second adds the protection's reason
    // in parentheses.
    const QString noKey =
        QStringLiteral("Поле %1 не может быть сохранено: нет ключа защиты паролей").arg(field);
    if (!m_protection)
        return fail(noKey + u'.');
    // The seal covers the UTF-8 bytes, not code page 1251 ones, so readPassword decodes the result
    // with fromUtf8 to match.
    const std::optional<QByteArray> sealed = m_protection->protect(password.toUtf8());
    if (!sealed)
        return fail(noKey + QStringLiteral(" (") + m_protection->problem() + u')' + u'.');
    // The Base64 output has no '*', so the marker at the start cannot be confused with the
    // payload.
    return ok(kPasswordMarker + QString::fromLatin1(sealed->toBase64()));
}

CredentialCodec::Result CredentialCodec::readPassword(QStringView stored,
                                                      const QString &field) const
{
    // A value without the marker is read as text: an old plain password, an empty one, or the
    // placeholder.
    if (!isPasswordForm(stored))
        return decodeText(stored, field);
    const QString unreadable =
        QStringLiteral("Поле %1 не удаётся расшифровать: оно повреждено или сохранено "
                       "другим пользователем. Введите пароль заново.")
            .arg(field);
    // AbortOnBase64DecodingErrors turns malformed Base64 into an error instead of partial bytes.
    const auto base64 = QByteArray::fromBase64Encoding(
        stored.mid(kPasswordMarker.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Without a protection object nothing can be unsealed, so even a well-formed password form
    // reads as unreadable.
    if (!base64 || !m_protection)
        return fail(unreadable);
    const std::optional<QByteArray> plain = m_protection->unprotect(*base64);
    // No key at hand (a locked keyring, none answering): nothing is wrong
    // with the value, which stays in the file as it is.
    if (!plain && !m_protection->canSeal())
        return fail(QStringLiteral("Поле %1 сейчас не удаётся расшифровать: %2. Пароль "
                                   "сохранён в файле как был; он откроется, когда ключ будет "
                                   "доступен.")
                        .arg(field, m_protection->problem()));
    // The key is at hand but unsealing still failed: the value is damaged or was sealed under
    // another user's key.
    if (!plain)
        return fail(unreadable);
    return ok(QString::fromUtf8(*plain));
}

} // namespace vremix
