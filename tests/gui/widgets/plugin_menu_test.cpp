/*
 * Checks how the actions of plugins come and go in a menu and in the shortcut settings. Each test
 * loads small Python plugins, lets the menu follow them and then enables or disables them, looking
 * at both places after each step. The order of following, registering the menu and enabling
 * decides whether an action gets a shortcut entry. Removed actions are deleted later, so the tests
 * send the pending deletions themselves.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "app/settings/shortcut_settings.hpp"
#include "gui/widgets/plugin_menu.hpp"
#include "plugin/plugin_test_support.hpp"
#include "plugin/services.hpp"

using namespace orvanth;

namespace {

/// A plugins menu as the window has it: its shortcut group is made when the window
/// registers its menus, after the menu has begun following the plugins.
class PluginMenuShortcuts : public test::PluginTest
{
protected:
    // The plugins written by load() name the Python engine, so it has to exist before the first of
    // them is loaded.
    static void SetUpTestSuite()
    {
        test::ensure_python_engine();
    }

    void SetUp() override
    {
        test::PluginTest::SetUp();
        // The ampersand marks the mnemonic. The group is later looked up as "Plugins", without it.
        menu.setTitle(QStringLiteral("Plu&gins"));
    }

    void TearDown() override
    {
        // A test may have disabled a plugin already, in which case disable() is called on it a
        // second time here.
        for ( plugin::Plugin* loaded : loaded_plugins )
            loaded->disable();
        // No event loop runs in the test, so objects waiting for deletion are removed here, before
        // the base class cleans up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::PluginTest::TearDown();
    }

    // Writes a plugin with one action called "Run It" and loads it without enabling it. The id is
    // made unique for each call, while the name stays as given, because the action's name is built
    // from it.
    plugin::Plugin* load(const char* base, const QByteArray& name)
    {
        const QString id = unique_id(base);
        auto& registry = plugin::PluginRegistry::instance();
        EXPECT_TRUE(registry.load_plugin(write_plugin(folder.path(), id, R"({"engine": "python", "name": ")" + name +
            R"(", "services": [{"type": "action", "label": "Run It", "script": {"module": "m", "function": "f"}}]})"),
            false));
        loaded_plugins.push_back(registry.plugin(id));
        return loaded_plugins.back();
    }

    // Object names join the plugin's and the action's names in lower case: "Early Tools" with "Run
    // It" gives "action_plugin_early tools_run it". The result is null when there is no such
    // action.
    QAction* entry(const QString& name) const
    {
        return menu.findChild<QAction*>(name);
    }

    // Gives the names in the order of the group, or an empty list while the group does not exist.
    QStringList group_names()
    {
        QStringList names;
        if ( auto group = shortcuts.find_group(QStringLiteral("Plugins")) )
            for ( const app::settings::ShortcutAction* action : group->actions )
                names.push_back(action->name);
        return names;
    }

    QMenu menu;
    app::settings::ShortcutSettings shortcuts;
    std::vector<plugin::Plugin*> loaded_plugins;
};

TEST_F(PluginMenuShortcuts, AnActionEnabledLaterGetsTheUsersShortcutAndLosesItsEntryWhenDisabled)
{
    plugin::Plugin* early = load("early", "Early Tools");
    early->enable();
    // Following starts before the menu is registered, as in the window. The plugin enabled earlier
    // must still be in the group afterwards.
    gui::follow_plugin_actions(&menu, &shortcuts);
    shortcuts.add_menu(&menu, QString());
    EXPECT_EQ(group_names(), QStringList{QStringLiteral("action_plugin_early tools_run it")});

    // The user's shortcut for an action not there yet, as read from the settings file.
    const QString name = QStringLiteral("action_plugin_later tools_run it");
    // Asking for the name before its action exists gives an entry to fill in, which has to be
    // joined to the real action once that appears.
    app::settings::ShortcutAction* stored = shortcuts.action(name);
    stored->shortcut = QKeySequence(QStringLiteral("Ctrl+Alt+K"));
    stored->overridden = true;

    plugin::Plugin* later = load("later", "Later Tools");
    later->enable();
    ASSERT_TRUE(entry(name));
    EXPECT_EQ(entry(name)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+K")));
    EXPECT_EQ(group_names(), (QStringList{QStringLiteral("action_plugin_early tools_run it"), name}));
    EXPECT_EQ(shortcuts.get_actions().at(name).action, entry(name));

    later->disable();
    // The entry must go at once, before the action object itself is deleted, or the settings would
    // be left pointing to a deleted action.
    EXPECT_EQ(shortcuts.get_actions().count(name), 0u);
    EXPECT_EQ(group_names(), QStringList{QStringLiteral("action_plugin_early tools_run it")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(entry(name));
}

TEST_F(PluginMenuShortcuts, WithoutItsGroupAnActionGetsNoEntry)
{
    // add_menu is not called here, so there is no group. The action still appears in the menu but
    // gets no shortcut entry.
    gui::follow_plugin_actions(&menu, &shortcuts);
    plugin::Plugin* tools = load("nogroup", "Loose Tools");
    tools->enable();
    EXPECT_TRUE(entry(QStringLiteral("action_plugin_loose tools_run it")));
    EXPECT_EQ(shortcuts.get_actions().count(QStringLiteral("action_plugin_loose tools_run it")), 0u);
    // Disabling an action that never had an entry leaves the registry alone.
    tools->disable();
    EXPECT_TRUE(shortcuts.get_actions().empty());
}

} // namespace
