#pragma once

#include <optional>

#include <QLatin1String>
#include <QString>

namespace orvanth::gui::settings {

/// Source of the log lines about credentials and the store that keeps them.
constexpr QLatin1String credentials_log_source("Credentials");

/// Where secret credentials are kept instead of the settings file.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    /// The secret stored under `key`; nothing when there is none or the store cannot be reached.
    virtual std::optional<QString> read(const QString& key) = 0;
    /// Whether the store took the secret.
    virtual bool write(const QString& key, const QString& secret) = 0;
    /// Whether no secret is left under `key` afterwards.
    virtual bool remove(const QString& key) = 0;
};

} // namespace orvanth::gui::settings
