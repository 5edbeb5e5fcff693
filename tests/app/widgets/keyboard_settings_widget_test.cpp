/*
 * Drives the shortcuts page through its widgets and checks that an edit reaches the QAction, the
 * model and the INI file. The registry is filled from a menu, then builds the page; tests open the
 * in-place editor of a shortcut cell, change it and commit. Saving and loading the registry
 * through the scratch file shows which overrides are stored. Child widgets are found by object
 * name, so those names are part of what the tests rely on.
 */
#include <gtest/gtest.h>

#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>

#include "app/settings/shortcut_settings.hpp"
#include "app/widgets/clearable_keysequence_edit.hpp"
#include "ini_file.hpp"

using app::settings::ShortcutSettings;

namespace {

// The shortcuts page over a "File" menu with Save (Ctrl+S) and Open (Ctrl+O), edited like a user would.
class KeyboardSettingsWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        menu.setTitle("File");
        save = menu.addAction("Save");
        // The object name is the key of the action, both in registry lookups and in the file.
        save->setObjectName("action_save");
        save->setShortcut(QKeySequence("Ctrl+S"));
        QAction* open = menu.addAction("Open");
        open->setObjectName("action_open");
        open->setShortcut(QKeySequence("Ctrl+O"));
        // Comes after the names and shortcuts are set, because the registry takes these as its
        // defaults: "use default" later returns to Ctrl+S.
        registry.add_menu(&menu, QString());

        page.reset(registry.make_widget(nullptr));
        tree = page->findChild<QTreeView*>("tree_view");
        ASSERT_NE(tree, nullptr);
        page->show();
    }

    QModelIndex shortcut_of(int row) const
    {
        QAbstractItemModel* model = tree->model();
        // The parent is the File group, the only top-level row. Below it row 0 is Save and row 1
        // is Open, with the shortcut in column 1.
        return model->index(row, 1, model->index(0, 0));
    }

    // Opens the in-place editor on a shortcut, lets the test act on it, then commits as the view does.
    template<class Act>
    void edit_shortcut(int row, Act act)
    {
        QModelIndex index = shortcut_of(row);
        tree->edit(index);
        // Item views create their editors as children of the viewport. If none is found, the
        // ASSERT leaves only this helper and the calling test goes on.
        auto editor = tree->viewport()->findChild<ClearableKeysequenceEdit*>();
        ASSERT_NE(editor, nullptr);
        act(editor);
        // Calling the delegate directly commits the edit without depending on focus or key events.
        tree->itemDelegateForColumn(1)->setModelData(editor, tree->model(), index);
    }

    static void click(ClearableKeysequenceEdit* editor, const char* button)
    {
        editor->findChild<QToolButton*>(button)->click();
    }

    orvanth::test::IniFile ini;
    ShortcutSettings registry;
    QMenu menu;
    QAction* save;
    // Declared after the registry and the menu, so the page is destroyed before the objects it was
    // built on.
    std::unique_ptr<QWidget> page;
    QTreeView* tree = nullptr;
};

} // namespace

TEST_F(KeyboardSettingsWidgetTest, TypedShortcutReachesActionAndFile)
{
    edit_shortcut(0, [](ClearableKeysequenceEdit* editor){
        EXPECT_EQ(editor->key_sequence(), QKeySequence("Ctrl+S"));
        editor->findChild<QKeySequenceEdit*>("sequence_edit")->setKeySequence(QKeySequence("Ctrl+Alt+S"));
    });

    EXPECT_EQ(save->shortcut(), QKeySequence("Ctrl+Alt+S"));
    EXPECT_EQ(tree->model()->data(shortcut_of(0)).value<QKeySequence>(), QKeySequence("Ctrl+Alt+S"));
    ini.save(registry);
    // Only the overridden action is stored; Open still has its default and does not appear.
    EXPECT_EQ(ini.read("shortcuts"), QVariantMap({{"action_save", "Ctrl+Alt+S"}}));
}

TEST_F(KeyboardSettingsWidgetTest, ClearStoresAnEmptyOverride)
{
    edit_shortcut(0, [](ClearableKeysequenceEdit* editor){ click(editor, "toolButton"); });

    EXPECT_TRUE(save->shortcut().isEmpty());
    // An empty shortcut is a choice of its own, not the absence of one: the flag is set and the
    // file keeps the key with empty text.
    EXPECT_TRUE(registry.action("action_save")->overridden);
    ini.save(registry);
    EXPECT_EQ(ini.read("shortcuts"), QVariantMap({{"action_save", ""}}));
}

TEST_F(KeyboardSettingsWidgetTest, UseDefaultDropsTheOverride)
{
    ini.write("shortcuts", {{"action_save", "F2"}});
    ini.load(registry);
    ASSERT_TRUE(registry.action("action_save")->overridden);
    // Three shortcuts are in play: F2 from the file, F3 typed in the editor and the default
    // Ctrl+S. The button must bring back the default, not the value the editor opened with.
    edit_shortcut(0, [](ClearableKeysequenceEdit* editor){
        editor->findChild<QKeySequenceEdit*>("sequence_edit")->setKeySequence(QKeySequence("F3"));
        click(editor, "toolButton_2");
        EXPECT_EQ(editor->key_sequence(), QKeySequence("Ctrl+S"));
    });

    EXPECT_EQ(save->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_FALSE(registry.action("action_save")->overridden);
    ini.save(registry);
    EXPECT_TRUE(ini.read("shortcuts").isEmpty()) << "the stored override is removed";
}

TEST_F(KeyboardSettingsWidgetTest, FilterLineNarrowsAndClearButtonRestores)
{
    auto line = page->findChild<QLineEdit*>("filter");
    ASSERT_NE(line, nullptr);
    QAbstractItemModel* model = tree->model();

    // Upper case still matches the label "Open", so the filter ignores case.
    line->setText("OPEN");
    ASSERT_EQ(model->rowCount(model->index(0, 0)), 1);
    EXPECT_EQ(model->index(0, 0, model->index(0, 0)).data().toString(), "Open");

    line->setText("nothing like it");
    EXPECT_EQ(model->rowCount(), 1) << "the group row stays";
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);

    // This is the clear button of the filter line; no shortcut editor, which has a button of the
    // same name, is open here.
    page->findChild<QToolButton*>("toolButton")->click();
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 2);
}

TEST_F(KeyboardSettingsWidgetTest, ActionRegisteredWhileOpenShowsUp)
{
    QAction* later = menu.addAction("Print");
    later->setObjectName("action_print");
    // add_action makes the registry entry, and appending it to the group gives it a place in the
    // tree, here as the third row.
    registry.find_group("File")->actions.push_back(registry.add_action(later, QString()));

    QAbstractItemModel* model = tree->model();
    ASSERT_EQ(model->rowCount(model->index(0, 0)), 3);
    EXPECT_EQ(model->index(2, 0, model->index(0, 0)).data().toString(), "Print");
}
