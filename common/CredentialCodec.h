#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace vremix {

class DataProtection;

// How credentials are kept in the settings files of the network services.
// Hosts, logins and addresses use the text form (XXE, at most 63 bytes of
// code page 1251); passwords use the password form, sealed by the user's data
// protection and written as the marker followed by Base64. Reading a password
// takes either form. Writing seals a real password; an empty one and the
// placeholder of an account never set up are no secrets and keep the text
// form, so they need no key.
//
// Every call returns the value or a message for the user that names the
// field, never the value itself. `field` is the name whole, with its own
// quotes: «Логин» ящика «Первый».
class CredentialCodec
{
public:
    // Starts every password form; no text form can begin with it, as "*" is
    // not in the XXE alphabet.
    static constexpr QStringView kPasswordMarker = u"*VXP1*";
    static constexpr int kMaxTextBytes = 63;
    // What a credential key that was never written reads as: itself a text
    // form (of three odd bytes), decoded like any stored value.
    static constexpr QStringView kPlaceholder = u"7nLNv";

    struct Result
    {
        std::optional<QString> value;
        QString error; // set when value is not
        explicit operator bool() const { return value.has_value(); }
    };

    // `protection` may be null: then only the text form can be used.
    explicit CredentialCodec(DataProtection *protection) : m_protection(protection) {}

    static Result encodeText(QStringView text, const QString &field);
    static Result decodeText(QStringView stored, const QString &field);
    static bool isPasswordForm(QStringView stored);
    // Today's text form by the strict rule: the length character matches the
    // groups exactly. Old releases wrote plain values, which the lenient
    // reading may still decode into something; those are not today's form.
    static bool isStrictTextForm(QStringView stored);
    // A stored value in one of today's forms (the placeholder counts).
    static bool isTodaysForm(QStringView stored, bool isPassword);
    // What the placeholder reads as.
    static QString placeholderValue();
    // A password worth sealing: neither empty nor the placeholder's value.
    static bool isSecret(const QString &password);
    // False when a real password could be sealed only with a key not at hand.
    bool canSealNow() const;

    Result writePassword(const QString &password, const QString &field) const;
    Result readPassword(QStringView stored, const QString &field) const;

private:
    DataProtection *m_protection;
};

} // namespace vremix
