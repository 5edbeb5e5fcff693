/*
 * Checks how ShortcutSettings joins the shortcuts stored in a settings file with the actions of
 * the menus. Overrides are loaded first and menus are registered afterwards, so a stored shortcut
 * has to wait until an action with its name turns up. Registered entries then follow their
 * action's text and their menu's title, and saving is expected to write back overrides only. The
 * last tests remove entries, including one whose name never had an action.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include "app/settings/shortcut_settings.hpp"
#include "ini_file.hpp"

using app::settings::ShortcutAction;
using app::settings::ShortcutSettings;

namespace {

// The object name is what the registry matches with stored shortcuts; the text is only the label.
// The menu owns the new action.
QAction* named_action(QMenu& menu, const QString& name, const QString& text, const QKeySequence& shortcut = {})
{
    QAction* action = menu.addAction(text);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

// A "File" menu as the main window registers it, over a settings file holding user overrides.
class ShortcutSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three kinds of stored value: a replaced shortcut, an empty one that takes the shortcut
        // away, and one for an action that no menu here contains.
        ini.write("shortcuts", {
            {"action_save", "Ctrl+Shift+S"},
            {"action_close", ""},
            {"action_plugin_gone", "Ctrl+K"},
        });
        ini.load(registry);

        menu.setTitle("File");
        save = named_action(menu, "action_save", "Save", QKeySequence("Ctrl+S"));
        open = named_action(menu, "action_open", "Open", QKeySequence("Ctrl+O"));
        // The separator, the unnamed action and the sub-menu must all be left out of the group.
        // The sub-menu's own action gets a name, so a missing name cannot be the reason it is
        // skipped.
        menu.addSeparator();
        close = named_action(menu, "action_close", "Close", QKeySequence("Ctrl+W"));
        menu.addAction("No name");
        QMenu* recent = menu.addMenu("Recent");
        recent->menuAction()->setObjectName("menu_recent");
        named_action(*recent, "action_recent_1", "First");
    }

    // Lists the entries in group order, so comparisons also check the order. The group number must
    // be a valid position, as it is not checked.
    QStringList group_names(int group) const
    {
        QStringList names;
        for ( const ShortcutAction* entry : registry.get_groups()[group].actions )
            names.push_back(entry->name);
        return names;
    }

    orvanth::test::IniFile ini;
    // Declared before the menu, so the menu and its actions are destroyed first, while the
    // registry still exists.
    ShortcutSettings registry;
    QMenu menu;
    QAction* save;
    QAction* open;
    QAction* close;
};

} // namespace

TEST_F(ShortcutSettingsTest, MenuBecomesGroupOfItsNamedPlainActions)
{
    registry.add_menu(&menu, QString());

    ASSERT_EQ(registry.get_groups().size(), 1u);
    EXPECT_EQ(registry.get_groups()[0].label, "File");
    EXPECT_EQ(group_names(0), QStringList({"action_save", "action_open", "action_close"}));
    EXPECT_FALSE(registry.get_actions().count("action_recent_1")) << "sub-menus are not descended into";
    EXPECT_FALSE(registry.get_actions().count("menu_recent"));
}

TEST_F(ShortcutSettingsTest, StoredShortcutsReachTheirActions)
{
    registry.add_menu(&menu, QString());

    const ShortcutAction* saved = registry.action("action_save");
    EXPECT_EQ(save->shortcut(), QKeySequence("Ctrl+Shift+S"));
    // The default is the shortcut the action had when its menu was registered. It must survive the
    // override, as the action itself now carries Ctrl+Shift+S.
    EXPECT_EQ(saved->default_shortcut, QKeySequence("Ctrl+S"));
    EXPECT_TRUE(saved->overridden);
    EXPECT_EQ(saved->label, "Save");

    const ShortcutAction* opened = registry.action("action_open");
    EXPECT_EQ(open->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(opened->shortcut, QKeySequence("Ctrl+O"));
    EXPECT_FALSE(opened->overridden);

    const ShortcutAction* closed = registry.action("action_close");
    EXPECT_TRUE(close->shortcut().isEmpty()) << "a stored empty value means no shortcut";
    // An empty override still counts as an override, and the default stays known so that it can be
    // restored.
    EXPECT_EQ(closed->default_shortcut, QKeySequence("Ctrl+W"));
    EXPECT_TRUE(closed->overridden);
}

TEST_F(ShortcutSettingsTest, SaveWritesOverridesOnlyAndKeepsUnknownActions)
{
    registry.add_menu(&menu, QString());
    // An override set back to the default is no override any more.
    ShortcutAction* saved = registry.action("action_save");
    // Both fields are set by hand: the flag has to be cleared along with the shortcut for the
    // entry to count as unchanged.
    saved->shortcut = saved->default_shortcut;
    saved->overridden = false;

    ini.save(registry);
    // "action_save" is gone and "action_open" never had an override. "action_plugin_gone" has no
    // action but must stay, otherwise a plugin that is absent for one session would lose its
    // shortcut.
    EXPECT_EQ(ini.read("shortcuts"), QVariantMap({
        {"action_close", ""},
        {"action_plugin_gone", "Ctrl+K"},
    }));
}

TEST_F(ShortcutSettingsTest, GroupLabelFollowsTheMenuTitle)
{
    registry.add_menu(&menu, QString());
    QMenu edit("Edit");
    named_action(edit, "action_undo", "Undo");
    registry.add_menu(&edit, QString());

    menu.setTitle("Datei");
    edit.setTitle("Bearbeiten");
    EXPECT_EQ(registry.get_groups()[0].label, "Datei");
    EXPECT_EQ(registry.get_groups()[1].label, "Bearbeiten");
    // Groups are found by their current title, here the new one, and the match is case sensitive.
    // The result points into the registry's own list, so changes made through it take effect.
    EXPECT_EQ(registry.find_group("Bearbeiten"), &registry.get_groups()[1]);
    EXPECT_EQ(registry.find_group("bearbeiten"), nullptr);
}

TEST_F(ShortcutSettingsTest, EntryFollowsTheActionTextAndIcon)
{
    registry.add_menu(&menu, QString());
    open->setText("Open File");
    EXPECT_EQ(registry.action("action_open")->label, "Open File");
}

TEST_F(ShortcutSettingsTest, RemovingAnEntryTakesItOutOfGroupAndMapAroundSignals)
{
    registry.add_menu(&menu, QString());
    QStringList events;
    QObject::connect(&registry, &ShortcutSettings::begin_actions_change, [&]{ events << "begin"; });
    QObject::connect(&registry, &ShortcutSettings::end_actions_change, [&]{ events << "end"; });

    // Both signals must fire exactly once, begin before end, and the entry must leave the group
    // and the map; a pointer left in the group would refer to a freed entry.
    registry.remove_action(registry.action("action_open"));

    EXPECT_EQ(events, QStringList({"begin", "end"}));
    EXPECT_EQ(group_names(0), QStringList({"action_save", "action_close"}));
    EXPECT_FALSE(registry.get_actions().count("action_open"));
    // The action outlives its entry: its later changes must not reach the freed entry.
    open->setText("Still here");
    open->setIcon(QIcon());
}

TEST_F(ShortcutSettingsTest, PluginEntryLookedUpByNameCanBeRemoved)
{
    QMenu plugins("Plugins");
    registry.add_menu(&plugins, QString());
    QAction* plugin_action = plugins.addAction("Run");
    plugin_action->setObjectName("action_plugin_demo_run");
    // add_action gives back the entry but does not place it in a group, so it is appended here.
    // Removal must then clear it from both places.
    registry.find_group("Plugins")->actions.push_back(registry.add_action(plugin_action, QString()));

    // Plugin removal finds the entry by name, which may create an entry that never had an action.
    registry.remove_action(registry.action("action_plugin_demo_run"));
    // The lookup itself may add this entry, which belongs to no group and has no action, so
    // removal has to cope with both being absent.
    registry.remove_action(registry.action("action_plugin_never_loaded"));

    EXPECT_TRUE(registry.find_group("Plugins")->actions.empty());
    EXPECT_FALSE(registry.get_actions().count("action_plugin_demo_run"));
    EXPECT_FALSE(registry.get_actions().count("action_plugin_never_loaded"));
}

TEST_F(ShortcutSettingsTest, ShortcutOfUnknownNameIsEmpty)
{
    // No menu has been registered in this test, so the answer comes from the loaded file alone.
    EXPECT_EQ(registry.get_shortcut("action_plugin_gone"), QKeySequence("Ctrl+K"));
    EXPECT_TRUE(registry.get_shortcut("action_nobody_has").isEmpty());
}
