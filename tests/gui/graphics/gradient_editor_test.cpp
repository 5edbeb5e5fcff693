// The gradient editor of a fill, dragged through the view: stops along the line and
// clamped to its ends, the start carrying a hidden highlight, Shift-clicks on the
// radial highlight, and handles rebuilt when stops come and go.

#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "gui/graphics/gradient_editor.hpp"

using namespace orvanth;
using gui::graphics::GradientEditor;
using gui::graphics::MoveHandle;

namespace {

// Drives the gradient editor of the group's fill through pointer events on the view, then reads
// the results back from the model and the undo stack. The gradient line runs from (40, 300) to
// (240, 300) unless a test moves it, so 200 units of x span offsets 0 to 1.
struct GradientEditorTest : ::testing::Test
{
    GradientEditorTest()
    {
        view.tool.forward = true;
        // The cast is unchecked: the group's child 0 has to stay a fill.
        fill = static_cast<model::Fill*>(doc.group->shapes[0]);
    }

    // Selects only the styler, so that the scene makes its editor, then takes the gradient editor
    // as that item's first child. Gives null when there is no editor, no child, or a first child
    // of another type.
    GradientEditor* editor(model::Styler* styler)
    {
        view.scene()->user_select({styler}, gui::graphics::DocumentScene::Replace);
        auto item = view.scene()->get_editor(styler);
        return item ? dynamic_cast<GradientEditor*>(item->childItems().value(0)) : nullptr;
    }

    // Here the target is a scene position, not a distance from the handle. With three moves by
    // default, a test that counts undo steps also checks that the moves of one drag merge.
    void drag(MoveHandle* handle, const QPointF& target, Qt::KeyboardModifiers mods = Qt::NoModifier, int steps = 3)
    {
        view.drag(view.view_pos(handle->scenePos()), view.view_pos(target), Qt::LeftButton, mods, steps);
    }

    void click(MoveHandle* handle, Qt::KeyboardModifiers mods)
    {
        QPoint at = view.view_pos(handle->scenePos());
        view.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
        // The buttons still held are none on release, as Qt reports it; no move comes between
        // press and release, so this is a click and not a drag.
        view.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
    }

    double offset(int i) const { return doc.gradient->colors.get()->colors.get()[i].first; }
    // The count includes undone commands, so an undo doesn't lower it.
    int steps() { return doc.document.undo_stack().count(); }

    test::CanvasDocument doc;
    // Declared after the document it shows, so it is built later and destroyed first.
    test::CanvasView view{doc.comp};
    model::Fill* fill = nullptr;
};

TEST_F(GradientEditorTest, AFillWithoutAGradientShowsNoHandles)
{
    auto plain = static_cast<model::Fill*>(doc.layer->shapes[0]);
    auto e = editor(plain);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->gradient());
    EXPECT_FALSE(e->start_handle()->isVisible());
    EXPECT_TRUE(e->stop_handles().empty());

    auto shown = editor(fill);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->start_handle()->isVisible());
    EXPECT_EQ(shown->stop_handles().size(), 2u);
    // The finish handle carries the index of the last stop: 1 for two stops.
    EXPECT_EQ(shown->finish_handle()->data(2).toInt(), 1);
}

struct StopCase
{
    const char* name;
    QPointF start;
    QPointF end;
    QPointF target;
    // Expected offset after the drag: the target projected on the line, as a fraction of its
    // length, held to 0 to 1.
    double offset;
};

class StopDrag : public GradientEditorTest, public ::testing::WithParamInterface<StopCase>
{
};

TEST_P(StopDrag, StaysOnTheLineBetweenItsEnds)
{
    const StopCase& c = GetParam();
    doc.gradient->start_point.set(c.start);
    doc.gradient->end_point.set(c.end);
    // The stops at the ends lie under the start and finish handles: drag the middle one.
    doc.gradient->colors.get()->colors.set(QGradientStops{{0, Qt::red}, {0.5, Qt::green}, {1, Qt::blue}});
    // Taken after the third stop is set, since a change in the number of stops rebuilds the
    // handles.
    auto e = editor(fill);
    auto stop = e->stop_handles()[1];
    int before = steps();
    drag(stop, c.target);
    EXPECT_NEAR(offset(1), c.offset, 1e-9);
    EXPECT_EQ(doc.gradient->colors.get()->colors.get()[1].second, QColor(Qt::green));
    EXPECT_EQ(steps(), before + 1);
}

