#include "gui/widgets/plugin_menu.hpp"

#include <QAction>
#include <QMenu>

#include "plugin/services.hpp"

namespace orvanth::gui {

namespace {

QAction* entry_of(QMenu* menu, plugin::ActionService* service)
{
    if ( !service )
        return nullptr;
    for ( QAction* action : menu->actions() )
        if ( action->data().value<plugin::ActionService*>() == service )
            return action;
    return nullptr;
}

void add_entry(QMenu* menu, plugin::ActionService* service, plugin::ActionService* before)
{
    QAction* action = plugin::PluginActionRegistry::make_qaction(service);
    action->setParent(menu);
    menu->insertAction(entry_of(menu, before), action);
}

} // namespace

void follow_plugin_actions(QMenu* menu)
{
    auto& registry = plugin::PluginActionRegistry::instance();
    for ( plugin::ActionService* service : registry.enabled() )
        add_entry(menu, service, nullptr);
    QObject::connect(&registry, &plugin::PluginActionRegistry::action_added, menu,
        [menu](plugin::ActionService* service, plugin::ActionService* before) { add_entry(menu, service, before); });
    // Entries delete themselves when their service is disabled.
}

} // namespace orvanth::gui
