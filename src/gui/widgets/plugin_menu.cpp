/*
 * Fills a menu with the enabled plugin actions, then keeps it in step with the registry through
 * its added and removed signals. An entry is found again by the service stored in its data, which
 * gives a new action its place among the others. Shortcut settings are optional, and the shortcut
 * steps are skipped without them.
 */
#include "gui/widgets/plugin_menu.hpp"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "app/settings/shortcut_settings.hpp"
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

QAction* add_entry(QMenu* menu, plugin::ActionService* service, plugin::ActionService* before)
{
    QAction* action = plugin::PluginActionRegistry::make_qaction(service);
    action->setParent(menu);
    // Without an entry for `before`, entry_of() gives null and insertAction() then appends at the
    // end.
    menu->insertAction(entry_of(menu, before), action);
    return action;
}

} // namespace

void follow_plugin_actions(QMenu* menu, app::settings::ShortcutSettings* shortcuts)
{
    auto& registry = plugin::PluginActionRegistry::instance();
    // The actions there now get their entries with the rest of the menu, when the window
    // registers its menus.
    for ( plugin::ActionService* service : registry.enabled() )
        add_entry(menu, service, nullptr);

    // Null from the start when no settings are given, and null once they are destroyed, so both
    // handlers test it.
    QPointer<app::settings::ShortcutSettings> guard(shortcuts);
    QObject::connect(&registry, &plugin::PluginActionRegistry::action_added, menu,
        [menu, guard](plugin::ActionService* service, plugin::ActionService* before) {
            QAction* action = add_entry(menu, service, before);
            if ( !guard )
                return;
            // iconText() drops the mnemonic mark: a menu titled "&Plugins" looks for the group
            // "Plugins".
            if ( app::settings::ShortcutGroup* group = guard->find_group(menu->menuAction()->iconText()) )
                group->actions.push_back(guard->add_action(action, QString()));
        });
    // Entries delete themselves when their service is disabled; the shortcut entry goes here.
    QObject::connect(&registry, &plugin::PluginActionRegistry::action_removed, menu,
        [guard](plugin::ActionService* service) {
            if ( !guard )
                return;
            const QString name = plugin::PluginActionRegistry::action_name(service);
            if ( guard->get_actions().count(name) )
                guard->remove_action(guard->action(name));
        });
}

} // namespace orvanth::gui
