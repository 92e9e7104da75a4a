// libsecret (GLib) first: its headers use the word Qt defines as a macro.
#include <libsecret/secret.h>

#include "common/platform/linux/SecretServiceKey.h"

namespace vremix::secretservice {
namespace {

const SecretSchema *schema()
{
    // One string attribute, purpose, identifies the item. The entry with a null name ends the
    // attribute list.
    static const SecretSchema s = {
        "io.sourceforge.vremix.PasswordKey",
        SECRET_SCHEMA_NONE,
        {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &s;
}

constexpr const char *kPurpose = "password-form";

} // namespace

std::optional<std::string> lookupKey(bool &answered)
{
    GError *error = nullptr;
    gchar *found =
        secret_password_lookup_sync(schema(), nullptr, &error, "purpose", kPurpose, nullptr);
    // answered is true whenever the lookup raised no error, even when nothing was found. So a null
    // result with answered true means the keyring holds no key.
    answered = error == nullptr;
    if (error)
        g_error_free(error);
    if (!found)
        return std::nullopt;
    std::string key(found);
    // The secret comes back in memory libsecret owns. It is copied into key and then freed with
    // secret_password_free.
    secret_password_free(found);
    return key;
}

bool storeKey(const std::string &hexKey)
{
    GError *error = nullptr;
    const gboolean ok =
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Vremix password key",
                                   hexKey.c_str(), nullptr, &error, "purpose", kPurpose, nullptr);
    // The error's text is dropped; only the boolean result tells the caller whether storing
    // worked.
    if (error)
        g_error_free(error);
    return ok;
}

} // namespace vremix::secretservice
