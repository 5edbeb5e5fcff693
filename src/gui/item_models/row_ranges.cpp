/*
 * Reduces a loose set of indexes to compact selection ranges. Each valid index is turned into its
 * row's first cell, the rows are sorted so that neighbours meet, and one pass joins them.
 */
#include "gui/item_models/row_ranges.hpp"

#include <algorithm>
#include <tuple>

namespace orvanth::gui::item_models {

namespace {

struct Row
{
    QModelIndex parent;
    QModelIndex index;
};

/// Groups rows by parent, then orders them by row within it.
auto key(const Row& row)
{
    // The id alone may be shared by several parents in a model, so row and column tell them apart.
    return std::make_tuple(row.parent.internalId(), row.parent.row(), row.parent.column(), row.index.row());
}

} // namespace

QItemSelection row_ranges(std::vector<QModelIndex> indexes)
{
    std::vector<Row> rows;
    rows.reserve(indexes.size());
    for ( const QModelIndex& index : indexes )
        if ( index.isValid() )
            rows.push_back({index.parent(), index.siblingAtColumn(0)});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return key(a) < key(b); });

    QItemSelection selection;
    for ( std::size_t first = 0; first < rows.size(); )
    {
        std::size_t last = first;
        // Accepting an equal row absorbs duplicates: rows 2, 2, 3, 5 give the ranges 2 to 3 and 5
        // to 5.
        while ( last + 1 < rows.size() && rows[last + 1].parent == rows[first].parent
                && rows[last + 1].index.row() <= rows[last].index.row() + 1 )
            last++;
        selection.append(QItemSelectionRange(rows[first].index, rows[last].index));
        first = last + 1;
    }
    return selection;
}

} // namespace orvanth::gui::item_models
