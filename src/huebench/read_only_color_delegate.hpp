#pragma once

#include "huebench/color_delegate.hpp"

namespace huebench {

/// Paints colours as swatches like ColorDelegate, but never opens an editor.
class ReadOnlyColorDelegate : public ColorDelegate
{
    Q_OBJECT

public:
    using ColorDelegate::ColorDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace huebench
