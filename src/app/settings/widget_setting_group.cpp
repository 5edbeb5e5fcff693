/*
 * Passes each call on to its members in the order they were added, so a dialog can drive them as
 * one. An empty group does nothing. Being a WidgetSettingBase itself, a group can hold other
 * groups.
 */
#include "app/settings/widget_setting_group.hpp"

namespace app::settings {

WidgetSettingGroup::~WidgetSettingGroup()
{
    // Last added first, the reverse of their construction.
    while ( !settings.empty() )
        settings.pop_back();
}

void WidgetSettingGroup::define()
{
    for ( const auto& setting : settings )
        setting->define();
}

void WidgetSettingGroup::load()
{
    for ( const auto& setting : settings )
        setting->load();
}

void WidgetSettingGroup::save()
{
    for ( const auto& setting : settings )
        setting->save();
}

void WidgetSettingGroup::reset()
{
    for ( const auto& setting : settings )
        setting->reset();
}

} // namespace app::settings
