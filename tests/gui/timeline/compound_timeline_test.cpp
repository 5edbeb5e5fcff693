// The timeline dock: its tree paints and edits values as the properties dock does,
// eye and lock clicks act at once, removed rows leave the timeline, and the tree, the timeline
// and the window hear of the same current node.

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QGraphicsItem>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <set>

#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/line_item.hpp"
#include "gui/timeline/timeline_widget.hpp"
#include "gui/widgets/compound_timeline_widget.hpp"
#include "gui/widgets/spin_2d.hpp"
#include "model/command/object_list_commands.hpp"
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

    /// The tree's own index of that cell: the composition filter's, as the tree's signals give it.
    QModelIndex tree_cell(model::DocumentNode* node, int column)
    {
        auto rows = static_cast<QAbstractProxyModel*>(widget.tree()->model());
        return rows->mapFromSource(cell(node, column));
    }

    /// The tree's row of @p property, opening the rows above it.
    QModelIndex tree_row(model::BaseProperty* property, const QModelIndex& parent = {})
    {
        auto rows = static_cast<QAbstractProxyModel*>(widget.tree()->model());
        for ( int i = 0; i < rows->rowCount(parent); i++ )
        {
            QModelIndex index = rows->index(i, 0, parent);
            if ( widget.raw_model()->item(rows->mapToSource(index)).property == property )
                return index;
            if ( QModelIndex found = tree_row(property, index); found.isValid() )
            {
                widget.tree()->expand(index);
                return found;
            }
        }
        return {};
    }

    /// The colours the tree shows inside @p cell.
    std::set<QRgb> colours_in(const QModelIndex& cell)
    {
        widget.tree()->scrollTo(cell);
        QCoreApplication::processEvents();
        const QImage image = widget.tree()->viewport()->grab().toImage();
        // The inner part: the grid and the focus frame are not the cell's content.
        const QRect rect = widget.tree()->visualRect(cell).adjusted(2, 2, -2, -2);
        std::set<QRgb> found;
        for ( int y = rect.top(); y <= rect.bottom(); y++ )
            for ( int x = rect.left(); x <= rect.right(); x++ )
                found.insert(image.pixel(x, y));
        return found;
    }

    /// What the window last drew of the timeline, once it has drawn everything pending:
    /// unlike a fresh rendering, this keeps what a partial repaint left behind.
    QImage timeline_on_screen()
    {
        return on_screen(widget.timeline()->viewport());
    }

    QImage on_screen(QWidget* viewport)
    {
        for ( int i = 0; i < 5; i++ )
            QCoreApplication::processEvents();
        const QRect rect(viewport->mapTo(&widget, QPoint(0, 0)), viewport->size());
        return QGuiApplication::primaryScreen()
            ->grabWindow(widget.winId(), rect.x(), rect.y(), rect.width(), rect.height())
            .toImage();
    }

    /// The layers the timeline has a line for.
    std::set<model::Object*> timeline_layers()
    {
        QCoreApplication::processEvents();
        std::set<model::Object*> found;
        for ( QGraphicsItem* item : widget.timeline()->scene()->items() )
            if ( auto line = qobject_cast<gui::timeline::LineItem*>(item->toGraphicsObject()) )
                if ( qobject_cast<model::Layer*>(line->object()) )
                    found.insert(line->object());
        return found;
    }

    model::Document document;
    model::Composition* composition = nullptr;
    model::Layer* layer = nullptr;
    CompoundTimelineWidget widget;
};

