#pragma once

#include <vector>

#include <QItemSelection>

namespace orvanth::gui::item_models {

/**
 * The rows of @p indexes as one selection of column-0 ranges, the adjacent rows of
 * each parent joined into one range. A selection model compares the ranges of a
 * change pairwise, so a thousand adjacent rows cost one range instead of a thousand.
 * Invalid indexes are left out; meant for the Rows selection flag.
 */
QItemSelection row_ranges(std::vector<QModelIndex> indexes);

} // namespace orvanth::gui::item_models
