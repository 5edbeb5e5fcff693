// Time bars in timeline rows: a layer's range and a precomposition layer's timing,
// dragged by their ends as one undo step each, and the colours they are painted in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTreeView>

#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/line_item.hpp"
#include "gui/timeline/time_rect_item.hpp"
#include "gui/timeline/timeline_widget.hpp"
#include "layer_document.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace {

using namespace orvanth;
using gui::timeline::AnimationContainerItem;
using gui::timeline::StretchableTimeItem;
using gui::timeline::TimeRectItem;

// Checks how bars and the model's timing follow each other. Most tests build a bar directly on a
// document object and emit its handles' dragged_x and drag_finished, which stands for a mouse drag
// without needing a view; one sends real mouse events, one paints the bar into an image and one
// looks the bars up in a whole timeline. During a drag the model already changes with every move,
// and the moves up to drag_finished merge into one undo step. Positions along x are frames.
constexpr double bar_height = 16;

class TimeBarsTest : public ::testing::Test, protected test::LayerDocument
{
protected:
    void SetUp() override
    {
        // The composition owns the new layer and the raw pointer is only borrowed. The layer sits
        // beside the one from LayerDocument, in a composition of frames 0 to 60.
        precomp = static_cast<model::PreCompLayer*>(
            composition->shapes.insert(std::make_unique<model::PreCompLayer>(&document)));
    }

    model::PreCompLayer* precomp = nullptr;
};

// One drag of a layer's range, which starts as 0 to 60: the handle that is pulled, the frame it is
// pulled to, and the range expected afterwards.
struct RangeDrag
{
    const char* name;
    // True pulls the in handle, false the out handle.
    bool in;
    double x;
    float first;
    float last;
};

class RangeDragTest : public TimeBarsTest, public ::testing::WithParamInterface<RangeDrag>
{};

TEST_P(RangeDragTest, EndsStayAFrameApartAndRoundToWholeFrames)
{
    const RangeDrag& drag = GetParam();
    AnimationContainerItem bar(layer, layer->animation.get(), bar_height, nullptr);
    auto handle = drag.in ? bar.in_handle() : bar.out_handle();
    // The signal carries the handle's new position, not the distance moved.
    Q_EMIT handle->dragged_x(drag.x, Qt::NoModifier);
    Q_EMIT handle->drag_finished();
    EXPECT_EQ(layer->animation->first_frame.get(), drag.first);
    EXPECT_EQ(layer->animation->last_frame.get(), drag.last);
    // The handles follow the model.
    EXPECT_EQ(bar.in_handle()->x(), drag.first);
    EXPECT_EQ(bar.out_handle()->x(), drag.last);
    // The bar is centred on y = 0: a height of 16 reaches from -8 to 8.
    EXPECT_EQ(bar.boundingRect(), QRectF(drag.first, -8, drag.last - drag.first, 16));
}

INSTANTIATE_TEST_SUITE_P(
    TimeBars, RangeDragTest,
    ::testing::Values(RangeDrag{"InPastTheOut", true, 75, 59, 60}, RangeDrag{"OutBeforeTheIn", false, -5, 0, 1},
                      RangeDrag{"InOnTheOut", true, 60, 59, 60}, RangeDrag{"InHalfUp", true, 12.5, 13, 60},
                      RangeDrag{"OutHalfUp", false, 40.5, 0, 41}, RangeDrag{"OutJustBelowHalf", false, 40.49, 0, 40}),
    [](const ::testing::TestParamInfo<RangeDrag>& info) { return std::string(info.param.name); });

TEST_F(TimeBarsTest, RangeDragThroughTheViewIsOneUndoStep)
{
    QGraphicsScene scene;
    auto bar = new AnimationContainerItem(layer, layer->animation.get(), bar_height, nullptr);
    // The scene owns the bar from here on and deletes it, which is why this one is allocated with
    // new.
    scene.addItem(bar);
    QGraphicsView view(&scene);
    view.resize(800, 100);
    view.setSceneRect(-10, -20, 80, 40);
    // Ten pixels to a frame, so the 80 frames of the scene rectangle fill the 800 pixels and whole
    // frames map to distinct pixels.
    view.scale(10, 1);
    view.show();

    auto send = [&](QEvent::Type type, double frame) {
        QPoint pos = view.mapFromScene(QPointF(frame, 0));
        // On release Qt reports the buttons still held, which no longer include the one let go.
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(pos), view.viewport()->mapToGlobal(QPointF(pos)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    };
    // The layer ends at frame 60, so the press lands on the out handle.
    send(QEvent::MouseButtonPress, 60);
    send(QEvent::MouseMove, 50);
    send(QEvent::MouseMove, 40);
    send(QEvent::MouseButtonRelease, 40);

    EXPECT_EQ(layer->animation->last_frame.get(), 40);
    EXPECT_EQ(bar->out_handle()->x(), 40);
    // Two moves, to 50 and then to 40, still make a single step, and undoing it goes back to 60
    // rather than to 50.
    ASSERT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), QObject::tr("Update %1").arg(layer->animation->last_frame.name()));
    document.undo_stack().undo();
    EXPECT_EQ(layer->animation->last_frame.get(), 60);
    EXPECT_EQ(bar->out_handle()->x(), 60);
}

