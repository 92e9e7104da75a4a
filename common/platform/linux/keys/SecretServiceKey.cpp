// libsecret (GLib) first: its headers use the word Qt defines as a macro.
#include <libsecret/secret.h>

#include "common/platform/linux/keys/SecretServiceKey.h"

namespace vremix::secretservice {
namespace {

const SecretSchema *schema()
{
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

// Lives as long as the client; every call under way holds it too, so a
// callback that comes after the client is gone finds `alive` false.
struct Shared
{
    GCancellable *cancellable = g_cancellable_new();
    bool alive = true;
    ~Shared() { g_object_unref(cancellable); }
};

namespace {

struct Lookup
{
    std::shared_ptr<Shared> shared;
    std::function<void(Answer)> done;
    SecretService *service = nullptr;
    SecretItem *item = nullptr;
    // Searched again after unlocking the keyrings.
    bool afterUnlock = false;
    ~Lookup()
    {
        if (item)
            g_object_unref(item);
        if (service)
            g_object_unref(service);
    }
};

bool serviceMissing(const GError *error)
{
    return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_EXEC_FAILED);
}

// Ends a look-up: reports unless the client is gone, and frees it.
void finish(Lookup *l, Outcome outcome, GError *error = nullptr, std::string key = {})
{
    const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (l->shared->alive && !cancelled) {
        Answer a;
        a.outcome = outcome;
        a.key = std::move(key);
        if (error)
            a.message = error->message;
        l->done(std::move(a));
    }
    if (error)
        g_error_free(error);
    delete l;
}

// Ends a look-up on an error from the bus or the service.
void fail(Lookup *l, GError *error)
{
    finish(l, serviceMissing(error) ? Outcome::NoService : Outcome::Failed, error);
}

void onSecretLoaded(GObject *, GAsyncResult *result, gpointer data)
{
    auto *l = static_cast<Lookup *>(data);
    GError *error = nullptr;
    if (!secret_item_load_secret_finish(l->item, result, &error))
        return fail(l, error);
    SecretValue *value = secret_item_get_secret(l->item);
    if (!value)
        return finish(l, secret_item_get_locked(l->item) ? Outcome::Locked : Outcome::Failed);
    // The bytes as they are: the text getter refuses values it does not
    // take for text, and the key is plain hex anyway.
    gsize size = 0;
    const gchar *bytes = secret_value_get(value, &size);
    std::string key = bytes ? std::string(bytes, size) : std::string();
    secret_value_unref(value);
    const Outcome outcome = key.empty() ? Outcome::Failed : Outcome::Found;
    finish(l, outcome, nullptr, std::move(key));
}

void loadSecret(Lookup *l)
{
    secret_item_load_secret(l->item, l->shared->cancellable, onSecretLoaded, l);
}

// The answer to an unlock: true when something was unlocked; else the
// look-up is finished. Nothing unlocked means the person cancelled the
// prompt: whether (or which) key is there stays unknown.
bool unlockedSome(Lookup *l, GAsyncResult *result)
{
    GError *error = nullptr;
    GList *unlocked = nullptr;
    const gint count = secret_service_unlock_finish(l->service, result, &unlocked, &error);
    g_list_free_full(unlocked, g_object_unref);
    if (error) {
        fail(l, error);
        return false;
    }
    if (count <= 0) {
        finish(l, Outcome::Locked);
        return false;
    }
    return true;
}

void onUnlocked(GObject *, GAsyncResult *result, gpointer data)
{
    auto *l = static_cast<Lookup *>(data);
    if (unlockedSome(l, result))
        loadSecret(l);
}

void search(Lookup *l);

void onCollectionsUnlocked(GObject *, GAsyncResult *result, gpointer data)
{
    auto *l = static_cast<Lookup *>(data);
    if (!unlockedSome(l, result))
        return;
    l->afterUnlock = true;
    search(l);
}

// Nothing found. A locked keyring may hide what it holds (gnome-keyring
// finds nothing in one), so "none" is believed only when no keyring is
// locked; else the locked ones are unlocked (the keyring asks) and searched.
void onCollectionsLoaded(GObject *, GAsyncResult *result, gpointer data)
{
    auto *l = static_cast<Lookup *>(data);
    GError *error = nullptr;
    if (!secret_service_load_collections_finish(l->service, result, &error))
        return fail(l, error);
    GList *collections = secret_service_get_collections(l->service);
    GList *locked = nullptr;
    for (GList *c = collections; c; c = c->next) {
        if (secret_collection_get_locked(SECRET_COLLECTION(c->data)))
            locked = g_list_append(locked, c->data);
    }
    if (!locked) {
        g_list_free_full(collections, g_object_unref);
        return finish(l, Outcome::Absent);
    }
    secret_service_unlock(l->service, locked, l->shared->cancellable, onCollectionsUnlocked, l);
    g_list_free(locked);
    g_list_free_full(collections, g_object_unref);
}

void onSearched(GObject *, GAsyncResult *result, gpointer data)
{
    auto *l = static_cast<Lookup *>(data);
    GError *error = nullptr;
    GList *items = secret_service_search_finish(l->service, result, &error);
    if (error)
        return fail(l, error);
    if (!items) {
        if (l->afterUnlock)
            return finish(l, Outcome::Absent);
        secret_service_load_collections(l->service, l->shared->cancellable, onCollectionsLoaded, l);
        return;
    }
    // An unlocked one, if any, needs no prompt.
    GList *chosen = items;
    for (GList *i = items; i; i = i->next) {
        if (!secret_item_get_locked(SECRET_ITEM(i->data))) {
            chosen = i;
            break;
        }
    }
    l->item = SECRET_ITEM(g_object_ref(chosen->data));
    g_list_free_full(items, g_object_unref);
    if (!secret_item_get_locked(l->item))
        return loadSecret(l);
    GList *toUnlock = g_list_append(nullptr, l->item);
    secret_service_unlock(l->service, toUnlock, l->shared->cancellable, onUnlocked, l);
    g_list_free(toUnlock);
}

void search(Lookup *l)
{
    GHashTable *attributes = secret_attributes_build(schema(), "purpose", kPurpose, nullptr);
    secret_service_search(l->service, schema(), attributes, SECRET_SEARCH_ALL,
                          l->shared->cancellable, onSearched, l);
    g_hash_table_unref(attributes);
}

void onService(GObject *, GAsyncResult *result, gpointer data)
{
    auto *l = static_cast<Lookup *>(data);
    GError *error = nullptr;
    l->service = secret_service_get_finish(result, &error);
    // No bus to reach a service on.
    if (!l->service)
        return finish(l, Outcome::NoService, error);
    search(l);
}

struct Store
{
    std::shared_ptr<Shared> shared;
    std::function<void(bool, std::string)> done;
};

void onStored(GObject *, GAsyncResult *result, gpointer data)
{
    auto *s = static_cast<Store *>(data);
    GError *error = nullptr;
    const gboolean ok = secret_password_store_finish(result, &error);
    const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (s->shared->alive && !cancelled)
        s->done(ok, error ? error->message : std::string());
    if (error)
        g_error_free(error);
    delete s;
}

} // namespace

Client::Client() : m_shared(std::make_shared<Shared>()) {}

Client::~Client()
{
    m_shared->alive = false;
    g_cancellable_cancel(m_shared->cancellable);
}

void Client::lookup(std::function<void(Answer)> done)
{
    auto *l = new Lookup{m_shared, std::move(done)};
    secret_service_get(SECRET_SERVICE_NONE, m_shared->cancellable, onService, l);
}

void Client::store(const std::string &hexKey, std::function<void(bool, std::string)> done)
{
    auto *s = new Store{m_shared, std::move(done)};
    secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, "Vremix password key",
                          hexKey.c_str(), m_shared->cancellable, onStored, s, "purpose", kPurpose,
                          nullptr);
}

} // namespace vremix::secretservice
