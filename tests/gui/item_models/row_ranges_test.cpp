// Rows gathered into one selection: adjacent rows of a parent join into one range, in
// row order, whatever order and repeats the rows come in.

#include <gtest/gtest.h>

#include <algorithm>

#include <QStandardItemModel>

#include "gui/item_models/row_ranges.hpp"

namespace {

using orvanth::gui::item_models::row_ranges;

/// A row to select: the row under the top-level row @p parent, or a top-level row for -1.
struct Row
{
    int parent;
    int row;
};

/// One expected range: its parent (as above) and its first and last row.
struct Range
{
    int parent;
    int top;
    int bottom;
};

struct RowRangesCase
{
    const char* name;
    std::vector<Row> rows;
    std::vector<Range> ranges;
};

void PrintTo(const RowRangesCase& c, std::ostream* os) { *os << c.name; }

class RowRanges : public ::testing::TestWithParam<RowRangesCase>
{
protected:
    void SetUp() override
    {
        // Three top-level rows of two columns, each with ten children.
        for ( int top = 0; top < 3; top++ )
        {
            QList<QStandardItem*> cells{new QStandardItem(QStringLiteral("top")), new QStandardItem()};
            for ( int child = 0; child < 10; child++ )
                cells[0]->appendRow({new QStandardItem(QStringLiteral("child")), new QStandardItem()});
            model.appendRow(cells);
        }
    }

    QModelIndex parent_index(int parent) const { return parent < 0 ? QModelIndex() : model.index(parent, 0); }

    QStandardItemModel model;
};

TEST_P(RowRanges, JoinsAdjacentRowsOfEachParent)
{
    std::vector<QModelIndex> indexes;
    for ( const Row& row : GetParam().rows )
        indexes.push_back(row.row < 0 ? QModelIndex() : model.index(row.row, 1, parent_index(row.parent)));

    QItemSelection selection = row_ranges(indexes);

    ASSERT_EQ(selection.size(), GetParam().ranges.size());
    for ( const Range& expected : GetParam().ranges )
    {
        QModelIndex parent = parent_index(expected.parent);
        auto found = std::find_if(selection.begin(), selection.end(), [&](const QItemSelectionRange& range) {
            return range.parent() == parent && range.top() == expected.top;
        });
        ASSERT_NE(found, selection.end()) << "no range from row " << expected.top;
        EXPECT_EQ(found->bottom(), expected.bottom);
        // Column 0 only: the rows flag of the selection model widens it to whole rows.
        EXPECT_EQ(found->left(), 0);
        EXPECT_EQ(found->right(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RowRanges, ::testing::Values(
    RowRangesCase{"nothing", {}, {}},
    RowRangesCase{"one_row", {{0, 4}}, {{0, 4, 4}}},
    RowRangesCase{"adjacent_rows_out_of_order", {{1, 5}, {1, 3}, {1, 4}, {1, 2}}, {{1, 2, 5}}},
    RowRangesCase{"a_gap_splits", {{1, 0}, {1, 1}, {1, 3}, {1, 4}}, {{1, 0, 1}, {1, 3, 4}}},
    RowRangesCase{"repeated_rows_count_once", {{2, 6}, {2, 6}, {2, 7}, {2, 7}}, {{2, 6, 7}}},
    RowRangesCase{"parents_stay_apart", {{0, 9}, {1, 0}, {0, 8}, {1, 1}}, {{0, 8, 9}, {1, 0, 1}}},
    RowRangesCase{"top_level_rows", {{-1, 2}, {-1, 0}, {-1, 1}}, {{-1, 0, 2}}},
    RowRangesCase{"invalid_indexes_are_left_out", {{0, -1}, {0, 3}, {0, -1}}, {{0, 3, 3}}}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