TEST_F(CompoundTimelineTest, PointValuesShowAsTextAndOpenTheirEditor)
{
    layer->transform->position.set(QPointF(-3, 12.5));
    QModelIndex row = tree_row(&layer->transform->position);
    ASSERT_TRUE(row.isValid());
    QModelIndex value = row.siblingAtColumn(PropertyModelFull::ColumnValue);
    // Not an empty cell: the point is written out.
    EXPECT_GT(colours_in(value).size(), 1u);

    QAbstractItemDelegate* delegate = widget.tree()->itemDelegateForIndex(value);
    QStyleOptionViewItem option;
    option.rect = widget.tree()->visualRect(value);
    EXPECT_EQ(delegate->sizeHint(option, value).height(), widget.timeline()->header_height());
    std::unique_ptr<QWidget> editor(delegate->createEditor(widget.tree()->viewport(), option, value));
    auto spin = qobject_cast<gui::Spin2D*>(editor.get());
    ASSERT_TRUE(spin);
    delegate->setEditorData(spin, value);
    EXPECT_EQ(spin->value_point(), QPointF(-3, 12.5));
}

TEST_F(CompoundTimelineTest, TheGroupColourShowsAsASwatch)
{
    layer->group_color.set(QColor(255, 0, 0));
    auto rows = static_cast<QAbstractProxyModel*>(widget.tree()->model());
    QModelIndex row = rows->mapFromSource(widget.raw_model()->node_index(layer));
    ASSERT_TRUE(row.isValid());
    EXPECT_TRUE(colours_in(row.siblingAtColumn(PropertyModelFull::ColumnColor)).count(qRgb(255, 0, 0)));
}

TEST_F(CompoundTimelineTest, UndoingAddedLayersTakesTheirLinesAway)
{
    document.undo_stack().beginMacro(QStringLiteral("Add two"));
    for ( int i = 0; i < 2; i++ )
        document.push_command(new command::AddObject<model::ShapeElement>(
            &composition->shapes, std::make_unique<model::Layer>(&document)));
    document.undo_stack().endMacro();
    ASSERT_EQ(composition->shapes.size(), 3);
    std::set<model::Object*> all;
    for ( const auto& shape : composition->shapes )
        all.insert(shape.get());
    EXPECT_EQ(timeline_layers(), all);

    document.undo_stack().undo();
    EXPECT_EQ(timeline_layers(), std::set<model::Object*>{layer});
    document.undo_stack().redo();
    EXPECT_EQ(timeline_layers(), all);
}

TEST_F(CompoundTimelineTest, UndoingAddedLayersLeavesNoBarOnTheScreenWhereTheirRowsWere)
{
    // Layers with frame ranges draw bars on their rows.
    layer->animation->last_frame.set(60);
    const QImage before = timeline_on_screen();
    document.undo_stack().beginMacro(QStringLiteral("Add two"));
    for ( int i = 0; i < 2; i++ )
    {
        auto added = std::make_unique<model::Layer>(&document);
        added->animation->last_frame.set(30);
        document.push_command(new command::AddObject<model::ShapeElement>(&composition->shapes, std::move(added)));
    }
    document.undo_stack().endMacro();
    ASSERT_TRUE(timeline_on_screen() != before) << "the added layers' bars do not show";

    // The first layer's row moved back up: what was drawn below it must go too.
    document.undo_stack().undo();
    EXPECT_TRUE(timeline_on_screen() == before) << "the timeline does not look as before the layers came";
}

// A change of time repaints only where the time is shown: what the window shows after it
// is what the timeline draws afresh, with no line or label left where the time was.
TEST_F(CompoundTimelineTest, MovingTheTimeLeavesTheTimelineAsDrawnAfresh)
{
    layer->animation->last_frame.set(60);
    layer->transform->position.set_keyframe(10, QPointF(0, 0));
    layer->transform->position.set_keyframe(37, QPointF(20, 0));
    ASSERT_TRUE(tree_row(&layer->transform->position).isValid());
    QWidget* viewport = widget.timeline()->viewport();
    QImage previous = timeline_on_screen();
    for ( model::FrameTime time : {11.0, 12.5, 37.0, 0.0, 60.0, 10.0} )
    {
        document.set_current_time(time);
        const QImage shown = timeline_on_screen();
        EXPECT_TRUE(shown != previous) << "the time " << time << " does not show";
        previous = shown;
        EXPECT_TRUE(shown == viewport->grab().toImage().convertToFormat(shown.format()))
            << "after the time " << time << " the timeline on the screen is not what it draws afresh";
    }
}

