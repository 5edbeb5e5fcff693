#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QUrl>

#include "app/settings/custom_settings_group_base.hpp"
#include "gui/settings/credential_store.hpp"

namespace orvanth::gui::settings {

/// "google_fonts" from "Google Fonts": lower case, spaces as underscores.
QString slugify(const QString& text);

/// What the editor needs to call outside web services, per service.
///
/// Secret values (access tokens) live in the desktop's secret store, never in the
/// settings file or the log; a token an older version left in the file is moved
/// out at the next save. Tokens are only handed out while the service's address
/// is https, so they never travel in the clear.
class ApiCredentials : public app::settings::CustomSettingsGroupBase
{
public:
    struct Credential
    {
        QString name;
        QString value;
        QString default_value;
        bool secret = false;
    };

    struct Api
    {
        QUrl help_url;
        std::vector<Credential> credentials;

        /// The value, else the default, else empty; empty for an unknown name.
        QString credential(const QString& name) const;
        /// Whether the service's address, when it has one, is https.
        bool secure_endpoint() const;
    };

    /// Name of the credential holding a service's address.
    static constexpr const char* endpoint_credential = "URL";

    /// Keeps secrets in `store`; the desktop's secret store when null.
    explicit ApiCredentials(std::unique_ptr<CredentialStore> store = nullptr);
    ~ApiCredentials() override;

    QString slug() const override;
    QString label() const override;
    QIcon icon() const override;
    void load(QSettings& settings) override;
    void save(QSettings& settings) override;
    QWidget* make_widget(QWidget* parent) override;
    bool has_visible_settings() const override;
    /// "Service/Credential" as a QString; invalid for an unknown service or a key without "/".
    QVariant get_variant(const QString& key) const override;

    /// Settings key and secret-store entry of a credential.
    static QString key(const QString& service, const Credential& credential);

    std::map<QString, Api> apis;

private:
    std::unique_ptr<CredentialStore> store_;
    /// What the secret store holds for each key, as far as this run knows.
    std::map<QString, QString> in_store_;
};

} // namespace orvanth::gui::settings
