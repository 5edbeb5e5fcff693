/*
 * Holds a list of declared settings beside a map of raw values keyed by slug. The map may contain
 * text from the file or numbers out of range, so reads of declared settings go through
 * Setting::get_variant(), which converts nothing in the map itself. Keys loaded without a
 * declaration wait in the map until define() declares them.
 */
#include "app/settings/settings_group.hpp"

#include <set>

#include "app/settings/settings_group_widget.hpp"

namespace app::settings {

SettingsGroup::SettingsGroup(QString slug, utils::TranslatedString label, QString icon,
                             std::vector<Setting> settings)
    : group_slug(std::move(slug)), group_label(std::move(label)), group_icon(std::move(icon)),
      settings(std::move(settings))
{}

SettingsGroup::SettingsGroup(std::vector<Setting> settings)
    : settings(std::move(settings))
{}

QString SettingsGroup::slug() const
{
    return group_slug;
}

QString SettingsGroup::label() const
{
    return group_label.translated();
}

QIcon SettingsGroup::icon() const
{
    return QIcon::fromTheme(group_icon);
}

void SettingsGroup::load(QSettings& file)
{
    const QStringList keys = file.childKeys();
    // Starts with every key of the section; the loop strikes out the declared ones, and what
    // remains is kept as undeclared.
    std::set<QString> undeclared(keys.begin(), keys.end());

    for ( const Setting& setting : settings )
    {
        undeclared.erase(setting.slug);
        values[setting.slug] = file.value(setting.slug, setting.default_value);
        // The callback sees the value the code will read: of the right type, within range.
        if ( setting.side_effects )
            setting.side_effects(setting.get_variant(values));
    }

    for ( const QString& key : undeclared )
        values[key] = file.value(key);
}

void SettingsGroup::save(QSettings& file)
{
    // Writes the value the code reads, not the raw one, so an out-of-range number from the file is
    // replaced by its clamped form and unset options are written with their defaults.
    for ( const Setting& setting : settings )
        file.setValue(setting.slug, setting.get_variant(values));
}

QWidget* SettingsGroup::make_widget(QWidget* parent)
{
    return new SettingsGroupWidget(this, parent);
}

bool SettingsGroup::has_visible_settings() const
{
    for ( const Setting& setting : settings )
        if ( setting.type != Setting::Internal )
            return true;
    return false;
}

// The result points into the vector, so it must not be kept across define(), whose push_back may
// move the elements.
const Setting* SettingsGroup::find(const QString& slug) const
{
    for ( const Setting& setting : settings )
        if ( setting.slug == slug )
            return &setting;
    return nullptr;
}

QVariant SettingsGroup::get_variant(const QString& slug) const
{
    if ( const Setting* setting = find(slug) )
        return setting->get_variant(values);
    return {};
}

bool SettingsGroup::set_variant(const QString& slug, const QVariant& value)
{
    const Setting* setting = find(slug);
    if ( !setting || !setting->valid_variant(value) )
        return false;

    // The type is checked before the range: with limits 0 to 10, a value of 15 is accepted, stored
    // as 10, and the callback also gets 10.
    QVariant stored = setting->clamped(value);
    values[slug] = stored;
    if ( setting->side_effects )
        setting->side_effects(stored);
    return true;
}

QVariant SettingsGroup::get_default(const QString& slug) const
{
    if ( const Setting* setting = find(slug) )
        return setting->default_value;
    return {};
}

QVariant SettingsGroup::define(const QString& slug, const QVariant& default_value)
{
    if ( const Setting* setting = find(slug) )
        return setting->get_variant(values);

    // Once declared, the key is written by save() and its first default stays: with nothing
    // stored, define("a", 1) followed by define("a", 2) returns 1 both times.
    settings.push_back(Setting(slug, {}, {}, Setting::Internal, default_value));
    auto it = values.find(slug);
    if ( it != values.end() )
        return *it;
    return default_value;
}

} // namespace app::settings
