/*
 * Finds plugin folders, turns each "plugin.json" into a Plugin and keeps the plugins under their
 * folder names. load() feeds every manifest to load_plugin(), which collects services, their
 * scripts and script settings into one PluginData before the Plugin is made. Broken parts are
 * logged and dropped as locally as possible: a bad setting leaves its script, and a bad service
 * leaves its siblings. The registry also holds the executor through which scripts run and global
 * values are read.
 */
#include "plugin/plugin_registry.hpp"

#include <limits>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include "app/application.hpp"
#include "app/scripting/script_engine.hpp"
#include "io/io_registry.hpp"
#include "plugin/services.hpp"

namespace orvanth::plugin {

namespace {

using app::log::Warning;

/// The folders scanned for plugins, the per-user one first, and the per-user one itself.
std::pair<QStringList, QString> plugin_folders()
{
    const QString name = QStringLiteral("plugins");
    if ( auto application = qobject_cast<app::Application*>(QCoreApplication::instance()) )
        return {application->data_paths(name), application->writable_data_path(name)};

    // Without the editor's application (tools, tests) only the standard locations count.
    QStringList paths;
    for ( const QString& root : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation) )
    {
        // Both this path and the writable one below are cleaned in the same way, because load()
        // compares them as plain strings to tell user plugins from the others.
        QString path = QDir::cleanPath(QDir(root).absoluteFilePath(name));
        if ( QFileInfo(path).isDir() && !paths.contains(path) )
            paths.push_back(path);
    }
    QString writable = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if ( !writable.isEmpty() )
        writable = QDir::cleanPath(QDir(writable).absoluteFilePath(name));
    return {paths, writable};
}

/// A number limit of the manifest. An absent limit leaves that side open: with both
/// absent the setting has no range at all, with one the other side is as wide as the
/// type allows (an int setting pinned to [0, 0] would refuse every value but 0).
std::pair<float, float> number_limits(const QJsonObject& object, bool integral)
{
    // For an int setting a fractional limit counts as absent: a "min" of 1.5 with a "max" of 10
    // leaves the lower side open. Anything that is not a number is treated likewise.
    auto read = [&](const char* key, bool& found) {
        QJsonValue value = object[QLatin1String(key)];
        found = value.isDouble() && (!integral || value.toDouble() == double(value.toInteger()));
        return found ? float(value.toDouble()) : app::settings::Setting::no_limit;
    };
    bool has_min = false;
    bool has_max = false;
    float min = read("min", has_min);
    float max = read("max", has_max);
    // Equal flags mean that both limits were given, or that both are no_limit; neither case needs
    // a side filled in.
    if ( has_min == has_max )
        return {min, max};
    // The widest limits whose conversion back to int is defined.
    const float lowest = integral ? float(std::numeric_limits<int>::min()) : std::numeric_limits<float>::lowest();
    // Floats just below 2147483648 are 128 apart, so this is the largest one that fits an int; the
    // int maximum itself would round up to 2147483648 and overflow when converted back. A lone
    // "min" of 1 thus gives the range from 1 to 2147483520.
    const float highest = integral ? 2147483520.0f : std::numeric_limits<float>::max();
    return {has_min ? min : lowest, has_max ? max : highest};
}

} // namespace

PluginRegistry& PluginRegistry::instance()
{
    static PluginRegistry registry;
    return registry;
}

PluginRegistry::PluginRegistry()
    : logger(QStringLiteral("Plugins"))
{
    // Plugins unregister their services when they go, also at exit: the registries
    // they use must be built first, so that they are destroyed after this one.
    io::IoRegistry::instance();
    PluginActionRegistry::instance();
}

PluginRegistry::~PluginRegistry() = default;

