// The keyframe timeline view: its range and zoom, header clicks and keys, and rows that
// follow the property tree.

#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeView>
#include <QWheelEvent>

#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/line_item.hpp"
#include "gui/timeline/timeline_widget.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace {

using namespace orvanth;
using gui::TimelineWidget;

class TimelineWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        composition = document.assets()->add_comp_no_undo();
        composition->animation->first_frame.set(0);
        composition->animation->last_frame.set(60);
        timeline.resize(640, 300);
        timeline.show();
        timeline.set_document(&document);
        timeline.update_comp(composition);
        timeline.reset_view();
    }

    void wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QPointF pos(100, 100);
        QWheelEvent event(pos, timeline.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(timeline.viewport(), &event);
    }

    void click_header(double frame)
    {
        QPoint pos(timeline.mapFromScene(QPointF(frame, 0)).x(), 5);
        for ( auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease} )
        {
            QMouseEvent event(type, QPointF(pos), timeline.viewport()->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(timeline.viewport(), &event);
        }
    }

    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&timeline, &event);
    }

    model::Document document;
    model::Composition* composition = nullptr;
    TimelineWidget timeline;
};

TEST_F(TimelineWidgetTest, RangeIsPaddedToTheNextLabel)
{
    TimelineWidget fresh;
    fresh.resize(640, 300);
    fresh.show();
    fresh.update_comp(composition);
    EXPECT_EQ(fresh.time_start(), 0);
    EXPECT_EQ(fresh.time_end(), 60);
    EXPECT_EQ(fresh.frame_skip(), 1);
    EXPECT_EQ(fresh.padded_end(), 61);
    EXPECT_DOUBLE_EQ(fresh.fit_scale(), fresh.viewport()->width() / 61.0);

    // Labels at least 32 pixels apart: every fourth frame at about 10 pixels a frame.
    fresh.reset_view();
    EXPECT_EQ(fresh.frame_skip(), int(std::ceil(32 / (fresh.viewport()->width() / 61.0))));
    EXPECT_EQ(fresh.padded_end(), (60 / fresh.frame_skip() + 1) * fresh.frame_skip());
    EXPECT_DOUBLE_EQ(fresh.horizontal_scale(), fresh.fit_scale());
    EXPECT_DOUBLE_EQ(fresh.fit_scale(), fresh.viewport()->width() / double(fresh.padded_end()));
}

TEST_F(TimelineWidgetTest, ZoomOutStopsAtTheFitAndZoomInIsBounded)
{
    const double fit = timeline.fit_scale();
    wheel(120);
    wheel(120);
    EXPECT_DOUBLE_EQ(timeline.horizontal_scale(), fit * 1.25 * 1.25);
    for ( int i = 0; i < 5; i++ )
        wheel(-120);
    EXPECT_DOUBLE_EQ(timeline.horizontal_scale(), fit);
    EXPECT_EQ(timeline.frame_skip(), int(std::ceil(32 / fit)));

    for ( int i = 0; i < 200; i++ )
        wheel(120);
    EXPECT_DOUBLE_EQ(timeline.horizontal_scale(), TimelineWidget::max_scale);
    EXPECT_EQ(timeline.frame_skip(), 1);
}

TEST_F(TimelineWidgetTest, HeaderClicksStayInsideTheRange)
{
    QSignalSpy clicked(&timeline, &TimelineWidget::frame_clicked);
    click_header(70);
    click_header(-5);
    click_header(12.2);
    ASSERT_EQ(clicked.size(), 6);
    EXPECT_EQ(clicked[1][0].toInt(), 59);
    EXPECT_EQ(clicked[3][0].toInt(), 0);
    EXPECT_EQ(clicked[5][0].toInt(), 12);
    EXPECT_DOUBLE_EQ(document.current_time(), 12);
}

TEST_F(TimelineWidgetTest, EmptyRangeClicksGiveItsStart)
{
    timeline.update_comp(nullptr);
    timeline.update_timeline_start(10);
    timeline.update_timeline_end(10);
    QSignalSpy clicked(&timeline, &TimelineWidget::frame_clicked);
    click_header(30);
    ASSERT_FALSE(clicked.isEmpty());
    EXPECT_EQ(clicked.last()[0].toInt(), 10);
}

TEST_F(TimelineWidgetTest, KeysMoveTheCurrentFrame)
{
    QSignalSpy clicked(&timeline, &TimelineWidget::frame_clicked);
    key(Qt::Key_End);
    EXPECT_EQ(document.current_time(), 60);
    key(Qt::Key_Right);
    key(Qt::Key_Home);
    key(Qt::Key_Left);
    key(Qt::Key_Right);
    std::vector<int> frames;
    for ( const auto& args : clicked )
        frames.push_back(args[0].toInt());
    EXPECT_EQ(frames, (std::vector<int>{60, 0, 1}));

    timeline.set_document(nullptr);
    clicked.clear();
    key(Qt::Key_End);
    EXPECT_TRUE(clicked.isEmpty());
}