// Inside: (90 - 40) / 200 = 0.25, and the 40 units off the line don't count. Past the finish, 360
// / 200 = 1.8 is cut to 1; before the start, -40 / 200 = -0.2 becomes 0.
INSTANTIATE_TEST_SUITE_P(Stops, StopDrag, ::testing::Values(
    StopCase{"Inside", {40, 300}, {240, 300}, {90, 340}, 0.25},
    StopCase{"PastTheFinishStopsThere", {40, 300}, {240, 300}, {400, 300}, 1},
    StopCase{"PastTheStartStopsThere", {40, 300}, {240, 300}, {0, 280}, 0},
    StopCase{"AVerticalLineIsMeasuredAlongY", {100, 100}, {100, 300}, {130, 150}, 0.25}
), [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A line of no length gives nothing to divide by; the offset must come out as exactly 0, not NaN.
TEST_F(GradientEditorTest, WithBothEndsTogetherEveryStopGoesToZero)
{
    doc.gradient->colors.get()->colors.set(QGradientStops{{0, Qt::red}, {0.5, Qt::green}, {1, Qt::blue}});
    doc.gradient->start_point.set(QPointF(100, 100));
    doc.gradient->end_point.set(QPointF(100, 100));
    auto e = editor(fill);
    // All handles are on one point there, the start's on top: the stop is moved as a drag would.
    auto stop = e->stop_handles()[1];
    stop->setPos(130, 150);
    Q_EMIT stop->drag_finished();
    EXPECT_EQ(offset(1), 0);
    EXPECT_EQ(stop->pos(), QPointF(100, 100));
}

TEST_F(GradientEditorTest, AStopDraggedPastAnotherIsSortedOnRelease)
{
    doc.gradient->colors.get()->colors.set(
        QGradientStops{{0, Qt::red}, {0.25, Qt::green}, {0.75, Qt::blue}, {1, Qt::yellow}});
    auto e = editor(fill);
    // From x = 90 to x = 220 is offset 180 / 200 = 0.9, beyond the blue stop at 0.75.
    drag(e->stop_handles()[1], QPointF(220, 300));
    QGradientStops stops = doc.gradient->colors.get()->colors.get();
    ASSERT_EQ(stops.size(), 4);
    EXPECT_EQ(stops[1].second, QColor(Qt::blue));
    EXPECT_EQ(stops[2].second, QColor(Qt::green));
    EXPECT_NEAR(stops[2].first, 0.9, 1e-9);
    // The handle of index 1 now shows the stop that is second.
    EXPECT_EQ(e->stop_handles()[1]->pos(), QPointF(190, 300));
    EXPECT_EQ(e->stop_handles()[2]->pos(), QPointF(220, 300));
}

TEST_F(GradientEditorTest, TheStartCarriesAHiddenHighlightInOneStep)
{
    auto e = editor(fill);
    // A highlight equal to the start point counts as hidden.
    doc.gradient->highlight.set(doc.gradient->start_point.get());
    int before = steps();
    drag(e->start_handle(), QPointF(60, 320));
    EXPECT_EQ(doc.gradient->start_point.get(), QPointF(60, 320));
    EXPECT_EQ(doc.gradient->highlight.get(), QPointF(60, 320));
    ASSERT_EQ(steps(), before + 1);
    // The count before the drag is also the index of the command it pushed.
    EXPECT_EQ(doc.document.undo_stack().text(before), QStringLiteral("Drag Gradient"));
    doc.document.undo_stack().undo();
    // A single undo brings the highlight back too, so it shares the start point's command.
    EXPECT_EQ(doc.gradient->highlight.get(), QPointF(40, 300));
}

TEST_F(GradientEditorTest, CtrlKeepsTheFinishOnTheLine)
{
    auto e = editor(fill);
    drag(e->finish_handle(), QPointF(300, 340), Qt::ControlModifier, 1);
    // The pointer's x is kept and its 40 units below the horizontal line are dropped.
    EXPECT_EQ(doc.gradient->end_point.get(), QPointF(300, 300));
}

TEST_F(GradientEditorTest, ShiftClicksShowAndResetTheRadialHighlight)
{
    doc.gradient->type.set(model::Gradient::Radial);
    doc.gradient->highlight.set(doc.gradient->start_point.get());
    auto e = editor(fill);
    EXPECT_FALSE(e->highlight_visible());
    click(e->start_handle(), Qt::ShiftModifier);
    EXPECT_TRUE(e->highlight_visible());

    drag(e->highlight_handle(), QPointF(80, 280));
    EXPECT_EQ(doc.gradient->highlight.get(), QPointF(80, 280));
    // Counted after the highlight's drag, so only the resetting click is measured.
    int before = steps();
    click(e->highlight_handle(), Qt::ShiftModifier);
    EXPECT_FALSE(e->highlight_visible());
    // Hiding the highlight also writes the start point back into it, as one undoable step.
    EXPECT_EQ(doc.gradient->highlight.get(), QPointF(40, 300));
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(GradientEditorTest, StopHandlesAreRebuiltWhenStopsComeOrGo)
{
    auto e = editor(fill);
    auto colors = doc.gradient->colors.get();
    colors->colors.set(QGradientStops{{0, Qt::red}, {0.5, Qt::green}, {1, Qt::blue}});
    ASSERT_EQ(e->stop_handles().size(), 3u);
    EXPECT_EQ(e->stop_handles()[1]->pos(), QPointF(140, 300));
    EXPECT_EQ(e->finish_handle()->data(2).toInt(), 2);
    // The number of stops stays at three here; the handle still has to follow the new offset: 40 +
    // 0.75 * 200 = 190.
    colors->colors.set(QGradientStops{{0, Qt::red}, {0.75, Qt::green}, {1, Qt::blue}});
    EXPECT_EQ(e->stop_handles()[1]->pos(), QPointF(190, 300));
}

} // namespace