TEST_F(TimeBarsTest, PrecompBarSpansTheStretchedRange)
{
    precomp->timing->start_time.set(10);
    precomp->timing->stretch.set(0.5);
    StretchableTimeItem bar(precomp, bar_height, nullptr);
    EXPECT_EQ(bar.in_handle()->x(), 10);
    // The start plus the composition's length times the stretch: 10 + 60 * 0.5 = 40.
    EXPECT_EQ(bar.out_handle()->x(), 40);

    // The bar follows the timing and the containing composition's range.
    precomp->timing->start_time.set(20);
    EXPECT_EQ(bar.out_handle()->x(), 50);
    composition->animation->last_frame.set(100);
    // Now 20 + 100 * 0.5 = 70.
    EXPECT_EQ(bar.out_handle()->x(), 70);
}

// A remapped layer plays over its holder's range: its start time and stretch move nothing.
TEST_F(TimeBarsTest, RemappedPrecompBarSpansTheHoldersRangeAndCannotBeDragged)
{
    precomp->timing->start_time.set(10);
    precomp->timing->stretch.set(0.5);
    StretchableTimeItem bar(precomp, bar_height, nullptr);
    // Switched on after the bar was built, so the bar has to react to the change and not just read
    // the flag once.
    precomp->remaps_time.set(true);
    EXPECT_EQ(bar.in_handle()->x(), 0);
    EXPECT_EQ(bar.out_handle()->x(), 60);
    EXPECT_FALSE(bar.in_handle()->isEnabled());
    EXPECT_FALSE(bar.out_handle()->isEnabled());

    precomp->remaps_time.set(false);
    // The start time and stretch were kept while remapping, so the old span of 10 to 40 returns.
    EXPECT_EQ(bar.in_handle()->x(), 10);
    EXPECT_EQ(bar.out_handle()->x(), 40);
    EXPECT_TRUE(bar.out_handle()->isEnabled());
}

TEST_F(TimeBarsTest, PrecompStartHasNoLimitAndRoundsAwayFromZero)
{
    StretchableTimeItem bar(precomp, bar_height, nullptr);
    Q_EMIT bar.in_handle()->dragged_x(-12.5, Qt::NoModifier);
    // Already applied before drag_finished. Unlike a layer's range, the start may lie before frame
    // 0.
    EXPECT_EQ(precomp->timing->start_time.get(), -13);
    Q_EMIT bar.in_handle()->dragged_x(12.5, Qt::NoModifier);
    Q_EMIT bar.in_handle()->drag_finished();
    EXPECT_EQ(precomp->timing->start_time.get(), 13);
    EXPECT_EQ(bar.in_handle()->x(), 13);
    ASSERT_EQ(document.undo_stack().count(), 1);
    // Both moves belong to one drag, so undo skips the -13 in between and returns to 0.
    document.undo_stack().undo();
    EXPECT_EQ(precomp->timing->start_time.get(), 0);
}

TEST_F(TimeBarsTest, PrecompOutDragSetsTheStretch)
{
    precomp->timing->start_time.set(10);
    StretchableTimeItem bar(precomp, bar_height, nullptr);
    Q_EMIT bar.out_handle()->dragged_x(40, Qt::NoModifier);
    // The wanted length over the composition's length: (40 - 10) / 60 = 0.5.
    EXPECT_FLOAT_EQ(precomp->timing->stretch.get(), 0.5f);
    // At the start or before it the bar keeps one frame.
    Q_EMIT bar.out_handle()->dragged_x(3, Qt::NoModifier);
    Q_EMIT bar.out_handle()->drag_finished();
    // Frame 3 lies before the start at 10, so the end is held at 11 and the stretch becomes (11 -
    // 10) / 60.
    EXPECT_FLOAT_EQ(precomp->timing->stretch.get(), 1.f / 60);
    EXPECT_FLOAT_EQ(bar.out_handle()->x(), 11);
    EXPECT_EQ(document.undo_stack().count(), 1);
}

