#pragma once

#include "huebench/read_only_color_delegate.hpp"

namespace huebench {

/// Paints QColor cells as swatches and edits them with a colour selector.
///
/// A picked colour is written back as the item's edit data, so views and models
/// report the change as they do for any other edit.
class ColorDelegate : public ReadOnlyColorDelegate
{
    Q_OBJECT

public:
    explicit ColorDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace huebench
