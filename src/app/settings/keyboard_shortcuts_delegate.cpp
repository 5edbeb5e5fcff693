/*
 * Gives cells whose edit value converts to a key sequence a ClearableKeysequenceEdit and leaves
 * other cells to the standard delegate. Creating, filling and reading back the editor repeat the
 * same test on Qt::EditRole, so all three take the same path as long as the cell's value keeps its
 * kind. The default shortcut comes from the model through Qt::UserRole.
 */
#include "app/settings/keyboard_shortcuts_delegate.hpp"

#include <QKeySequence>

#include "app/widgets/clearable_keysequence_edit.hpp"

namespace app::settings {

namespace {

// Convertible is enough: text passes too, while an invalid QVariant does not.
bool holds_sequence(const QVariant& value)
{
    return value.canConvert<QKeySequence>();
}

} // namespace

QWidget* KeyboardShortcutsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if ( holds_sequence(index.data(Qt::EditRole)) )
        return new ClearableKeysequenceEdit(parent);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void KeyboardShortcutsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if ( holds_sequence(value) )
    {
        // Null for another kind of editor, which then gets the standard handling below.
        if ( auto edit = qobject_cast<ClearableKeysequenceEdit*>(editor) )
        {
            edit->set_key_sequence(value.value<QKeySequence>());
            const QVariant default_value = index.data(Qt::UserRole);
            if ( holds_sequence(default_value) )
                edit->set_default_key_sequence(default_value.value<QKeySequence>());
            // The field has no user property, so the standard handling has nothing to add.
            return;
        }
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void KeyboardShortcutsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if ( holds_sequence(index.data(Qt::EditRole)) )
    {
        if ( auto edit = qobject_cast<ClearableKeysequenceEdit*>(editor) )
        {
            // Hands over the QKeySequence itself, not its text.
            model->setData(index, edit->key_sequence(), Qt::EditRole);
            return;
        }
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace app::settings
