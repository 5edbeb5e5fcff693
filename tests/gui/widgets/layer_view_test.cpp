// The layers dock's tree: the shown composition's rows, selection and current row
// reported as nodes, eye and lock clicks as direct edits, and the context-menu click.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "gui/item_models/document_node_model.hpp"
#include "gui/widgets/layer_view.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace {

using namespace orvanth;
using gui::item_models::DocumentNodeModel;
using NodeList = std::vector<model::VisualNode*>;

// A document with one composition of three layers, shown in a real view. The model and the view
// are declared after the document, so they are destroyed before the nodes they refer to.
class LayerViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Added without an undo step, so that a test can expect an undo stack with a count of 0.
        composition = document.assets()->add_comp_no_undo();
        for ( const char* name : {"A", "B", "C"} )
        {
            auto layer = std::make_unique<model::Layer>(&document);
            layer->name.set(QString::fromLatin1(name));
            // The composition takes ownership of the layer. The vector keeps plain pointers in
            // insertion order, so layers[0] is A and layers[2] is C.
            layers.push_back(static_cast<model::Layer*>(composition->shapes.insert(std::move(layer))));
        }
        model.set_document(&document);
        view.set_base_model(&model);
        view.set_composition(composition);
        view.resize(400, 300);
        view.show();
        // The tests click at positions taken from visualRect, so the window has to be on screen
        // before they start.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Finds a node's index by going through the rows directly below the composition. The result is
    // invalid when the node has no row there, and the column picks the cell that a click will hit.
    QModelIndex row_of(model::DocumentNode* node, int column = 0)
    {
        QModelIndex top = view.model()->index(0, 0);
        for ( int row = 0; row < view.model()->rowCount(top); row++ )
        {
            QModelIndex index = view.model()->index(row, column, top);
            if ( view.node(index) == node )
                return index;
        }
        return {};
    }

    // Presses and releases at the centre of a cell. The events go to the viewport because an item
    // view gets its mouse input there, and visualRect is in viewport coordinates as well.
    void click(const QModelIndex& index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        QPoint point = view.visualRect(index).center();
        QPointF global = view.viewport()->mapToGlobal(QPointF(point));
        QMouseEvent press(QEvent::MouseButtonPress, point, global, button, button, modifiers);
        QApplication::sendEvent(view.viewport(), &press);
        // On release the button is named as the cause but is no longer among the held ones, as in
        // a real event.
        QMouseEvent release(QEvent::MouseButtonRelease, point, global, button, Qt::NoButton, modifiers);
        QApplication::sendEvent(view.viewport(), &release);
    }

    model::Document document;
    model::Composition* composition = nullptr;
    std::vector<model::Layer*> layers;
    DocumentNodeModel model;
    gui::LayerView view;
};

TEST_F(LayerViewTest, ShowsTheCompositionAndItsLayersTopFirst)
{
    // Checks the model's consistency now and on each later change, and aborts the test at the
    // first broken rule.
    QAbstractItemModelTester tester(view.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(view.model()->rowCount(), 1);
    QModelIndex top = view.model()->index(0, 0);
    EXPECT_EQ(view.node(top), composition);
    EXPECT_TRUE(view.isExpanded(top));
    ASSERT_EQ(view.model()->rowCount(top), 3);
    // Rows run from the top of the stack down: A, B and C were inserted in that order, so C is in
    // row 0 and A in row 2.
    EXPECT_EQ(view.node(view.model()->index(0, 0, top)), layers[2]);
    EXPECT_TRUE(view.header()->isSectionHidden(DocumentNodeModel::ColumnUsers));
}

TEST_F(LayerViewTest, SelectingARowReportsItsNodeOnce)
{
    // Both spies are set up before the click, so they record every signal it causes.
    QSignalSpy selection(&view, &gui::LayerView::selection_changed);
    QSignalSpy current(&view, &gui::LayerView::current_node_changed);
    click(row_of(layers[1], DocumentNodeModel::ColumnName), Qt::LeftButton);
    ASSERT_EQ(selection.size(), 1);
    // The first argument lists the nodes newly selected and the second those deselected. Nothing
    // was selected before, so the second is empty.
    EXPECT_EQ(selection[0][0].value<NodeList>(), NodeList{layers[1]});
    EXPECT_TRUE(selection[0][1].value<NodeList>().empty());
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current[0][0].value<model::VisualNode*>(), layers[1]);
    EXPECT_EQ(view.current_node(), layers[1]);
}

// The column to click and the state of the two flags after one click. A layer starts visible and
// unlocked.
struct ToggleCase
{
    const char* name;
    int column;
    bool visible_after;
    bool locked_after;
};

// Takes over the layer fixture and adds the parameter to it, so each case starts with a new
// document and view.
class LayerViewToggle : public LayerViewTest, public ::testing::WithParamInterface<ToggleCase>
{
};