// Looks only at the direct subfolders of each plugin folder, by name without regard to case.
// Calling it again adds new plugins, while those already held at the same or a newer version are
// skipped. The signal comes once, after all folders, even if some manifests failed.
void PluginRegistry::load()
{
    auto [paths, writable] = plugin_folders();
    for ( const QString& path : paths )
    {
        const bool user_installed = path == writable;
        QDir folder(path);
        const auto entries = folder.entryInfoList(QDir::Dirs | QDir::Readable | QDir::NoDotAndDotDot,
                                                  QDir::Name | QDir::IgnoreCase);
        for ( const QFileInfo& entry : entries )
        {
            QDir plugin_dir(entry.absoluteFilePath());
            if ( plugin_dir.exists(QStringLiteral("plugin.json")) )
                load_plugin(plugin_dir.absoluteFilePath(QStringLiteral("plugin.json")), user_installed);
        }
    }
    Q_EMIT loaded();
}

// Returns true only when the plugin was stored. Until the last step everything is gathered in a
// local PluginData, so an early return leaves the plugins already held as they were.
bool PluginRegistry::load_plugin(const QString& path, bool user_installed)
{
    // Set before the first check so that the messages of this load, including those from the
    // service and setting loaders, carry the manifest's path.
    logger.source_detail = path;

    QFileInfo info(path);
    QFile file(path);
    if ( !info.exists() || !info.isFile() || !info.isReadable() || !file.open(QFile::ReadOnly) )
    {
        logger.log(QStringLiteral("Cannot read plugin file"), Warning);
        return false;
    }

    QJsonParseError error;
    QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    if ( error.error != QJsonParseError::NoError )
    {
        logger.log(QStringLiteral("Invalid plugin file: ") + error.errorString(), Warning);
        return false;
    }
    if ( !json.isObject() )
    {
        logger.log(QStringLiteral("Invalid plugin file: not an object"), Warning);
        return false;
    }
    QJsonObject object = json.object();

    PluginData data;
    data.dir = info.absoluteDir();
    // The id is the name of the containing folder, not a manifest entry, so equally named folders
    // in different locations compete for one place.
    data.id = data.dir.dirName();
    QJsonValue version = object[QLatin1String("version")];
    // An absent, fractional or non-numeric version stays 0: 2.5 is read as 0, while 2 and 2.0 are
    // both read as 2.
    if ( version.isDouble() && version.toDouble() == double(version.toInteger()) )
        data.version = version.toInt();

    auto existing = names_.find(data.id);
    if ( existing != names_.end() )
    {
        const Plugin* old = plugins_[existing->second].get();
        // Equal versions are refused too, so the copy scanned first wins a tie. With version 2
        // held, another 2 or a 1 is skipped, and a 3 goes on to the next check.
        if ( old->data().version >= data.version )
        {
            logger.log(QStringLiteral("Skipping Plugin (newer version exists)"), app::log::Info);
            return false;
        }
        // Replacing a plugin destroys it together with its services, so one that is switched on is
        // kept even when a newer version turns up.
        if ( old->enabled() )
        {
            logger.log(QStringLiteral("Skipping Plugin (older version is currently enabled)"), app::log::Info);
            return false;
        }
    }

    data.engine_name = object[QLatin1String("engine")].toString();
    for ( const auto& engine : app::scripting::ScriptEngineFactory::instance().engines() )
    {
        if ( engine->slug() == data.engine_name )
        {
            data.engine = engine.get();
            break;
        }
    }
    // This is only a warning: the plugin is still stored and can be listed, but with a null engine
    // neither enable() nor run_script() gets past its first check.
    if ( !data.engine )
        logger.log(QStringLiteral("Plugin refers to an unknown engine ") + data.engine_name, Warning);

    data.name = object[QLatin1String("name")].toString(data.id);
    data.author = object[QLatin1String("author")].toString();
    // Must be read before the services are loaded, since an action without an icon of its own
    // takes this one.
    data.icon = object[QLatin1String("icon")].toString();
    data.description = object[QLatin1String("description")].toString();

    QJsonArray services = object[QLatin1String("services")].toArray();
    if ( services.isEmpty() )
    {
        logger.log(QStringLiteral("Plugin does not provide any services"), Warning);
        return false;
    }
    for ( const QJsonValue& service : services )
    {
        if ( !service.isObject() )
            logger.log(QStringLiteral("Skipping invalid service"), Warning);
        else
            load_service(service.toObject(), data);
    }
    if ( data.services.empty() )
    {
        logger.log(QStringLiteral("Plugin does not provide any valid services"), Warning);
        return false;
    }

    // The data is moved from here on, so the id has to be read back from the plugin. The iterator
    // found earlier is still valid because nothing has changed the name table since.
    auto plugin = std::make_unique<Plugin>(std::move(data), user_installed);
    if ( existing != names_.end() )
    {
        // The new version takes over the old one's slot, so the stored index stays right. The old
        // Plugin is destroyed here, and pointers to it obtained from plugin() end with it.
        plugins_[existing->second] = std::move(plugin);
    }
    else
    {
        // The index is taken before the plugin is appended, so the size is exactly the position it
        // will get: with three plugins held, the new one is number 3.
        names_[plugin->data().id] = int(plugins_.size());
        plugins_.push_back(std::move(plugin));
    }
    return true;
}

