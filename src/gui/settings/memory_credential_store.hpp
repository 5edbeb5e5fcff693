#pragma once

#include <map>

#include "gui/settings/credential_store.hpp"

namespace orvanth::gui::settings {

/// Secrets kept for the run only: for tests, and a stand-in that never touches the disk.
class MemoryCredentialStore : public CredentialStore
{
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;

    std::map<QString, QString> secrets;
    /// False stands for a desktop without a working secret store: writes fail.
    bool accepts_writes = true;
};

} // namespace orvanth::gui::settings