// The values a change of time moves reach the open rows of the tree.
TEST_F(CompoundTimelineTest, ValuesMovedByTheTimeReachTheScreen)
{
    layer->transform->position.set_keyframe(0, QPointF(0, 0));
    layer->transform->position.set_keyframe(20, QPointF(80, 40));
    layer->transform->rotation.set_keyframe(0, 0);
    layer->transform->rotation.set_keyframe(20, 90);
    ASSERT_TRUE(tree_row(&layer->transform->rotation).isValid());
    QTreeView* tree = widget.tree();
    const QImage before = on_screen(tree->viewport());

    document.set_current_time(10);

    const QImage shown = on_screen(tree->viewport());
    EXPECT_TRUE(shown != before) << "the moved values do not show";
    EXPECT_TRUE(shown == tree->viewport()->grab().toImage().convertToFormat(shown.format()))
        << "the tree on the screen is not what it draws afresh";
}

class CompoundTimelineChangedValue : public CompoundTimelineTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(CompoundTimelineChangedValue, ReachesTheScreenWhetherItsRowWasOpenOrInsideAClosedOne)
{
    const bool closed = GetParam();
    QModelIndex row = tree_row(&layer->transform->rotation);
    ASSERT_TRUE(row.isValid());
    QTreeView* tree = widget.tree();
    const QImage before = on_screen(tree->viewport());
    const QModelIndex layer_row = static_cast<QAbstractProxyModel*>(tree->model())
                                      ->mapFromSource(widget.raw_model()->node_index(layer));
    if ( closed )
    {
        tree->collapse(layer_row);
        on_screen(tree->viewport());
    }
    layer->transform->rotation.set(45);
    if ( closed )
        tree->expand(layer_row);

    // What the window shows after its partial repaints is a fresh rendering of the new value.
    const QImage shown = on_screen(tree->viewport());
    EXPECT_TRUE(shown != before) << "the new value does not show";
    EXPECT_TRUE(shown == tree->viewport()->grab().toImage().convertToFormat(shown.format()))
        << "the tree on the screen is not what it draws afresh";
}

INSTANTIATE_TEST_SUITE_P(Rows, CompoundTimelineChangedValue, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "InsideAClosedRow" : "Open";
                         });

// Values a change of time moves inside a closed row are not told (playback would tell
// thousands a frame), and show as they now are when the row opens.
TEST_F(CompoundTimelineTest, ValuesMovedByTheTimeInsideAClosedRowShowWhenItOpens)
{
    layer->transform->rotation.set_keyframe(0, 0);
    layer->transform->rotation.set_keyframe(20, 90);
    ASSERT_TRUE(tree_row(&layer->transform->rotation).isValid());
    QTreeView* tree = widget.tree();
    const QImage before = on_screen(tree->viewport());
    const QModelIndex layer_row = static_cast<QAbstractProxyModel*>(tree->model())
                                      ->mapFromSource(widget.raw_model()->node_index(layer));
    tree->collapse(layer_row);
    on_screen(tree->viewport());
    const QModelIndex transform = widget.raw_model()->object_index(layer->transform.get());
    int told = 0;
    QObject::connect(widget.raw_model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& top_left) { told += top_left.parent() == transform; });

    document.set_current_time(10);
    EXPECT_EQ(told, 0) << "a value inside the closed row was told";

    tree->expand(layer_row);
    const QImage shown = on_screen(tree->viewport());
    EXPECT_TRUE(shown != before) << "the moved value does not show";
    EXPECT_TRUE(shown == tree->viewport()->grab().toImage().convertToFormat(shown.format()))
        << "the tree on the screen is not what it draws afresh";
}

