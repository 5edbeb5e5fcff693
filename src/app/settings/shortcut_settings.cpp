/*
 * Keeps one entry per action name, filled from two sides: load() creates or marks entries from the
 * file, and add_action() ties an entry to a live QAction. An override loaded before the action is
 * registered is put on the QAction at registration. Groups hold plain pointers to entries owned by
 * the map, so removal has to clear both.
 */
#include "app/settings/shortcut_settings.hpp"

#include <algorithm>

#include <QMenu>
#include <QSettings>

#include "app/widgets/keyboard_settings_widget.hpp"

namespace app::settings {

ShortcutSettings::ShortcutSettings() = default;

// The followers capture addresses of map entries, and the map is destroyed before the QObject base
// would drop its connections, so they are cut here first.
ShortcutSettings::~ShortcutSettings()
{
    for ( auto& [name, entry] : actions )
        disconnect(entry.follower);
}

QString ShortcutSettings::slug() const
{
    return QStringLiteral("shortcuts");
}

QString ShortcutSettings::label() const
{
    return QObject::tr("Keyboard Shortcuts");
}

QIcon ShortcutSettings::icon() const
{
    return QIcon::fromTheme(QStringLiteral("input-keyboard"));
}

void ShortcutSettings::load(QSettings& settings)
{
    const QStringList keys = settings.childKeys();
    for ( const QString& key : keys )
    {
        ShortcutAction* entry = action(key);
        entry->overridden = true;
        entry->shortcut = QKeySequence(settings.value(key).toString(), QKeySequence::PortableText);
    }
}

void ShortcutSettings::save(QSettings& settings)
{
    for ( const auto& [name, entry] : actions )
    {
        // An action without an override leaves no key behind, so the shortcut set in the code
        // applies again at the next start.
        if ( entry.overridden )
            settings.setValue(name, entry.shortcut.toString(QKeySequence::PortableText));
        else
            settings.remove(name);
    }
}

QWidget* ShortcutSettings::make_widget(QWidget* parent)
{
    return new KeyboardSettingsWidget(this, parent);
}

void ShortcutSettings::add_menu(QMenu* menu, const QString& prefix)
{
    QAction* menu_action = menu->menuAction();
    ShortcutGroup* group = add_group(menu_action->iconText());

    const auto menu_actions = menu->actions();
    for ( QAction* item : menu_actions )
    {
        // The object name is the entry's key, so unnamed actions cannot be registered. Submenus
        // are skipped, not descended into.
        if ( item->isSeparator() || item->menu() || item->objectName().isEmpty() )
            continue;
        group->actions.push_back(add_action(item, prefix));
    }

    // The registry is the context: the title follower goes away with it or with the menu.
    connect(menu_action, &QAction::changed, this, [group, menu_action]{
        group->label = menu_action->iconText();
    });
}

ShortcutGroup* ShortcutSettings::add_group(const QString& label)
{
    groups.push_back(ShortcutGroup{label, {}});
    return &groups.back();
}

ShortcutAction* ShortcutSettings::add_action(QAction* qaction, const QString& prefix)
{
    Q_EMIT begin_actions_change();

    ShortcutAction* entry = action(prefix + qaction->objectName());
    entry->icon = qaction->icon();
    entry->label = qaction->iconText();
    // The default has to be read before an override replaces it on the QAction: with Ctrl+S in the
    // code and Ctrl+D in the file, the default stays Ctrl+S and the action gets Ctrl+D.
    entry->default_shortcut = qaction->shortcut();
    if ( entry->overridden )
        qaction->setShortcut(entry->shortcut);
    else
        entry->shortcut = qaction->shortcut();
    entry->action = qaction;

    // Registering a name again would otherwise leave the old action's follower writing to this
    // entry too.
    disconnect(entry->follower);
    entry->follower = connect(qaction, &QAction::changed, this, [entry, qaction]{
        entry->icon = qaction->icon();
        entry->label = qaction->iconText();
    });

    Q_EMIT end_actions_change();
    return entry;
}

ShortcutAction* ShortcutSettings::action(const QString& name)
{
    auto it = actions.find(name);
    if ( it == actions.end() )
    {
        it = actions.emplace(name, ShortcutAction{}).first;
        it->second.name = name;
    }
    return &it->second;
}

const ShortcutSettings::GroupList& ShortcutSettings::get_groups() const
{
    return groups;
}

const ShortcutSettings::ActionMap& ShortcutSettings::get_actions() const
{
    return actions;
}

QKeySequence ShortcutSettings::get_shortcut(const QString& name) const
{
    // Looks up without action(), which would add an empty entry for an unknown name.
    auto it = actions.find(name);
    if ( it == actions.end() )
        return {};
    return it->second.shortcut;
}

ShortcutGroup* ShortcutSettings::find_group(const QString& label)
{
    for ( auto& group : groups )
        if ( group.label == label )
            return &group;
    return nullptr;
}

void ShortcutSettings::remove_action(ShortcutAction* entry)
{
    Q_EMIT begin_actions_change();

    // The entry knows its own key: one made by action() has no QAction to name it.
    const QString name = entry->name;

    // The group's pointer goes first, because erasing the map entry below destroys the object it
    // points to.
    for ( auto& group : groups )
    {
        auto it = std::find(group.actions.begin(), group.actions.end(), entry);
        if ( it != group.actions.end() )
        {
            group.actions.erase(it);
            break;
        }
    }

    auto found = actions.find(name);
    // The address check spares a registered entry that merely shares the name. After the erase the
    // caller's pointer is dangling.
    if ( found != actions.end() && &found->second == entry )
    {
        disconnect(entry->follower);
        actions.erase(found);
    }

    Q_EMIT end_actions_change();
}

} // namespace app::settings