TEST_F(TimelineWidgetTest, RangeChangesOnlyGrowTheSceneUntilReset)
{
    const QRectF before = timeline.sceneRect();
    composition->animation->last_frame.set(30);
    EXPECT_EQ(timeline.time_end(), 30);
    EXPECT_EQ(timeline.sceneRect(), before);
    timeline.reset_view();
    EXPECT_LT(timeline.sceneRect().width(), before.width());
}

TEST_F(TimelineWidgetTest, RowsFollowTheTreeAndItsExpansion)
{
    auto layer = std::make_unique<model::Layer>(&document);
    layer->name.set(QStringLiteral("L"));
    auto added = static_cast<model::Layer*>(composition->shapes.insert(std::move(layer)));
    gui::item_models::PropertyModelFull model;
    model.set_document(&document);
    QTreeView tree;
    tree.setModel(&model);
    timeline.set_model(&model, &model, &tree);

    QModelIndex row = model.node_index(added);
    QModelIndex comp_row = model.node_index(composition);
    // As the compound timeline does: the rows mirror the tree's expansion.
    QObject::connect(&tree, &QTreeView::expanded, &timeline, &TimelineWidget::expand);
    QObject::connect(&tree, &QTreeView::collapsed, &timeline, &TimelineWidget::collapse);
    tree.expandAll();
    timeline.select({}, {});
    // Tall enough to show every row without scrolling.
    timeline.resize(640, 2000);
    timeline.verticalScrollBar()->setValue(timeline.verticalScrollBar()->minimum());

    // The timeline's rows run in the order the tree shows them.
    auto point_of_row = [&](const QModelIndex& index) {
        int above = 0;
        for ( QModelIndex i = tree.indexAbove(index); i.isValid(); i = tree.indexAbove(i) )
            above++;
        return timeline.mapFromScene(QPointF(1, above * timeline.row_height() + timeline.row_height() / 2));
    };
    EXPECT_EQ(timeline.item_at(point_of_row(row)).object, added);
    QModelIndex first_property = model.index(0, 0, row);
    EXPECT_EQ(timeline.item_at(point_of_row(first_property)).property, model.item(first_property).property);

    // Collapsing the composition hides its rows: the next row moves up into its place.
    const QPoint layer_point = point_of_row(row);
    tree.collapse(comp_row);
    EXPECT_NE(timeline.item_at(layer_point).object, added);
    tree.expand(comp_row);
    EXPECT_EQ(timeline.item_at(layer_point).object, added);

    composition->shapes.insert(std::make_unique<model::Layer>(&document));
    composition->shapes.remove(0);
    model.clear_document();
}

// Rows come and go one notification at a time, as a paste and its undo bring them;
// once the event loop has run, every line stands level with its row in the tree.
TEST_F(TimelineWidgetTest, LinesStandLevelWithTheirRowsAfterManySingleRowChanges)
{
    gui::item_models::PropertyModelFull model;
    model.set_document(&document);
    QTreeView tree;
    tree.setModel(&model);
    QObject::connect(&tree, &QTreeView::expanded, &timeline, &TimelineWidget::expand);
    QObject::connect(&tree, &QTreeView::collapsed, &timeline, &TimelineWidget::collapse);
    timeline.set_model(&model, &model, &tree);
    for ( QModelIndex row = model.node_index(composition); row.isValid(); row = row.parent() )
        tree.expand(row);

    for ( int i = 0; i < 30; i++ )
        composition->shapes.insert(std::make_unique<model::Layer>(&document), i % 2 ? -1 : 0);
    for ( int i = 27; i >= 0; i -= 3 )
        composition->shapes.remove(i);
    // One layer opened, which moves every row below it.
    auto opened = static_cast<model::Layer*>(composition->shapes[5]);
    tree.expand(model.node_index(opened));
    QCoreApplication::processEvents();

    std::map<model::Object*, const gui::timeline::LineItem*> lines;
    for ( QGraphicsItem* item : timeline.scene()->items() )
    {
        auto found = qobject_cast<const gui::timeline::ObjectListLineItem*>(item->toGraphicsObject());
        if ( found && found->object() && qobject_cast<model::Layer*>(found->object()) )
            lines[found->object()] = found;
    }
    ASSERT_EQ(lines.size(), std::size_t(composition->shapes.size()));
    for ( const auto& shape : composition->shapes )
    {
        int above = 0;
        for ( QModelIndex i = tree.indexAbove(model.node_index(shape.get())); i.isValid(); i = tree.indexAbove(i) )
            above++;
        EXPECT_EQ(lines[shape.get()]->scenePos().y(), above * timeline.row_height()) << shape->object_name().toStdString();
    }
    model.clear_document();
}

} // namespace
