/*
 * Keeps credentials in a plain map, and lets one flag decide whether writing and removing may
 * change it.
 */
#include "gui/settings/memory_credential_store.hpp"

namespace orvanth::gui::settings {

std::optional<QString> MemoryCredentialStore::read(const QString& key)
{
    auto it = secrets.find(key);
    if ( it == secrets.end() )
        return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::write(const QString& key, const QString& secret)
{
    if ( !accepts_writes )
        return false;
    secrets[key] = secret;
    return true;
}

bool MemoryCredentialStore::remove(const QString& key)
{
    // Removing a key that is not stored still succeeds here, as nothing is left to remove.
    if ( !accepts_writes )
        return secrets.find(key) == secrets.end();
    secrets.erase(key);
    return true;
}

} // namespace orvanth::gui::settings
