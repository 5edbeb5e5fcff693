/*
 * Routes reads and writes by group slug and option slug to the group registered under that slug,
 * and runs loading and saving over the registered groups, each within its own INI section. load()
 * reaches only groups already added, so registration has to come first. An unknown group gives an
 * empty value, false or the caller's default instead of an error.
 */
#include "app/settings/settings.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "app/application.hpp"
#include "app/log/log.hpp"
#include "app/settings/settings_group.hpp"

namespace app::settings {

namespace {

QString status_text(QSettings::Status status)
{
    switch ( status )
    {
        case QSettings::NoError: return QStringLiteral("no error");
        case QSettings::AccessError: return QStringLiteral("access denied");
        case QSettings::FormatError: return QStringLiteral("format error");
    }
    return QStringLiteral("unknown error");
}

// Both returns must build the result in place: a QSettings can be neither copied nor moved, so
// returning a named local would not compile. The fallback also serves when no application object
// exists.
QSettings open_settings_file()
{
    if ( auto application = qobject_cast<Application*>(QCoreApplication::instance()) )
        return application->qsettings();
    QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QSettings(QDir::cleanPath(QDir(root).absoluteFilePath(QStringLiteral("settings.ini"))),
                     QSettings::IniFormat);
}

} // namespace

Settings& Settings::instance()
{
    static Settings instance;
    return instance;
}

void Settings::add_group(std::unique_ptr<CustomSettingsGroupBase> group)
{
    QString slug = group->slug();
    // The index is taken before the push, so it is the position the group is about to get: 2 when
    // two are present. A repeated slug keeps the earlier index, yet its group is still stored,
    // loaded and saved. Reordering the list would make these indexes wrong.
    if ( !order.contains(slug) )
        order.insert(slug, int(groups.size()));
    groups.push_back(std::move(group));
}

void Settings::add_group(QString slug, utils::TranslatedString label, const QString& icon,
                         std::vector<Setting> settings)
{
    add_group(std::make_unique<SettingsGroup>(std::move(slug), std::move(label), icon, std::move(settings)));
}

void Settings::load()
{
    QSettings file = open_settings_file();
    load(file);
}

bool Settings::save()
{
    QSettings file = open_settings_file();
    return save(file);
}

void Settings::load(QSettings& file)
{
    for ( const auto& group : groups )
    {
        file.beginGroup(group->slug());
        group->load(file);
        file.endGroup();
    }
}

bool Settings::save(QSettings& file)
{
    for ( const auto& group : groups )
    {
        file.beginGroup(group->slug());
        group->save(file);
        file.endGroup();
    }

    // Write now rather than on destruction, so a failure can be told.
    file.sync();
    // status() keeps the first error this object met, so one from before the sync also returns
    // false.
    if ( file.status() != QSettings::NoError )
    {
        log::Log(QStringLiteral("Settings")).stream(log::Error)
            << "Could not save the settings to" << file.fileName() << ":" << status_text(file.status());
        return false;
    }
    return true;
}

CustomSettingsGroupBase* Settings::group(const QString& slug) const
{
    auto it = order.find(slug);
    if ( it == order.end() )
        return nullptr;
    return groups[*it].get();
}

QVariant Settings::get_value(const QString& group, const QString& slug) const
{
    if ( auto found = this->group(group) )
        return found->get_variant(slug);
    return {};
}

QVariant Settings::get_default(const QString& group, const QString& slug) const
{
    if ( auto found = this->group(group) )
        return found->get_default(slug);
    return {};
}

bool Settings::set_value(const QString& group, const QString& slug, const QVariant& value)
{
    if ( auto found = this->group(group) )
        return found->set_variant(slug, value);
    return false;
}

QVariant Settings::define(const QString& group, const QString& slug, const QVariant& default_value)
{
    // Without the group nothing gets declared, and the caller goes on with its own default.
    if ( auto found = this->group(group) )
        return found->define(slug, default_value);
    return default_value;
}

} // namespace app::settings
