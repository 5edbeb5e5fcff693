#pragma once

#include <QStyledItemDelegate>

namespace app::settings {

/// Edits shortcut cells with a key-sequence field that can restore the default or clear it.
class KeyboardShortcutsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace app::settings
