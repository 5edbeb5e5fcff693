#include "huebench/read_only_color_delegate.hpp"

namespace huebench {

QWidget* ReadOnlyColorDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return nullptr;
}

} // namespace huebench
