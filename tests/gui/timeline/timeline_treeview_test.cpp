// The timeline's property tree: dragging from a layer's value cell onto another layer's
// row links the two, as one undo step, and leaves every other press to the tree.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/timeline_treeview.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace {

using namespace orvanth;
using gui::item_models::PropertyModelFull;

// Three sibling layers of one composition stand in a real tree, and the tests send it mouse events
// at cell centres. Members are destroyed in reverse order of declaration, so the tree goes before
// the model and the model before the document.
class TimelineTreeviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        composition = document.assets()->add_comp_no_undo();
        // These inserts leave the undo stack empty, which lets the tests count steps from zero.
        for ( auto layer : {&a, &b, &c} )
            *layer = static_cast<model::Layer*>(composition->shapes.insert(std::make_unique<model::Layer>(&document)));
        model.set_document(&document);
        tree.setModel(&model);
        // Tall enough to show the rows without scrolling, with empty space left below the last one
        // for the drop that hits no row.
        tree.resize(800, 4000);
        tree.show();
        tree.expand(model.index(0, 0));
        // A row under a collapsed parent has no visual rectangle, so the composition and its
        // ancestors must be open before cell() can return a usable point.
        for ( QModelIndex index = model.node_index(composition); index.isValid(); index = index.parent() )
            tree.expand(index);
    }

    void TearDown() override
    {
        // Detached first, so that clearing the document sends no row changes to the tree.
        tree.setModel(nullptr);
        model.clear_document();
    }

    // The point is in viewport coordinates and holds only for the current layout: take it after
    // expanding, resizing or scrolling.
    QPoint cell(model::Layer* layer, int column)
    {
        return tree.visualRect(model.node_index(layer).siblingAtColumn(column)).center();
    }

    void mouse(QEvent::Type type, const QPoint& pos)
    {
        // Qt reports the buttons still down after the event, so the left one is held through press
        // and move and gone at the release.
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(pos), tree.viewport()->mapToGlobal(QPointF(pos)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &event);
    }

    // Goes by way of the midpoint, so the tree sees the pointer leave the press before it reaches
    // the target.
    void drag(const QPoint& from, const QPoint& to)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }

    bool row_selected(model::Layer* layer)
    {
        QModelIndex index = model.node_index(layer);
        return tree.selectionModel()->isRowSelected(index.row(), index.parent());
    }

    model::Document document;
    model::Composition* composition = nullptr;
    model::Layer* a = nullptr;
    model::Layer* b = nullptr;
    model::Layer* c = nullptr;
    PropertyModelFull model;
    gui::TimelineTreeview tree;
};

TEST_F(TimelineTreeviewTest, DragFromTheValueCellLinksTheParent)
{
    drag(cell(a, PropertyModelFull::ColumnValue), cell(b, PropertyModelFull::ColumnName));
    EXPECT_EQ(a->parent.get(), b);
    ASSERT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), QObject::tr("Update %1").arg(a->parent.name()));
    document.undo_stack().undo();
    EXPECT_EQ(a->parent.get(), nullptr);
}

TEST_F(TimelineTreeviewTest, PressOutsideTheValueColumnIsAPlainPress)
{
    // A press on the name column selects the row at once, whereas one on the value column holds
    // the selection back.
    mouse(QEvent::MouseButtonPress, cell(a, PropertyModelFull::ColumnName));
    EXPECT_FALSE(tree.dragging());
    EXPECT_TRUE(row_selected(a));
    mouse(QEvent::MouseButtonRelease, cell(b, PropertyModelFull::ColumnName));
    EXPECT_EQ(a->parent.get(), nullptr);
}

TEST_F(TimelineTreeviewTest, LockedLayerIsNotDragged)
{
    // The lock is on the composition, not on the layer itself: being inside a locked container is
    // enough to refuse the drag.
    composition->locked.set(true);
    mouse(QEvent::MouseButtonPress, cell(a, PropertyModelFull::ColumnValue));
    EXPECT_FALSE(tree.dragging());
    mouse(QEvent::MouseButtonRelease, cell(a, PropertyModelFull::ColumnValue));
    EXPECT_EQ(document.undo_stack().count(), 0);
}

