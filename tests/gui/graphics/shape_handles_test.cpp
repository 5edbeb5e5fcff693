// The handles on rectangles, ellipses and stars, dragged through the view: corner
// radius caps, two-corner resize with Shift and Ctrl, star radii and angle.

#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "gui/graphics/move_handle.hpp"
#include "gui/graphics/shape_handles.hpp"

using namespace orvanth;
using gui::graphics::MoveHandle;

namespace {

// Drags the on-canvas handles of rectangles, ellipses and stars with simulated mouse input and
// checks the properties and undo steps that result. Each test adds a shape to the fixture's
// composition, then selects it through handle(), which digs the handle out of the editor items the
// scene holds for that node. drag() turns a local target into viewport pixels and plays the mouse
// movement there. The document is declared before the view, so the view is destroyed first and
// does not outlive the nodes it shows.
struct ShapeHandlesTest : ::testing::Test
{
    ShapeHandlesTest()
    {
        comp = document.assets()->add_comp_no_undo();
        view = std::make_unique<test::CanvasView>(comp);
        view->tool.forward = true;
    }

    template<class T>
    T* add()
    {
        return test::add_shape<T>(comp->shapes, &document);
    }

    /// The first editor item of class T shown for @p node, and its handle @p index.
    template<class T>
    MoveHandle* handle(model::VisualNode* node, int index = 0)
    {
        view->scene()->user_select({node}, gui::graphics::DocumentScene::Replace);
        auto editor = view->scene()->get_editor(node);
        if ( !editor )
            return nullptr;
        // The first child of type T holds the handles, and value() gives null for an index past
        // its end, so a missing handle reaches the caller as a null pointer.
        for ( auto child : editor->childItems() )
            if ( dynamic_cast<T*>(child) )
                return dynamic_cast<MoveHandle*>(child->childItems().value(index));
        return nullptr;
    }

    /// Drags the handle so that it ends on the local point @p target.
    void drag(MoveHandle* handle, const QPointF& target, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 1)
    {
        QPoint from = view->view_pos(handle->scenePos());
        // The target is in the coordinates of the handle's parent. Both ends become whole viewport
        // pixels, so a handle resting between pixels is grabbed slightly off its exact place.
        QPoint to = view->view_pos(handle->parentItem()->mapToScene(target));
        view->drag(from, to, Qt::LeftButton, modifiers, steps);
    }

    int steps() { return document.undo_stack().count(); }
    QString last_step() { return document.undo_stack().text(document.undo_stack().count() - 1); }