TEST_F(CompoundTimelineTest, VisibilityAndLockClicksToggleAtOnceWithoutAnUndoStep)
{
    Q_EMIT widget.tree()->clicked(tree_cell(layer, PropertyModelFull::ColumnVisible));
    EXPECT_FALSE(layer->visible.get());
    Q_EMIT widget.tree()->clicked(tree_cell(layer, PropertyModelFull::ColumnLocked));
    EXPECT_TRUE(layer->locked.get());
    EXPECT_EQ(document.undo_stack().count(), 0);
    // Still modified, so closing the document asks before the change is lost.
    EXPECT_FALSE(document.undo_stack().isClean());
    Q_EMIT widget.tree()->clicked(tree_cell(layer, PropertyModelFull::ColumnVisible));
    Q_EMIT widget.tree()->clicked(tree_cell(layer, PropertyModelFull::ColumnLocked));
    EXPECT_TRUE(layer->visible.get());
    EXPECT_FALSE(layer->locked.get());
}

// The tree's cells are the composition filter's: a click on one acts on the node of its
// row in the full model.
TEST_F(CompoundTimelineTest, AClickOnTheTreesEyeOrLockCellTogglesThatRowsNode)
{
    auto rows = qobject_cast<QAbstractProxyModel*>(widget.tree()->model());
    ASSERT_TRUE(rows);
    const QModelIndex row = rows->mapFromSource(widget.raw_model()->node_index(layer));
    ASSERT_TRUE(row.isValid());
    auto click = [this](const QModelIndex& index) {
        const QRect rect = widget.tree()->visualRect(index);
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(widget.tree()->viewport(), Qt::LeftButton, {}, rect.center());
    };

    click(row.siblingAtColumn(PropertyModelFull::ColumnVisible));
    EXPECT_FALSE(layer->visible.get());
    click(row.siblingAtColumn(PropertyModelFull::ColumnLocked));
    EXPECT_TRUE(layer->locked.get());
    // The name cell toggles nothing.
    click(row.siblingAtColumn(PropertyModelFull::ColumnName));
    EXPECT_FALSE(layer->visible.get());
    EXPECT_TRUE(layer->locked.get());
}

struct CurrentRowCase
{
    const char* name;
    bool front_current_first;
    bool front_on_top_after;
};

class CompoundTimelineCurrentRow : public CompoundTimelineTest, public ::testing::WithParamInterface<CurrentRowCase>
{
};

TEST_P(CompoundTimelineCurrentRow, MakingANodeCurrentScrollsOnlyARowMostlyOutOfView)
{
    // Rows: the composition, its width and height, then "front" over the first layer.
    auto front = static_cast<model::Layer*>(composition->shapes.insert(std::make_unique<model::Layer>(&document)));
    // Room for a little less than two rows, as the timeline dock has in the default layout.
    QTreeView* tree = widget.tree();
    widget.resize(1000, widget.height() - tree->viewport()->height() + 2 * widget.timeline()->row_height() - 2);
    QCoreApplication::processEvents();
    auto rows = static_cast<QAbstractProxyModel*>(tree->model());
    auto row_of = [&](model::DocumentNode* node) { return rows->mapFromSource(widget.raw_model()->node_index(node)); };
    auto top_row = [&] { return tree->indexAt(QPoint(2, 2)).siblingAtColumn(0); };

    if ( GetParam().front_current_first )
    {
        widget.set_current_node(front);
        ASSERT_EQ(top_row(), row_of(front));
    }
    widget.set_current_node(layer);
    EXPECT_EQ(tree->currentIndex(), row_of(layer));
    EXPECT_EQ(top_row() == row_of(front), GetParam().front_on_top_after);
    // The current row shows, at least for the most part.
    const QRect shown = tree->visualRect(row_of(layer)).intersected(tree->viewport()->rect());
    EXPECT_GE(shown.height() * 2, widget.timeline()->row_height());
}

INSTANTIATE_TEST_SUITE_P(Rows, CompoundTimelineCurrentRow, ::testing::Values(
    // Just below "front", short of a few pixels: nothing moves, "front" stays in view.
    CurrentRowCase{"below_the_top_row", true, true},
    // Far below the composition's row: scrolled into view.
    CurrentRowCase{"out_of_view", false, false}
), [](const auto& info) { return std::string(info.param.name); });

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