// Appends at most one service, and only once it is complete; a rejected one leaves the data
// untouched. The service's plugin pointer is not set here but by the Plugin constructor.
void PluginRegistry::load_service(const QJsonObject& object, PluginData& data) const
{
    const QString type = object[QLatin1String("type")].toString();
    if ( type == QLatin1String("action") )
    {
        PluginScript script = load_script(object[QLatin1String("script")].toObject());
        if ( !script.valid() )
        {
            logger.log(QStringLiteral("Skipping action with invalid script"), Warning);
            return;
        }
        auto action = std::make_unique<ActionService>();
        action->script = std::move(script);
        action->label = object[QLatin1String("label")].toString();
        action->tooltip = object[QLatin1String("tooltip")].toString();
        action->icon = object[QLatin1String("icon")].toString();
        if ( action->icon.isEmpty() )
            action->icon = data.icon;
        data.services.push_back(std::move(action));
    }
    else if ( type == QLatin1String("format") )
    {
        auto format = std::make_unique<IoService>();
        format->save = load_script(object[QLatin1String("save")].toObject());
        format->open = load_script(object[QLatin1String("open")].toObject());
        // One valid script is enough: a format with only "open" can be read but not saved, as
        // IoFormat reports from the same validity test.
        if ( !format->save.valid() && !format->open.valid() )
        {
            logger.log(QStringLiteral("Skipping format service with no open nor save"), Warning);
            return;
        }
        format->format_name = object[QLatin1String("name")].toString();
        for ( const QJsonValue& value : object[QLatin1String("extensions")].toArray() )
        {
            // A value that is not a string becomes empty and is dropped. One leading dot is
            // removed, so ".tar.gz" becomes "tar.gz", while a lone "." ends up empty and is
            // dropped as well.
            QString extension = value.toString();
            if ( extension.startsWith(QLatin1Char('.')) )
            {
                logger.log(QStringLiteral("Format extensions should not have the leading dot"), Warning);
                extension.remove(0, 1);
            }
            if ( extension.isEmpty() )
                logger.log(QStringLiteral("Empty extension"), Warning);
            else
                format->extensions.push_back(extension);
        }
        if ( format->extensions.isEmpty() )
        {
            logger.log(QStringLiteral("Skipping format service with no extensions"), Warning);
            return;
        }
        format->auto_open = object[QLatin1String("auto_open")].toBool(true);
        format->slug = object[QLatin1String("slug")].toString();
        // Taking the first extension relies on the check above that the list is not empty.
        if ( format->slug.isEmpty() )
            format->slug = format->extensions.front();
        data.services.push_back(std::move(format));
    }
    else
    {
        logger.log(QStringLiteral("Skipping invalid service type ") + type, Warning);
    }
}

