/*
 * Shows the groups of a ShortcutSettings as a tree without building nodes of its own. The internal
 * id of an index says where it belongs: the sentinel marks a group row, another number is the row
 * of the group that holds the action. Rows and values are read from the settings at each call, so
 * changes to the lists must be enclosed in begin_change_data() and end_change_data(). Edits arrive
 * in setData(), which updates the shared entry and its live action.
 */
#include "app/settings/keyboard_shortcuts_model.hpp"

#include <limits>

#include "app/settings/shortcut_settings.hpp"

namespace app::settings {

namespace {

// Group rows carry this identifier; an action row carries the row of its group.
// Any number of groups fits, since no group row can reach the sentinel.
constexpr quintptr group_row_id = std::numeric_limits<quintptr>::max();

constexpr int name_column = 0;
constexpr int shortcut_column = 1;
constexpr int column_count = 2;

} // namespace

// The settings are not owned; they are used without a null check and must outlive the model's use.
KeyboardShortcutsModel::KeyboardShortcutsModel(ShortcutSettings* settings, QObject* parent)
    : QAbstractItemModel(parent), settings(settings)
{
}

int KeyboardShortcutsModel::columnCount(const QModelIndex&) const
{
    return column_count;
}

int KeyboardShortcutsModel::rowCount(const QModelIndex& parent) const
{
    const auto& groups = settings->get_groups();
    if ( !parent.isValid() )
        return int(groups.size());
    // Action rows have no children, which ends the tree at two levels.
    if ( parent.internalId() != group_row_id )
        return 0;
    // An index made before the group list shrank can point past its end.
    if ( parent.row() < 0 || std::size_t(parent.row()) >= groups.size() )
        return 0;
    return int(groups[parent.row()].actions.size());
}

QModelIndex KeyboardShortcutsModel::index(int row, int column, const QModelIndex& parent) const
{
    if ( row < 0 || column < 0 || column >= column_count )
        return {};

    if ( !parent.isValid() )
    {
        if ( std::size_t(row) >= settings->get_groups().size() )
            return {};
        return createIndex(row, column, group_row_id);
    }

    if ( parent.internalId() != group_row_id )
        return {};
    // Only the group's row is remembered: the fourth action of group 2 gets row 3 and id 2, and
    // parent() turns that 2 back into the group's index.
    return createIndex(row, column, quintptr(parent.row()));
}

QModelIndex KeyboardShortcutsModel::parent(const QModelIndex& child) const
{
    if ( !child.isValid() || child.internalId() == group_row_id )
        return {};
    // Column 0 whichever column the child is in, so both cells of a row report the same parent.
    return createIndex(int(child.internalId()), name_column, group_row_id);
}

QVariant KeyboardShortcutsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ( orientation != Qt::Horizontal || role != Qt::DisplayRole )
        return {};
    return section == name_column ? tr("Name") : tr("Shortcut");
}

Qt::ItemFlags KeyboardShortcutsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags base = QAbstractItemModel::flags(index);
    // Group rows have no entry, so their second column stays read-only.
    if ( index.column() == shortcut_column && action(index) )
        return base | Qt::ItemIsEditable;
    return base;
}

// The result points into the group list: do not keep it across a change to that list.
const ShortcutGroup* KeyboardShortcutsModel::group_of_action_row(const QModelIndex& index) const
{
    if ( !index.isValid() || index.internalId() == group_row_id )
        return nullptr;
    const auto& groups = settings->get_groups();
    // The id is unsigned, so one comparison covers the range.
    if ( index.internalId() >= groups.size() )
        return nullptr;
    return &groups[index.internalId()];
}

ShortcutAction* KeyboardShortcutsModel::action(const QModelIndex& index) const
{
    const ShortcutGroup* group = group_of_action_row(index);
    // index() does not compare an action row with the size of its group; that check happens here,
    // before the entry is used.
    if ( !group || index.row() < 0 || std::size_t(index.row()) >= group->actions.size() )
        return nullptr;
    return group->actions[index.row()];
}

QVariant KeyboardShortcutsModel::data(const QModelIndex& index, int role) const
{
    if ( !index.isValid() )
        return {};

    if ( index.internalId() == group_row_id )
    {
        const auto& groups = settings->get_groups();
        if ( index.column() == name_column && role == Qt::DisplayRole
             && index.row() >= 0 && std::size_t(index.row()) < groups.size() )
            return groups[index.row()].label;
        return {};
    }

    const ShortcutAction* entry = action(index);
    if ( !entry )
        return {};

    if ( index.column() == name_column )
    {
        if ( role == Qt::DisplayRole )
            return entry->label;
        if ( role == Qt::DecorationRole )
            return entry->icon;
    }
    else if ( index.column() == shortcut_column )
    {
        // Both roles give the key sequence itself: the delegate recognises the cell by it, and the
        // filter model makes its own text from it.
        if ( role == Qt::DisplayRole || role == Qt::EditRole )
            return entry->shortcut;
        // The delegate reads the default from this role to offer it in the editor.
        if ( role == Qt::UserRole )
            return entry->default_shortcut;
    }
    return {};
}

bool KeyboardShortcutsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if ( role != Qt::EditRole || index.column() != shortcut_column )
        return false;

    ShortcutAction* entry = action(index);
    if ( !entry )
        return false;

    QKeySequence sequence;
    if ( value.metaType().id() == QMetaType::QKeySequence || value.canConvert<QKeySequence>() )
        sequence = value.value<QKeySequence>();
    else if ( value.canConvert<QString>() )
        sequence = QKeySequence(value.toString(), QKeySequence::PortableText);
    else
        return false;

    // Worked out afresh at each edit: typing the default back in clears the flag, even if it was
    // set before.
    entry->overridden = sequence != entry->default_shortcut;
    entry->shortcut = sequence;
    // An entry may have no live action; then only the record changes.
    if ( entry->action )
        entry->action->setShortcut(sequence);

    Q_EMIT dataChanged(index, index, {Qt::EditRole});
    return true;
}

// Call before groups or actions are added, removed or moved, and pair with end_change_data(): ids
// are group rows, so indexes held by views would otherwise point at the wrong group.
void KeyboardShortcutsModel::begin_change_data()
{
    beginResetModel();
}

void KeyboardShortcutsModel::end_change_data()
{
    endResetModel();
}

} // namespace app::settings
