#pragma once

#include "huebench/read_only_color_delegate.hpp"

namespace huebench {

/// Paints cells holding a gradient brush or a stop list as the gradient, and edits
/// them with a gradient editor.
class GradientDelegate : public ReadOnlyColorDelegate
{
    Q_OBJECT

public:
    explicit GradientDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// The stops a cell shows, from a gradient brush or a stop list; empty for anything else.
    static QGradientStops stops_of(const QVariant& value);
};

} // namespace huebench
