/*
 * Sets up the application's logging, icons, translations and preferences through start-up hooks,
 * and offers helpers for its folders, clipboard and icon theme. initialize_once() guards the
 * start-up, and the hooks fill the log store and shortcut pointers that are null until then. Later
 * palette changes arrive in event(), which picks the icon theme again. private_folder() does the
 * checking behind temp_path().
 */
#include "gui/orvanth_app.hpp"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPalette>

#include <unistd.h>

#include "app/app_info.hpp"
#include "app/log/log_listener.hpp"
#include "app/log/logger.hpp"
#include "app/settings/settings.hpp"
#include "app/translation_service.hpp"
#include "gui/settings/preferences_schema.hpp"

namespace orvanth::gui {

namespace {

/// HSV value of the button colour from which a palette counts as light.
constexpr int light_palette_value = 100;

QString user_suffix()
{
    return QString::number(::getuid());
}

} // namespace

OrvanthApp::~OrvanthApp() = default;

// Null when there is no application object or the running one is of another class.
OrvanthApp* OrvanthApp::instance()
{
    return qobject_cast<OrvanthApp*>(QCoreApplication::instance());
}

void OrvanthApp::on_initialize()
{
    auto& logger = app::log::Logger::instance();
    logger.add_listener<app::log::ListenerFile>(writable_data_path(QStringLiteral("log.txt")));
    add_stderr_listener();
    log_store = logger.add_listener<app::log::ListenerStore>();

    setWindowIcon(QIcon(data_file(QStringLiteral("images/logo.svg"))));

    // The program's own folders come before the system's, so its themes are found first.
    QIcon::setThemeSearchPaths(data_paths(QStringLiteral("icons")) + QIcon::themeSearchPaths());
    QIcon::setFallbackSearchPaths(data_paths(QStringLiteral("images/icons")));

    QString backup = backup_path();
    if ( !backup.isEmpty() )
        QDir().mkpath(backup);
}

void OrvanthApp::on_initialize_translations()
{
    app::TranslationService::instance().initialize(QStringLiteral("en_US"));
}

void OrvanthApp::on_initialize_settings()
{
    shortcut_settings = settings::register_preferences(app::settings::Settings::instance(), *this);
}

void OrvanthApp::initialize_once()
{
    if ( initialized )
        return;
    // Set before the work starts, so a call made from within a start-up hook returns at once
    // instead of starting over.
    initialized = true;
    initialize();
}

void OrvanthApp::add_stderr_listener()
{
    if ( has_stderr_listener )
        return;
    has_stderr_listener = true;
    app::log::Logger::instance().add_listener<app::log::ListenerStderr>();
}

// Null until on_initialize_settings() has run.
app::settings::ShortcutSettings* OrvanthApp::shortcuts() const
{
    return shortcut_settings;
}

bool OrvanthApp::event(QEvent* event)
{
    if ( event->type() == QEvent::ApplicationPaletteChange )
    {
        QString name = default_icon_theme();
        QIcon::setFallbackThemeName(name);
        QString current = QIcon::themeName();
        // Only the two built-in themes are swapped to suit the new palette; a theme with another
        // name is set again as it is.
        if ( current == QLatin1String("icons") || current == QLatin1String("icons-dark") )
            QIcon::setThemeName(name);
        else
            set_icon_theme(current);
    }
    return QApplication::event(event);
}

QString OrvanthApp::backup_path(const QString& name) const
{
    return writable_data_path(QStringLiteral("backup/") + name);
}

QString OrvanthApp::temp_path() const
{
    // Per user: the shared temporary folder is writable by everyone, so a
    // fixed name there could be made in advance by someone else.
    return private_folder(QDir::tempPath(), orvanth::AppInfo::instance().slug() + '-' + user_suffix());
}

QString private_folder(const QString& parent, const QString& name)
{
    QDir base(parent);
    QString path = base.absoluteFilePath(name);
    QFileInfo info(path);
    constexpr QFileDevice::Permissions owner_only =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

    // exists() follows links and is false for a dangling one, so the link test keeps such a name
    // from being treated as free.
    if ( !info.exists() && !info.isSymLink() )
    {
        if ( !base.exists() && !QDir().mkpath(base.absolutePath()) )
            return {};
        // Fails if the name has appeared since the check above, so a folder made by someone else
        // in between is not taken for a new one.
        if ( !base.mkdir(name, owner_only) )
            return {};
        // QFileInfo caches what it read; without this the new folder would still count as missing
        // below.
        info.refresh();
    }

    // Applied to new and existing folders alike. The link test is needed because isDir() and
    // ownerId() describe a link's target.
    if ( info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid() )
        return {};
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Any single bit is enough to refuse: mode 0700 passes, 0750 does not.
    if ( info.permissions() & others )
        return {};
    return QDir::cleanPath(path);
}

void OrvanthApp::set_clipboard_data(QMimeData* data)
{
    clipboard()->setMimeData(data, QClipboard::Clipboard);
}

const QMimeData* OrvanthApp::get_clipboard_data()
{
    return clipboard()->mimeData(QClipboard::Clipboard);
}

QString default_icon_theme()
{
    // The HSV value runs from 0 to 255: a button colour of 240 gives "icons", one of 50 gives
    // "icons-dark", and 100 itself counts as light.
    int value = QGuiApplication::palette().brush(QPalette::Button).color().value();
    return value >= light_palette_value ? QStringLiteral("icons") : QStringLiteral("icons-dark");
}

void set_language(const QVariant& value)
{
    app::TranslationService::instance().change_lang_code(value.toString());
}

void set_icon_theme(const QVariant& value)
{
    QString name = value.toString();
    if ( name.isEmpty() )
        name = default_icon_theme();
    QIcon::setThemeName(name);
}

} // namespace orvanth::gui
