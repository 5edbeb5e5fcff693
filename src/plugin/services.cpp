/*
 * Connects an enabled plugin service to the rest of the program. An action enters a sorted list
 * whose signals report its place in the menu, and triggering it collects settings and hands its
 * script to the plugin. A format is registered as an IoFormat object instead. Disabling undoes
 * either, and for an action it also emits a signal on which the menu entries made here delete
 * themselves.
 */
#include "plugin/services.hpp"

#include <algorithm>

#include <QAction>

#include "app/settings/widget_builder.hpp"
#include "io/io_registry.hpp"
#include "plugin/io_format.hpp"
#include "plugin/plugin_registry.hpp"

namespace orvanth::plugin {

QIcon ActionService::service_icon() const
{
    return plugin->make_icon(icon);
}

void ActionService::enable()
{
    PluginActionRegistry::instance().add_action(this);
}

void ActionService::disable()
{
    PluginActionRegistry::instance().remove_action(this);
    Q_EMIT disabled();
}

void ActionService::trigger() const
{
    // A script without settings skips the dialog and runs with an empty map; a dialog that returns
    // false ends the call before the script starts.
    QVariantMap values;
    if ( !script.settings.empty() &&
         !app::settings::WidgetBuilder().show_dialog(script.settings, values, plugin->data().name, nullptr) )
        return;

    const PluginRegistry& registry = PluginRegistry::instance();
    plugin->run_script(script, {
        registry.global_parameter(QStringLiteral("window")),
        registry.global_parameter(QStringLiteral("document")),
        values,
    });
}

IoService::~IoService()
{
    disable();
}

QIcon IoService::service_icon() const
{
    return QIcon::fromTheme(QStringLiteral("document-save"));
}

void IoService::enable()
{
    // Overwriting the pointer would leave the earlier format registered with nothing here able to
    // remove it.
    if ( format )
        disable();
    format = static_cast<IoFormat*>(io::IoRegistry::instance().register_object(std::make_unique<IoFormat>(this)));
}

void IoService::disable()
{
    if ( !format )
        return;
    // Documents opened or saved through it keep a guarded pointer, which now clears.
    io::IoRegistry::instance().unregister(format);
    format = nullptr;
}

PluginActionRegistry& PluginActionRegistry::instance()
{
    static PluginActionRegistry registry;
    return registry;
}

bool PluginActionRegistry::compare(const ActionService* a, const ActionService* b)
{
    const QString& id_a = a->plugin->data().id;
    const QString& id_b = b->plugin->data().id;
    if ( id_a != id_b )
        return id_a < id_b;
    if ( a->label != b->label )
        return a->label < b->label;
    // std::less orders any two pointers, so actions with equal id and label still have distinct
    // places and find can tell them apart.
    return std::less<const ActionService*>()(a, b);
}

std::vector<ActionService*>::iterator PluginActionRegistry::find(const ActionService* action)
{
    // The binary search relies on the id and label staying unchanged while an action is listed.
    return std::lower_bound(enabled_.begin(), enabled_.end(), action,
                            [](const ActionService* a, const ActionService* b) { return compare(a, b); });
}

void PluginActionRegistry::add_action(ActionService* action)
{
    auto it = find(action);
    if ( it != enabled_.end() && *it == action )
        return;
    // With labels A and C of one plugin listed, adding B puts it at index 1, and the advanced
    // iterator then yields C as the sibling.
    it = enabled_.insert(it, action);
    ++it;
    ActionService* sibling_before = it == enabled_.end() ? nullptr : *it;
    Q_EMIT action_added(action, sibling_before);
}

void PluginActionRegistry::remove_action(ActionService* action)
{
    auto it = find(action);
    if ( it == enabled_.end() || *it != action )
        return;
    enabled_.erase(it);
    Q_EMIT action_removed(action);
}

QAction* PluginActionRegistry::make_qaction(ActionService* action)
{
    auto qaction = new QAction();
    qaction->setIcon(action->service_icon());
    qaction->setText(action->label.isEmpty() ? action->plugin->data().name : action->label);
    qaction->setToolTip(action->tooltip);
    QObject::connect(qaction, &QAction::triggered, action, &ActionService::trigger);
    // The entry has no parent; deleteLater waits for the event loop, so an entry can disable its
    // own action while it is being triggered.
    QObject::connect(action, &ActionService::disabled, qaction, &QObject::deleteLater);
    qaction->setData(QVariant::fromValue(action));
    qaction->setObjectName(action_name(action));
    return qaction;
}

QString PluginActionRegistry::action_name(const ActionService* action)
{
    return QStringLiteral("action_plugin_") + action->plugin->data().name.toLower() +
           QLatin1Char('_') + action->label.toLower();
}

} // namespace orvanth::plugin
