/*
 * Tests the tree model that presents the shortcut registry and the filter model stacked on it.
 * Groups are the top-level rows and actions their children, with the label in column 0 and the
 * shortcut in column 1. Edits made through the model must reach the registry entry and its QAction
 * at once. The fixture fills the registry from two menus, and the parameterised tests reuse it for
 * a table of edits and a table of filter texts.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QMenu>
#include <QPointF>

#include "app/settings/keyboard_shortcuts_filter_model.hpp"
#include "app/settings/keyboard_shortcuts_model.hpp"
#include "app/settings/shortcut_settings.hpp"

using app::settings::KeyboardShortcutsFilterModel;
using app::settings::KeyboardShortcutsModel;
using app::settings::ShortcutSettings;

namespace {

// Two menus: File {Save Ctrl+S, Open Ctrl+O} and Edit {Undo Ctrl+Z}.
class KeyboardShortcutsModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file.setTitle("File");
        add(file, "action_save", "Save", "Ctrl+S");
        add(file, "action_open", "Open", "Ctrl+O");
        edit.setTitle("Edit");
        add(edit, "action_undo", "Undo", "Ctrl+Z");
        // The order of these calls is the order of the top-level rows: File is row 0 and Edit is
        // row 1.
        registry.add_menu(&file, QString());
        registry.add_menu(&edit, QString());
    }

    // The object name given here is the key under which `registry.action` finds the entry later.
    static QAction* add(QMenu& menu, const QString& name, const QString& text, const QString& keys)
    {
        QAction* action = menu.addAction(text);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(keys));
        return action;
    }

    // Column 1 of the first action in the first group. The index is built on each call, since a
    // model reset invalidates indexes made earlier.
    QModelIndex save_shortcut() const
    {
        return model.index(0, 1, model.index(0, 0));
    }

    ShortcutSettings registry;
    QMenu file;
    QMenu edit;
    // Built while the registry is still empty and filled only by SetUp, so the rows must follow
    // the registry's current content. Being declared last, the model is destroyed before the
    // registry it points to.
    KeyboardShortcutsModel model{&registry};
};

} // namespace

TEST_F(KeyboardShortcutsModelTest, TreeShowsGroupsWithTheirActions)
{
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    QModelIndex file_row = model.index(0, 0);
    QModelIndex edit_row = model.index(1, 0);
    EXPECT_EQ(model.data(file_row).toString(), "File");
    EXPECT_FALSE(model.data(model.index(0, 1)).isValid()) << "group rows show nothing in column 1";
    EXPECT_EQ(model.rowCount(file_row), 2);
    EXPECT_EQ(model.rowCount(edit_row), 1);
    // A row past the end gives an invalid index; with two groups the last valid row is 1.
    EXPECT_FALSE(model.index(2, 0).isValid());

    QModelIndex undo = model.index(0, 0, edit_row);
    EXPECT_EQ(model.data(undo).toString(), "Undo");
    EXPECT_EQ(model.parent(undo), edit_row);
    EXPECT_FALSE(model.parent(edit_row).isValid());
    // Actions are leaves, and only they map to a registry entry: asking for the action of a group
    // row gives null.
    EXPECT_EQ(model.rowCount(undo), 0);
    EXPECT_EQ(model.action(undo), registry.action("action_undo"));
    EXPECT_EQ(model.action(edit_row), nullptr);

    // The shortcut comes back as a QKeySequence under both roles, not as text.
    EXPECT_EQ(model.data(save_shortcut(), Qt::EditRole).value<QKeySequence>(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(model.data(save_shortcut(), Qt::UserRole).value<QKeySequence>(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Shortcut");
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
}

TEST_F(KeyboardShortcutsModelTest, OnlyTheShortcutOfAnActionIsEditable)
{
    EXPECT_TRUE(model.flags(save_shortcut()) & Qt::ItemIsEditable);
    // The remaining three cells are the label of an action, the label of a group and the empty
    // shortcut cell of a group.
    EXPECT_FALSE(model.flags(model.index(0, 0, model.index(0, 0))) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

// One edit of Save's shortcut. `shortcut` and `overridden` describe the state afterwards, so a
// refused edit expects the untouched Ctrl+S and false.
struct ShortcutEdit
{
    const char* name;
    // GoogleTest finds this function through the argument's type and prints the case name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const ShortcutEdit& sample, std::ostream* out) { *out << sample.name; }
    QVariant value;
    int role;
    bool accepted;
    QKeySequence shortcut;
    bool overridden;
};

class KeyboardShortcutsModelEditTest
    : public KeyboardShortcutsModelTest, public ::testing::WithParamInterface<ShortcutEdit>
{};

TEST_P(KeyboardShortcutsModelEditTest, EditOfTheSaveShortcut)
{
    const ShortcutEdit& edit = GetParam();
    int changes = 0;
    // The signal must cover exactly the edited cell, so both corners of the changed range are the
    // same index.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to){
        EXPECT_EQ(from, save_shortcut());
        EXPECT_EQ(to, save_shortcut());
        changes++;
    });

    EXPECT_EQ(model.setData(save_shortcut(), edit.value, edit.role), edit.accepted);

    auto entry = registry.action("action_save");
    EXPECT_EQ(entry->shortcut, edit.shortcut);
    EXPECT_EQ(entry->overridden, edit.overridden);
    EXPECT_EQ(entry->action->shortcut(), edit.shortcut) << "the action follows the edit at once";
    // A refused edit stays silent. Setting Ctrl+S over Ctrl+S is still accepted and gives one
    // signal.
    EXPECT_EQ(changes, edit.accepted ? 1 : 0);
}

// The override flag follows from comparing with the default, not from the act of editing: Ctrl+S
// leaves it false, while an empty sequence differs from the default and sets it. Text is converted
// to a sequence, a point cannot be, and under DisplayRole even a valid sequence is refused.
INSTANTIATE_TEST_SUITE_P(Values, KeyboardShortcutsModelEditTest, ::testing::Values(
    ShortcutEdit{"NewSequence", QKeySequence("Ctrl+Alt+S"), Qt::EditRole, true, QKeySequence("Ctrl+Alt+S"), true},
    ShortcutEdit{"BackToDefault", QKeySequence("Ctrl+S"), Qt::EditRole, true, QKeySequence("Ctrl+S"), false},
    ShortcutEdit{"Cleared", QKeySequence(), Qt::EditRole, true, QKeySequence(), true},
    ShortcutEdit{"PortableText", QString("Ctrl+Shift+J"), Qt::EditRole, true, QKeySequence("Ctrl+Shift+J"), true},
    ShortcutEdit{"NeitherSequenceNorText", QPointF(1, 2), Qt::EditRole, false, QKeySequence("Ctrl+S"), false},
    ShortcutEdit{"DisplayRole", QKeySequence("Ctrl+Q"), Qt::DisplayRole, false, QKeySequence("Ctrl+S"), false}
), [](const auto& info){ return std::string(info.param.name); });

TEST_F(KeyboardShortcutsModelTest, EditsOutsideActionShortcutsAreRefused)
{
    // The value is a valid sequence and setData uses its default EditRole, so each refusal below
    // is due to the index alone.
    const QVariant keys = QKeySequence("Ctrl+Q");
    EXPECT_FALSE(model.setData(model.index(0, 1), keys));
    EXPECT_FALSE(model.setData(model.index(0, 0, model.index(0, 0)), keys));
    EXPECT_FALSE(model.setData(QModelIndex(), keys));
    // Edit has a single action, so row 5 does not exist.
    EXPECT_FALSE(model.setData(model.index(5, 1, model.index(1, 0)), keys));
}

TEST_F(KeyboardShortcutsModelTest, RegistryChangesResetTheModel)
{
    int resets = 0;
    // The test connects these signals itself, so that a change of the registry is wrapped in a
    // begin and an end of a model reset.
    QObject::connect(&registry, &ShortcutSettings::begin_actions_change, &model, &KeyboardShortcutsModel::begin_change_data);
    QObject::connect(&registry, &ShortcutSettings::end_actions_change, &model, &KeyboardShortcutsModel::end_change_data);
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&]{ resets++; });

    QAction* plugin = add(edit, "action_plugin_x_run", "Run", "");
    // The argument is evaluated before push_back runs, so the reset made by add_action is already
    // over when the entry joins the group. The row count is still 2 because it reflects the
    // group's present list.
    registry.find_group("Edit")->actions.push_back(registry.add_action(plugin, QString()));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(model.index(1, 0)), 2);

    // Removing also takes the entry out of its group, which brings the row count back to 1 with a
    // second reset.
    registry.remove_action(registry.action("action_plugin_x_run"));
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(model.rowCount(model.index(1, 0)), 1);
}

TEST_F(KeyboardShortcutsModelTest, AnyNumberOfGroupsKeepsRowsApart)
{
    // Enough groups that a row number could be mistaken for a group marker.
    constexpr int many_groups = 1500;
    // The registry receives plain pointers to the menus. Holding each menu by unique_ptr keeps its
    // address fixed while the vector grows.
    std::vector<std::unique_ptr<QMenu>> menus;
    for ( int i = 0; i < many_groups; i++ )
    {
        menus.push_back(std::make_unique<QMenu>(QString("Menu %1").arg(i)));
        add(*menus.back(), QString("action_%1").arg(i), QString("Item %1").arg(i), "");
        registry.add_menu(menus.back().get(), QString());
    }

    // File and Edit occupy rows 0 and 1, so "Menu 1499" is in row 1501, the last of 1502.
    const int last = model.rowCount() - 1;
    QModelIndex group = model.index(last, 0);
    QModelIndex item = model.index(0, 0, group);
    EXPECT_EQ(model.data(group).toString(), QString("Menu %1").arg(many_groups - 1));
    EXPECT_EQ(model.data(item).toString(), QString("Item %1").arg(many_groups - 1));
    // The way back from the item must lead to its own group, and the group itself must have no
    // parent, however high its row number is.
    EXPECT_EQ(model.parent(item), group);
    EXPECT_FALSE(model.parent(group).isValid());
    EXPECT_EQ(model.rowCount(group), 1);
}

// `shown` lists the labels of the actions left after filtering, in tree order across both groups.
struct FilterCase
{
    const char* name;
    friend void PrintTo(const FilterCase& sample, std::ostream* out) { *out << sample.name; }
    const char* text;
    QStringList shown;
};

class KeyboardShortcutsFilterTest
    : public KeyboardShortcutsModelTest, public ::testing::WithParamInterface<FilterCase>
{};

TEST_P(KeyboardShortcutsFilterTest, FilterKeepsGroupsAndMatchingActions)
{
    KeyboardShortcutsFilterModel filter;
    filter.setSourceModel(&model);
    filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
    // A fixed string is matched literally, so pattern characters in the text have no special
    // meaning.
    filter.setFilterFixedString(GetParam().text);

    // The count is 2 even when nothing matches; a group without matching actions stays as a row
    // with no children.
    ASSERT_EQ(filter.rowCount(), 2) << "group rows always stay";
    QStringList shown;
    for ( int group = 0; group < filter.rowCount(); group++ )
    {
        QModelIndex parent = filter.index(group, 0);
        for ( int row = 0; row < filter.rowCount(parent); row++ )
            shown << filter.index(row, 0, parent).data().toString();
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// The text is looked for in the label and in the shortcut: "sAv" finds Save by label, "ctrl+z"
// finds Undo by its keys. As a regular expression, "S.v" would match Save, and the plus in
// "ctrl+z" would repeat the letter before it and miss "Ctrl+Z".
INSTANTIATE_TEST_SUITE_P(Texts, KeyboardShortcutsFilterTest, ::testing::Values(
    FilterCase{"Empty", "", {"Save", "Open", "Undo"}},
    FilterCase{"LabelAnyCase", "sAv", {"Save"}},
    FilterCase{"ShortcutText", "ctrl+z", {"Undo"}},
    FilterCase{"SharedModifier", "Ctrl", {"Save", "Open", "Undo"}},
    FilterCase{"PatternCharactersAreLiteral", "S.v", {}},
    FilterCase{"NoMatch", "zebra", {}}
), [](const auto& info){ return std::string(info.param.name); });
