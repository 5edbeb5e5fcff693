/*
 * Restores and stores which plugins are enabled. Loading fills the plugin registry, then enables
 * the plugins whose ids are listed in the settings; saving rebuilds that list from the registry,
 * so what counts at that point is the state of the plugins themselves.
 */
#include "gui/settings/plugin_settings_group.hpp"

#include <QCoreApplication>
#include <QIcon>
#include <QSettings>

#include "gui/settings/plugin_settings_widget.hpp"
#include "plugin/plugin_registry.hpp"

namespace orvanth::gui::settings {

PluginSettingsGroup::PluginSettingsGroup(QStringList default_enabled)
    : enabled_(std::move(default_enabled))
{
}

QString PluginSettingsGroup::slug() const
{
    return QStringLiteral("plugins");
}

QString PluginSettingsGroup::label() const
{
    return QCoreApplication::translate("PluginSettingsGroup", "Plugins");
}

QIcon PluginSettingsGroup::icon() const
{
    return QIcon::fromTheme(QStringLiteral("system-software-install"));
}

void PluginSettingsGroup::load(QSettings& settings)
{
    auto& registry = plugin::PluginRegistry::instance();
    registry.load();
    // The list held so far is the fallback, so the constructor's defaults hold until a list has
    // been saved.
    enabled_ = settings.value(QStringLiteral("enabled"), enabled_).toStringList();
    for ( const auto& plugin : registry.plugins() )
        if ( enabled_.contains(plugin->data().id) )
            plugin->enable();
}

void PluginSettingsGroup::save(QSettings& settings)
{
    // Ids with no plugin in the registry drop out of the list here.
    enabled_.clear();
    for ( const auto& plugin : plugin::PluginRegistry::instance().plugins() )
        if ( plugin->enabled() )
            enabled_.push_back(plugin->data().id);
    settings.setValue(QStringLiteral("enabled"), enabled_);
}

QWidget* PluginSettingsGroup::make_widget(QWidget* parent)
{
    return new PluginSettingsWidget(parent);
}

} // namespace orvanth::gui::settings
