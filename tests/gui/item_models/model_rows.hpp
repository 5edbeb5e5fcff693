#pragma once

#include <QAbstractItemModel>
#include <QStringList>

namespace orvanth::test {

/// The display texts of the first column below @p parent, in row order.
inline QStringList row_names(const QAbstractItemModel& model, const QModelIndex& parent, int column = 0)
{
    QStringList names;
    for ( int row = 0; row < model.rowCount(parent); row++ )
        names << model.index(row, column, parent).data().toString();
    return names;
}

} // namespace orvanth::test