    model::Document document;
    model::Composition* comp;
    std::unique_ptr<test::CanvasView> view;
};

TEST_F(ShapeHandlesTest, TheCornerRadiusStaysOnTheRightEdgeWithinHalfTheSmallerSide)
{
    struct Case { const char* name; QSizeF size; double target_y; float rounded; };
    // The 100 by 60 rectangle has its top at 120: a pointer at 132 gives radius 12, one at 200
    // asks for 80 and is held to 30, one at 50 is held to 0. The 40 by 100 one is limited by its
    // width: 90 asked, 20 given.
    for ( Case c : {Case{"above the top", {100, 60}, 50, 0}, Case{"below the middle", {100, 60}, 200, 30},
                    Case{"inside", {100, 60}, 132, 12}, Case{"narrow", {40, 100}, 190, 20}} )
    {
        SCOPED_TRACE(c.name);
        auto rect = add<model::Rect>();
        rect->position.set(QPointF(200, 150));
        rect->size.set(c.size);
        QRectF bounds(QPointF(200, 150) - QPointF(c.size.width() / 2, c.size.height() / 2), c.size);
        auto rounder = handle<gui::graphics::RectRounder>(rect);
        ASSERT_TRUE(rounder);
        EXPECT_EQ(rounder->pos(), bounds.topRight());
        int before = steps();
        // The pointer also strays 30 to the left, which must affect neither the radius nor the
        // handle's x.
        drag(rounder, QPointF(bounds.right() - 30, c.target_y), Qt::NoModifier, 4);
        EXPECT_FLOAT_EQ(rect->rounded.get(), c.rounded);
        EXPECT_EQ(rounder->pos().x(), bounds.right());
        ASSERT_EQ(steps(), before + 1);
        EXPECT_EQ(last_step(), QStringLiteral("rounded"));
    }
}

TEST_F(ShapeHandlesTest, ARadiusBeyondTheLimitShowsTheHandleAtTheLimit)
{
    auto rect = add<model::Rect>();
    rect->position.set(QPointF(200, 150));
    rect->size.set(QSizeF(100, 60));
    rect->rounded.set(45);
    auto rounder = handle<gui::graphics::RectRounder>(rect);
    ASSERT_TRUE(rounder);
    // The top at 120 plus the limit of 30 gives 150; the stored 45 would give 165.
    EXPECT_EQ(rounder->pos(), QPointF(250, 150));
}

struct ResizeCase
{
    // Ends up in the generated test name, so it must be unique and free of spaces and punctuation.
    const char* name;
    /// 0 the top-left handle, 1 the bottom-right one.
    int corner;
    QPointF target;
    Qt::KeyboardModifiers modifiers;
    QSizeF size;
    QPointF position;
};

class Resize : public ShapeHandlesTest, public ::testing::WithParamInterface<ResizeCase>
{
};

// The ellipse spans (150, 120) to (250, 180).
TEST_P(Resize, MovesTheDraggedCornerInOneStep)
{
    const ResizeCase& c = GetParam();
    auto ellipse = add<model::Ellipse>();
    ellipse->position.set(QPointF(200, 150));
    ellipse->size.set(QSizeF(100, 60));
    auto corner = handle<gui::graphics::SizePosItem>(ellipse, c.corner);
    ASSERT_TRUE(corner);
    int before = steps();
    drag(corner, c.target, c.modifiers, 5);
    EXPECT_EQ(ellipse->size.get(), c.size);
    EXPECT_EQ(ellipse->position.get(), c.position);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(last_step(), QStringLiteral("size"));
    // A single undo has to restore size and centre together, although the step is named after the
    // size alone.
    document.undo_stack().undo();
    EXPECT_EQ(ellipse->size.get(), QSizeF(100, 60));
    EXPECT_EQ(ellipse->position.get(), QPointF(200, 150));
}

// A plain drag fixes the opposite corner: the top-left at (130, 100) against (250, 180) gives 120
// by 80 around (190, 140). Shift doubles the distance from the centre: (70, 40) gives 140 by 80.
// Ctrl drops the minor part of the movement, so (30, 4) widens by 30 only. The diagonal is the
// box's own, 100 to 60, so moving by (100, 60) keeps the proportions.
INSTANTIATE_TEST_SUITE_P(Corners, Resize, ::testing::Values(
    ResizeCase{"TopLeftKeepsTheOppositeCorner", 0, {130, 100}, Qt::NoModifier, {120, 80}, {190, 140}},
    ResizeCase{"TopLeftStopsAtTheOppositeCorner", 0, {300, 160}, Qt::NoModifier, {0, 20}, {250, 170}},
    ResizeCase{"BottomRightStopsAtTheOppositeCorner", 1, {100, 170}, Qt::NoModifier, {0, 50}, {150, 145}},
    ResizeCase{"ShiftKeepsTheCentre", 1, {270, 190}, Qt::ShiftModifier, {140, 80}, {200, 150}},
    ResizeCase{"CtrlSnapsToAHorizontalMove", 1, {280, 184}, Qt::ControlModifier, {130, 60}, {215, 150}},
    ResizeCase{"CtrlSnapsToAVerticalMove", 1, {254, 230}, Qt::ControlModifier, {100, 110}, {200, 175}},
    ResizeCase{"CtrlSnapsToTheDiagonal", 1, {350, 240}, Qt::ControlModifier, {200, 120}, {250, 180}}
), [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST_F(ShapeHandlesTest, AResizeKeepingTheCentreHoldsOnlyTheSize)
{
    auto rect = add<model::Rect>();
    rect->position.set(QPointF(200, 150));
    rect->size.set(QSizeF(100, 60));
    auto corner = handle<gui::graphics::SizePosItem>(rect, 1);
    drag(corner, QPointF(260, 190), Qt::ShiftModifier, 3);
    // Undoing a command that held the position would have put it back too; redo it elsewhere first.
    rect->position.set(QPointF(10, 10));
    // set() adds no undo step, so this undoes the drag and not the move to (10, 10).
    document.undo_stack().undo();
    EXPECT_EQ(rect->size.get(), QSizeF(100, 60));
    EXPECT_EQ(rect->position.get(), QPointF(10, 10));
}

TEST_F(ShapeHandlesTest, StarHandlesSetTheRadiiAndCtrlKeepsTheAngle)
{
    auto star = add<model::PolyStar>();
    star->position.set(QPointF(200, 200));
    star->outer_radius.set(80);
    star->inner_radius.set(40);
    star->angle.set(0);
    auto outer = handle<gui::graphics::StarRadiusItem>(star, 0);
    // This selects the star a second time while outer is still in use below, so the editor has to
    // survive being selected again.
    auto inner = handle<gui::graphics::StarRadiusItem>(star, 1);
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(outer->pos(), QPointF(200, 120));

    drag(outer, QPointF(300, 200), Qt::NoModifier, 3);
    EXPECT_FLOAT_EQ(star->outer_radius.get(), 100);
    // Angles count clockwise from straight up, so a handle pulled to the right of the centre
    // stands at 90.
    EXPECT_FLOAT_EQ(star->angle.get(), 90);
    EXPECT_EQ(last_step(), QStringLiteral("outer_radius"));

    // Each step puts the handle back on the kept angle: one step lands where it was aimed.
    drag(outer, QPointF(250, 230), Qt::ControlModifier);
    EXPECT_FLOAT_EQ(star->outer_radius.get(), float(std::hypot(50, 30)));
    EXPECT_FLOAT_EQ(star->angle.get(), 90);

    // The inner handle starts between whole pixels, the pointer does not.
    drag(inner, QPointF(200, 230));
    EXPECT_NEAR(star->inner_radius.get(), 30, 1);
    EXPECT_EQ(last_step(), QStringLiteral("inner_radius"));
}

TEST_F(ShapeHandlesTest, APolygonHasNoInnerHandleUntilItBecomesAStar)
{
    auto star = add<model::PolyStar>();
    star->type.set(model::PolyStar::Polygon);
    star->position.set(QPointF(200, 200));
    star->outer_radius.set(80);
    star->inner_radius.set(40);
    auto inner = handle<gui::graphics::StarRadiusItem>(star, 1);
    ASSERT_TRUE(inner);
    EXPECT_FALSE(inner->isVisible());
    star->type.set(model::PolyStar::Star);
    // The handle exists for a polygon too, only hidden, and the type change shows it without a new
    // selection.
    EXPECT_TRUE(inner->isVisible());
}

TEST_F(ShapeHandlesTest, ThePositionHandleMovesTheCentre)
{
    auto rect = add<model::Rect>();
    rect->position.set(QPointF(200, 150));
    rect->size.set(QSizeF(100, 60));
    auto centre = handle<gui::graphics::PositionItem>(rect);
    ASSERT_TRUE(centre);
    drag(centre, QPointF(230, 110), Qt::NoModifier, 6);
    EXPECT_EQ(rect->position.get(), QPointF(230, 110));
    EXPECT_EQ(last_step(), QStringLiteral("position"));
    rect->position.set(QPointF(20, 30));
    // The link works both ways: setting the property moves the handle as well.
    EXPECT_EQ(centre->pos(), QPointF(20, 30));
}

} // namespace