// The first click must give the flags of the case and the second must restore them. The name
// column is the counter-check, where a click changes neither flag.
TEST_P(LayerViewToggle, ClickTogglesAtOnceWithoutAnUndoStep)
{
    model::Layer* layer = layers[0];
    click(row_of(layer, GetParam().column), Qt::LeftButton);
    EXPECT_EQ(layer->visible.get(), GetParam().visible_after);
    EXPECT_EQ(layer->locked.get(), GetParam().locked_after);

    // Worked out from the expected flags: Eye (false, false) and Lock (true, true) differ from the
    // starting state, Name (true, false) does not.
    const bool toggled = GetParam().visible_after != true || GetParam().locked_after != false;
    // No undo step, yet the document counts as modified, so closing it asks first.
    EXPECT_EQ(document.undo_stack().count(), 0);
    EXPECT_EQ(!document.undo_stack().isClean(), toggled);
    // The index is looked up again instead of being kept from before the edit.
    click(row_of(layer, GetParam().column), Qt::LeftButton);
    EXPECT_TRUE(layer->visible.get());
    EXPECT_FALSE(layer->locked.get());
}

INSTANTIATE_TEST_SUITE_P(Columns, LayerViewToggle,
                         ::testing::Values(ToggleCase{"Eye", DocumentNodeModel::ColumnVisible, false, false},
                                           ToggleCase{"Lock", DocumentNodeModel::ColumnLocked, true, true},
                                           ToggleCase{"Name", DocumentNodeModel::ColumnName, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerViewTest, RightClickRequestsTheMenuAndKeepsTheSelection)
{
    // Selects C before the right click on A, so a click that moved the selection would be noticed.
    view.replace_selection(layers[2]);
    QSignalSpy menu(&view, &QWidget::customContextMenuRequested);
    QModelIndex target = row_of(layers[0], DocumentNodeModel::ColumnName);
    click(target, Qt::RightButton);
    ASSERT_EQ(menu.size(), 1);
    // The menu position is in viewport coordinates, the same ones that click() used for the event.
    EXPECT_EQ(menu[0][0].toPoint(), view.visualRect(target).center());
    QModelIndexList selected = view.selectionModel()->selectedIndexes();
    // A single index remains and it belongs to C: the right click neither added A nor replaced the
    // selection.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(view.node(selected[0]), layers[2]);
    EXPECT_EQ(layers[0]->visible.get(), true);
}

TEST_F(LayerViewTest, CurrentNodeFollowsAndClears)
{
    QSignalSpy current(&view, &gui::LayerView::current_node_changed);
    QSignalSpy selection(&view, &gui::LayerView::selection_changed);
    view.set_current_node(layers[1]);
    EXPECT_EQ(view.current_node(), layers[1]);
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current[0][0].value<model::VisualNode*>(), layers[1]);
    // Only the current row moves: the window keeps a selection of several rows while
    // it makes one of them current.
    EXPECT_EQ(selection.size(), 0);

    // Null is a valid argument. It clears the current row and is reported once, as a second signal
    // that carries a null node.
    view.set_current_node(nullptr);
    EXPECT_FALSE(view.currentIndex().isValid());
    EXPECT_EQ(view.current_node(), nullptr);
    ASSERT_EQ(current.size(), 2);
    EXPECT_EQ(current[1][0].value<model::VisualNode*>(), nullptr);
}

// The first list is what to select and the second what to deselect. A node in both must end up
// selected, which holds only if deselecting comes first.
TEST_F(LayerViewTest, UpdateSelectionDeselectsFirst)
{
    view.update_selection({layers[0]}, {});
    QSignalSpy selection(&view, &gui::LayerView::selection_changed);
    // B is in both lists and A only in the second, so A ends deselected while B and C end
    // selected.
    view.update_selection({layers[1], layers[2]}, {layers[0], layers[1]});
    EXPECT_FALSE(view.selectionModel()->isSelected(row_of(layers[0])));
    EXPECT_TRUE(view.selectionModel()->isSelected(row_of(layers[1])));
    EXPECT_TRUE(view.selectionModel()->isSelected(row_of(layers[2])));
    // Checks the entire row, since isSelected above looks at the cell in column 0 alone.
    EXPECT_TRUE(view.selectionModel()->isRowSelected(row_of(layers[2]).row(), row_of(layers[2]).parent()));
    ASSERT_FALSE(selection.empty());
}

TEST_F(LayerViewTest, ReplaceSelectionLeavesOneCell)
{
    // Starts from three selected rows, so the single index left below shows that the others were
    // cleared.
    view.update_selection({layers[0], layers[1], layers[2]}, {});
    view.replace_selection(layers[1]);
    QModelIndexList selected = view.selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    // What remains is the cell in column 0 and not the full row, unlike what update_selection
    // does.
    EXPECT_EQ(selected[0], row_of(layers[1]));
}

TEST_F(LayerViewTest, NodesOfAnotherCompositionAreNotSelected)
{
    auto other = document.assets()->add_comp_no_undo();
    // This layer belongs to the same document but has no row under the shown composition. Both
    // calls below must ignore it, leaving no selection and no current node.
    auto stranger = other->shapes.insert(std::make_unique<model::Layer>(&document));
    view.update_selection({stranger}, {});
    view.set_current_node(stranger);
    EXPECT_TRUE(view.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(view.current_node(), nullptr);
}

} // namespace