TEST_F(TimelineTreeviewTest, ShortReleaseReplaysTheClick)
{
    const QPoint start = cell(b, PropertyModelFull::ColumnValue);
    mouse(QEvent::MouseButtonPress, start);
    EXPECT_TRUE(tree.dragging());
    // The press has been taken as a possible drag, so the tree has not selected the row yet.
    EXPECT_FALSE(row_selected(b));
    // Two pixels are too few for a drag, so the release passes the click on to the tree, which
    // then selects the row.
    mouse(QEvent::MouseMove, start + QPoint(2, 0));
    mouse(QEvent::MouseButtonRelease, start + QPoint(2, 0));
    EXPECT_FALSE(tree.dragging());
    EXPECT_TRUE(row_selected(b));
    EXPECT_EQ(b->parent.get(), nullptr);
    EXPECT_EQ(document.undo_stack().count(), 0);
}

struct RefusedDrop
{
    const char* name;
    /// Where the drag ends: 0 on the dragged layer, 1 on its child, 2 outside every row.
    int onto;
};

class TimelineTreeviewRefusedTest : public TimelineTreeviewTest, public ::testing::WithParamInterface<RefusedDrop>
{};

TEST_P(TimelineTreeviewRefusedTest, KeepsTheParentItHas)
{
    // The chain is b to a to c. Dropping a onto b would close a loop, and since a already has a
    // parent, a refused drop that cleared it would show.
    a->parent.set_ref(c);
    b->parent.set_ref(a);
    QPoint end;
    switch ( GetParam().onto )
    {
        case 0: end = cell(a, PropertyModelFull::ColumnName); break;
        case 1: end = cell(b, PropertyModelFull::ColumnName); break;
        // Two pixels above the bottom edge of the viewport, below the last row.
        default: end = QPoint(10, tree.viewport()->height() - 2); break;
    }
    drag(cell(a, PropertyModelFull::ColumnValue), end);
    EXPECT_EQ(a->parent.get(), c);
    EXPECT_EQ(document.undo_stack().count(), 0);
}

INSTANTIATE_TEST_SUITE_P(TimelineTreeview, TimelineTreeviewRefusedTest,
                         ::testing::Values(RefusedDrop{"OntoItself", 0}, RefusedDrop{"OntoItsOwnChild", 1},
                                           RefusedDrop{"OffEveryRow", 2}),
                         [](const ::testing::TestParamInfo<RefusedDrop>& info) { return std::string(info.param.name); });

TEST_F(TimelineTreeviewTest, LayerInsideAGroupTakesNoParent)
{
    // The dragged layer lies in another layer's shapes while the target lies in the composition's,
    // so the two are not siblings.
    auto group = static_cast<model::Layer*>(composition->shapes.insert(std::make_unique<model::Layer>(&document)));
    auto inner = static_cast<model::Layer*>(group->shapes.insert(std::make_unique<model::Layer>(&document)));
    // Added after SetUp() opened the tree, so this row is still closed and inner would have no
    // cell to press.
    tree.expand(model.node_index(group));
    drag(cell(inner, PropertyModelFull::ColumnValue), cell(a, PropertyModelFull::ColumnName));
    EXPECT_EQ(inner->parent.get(), nullptr);
}

TEST_F(TimelineTreeviewTest, ScrollingDuringTheDragRetargetsUnderTheMouse)
{
    // Layers show last first: c, b, a.
    tree.resize(800, 200);
    // With c scrolled to the top, b and a follow below it and there is still room to scroll back
    // by one step.
    tree.scrollTo(model.node_index(c), QAbstractItemView::PositionAtTop);
    ASSERT_GT(tree.verticalScrollBar()->value(), 0);
    // Kept as a fixed point: it is over b now, and over another row once the tree scrolls.
    const QPoint over_b = cell(b, PropertyModelFull::ColumnName);
    mouse(QEvent::MouseButtonPress, cell(a, PropertyModelFull::ColumnValue));
    mouse(QEvent::MouseMove, over_b);
    // The rows scroll down under a still mouse: the row now there is the target.
    tree.verticalScrollBar()->setValue(tree.verticalScrollBar()->value() - 1);
    ASSERT_EQ(tree.indexAt(over_b), model.node_index(c));
    // No move comes between the scroll and this release, so a target remembered from the last move
    // would wrongly still be b.
    mouse(QEvent::MouseButtonRelease, over_b);
    EXPECT_EQ(a->parent.get(), c);
}

} // namespace
