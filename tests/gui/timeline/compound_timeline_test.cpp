// The timeline dock: edits from its tree go through undo, and the tree, the timeline
// and the window hear of the same current node.

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QSignalSpy>
#include <QTreeView>

#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/timeline_widget.hpp"
#include "gui/widgets/compound_timeline_widget.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace {

using namespace orvanth;
using gui::CompoundTimelineWidget;
using gui::item_models::PropertyModelFull;

class CompoundTimelineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        composition = document.assets()->add_comp_no_undo();
        composition->animation->last_frame.set(60);
        layer = static_cast<model::Layer*>(composition->shapes.insert(std::make_unique<model::Layer>(&document)));
        widget.resize(1000, 600);
        widget.show();
        widget.set_document(&document);
        widget.set_composition(composition);
    }

    QModelIndex cell(model::DocumentNode* node, int column)
    {
        QModelIndex index = widget.raw_model()->node_index(node);
        return index.siblingAtColumn(column);
    }

    model::Document document;
    model::Composition* composition = nullptr;
    model::Layer* layer = nullptr;
    CompoundTimelineWidget widget;
};

TEST_F(CompoundTimelineTest, VisibilityAndLockClicksAreUndoable)
{
    Q_EMIT widget.tree()->clicked(cell(layer, PropertyModelFull::ColumnVisible));
    EXPECT_FALSE(layer->visible.get());
    Q_EMIT widget.tree()->clicked(cell(layer, PropertyModelFull::ColumnLocked));
    EXPECT_TRUE(layer->locked.get());
    EXPECT_EQ(document.undo_stack().count(), 2);
    EXPECT_FALSE(document.undo_stack().isClean());
    document.undo_stack().undo();
    document.undo_stack().undo();
    EXPECT_TRUE(layer->visible.get());
    EXPECT_FALSE(layer->locked.get());
}

TEST_F(CompoundTimelineTest, APropertyRowMakesItsNodeCurrent)
{
    QSignalSpy current(&widget, &CompoundTimelineWidget::current_node_changed);
    QModelIndex property = widget.raw_model()->index(0, 0, widget.raw_model()->node_index(layer));
    ASSERT_TRUE(property.isValid());
    widget.tree()->setCurrentIndex(property);
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current[0][0].value<model::VisualNode*>(), layer);
}

TEST_F(CompoundTimelineTest, TheTreeShowsOnlyTheShownComposition)
{
    auto other = document.assets()->add_comp_no_undo();
    other->shapes.insert(std::make_unique<model::Layer>(&document));
    QAbstractItemModel* rows = widget.tree()->model();
    ASSERT_EQ(rows->rowCount(), 1);
    QModelIndex top = rows->index(0, 0);
    EXPECT_EQ(widget.raw_model()->node(top), composition);
    ASSERT_EQ(rows->rowCount(top), widget.raw_model()->rowCount(widget.raw_model()->node_index(composition)));

    widget.set_composition(other);
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(widget.raw_model()->node(rows->index(0, 0)), other);
}

TEST_F(CompoundTimelineTest, ALineClickSelectsItsTreeRow)
{
    // The tree shows the composition's rows through a proxy that keeps the row ids.
    auto rows = qobject_cast<QAbstractProxyModel*>(widget.tree()->model());
    ASSERT_TRUE(rows);
    QModelIndex row = rows->mapFromSource(widget.raw_model()->node_index(layer));
    ASSERT_TRUE(row.isValid());
    Q_EMIT widget.timeline()->line_clicked(row.internalId(), true, true);
    EXPECT_TRUE(widget.tree()->selectionModel()->isRowSelected(row.row(), row.parent()));
    EXPECT_EQ(widget.tree()->currentIndex(), row);

    QSignalSpy selection(&widget, &CompoundTimelineWidget::selection_changed);
    widget.select({}, {layer});
    EXPECT_FALSE(widget.tree()->selectionModel()->isRowSelected(row.row(), row.parent()));
    EXPECT_EQ(selection.size(), 1);
}

} // namespace
