// Alignment from the window's actions: against the selection's box, the canvas, or the
// canvas with the selection moved as one block.

#include <gtest/gtest.h>

#include <QAction>

#include <ostream>

#include "model/assets/composition.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/rect.hpp"
#include "window_fixture.hpp"

using namespace orvanth;

namespace {

// The local bounding box is taken at the node's own time and mapped through its transform matrix
// for that same time. mapRect returns an upright box, so tests can compare plain edges.
QRectF canvas_box(model::VisualNode* node)
{
    return node->transform_matrix(node->time()).mapRect(node->local_bounding_rect(node->time()));
}

class WindowAlign : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::prepare_window_environment();
        window = std::make_unique<gui::OrvanthWindow>(false, false);
        // Both raw pointers are borrowed from the window and are of use only until TearDown resets
        // it.
        document = window->document();
        composition = window->current_composition();
        // The expected edges in the tests are worked out for a canvas of 200 by 200, not for the
        // 512 by 512 that the shared preferences give a new document.
        composition->width.set(200);
        composition->height.set(200);
    }

    void TearDown() override
    {
        // Alignment leaves undo steps behind. With the stack marked clean the window has no
        // changes to ask about when it goes.
        document->undo_stack().setClean();
        window.reset();
    }

    /// A rectangle spanning @p left to @p right across and 40 to 60 down.
    model::Rect* rect(model::ShapeListProperty& shapes, double left, double right)
    {
        auto rect = static_cast<model::Rect*>(shapes.insert(std::make_unique<model::Rect>(document)));
        // A rectangle's position is its centre: edges 10 and 30 give x 20 and width 20, and a
        // height of 20 around y 50 gives 40 to 60.
        rect->position.set(QPointF((left + right) / 2, 50));
        rect->size.set(QSizeF(right - left, 20));
        return rect;
    }

    // The reference has to be checked first, because the alignment action works against whichever
    // reference is set when it fires. Both names must exist in the window, as the found pointers
    // are used at once.
    void trigger(const char* reference, const char* alignment)
    {
        window->findChild<QAction*>(reference)->setChecked(true);
        window->findChild<QAction*>(alignment)->trigger();
    }

    std::unique_ptr<gui::OrvanthWindow> window;
    model::Document* document = nullptr;
    model::Composition* composition = nullptr;
};

struct PairCase
{
    const char* label;
    const char* reference;
    const char* alignment;
    // Expected canvas edges of the first and second box after the alignment.
    double left1, right1, left2, right2;
};

// GoogleTest calls this to show the parameter by its label in its output.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.label; }

class WindowAlignPair : public WindowAlign, public ::testing::WithParamInterface<PairCase> {};

// Two boxes, x 10-30 and x 50-100, on a canvas 200 wide.
TEST_P(WindowAlignPair, MovesBothAcrossInOneStep)
{
    const PairCase& c = GetParam();
    model::Rect* first = rect(composition->shapes, 10, 30);
    model::Rect* second = rect(composition->shapes, 50, 100);
    window->set_selection({first, second});
    // Counted after the boxes are in place, so the check below sees just what the alignment adds.
    const int steps = document->undo_stack().count();

    trigger(c.reference, c.alignment);

    EXPECT_DOUBLE_EQ(canvas_box(first).left(), c.left1);
    EXPECT_DOUBLE_EQ(canvas_box(first).right(), c.right1);
    EXPECT_DOUBLE_EQ(canvas_box(second).left(), c.left2);
    EXPECT_DOUBLE_EQ(canvas_box(second).right(), c.right2);
    // An alignment across must leave the vertical position alone.
    EXPECT_DOUBLE_EQ(first->position.get().y(), 50);
    EXPECT_DOUBLE_EQ(second->position.get().y(), 50);
    // Moving two objects has to add a single step. The old count is also the index of the new
    // step, so the text is read only once this holds.
    ASSERT_EQ(document->undo_stack().count(), steps + 1);
    EXPECT_EQ(document->undo_stack().text(steps), "Align Selection");

    // One undo brings both boxes back to their centres, (10 + 30) / 2 = 20 and (50 + 100) / 2 =
    // 75.
    document->undo_stack().undo();
    EXPECT_EQ(first->position.get(), QPointF(20, 50));
    EXPECT_EQ(second->position.get(), QPointF(75, 50));
}

