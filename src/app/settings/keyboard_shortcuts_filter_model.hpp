#pragma once

#include <QSortFilterProxyModel>

namespace app::settings {

/// Keeps every group row and the action rows whose name or shortcut text matches the filter.
class KeyboardShortcutsFilterModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

} // namespace app::settings
