/*
 * Holds the addresses and tokens of web services, loads and saves them, and builds the page that
 * edits them. Secret values go to the credential store and the others to the plain settings, both
 * under the name made by key(). in_store_ mirrors what the store is known to hold, so load() must
 * run before save() for changes and removals to be recognised. Readers use get_variant(), which
 * withholds secrets when the service's address is not https.
 */
#include "gui/settings/api_credentials.hpp"

#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/log/log.hpp"
#include "gui/settings/keychain_credential_store.hpp"

namespace orvanth::gui::settings {

namespace {

constexpr const char* google_fonts = "Google Fonts";
constexpr const char* google_fonts_help = "https://console.cloud.google.com/apis/credentials";
constexpr const char* google_fonts_catalogue = "https://www.googleapis.com/webfonts/v1/webfonts";
constexpr const char* secret_store_service = "orvanth";

const app::log::Log credentials_log(credentials_log_source);

} // namespace

// "Google Fonts" becomes "google_fonts", and with "Token" the storage key is "google_fonts_token".
// Changing this rule would orphan the entries already saved.
QString slugify(const QString& text)
{
    return text.toLower().replace(' ', '_');
}

// An empty value means "use the default", so clearing a field brings the default back. An unknown
// name gives a null string.
QString ApiCredentials::Api::credential(const QString& name) const
{
    for ( const Credential& credential : credentials )
    {
        if ( credential.name == name )
            return credential.value.isEmpty() ? credential.default_value : credential.value;
    }
    return {};
}

bool ApiCredentials::Api::secure_endpoint() const
{
    for ( const Credential& credential : credentials )
        if ( credential.name == QLatin1String(endpoint_credential) )
            return QUrl(this->credential(credential.name)).scheme() == QLatin1String("https");
    return true;
}

ApiCredentials::ApiCredentials(std::unique_ptr<CredentialStore> store)
    : store_(std::move(store))
{
    if ( !store_ )
        store_ = std::make_unique<KeychainCredentialStore>(QString::fromLatin1(secret_store_service));

    // No built-in token: each user brings their own.
    apis[google_fonts] = Api{
        QUrl(google_fonts_help),
        {
            {"Token", {}, {}, true},
            {endpoint_credential, google_fonts_catalogue, {}, false},
        }
    };
}

ApiCredentials::~ApiCredentials() = default;

QString ApiCredentials::key(const QString& service, const Credential& credential)
{
    return slugify(service) + '_' + slugify(credential.name);
}

QString ApiCredentials::slug() const
{
    return QStringLiteral("api_credentials");
}

QString ApiCredentials::label() const
{
    return QObject::tr("API Credentials");
}

QIcon ApiCredentials::icon() const
{
    return QIcon::fromTheme(QStringLiteral("dialog-password"));
}

bool ApiCredentials::has_visible_settings() const
{
    return !apis.empty();
}

void ApiCredentials::load(QSettings& settings)
{
    for ( auto& [service, api] : apis )
    {
        for ( Credential& credential : api.credentials )
        {
            QString key = ApiCredentials::key(service, credential);
            if ( credential.secret )
            {
                // The secret store wins over the settings; with neither, the value stays as it
                // was.
                if ( std::optional<QString> stored = store_->read(key) )
                {
                    credential.value = *stored;
                    // Remembered so that save() can tell an unchanged token from an edited one and
                    // skip the write.
                    in_store_[key] = *stored;
                }
                else if ( settings.contains(key) )
                {
                    // Left by an older version; moved to the secret store at the next save.
                    credential.value = settings.value(key).toString();
                }
            }
            else
            {
                credential.value = settings.value(key, credential.value).toString();
            }
        }

        // Tested after the loop, when the address has its loaded value.
        if ( !api.secure_endpoint() )
        {
            // Only scheme, host and path: a query may carry a key.
            QUrl address(api.credential(endpoint_credential));
            credentials_log.stream(app::log::Warning)
                << service << "address"
                << address.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                << "is not https: its token will not be used";
        }
    }
}

void ApiCredentials::save(QSettings& settings)
{
    for ( auto& [service, api] : apis )
    {
        for ( Credential& credential : api.credentials )
        {
            QString key = ApiCredentials::key(service, credential);
            if ( !credential.secret )
            {
                if ( !credential.value.isEmpty() )
                    settings.setValue(key, credential.value);
                continue;
            }

            // Three cases follow for a secret: cleared, new or changed, and unchanged.
            auto known = in_store_.find(key);
            if ( credential.value.isEmpty() )
            {
                // A cleared token is revoked, not kept where it was.
                if ( known != in_store_.end() && store_->remove(key) )
                    in_store_.erase(known);
                settings.remove(key);
            }
            else if ( known == in_store_.end() || known->second != credential.value )
            {
                // The plain settings copy goes only once the store has accepted the token. A
                // refused write leaves in_store_ as it was, so the next save tries again.
                if ( store_->write(key, credential.value) )
                {
                    in_store_[key] = credential.value;
                    settings.remove(key);
                }
                else
                {
                    credentials_log.stream(app::log::Warning)
                        << "The secret store is not available:" << service << credential.name
                        << "is kept for this session only";
                }
            }
            else
            {
                // The store already holds this very value, so a copy left in the settings is no
                // longer needed.
                settings.remove(key);
            }
        }
    }
}

// The key is the service and credential name as displayed, such as "Google Fonts/Token", not the
// storage key. A key without exactly two parts or with an unknown service gives an invalid
// variant.
QVariant ApiCredentials::get_variant(const QString& key) const
{
    QStringList parts = key.split('/');
    if ( parts.size() != 2 )
        return {};

    auto api = apis.find(parts[0]);
    if ( api == apis.end() )
        return {};

    // Only the secret is blanked when the address is not https; the address itself can still be
    // read.
    for ( const Credential& credential : api->second.credentials )
        if ( credential.name == parts[1] && credential.secret && !api->second.secure_endpoint() )
            return QString();

    return api->second.credential(parts[1]);
}

QWidget* ApiCredentials::make_widget(QWidget* parent)
{
    auto page = new QWidget(parent);
    auto layout = new QVBoxLayout(page);

    for ( auto& [service, api] : apis )
    {
        auto box = new QGroupBox(service, page);
        layout->addWidget(box);
        auto form = new QFormLayout(box);

        for ( Credential& credential : api.credentials )
        {
            auto edit = new QLineEdit(credential.value, box);
            edit->setObjectName(key(service, credential));
            if ( credential.secret )
                edit->setEchoMode(QLineEdit::Password);
            // Typing writes straight into the credential, so get_variant() sees it at once, while
            // storage waits for save(). The raw pointer requires that this object outlives the
            // page and that its credentials are not added to or removed meanwhile.
            Credential* target = &credential;
            QObject::connect(edit, &QLineEdit::textChanged, edit, [target](const QString& text) {
                target->value = text;
            });
            form->addRow(credential.name, edit);
        }

        if ( api.help_url.isValid() )
        {
            auto button = new QPushButton(QIcon::fromTheme(QStringLiteral("internet-web-browser")),
                                          QObject::tr("Information"), box);
            QUrl url = api.help_url;
            QObject::connect(button, &QPushButton::clicked, button, [url] { QDesktopServices::openUrl(url); });
            form->addRow(button);
        }
    }

    // Takes up the spare height, so the groups stay together at the top.
    layout->addStretch();
    return page;
}

} // namespace orvanth::gui::settings