// The selection's box runs from 10 to 100 with its centre at 55, so centring puts the 20 wide box
// at 45 to 65 and the 50 wide one at 30 to 80. As a group on the canvas, that centre moves from 55
// to 100, and both boxes shift by 45 with their gap kept.
INSTANTIATE_TEST_SUITE_P(Window, WindowAlignPair, ::testing::Values(
    PairCase{"selection_left", "action_align_to_selection", "action_align_hor_left", 10, 30, 10, 60},
    PairCase{"selection_right", "action_align_to_selection", "action_align_hor_right", 80, 100, 50, 100},
    PairCase{"selection_centre", "action_align_to_selection", "action_align_hor_center", 45, 65, 30, 80},
    PairCase{"canvas_outside_left", "action_align_to_canvas", "action_align_hor_left_out", -20, 0, -50, 0},
    PairCase{"canvas_outside_right", "action_align_to_canvas", "action_align_hor_right_out", 200, 220, 200, 250},
    PairCase{"canvas_as_group_centre", "action_align_to_canvas_group", "action_align_hor_center", 55, 75, 95, 145}
), [](const auto& info) { return std::string(info.param.label); });

// Scaled by 2, the box from 10 to 20 covers 20 to 40 on the canvas. It has to move 20 canvas
// units, which is 10 inside the group, so its centre goes from 15 to 5.
TEST_F(WindowAlign, AnObjectInAScaledGroupMovesByItsShareOfTheOffset)
{
    auto group = static_cast<model::Group*>(composition->shapes.insert(std::make_unique<model::Group>(document)));
    group->transform->scale.set(QVector2D(2, 2));
    model::Rect* inner = rect(group->shapes, 10, 20);
    window->set_selection({inner});

    trigger("action_align_to_canvas", "action_align_hor_left");

    EXPECT_DOUBLE_EQ(canvas_box(inner).left(), 0);
    EXPECT_DOUBLE_EQ(inner->position.get().x(), 5);
}

TEST_F(WindowAlign, APathMovesEveryVertexAndHandleAlike)
{
    auto path = static_cast<model::Path*>(composition->shapes.insert(std::make_unique<model::Path>(document)));
    const math::bezier::Bezier shape({
        math::bezier::Point({40, 40}, {35, 45}, {45, 35}),
        math::bezier::Point({80, 60}, {75, 50}, {85, 70}),
        math::bezier::Point({60, 90}, {70, 95}, {50, 85}),
    }, true);
    path->shape.set(shape);
    window->set_selection({path});
    // Measured before the alignment: reaching canvas x 0 takes a shift of minus the present left
    // edge. It comes from the box, since a curve may reach past its vertices.
    const double offset = -canvas_box(path).left();

    trigger("action_align_to_canvas", "action_align_hor_left");

    const math::bezier::Bezier moved = path->shape.get();
    ASSERT_EQ(moved.size(), shape.size());
    EXPECT_TRUE(moved.closed());
    for ( int i = 0; i < shape.size(); i++ )
    {
        EXPECT_EQ(moved[i].pos, shape[i].pos + QPointF(offset, 0));
        // Handles are stored as absolute points, not relative to their vertex, so they need the
        // same shift or the curve would change its form.
        EXPECT_EQ(moved[i].tan_in, shape[i].tan_in + QPointF(offset, 0));
        EXPECT_EQ(moved[i].tan_out, shape[i].tan_out + QPointF(offset, 0));
    }
}

// A level line has a box without height, which must not be taken for an object with nothing to
// align.
TEST_F(WindowAlign, AStraightLineAlignsAcrossAndAlong)
{
    auto path = static_cast<model::Path*>(composition->shapes.insert(std::make_unique<model::Path>(document)));
    path->shape.set(math::bezier::Bezier({math::bezier::Point({10, 50}), math::bezier::Point({40, 50})}));
    window->set_selection({path});

    trigger("action_align_to_canvas", "action_align_vert_top");
    EXPECT_DOUBLE_EQ(path->shape.get()[0].pos.y(), 0);

    trigger("action_align_to_canvas", "action_align_hor_right");
    // The right end goes from 40 to 200, still movable after the first alignment has put the line
    // at y 0.
    EXPECT_DOUBLE_EQ(path->shape.get()[1].pos.x(), 200);
}

// A fill has no box of its own. Selected along with a rectangle, it must neither stop the
// alignment nor shift its result: the rectangle still lands at 0.
TEST_F(WindowAlign, OnlyObjectsWithAPlaceMove)
{
    auto fill = static_cast<model::Fill*>(composition->shapes.insert(std::make_unique<model::Fill>(document)));
    model::Rect* box = rect(composition->shapes, 50, 100);
    window->set_selection({fill, box});

    trigger("action_align_to_canvas", "action_align_hor_left");

    EXPECT_DOUBLE_EQ(canvas_box(box).left(), 0);
}

TEST_F(WindowAlign, AnEmptySelectionDoesNothing)
{
    rect(composition->shapes, 50, 100);
    window->set_selection({});
    // The unselected rectangle is there to be moved by mistake. An equal count afterwards shows
    // that not even an empty undo step was added.
    const int steps = document->undo_stack().count();

    trigger("action_align_to_canvas", "action_align_hor_left");

    EXPECT_EQ(document->undo_stack().count(), steps);
}

} // namespace