// Missing or mistyped entries become empty strings instead of errors, so an absent script object
// yields a script whose valid() is false. The callers decide what that means for the service.
PluginScript PluginRegistry::load_script(const QJsonObject& object) const
{
    PluginScript script;
    script.module = object[QLatin1String("module")].toString();
    script.function = object[QLatin1String("function")].toString();
    for ( const QJsonValue& setting : object[QLatin1String("settings")].toArray() )
        load_setting(setting.toObject(), script);
    return script;
}

void PluginRegistry::load_setting(const QJsonObject& object, PluginScript& script) const
{
    using app::settings::Setting;

    const QString type = object[QLatin1String("type")].toString();
    const QString name = object[QLatin1String("name")].toString();
    // The name is required, as the label falls back to it and a setting without one could not be
    // told apart in the values handed to the script.
    if ( name.isEmpty() )
    {
        logger.log(QStringLiteral("Skipping setting with no name"), Warning);
        return;
    }
    const QString label = object[QLatin1String("label")].toString(name);
    const QString description = object[QLatin1String("description")].toString();
    const QJsonValue default_value = object[QLatin1String("default")];

    if ( type == QLatin1String("info") )
    {
        script.settings.emplace_back(name, label, description);
    }
    else if ( type == QLatin1String("bool") )
    {
        script.settings.emplace_back(name, label, description, default_value.toBool());
    }
    else if ( type == QLatin1String("int") )
    {
        auto [min, max] = number_limits(object, true);
        // The two zeros only fill the constructor's range and are replaced by the next lines,
        // which can also express an open range. A default that is not a whole number, such as 2.5,
        // becomes 0, and it is not checked against the limits here.
        Setting setting(name, label, description, default_value.toInt(), 0, 0);
        setting.min = min;
        setting.max = max;
        script.settings.push_back(std::move(setting));
    }
    else if ( type == QLatin1String("float") )
    {
        auto [min, max] = number_limits(object, false);
        Setting setting(name, label, description, float(default_value.toDouble()), 0.f, 0.f);
        setting.min = min;
        setting.max = max;
        script.settings.push_back(std::move(setting));
    }
    else if ( type == QLatin1String("string") )
    {
        script.settings.emplace_back(name, label, description, default_value.toString());
    }
    else if ( type == QLatin1String("choice") )
    {
        // The default is passed on as it stands, without checking that it is among the choices.
        script.settings.emplace_back(name, label, description, Setting::String, default_value.toVariant(),
                                     load_choices(object[QLatin1String("choices")]));
    }
    else if ( type == QLatin1String("color") )
    {
        script.settings.emplace_back(name, label, description, Setting::Color, default_value.toVariant());
    }
    else
    {
        logger.log(QStringLiteral("Unknown type %1 for plugin setting %2").arg(type, name), Warning);
    }
}

// Maps the text of each choice to its value. An object gives both, while an array item serves as
// its own text, so the number 2 becomes "2" with value 2. Any other value gives an empty map. The
// map sorts by text, so the manifest's order is lost, and of array items with the same text the
// last one stays.
QVariantMap PluginRegistry::load_choices(const QJsonValue& value) const
{
    QVariantMap choices;
    if ( value.isObject() )
    {
        const QJsonObject object = value.toObject();
        for ( auto it = object.begin(); it != object.end(); ++it )
            choices[it.key()] = it.value().toVariant();
    }
    else if ( value.isArray() )
    {
        for ( const QJsonValue& item : value.toArray() )
        {
            QVariant choice = item.toVariant();
            choices[choice.toString()] = choice;
        }
    }
    return choices;
}

// Gives null for an unknown id. The registry keeps ownership of the plugin.
Plugin* PluginRegistry::plugin(const QString& id) const
{
    auto found = names_.find(id);
    return found == names_.end() ? nullptr : plugins_[found->second].get();
}

// Null is allowed and takes the executor away: scripts then fail with a log message, and
// global_parameter() returns an invalid variant.
void PluginRegistry::set_executor(Executor* executor)
{
    executor_ = executor;
}

QVariant PluginRegistry::global_parameter(const QString& name) const
{
    return executor_ ? executor_->get_global(name) : QVariant();
}

} // namespace orvanth::plugin
