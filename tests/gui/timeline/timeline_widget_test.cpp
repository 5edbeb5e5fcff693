// The keyframe timeline view: its range and zoom, header clicks and keys, and rows that
// follow the property tree.

#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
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
#include "model/transform.hpp"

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

    /// Rows of the whole document in @p tree and the timeline, as the compound timeline
    /// mirrors them, with the composition's row and those above it open.
    void show_rows(gui::item_models::PropertyModelFull& model, QTreeView& tree)
    {
        model.set_document(&document);
        tree.setModel(&model);
        QObject::connect(&tree, &QTreeView::expanded, &timeline, &TimelineWidget::expand);
        QObject::connect(&tree, &QTreeView::collapsed, &timeline, &TimelineWidget::collapse);
        timeline.set_model(&model, &model, &tree);
        for ( QModelIndex row = model.node_index(composition); row.isValid(); row = row.parent() )
            tree.expand(row);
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
    QTreeView tree;
    show_rows(model, tree);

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

// A line's bounds reach beside the range, for its marks: the row itself still ends with
// the range, for what a click finds and selects.
TEST_F(TimelineWidgetTest, PastTheRangeEndNoRowIsFoundOrClicked)
{
    gui::item_models::PropertyModelFull model;
    QTreeView tree;
    show_rows(model, tree);
    auto layer = static_cast<model::Layer*>(composition->shapes.insert(std::make_unique<model::Layer>(&document)));
    QCoreApplication::processEvents();
    int above = 0;
    for ( QModelIndex i = tree.indexAbove(model.node_index(layer)); i.isValid(); i = tree.indexAbove(i) )
        above++;
    timeline.resize(640, 2000);
    timeline.verticalScrollBar()->setValue(timeline.verticalScrollBar()->minimum());
    const double y = above * timeline.row_height() + timeline.row_height() / 2.0;
    ASSERT_EQ(timeline.item_at(timeline.mapFromScene(QPointF(30, y))).object, layer);

    // Between the end frame and the padded end, still in the view.
    const QPoint past = timeline.mapFromScene(QPointF(60.5, y));
    ASSERT_LT(past.x(), timeline.viewport()->width());
    EXPECT_FALSE(timeline.item_at(past).object);
    EXPECT_FALSE(timeline.item_at(past).property);
    QSignalSpy clicked(&timeline, &TimelineWidget::line_clicked);
    for ( auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease} )
    {
        QMouseEvent event(type, QPointF(past), timeline.viewport()->mapToGlobal(QPointF(past)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(timeline.viewport(), &event);
    }
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_TRUE(timeline.scene()->selectedItems().isEmpty());
    model.clear_document();
}

// A change of time repaints only where the time's marks were and go, and a repaint passes
// over the lines outside it: what the screen shows after it is what a whole repaint draws,
// the keyframe marks of a layer whose own row is scrolled away included, at either end of
// the range.
TEST_F(TimelineWidgetTest, ATimeChangeLeavesWhatAWholeRepaintDraws)
{
    gui::item_models::PropertyModelFull model;
    QTreeView tree;
    show_rows(model, tree);
    std::vector<model::Layer*> layers;
    for ( int i = 0; i < 4; i++ )
    {
        auto layer = std::make_unique<model::Layer>(&document);
        layer->animation->last_frame.set(60);
        layer->transform->position.set_keyframe(0, QPointF(0, 0));
        layer->transform->position.set_keyframe(60, QPointF(i, 0));
        layers.push_back(static_cast<model::Layer*>(composition->shapes.insert(std::move(layer))));
    }
    const QModelIndex opened = model.node_index(layers[1]);
    tree.expand(opened);
    for ( int i = 0; i < model.rowCount(opened); i++ )
        if ( model.item(model.index(i, 0, opened)).property == &layers[1]->transform )
            tree.expand(model.index(i, 0, opened));
    // Scrolled so that the open layer's row lies above the view and its position row in it.
    timeline.resize(640, 200);
    QCoreApplication::processEvents();
    int above = 0;
    for ( QModelIndex i = tree.indexAbove(opened); i.isValid(); i = tree.indexAbove(i) )
        above++;
    timeline.verticalScrollBar()->setValue((above + 2) * timeline.row_height() - timeline.header_height());

    QWidget* viewport = timeline.viewport();
    auto on_screen = [&] {
        for ( int i = 0; i < 5; i++ )
            QCoreApplication::processEvents();
        const QPoint at = viewport->mapTo(&timeline, QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(timeline.winId(), at.x(), at.y(), viewport->width(), viewport->height())
            .toImage();
    };
    const gui::timeline::LineItem* position = nullptr;
    for ( QGraphicsItem* item : timeline.scene()->items() )
        if ( auto line = qobject_cast<const gui::timeline::LineItem*>(item->toGraphicsObject()) )
            if ( line->property_item().property == &layers[1]->transform->position )
                position = line;
    ASSERT_TRUE(position);
    // Each mark against the plain row halfway between them.
    auto marks_shown = [&](const QImage& shown) {
        auto pixel = [&](double frame, int beside) {
            const QPoint at = timeline.mapFromScene(position->mapToScene(QPointF(frame, timeline.row_height() / 2.0)));
            return shown.pixel(at + QPoint(beside, 0));
        };
        return pixel(0, 2) != pixel(30, 0) && pixel(60, -2) != pixel(30, 0);
    };
    ASSERT_TRUE(marks_shown(on_screen())) << "the keyframe marks are not in view";
    for ( model::FrameTime time : {30.0, 0.0, 59.0, 1.0} )
    {
        document.set_current_time(time);
        const QImage shown = on_screen();
        EXPECT_TRUE(marks_shown(shown)) << "after the time " << time << " a keyframe mark is gone";
        EXPECT_TRUE(shown == viewport->grab().toImage().convertToFormat(shown.format()))
            << "after the time " << time << " the timeline on the screen is not what it draws afresh";
    }
    model.clear_document();
}

} // namespace