TEST_F(TimeBarsTest, PrecompOutDragWithoutALastFrameChangesNothing)
{
    // A range ends after its start, so "no last frame" is the one range with nothing to stretch over.
    ASSERT_TRUE(composition->animation->last_frame.set(model::AnimationContainer::no_last_frame));
    StretchableTimeItem bar(precomp, bar_height, nullptr);
    Q_EMIT bar.out_handle()->dragged_x(40, Qt::NoModifier);
    // The stretch keeps its initial 1, and no undo step is pushed for the attempt.
    EXPECT_EQ(precomp->timing->stretch.get(), 1);
    EXPECT_EQ(document.undo_stack().count(), 0);
}

// Paints the bar alone and returns the picture. The bar stays the caller's, and the application's
// palette is put back before returning.
QImage render(TimeRectItem* bar, const QPalette& palette)
{
    // The style option items paint with carries the application's palette.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    QGraphicsScene scene;
    scene.addItem(bar);
    QGraphicsView view(&scene);
    // Without frame and scroll bars the viewport is exactly 80 by 20, the size of the scene
    // rectangle, so pixel (x, y) shows the scene point (x, y - 10).
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setSceneRect(0, -10, 80, 20);
    view.resize(80, 20);
    QImage image = view.grab().toImage();
    // A scene deletes the items it holds when it is destroyed. The bars passed in live on the
    // caller's stack, so they must be taken out first.
    scene.removeItem(bar);
    QApplication::setPalette(before);
    return image;
}

TEST_F(TimeBarsTest, BarColoursBlendTheGroupColourOverTheBase)
{
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(200, 100, 50));
    layer->group_color.set(QColor(0, 0, 0, 0));
    AnimationContainerItem clear(layer, layer->animation.get(), bar_height, nullptr);
    // Pixel (30, 10) is frame 30 at y = 0, the middle of the bar. A fully transparent group colour
    // leaves the plain base colour there.
    EXPECT_EQ(render(&clear, palette).pixelColor(30, 10), QColor(200, 100, 50));
    EXPECT_EQ(TimeRectItem::fill_color(QColor(200, 100, 50), QColor(0, 0, 255, 0)), QColor(200, 100, 50));

    const QColor half = TimeRectItem::fill_color(QColor(255, 255, 255), QColor(0, 0, 0, 128));
    // White under half-transparent black: 255 * (1 - 128 / 255) is 127, give or take a rounding
    // step. The result itself is opaque.
    EXPECT_NEAR(half.red(), 127, 1);
    EXPECT_EQ(half.alpha(), 255);

    // A dark bar gets a white outline, a light one a black outline.
    layer->group_color.set(QColor(20, 20, 60));
    QImage dark = render(&clear, palette);
    EXPECT_EQ(dark.pixelColor(30, 10), QColor(20, 20, 60));
    // The bar's top edge at y = -8 is pixel row 2, so this reads the outline and not the fill.
    EXPECT_EQ(dark.pixelColor(30, 2), QColor(Qt::white));
    layer->group_color.set(QColor(250, 250, 200));
    EXPECT_EQ(render(&clear, palette).pixelColor(30, 2), QColor(Qt::black));
}

TEST_F(TimeBarsTest, TimelineGivesLayerCompositionAndPrecompRowsTheirBars)
{
    gui::item_models::PropertyModelFull model;
    model.set_document(&document);
    QTreeView tree;
    tree.setModel(&model);
    gui::TimelineWidget timeline;
    timeline.set_document(&document);
    timeline.set_model(&model, &model, &tree);
    timeline.update_comp(composition);

    std::map<model::Object*, QPointF> range_bars;
    std::map<model::Object*, QPointF> timing_bars;
    for ( QGraphicsItem* item : timeline.scene()->items() )
    {
        // A bar is a direct child of its row, and the row tells which object it belongs to. Items
        // without a parent, or with another kind of parent, are passed over.
        auto line = item->parentItem() ? qobject_cast<gui::timeline::LineItem*>(item->parentItem()->toGraphicsObject())
                                       : nullptr;
        if ( !line )
            continue;
        if ( dynamic_cast<AnimationContainerItem*>(item) )
            range_bars[line->object()] = item->pos();
        else if ( dynamic_cast<StretchableTimeItem*>(item) )
            timing_bars[line->object()] = item->pos();
    }
    // Sizes are checked before the lookups because operator[] would add an entry for a missing
    // object. The precomposition layer is not among these two: it gets a timing bar instead of a
    // range bar.
    EXPECT_EQ(range_bars.size(), 2u);
    EXPECT_EQ(range_bars[layer], QPointF(0, 12));
    EXPECT_EQ(range_bars[composition], QPointF(0, 12));
    EXPECT_EQ(timing_bars.size(), 1u);
    EXPECT_EQ(timing_bars[precomp], QPointF(0, 12));
    timeline.set_model(nullptr, nullptr, nullptr);
}

} // namespace
