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
// takes either form; writing always gives the password form.
//
// Every call returns the value or a message for the user that names the
// field ("Логин", "Пароль" of some account), never the value itself.
class CredentialCodec
{
public:
    // Starts every password form; no text form can begin with it, as "*" is
    // not in the XXE alphabet.
    static constexpr QStringView kPasswordMarker = u"*VXP1*";
    static constexpr int kMaxTextBytes = 63;
    // Marks a settings file whose credentials are already in these forms, so
    // the converter for old releases never encodes them a second time.
    static constexpr QStringView kConvertedSection = u"Совместимость";
    static constexpr QStringView kConvertedKey = u"Преобразовано";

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

    Result writePassword(const QString &password, const QString &field) const;
    Result readPassword(QStringView stored, const QString &field) const;

private:
    DataProtection *m_protection;
};

} // namespace vremix
