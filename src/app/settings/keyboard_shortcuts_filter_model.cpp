/*
 * Accepts top-level rows unconditionally, and child rows when the expression matches the text of
 * column 0 or, failing that, of column 1.
 */
#include "app/settings/keyboard_shortcuts_filter_model.hpp"

#include <QKeySequence>

bool app::settings::KeyboardShortcutsFilterModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    // Groups stay visible so the tree keeps its shape while filtering.
    if ( !source_parent.isValid() )
        return true;

    const QRegularExpression expression = filterRegularExpression();
    QAbstractItemModel* source = sourceModel();

    const QString label = source->index(source_row, 0, source_parent).data(Qt::DisplayRole).toString();
    if ( label.contains(expression) )
        return true;

    const QVariant shortcut = source->index(source_row, 1, source_parent).data(Qt::DisplayRole);
    // Matches the text as the platform writes it: on macOS that means symbols, not "Ctrl".
    return shortcut.value<QKeySequence>().toString(QKeySequence::NativeText).contains(expression);
}
