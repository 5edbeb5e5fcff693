#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QSettings>

#include "app/settings/custom_settings_group_base.hpp"
#include "app/settings/setting.hpp"

namespace app::settings {

/// Registry of every settings group, loaded from and saved to "settings.ini".
class Settings
{
public:
    using GroupList = std::vector<std::unique_ptr<CustomSettingsGroupBase>>;

    static Settings& instance();

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// Lookups by slug keep reaching the first group registered under it.
    void add_group(std::unique_ptr<CustomSettingsGroupBase> group);
    void add_group(QString slug, utils::TranslatedString label, const QString& icon,
                   std::vector<Setting> settings);

    /// Loads every group from the application's settings file.
    void load();
    /// Saves every group to the application's settings file.
    /// Returns false, and logs why, when the file could not be written.
    bool save();

    void load(QSettings& file);
    /// Returns false, and logs why, when `file` could not be written.
    bool save(QSettings& file);

    QVariant get_value(const QString& group, const QString& slug) const;
    QVariant get_default(const QString& group, const QString& slug) const;
    bool set_value(const QString& group, const QString& slug, const QVariant& value);
    QVariant define(const QString& group, const QString& slug, const QVariant& default_value);

    GroupList::const_iterator begin() const { return groups.begin(); }
    GroupList::const_iterator end() const { return groups.end(); }

    GroupList groups;
    QHash<QString, int> order;

private:
    Settings() = default;
    CustomSettingsGroupBase* group(const QString& slug) const;
};

template<class T>
T define(const QString& group, const QString& slug, const T& default_value)
{
    QVariant value = Settings::instance().define(group, slug, QVariant::fromValue(default_value));
    if ( QMetaType::canConvert(value.metaType(), QMetaType::fromType<T>()) )
        return value.value<T>();
    return default_value;
}

template<class T>
T get(const QString& group, const QString& slug, const T& default_value)
{
    QVariant value = Settings::instance().get_value(group, slug);
    if ( QMetaType::canConvert(value.metaType(), QMetaType::fromType<T>()) )
        return value.value<T>();
    return default_value;
}

template<class T>
T get(const QString& group, const QString& slug)
{
    return Settings::instance().get_value(group, slug).value<T>();
}

template<class T>
bool set(const QString& group, const QString& slug, const T& value)
{
    return Settings::instance().set_value(group, slug, QVariant::fromValue(value));
}

template<class T>
T get_default(const QString& group, const QString& slug)
{
    return Settings::instance().get_default(group, slug).value<T>();
}

} // namespace app::settings
