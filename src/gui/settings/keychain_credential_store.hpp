#pragma once

#include "gui/settings/credential_store.hpp"

namespace orvanth::gui::settings {

/// The desktop's secret store (Secret Service, KWallet, Keychain, Credential Manager) through QtKeychain.
class KeychainCredentialStore : public CredentialStore
{
public:
    /// `service` names the program's entries in the store.
    explicit KeychainCredentialStore(QString service);

    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;

private:
    QString service_;
};

} // namespace orvanth::gui::settings
