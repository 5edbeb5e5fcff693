// Drawing rectangles, ellipses and stars by dragging on the canvas: geometry under
// every modifier, how the option panel wraps the shape, and one undo step per shape.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>

#include "gui/tools/ellipse_tool.hpp"
#include "gui/tools/rectangle_tool.hpp"
#include "gui/tools/star_tool.hpp"
#include "gui/widgets/enum_combo.hpp"
#include "gui/widgets/shape_tool_widget.hpp"
#include "model/shapes/stroke.hpp"
#include "tool_fixture.hpp"

using namespace orvanth;

namespace {

/// Picks one of the panel's buttons as a user would, so the choice is also stored.
void choose(gui::tools::Tool& tool, const char* button)
{
    // The panel belongs to the tool and the button is looked up by its object name.
    auto widget = tool.get_settings_widget();
    auto found = widget->findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(found) << button;
    // A radio button that is already on is left alone, but a check box is clicked every time, so
    // choosing one flips it: choosing "check_fill" while it is on turns it off.
    if ( qobject_cast<QCheckBox*>(found) || !found->isChecked() )
        found->click();
}

// Puts the panel on raw before each test, because the choice is stored and one made by an earlier
// test could otherwise decide how the shape is wrapped. The base depends on the template argument,
// so its members need this-> to be found.
template<class ToolType>
struct DrawCanvas : test::ToolCanvas<ToolType>
{
    DrawCanvas()
    {
        choose(this->tool, "check_raw_shape");
    }

    /// The last element of the composition's top level.
    model::ShapeElement* last_top() { return this->comp->shapes[this->comp->shapes.size() - 1]; }
};

// One drag from (100, 100) and the rectangle it must give. The position is the rectangle's centre,
// not its corner.
struct RectangleCase
{
    const char* name;
    QPointF release;
    Qt::KeyboardModifiers modifiers;
    QPointF position;
    QSizeF size;
};

class RectangleModifiers : public ::testing::TestWithParam<RectangleCase> {};

// Runs each row on its own canvas and checks that exactly one node was added, at the end of the
// top level, and that it became the current node.
TEST_P(RectangleModifiers, GiveTheRectangleDrawn)
{
    const auto& param = GetParam();
    DrawCanvas<gui::tools::RectangleTool> canvas;
    int count = canvas.comp->shapes.size();

    canvas.drag(QPointF(100, 100), param.release, param.modifiers);

    ASSERT_EQ(canvas.comp->shapes.size(), count + 1);
    auto rect = qobject_cast<model::Rect*>(canvas.last_top());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->position.get(), param.position);
    EXPECT_EQ(rect->size.get(), param.size);
    EXPECT_EQ(canvas.document.undo_stack().undoText(), "Draw Rectangle");
    EXPECT_EQ(canvas.window.current_document_node(), rect);
}

// Plain: the corners (100, 100) and (150, 130) give centre (125, 115) and size 50 by 30. Shift
// makes the press the centre and doubles the size to 100 by 60. Ctrl uses the longer side for
// both: a movement of (100, -50) gives a square of 100 from (100, 0) to (200, 100), centred on
// (150, 50). Dragging up and left to (40, 70) still gives a positive size, 60 by 30.
INSTANTIATE_TEST_SUITE_P(Drags, RectangleModifiers, ::testing::Values(
    RectangleCase{"Plain", {150, 130}, Qt::NoModifier, {125, 115}, {50, 30}},
    RectangleCase{"ShiftCentresOnThePress", {150, 130}, Qt::ShiftModifier, {100, 100}, {100, 60}},
    RectangleCase{"CtrlMakesASquare", {150, 130}, Qt::ControlModifier, {125, 125}, {50, 50}},
    RectangleCase{"CtrlShiftMakesACentredSquare", {150, 130}, Qt::ControlModifier | Qt::ShiftModifier, {100, 100}, {100, 100}},
    // The square stays on the side the pointer went, whatever the signs of the movement.
    RectangleCase{"CtrlUpAndRightStaysAbove", {200, 50}, Qt::ControlModifier, {150, 50}, {100, 100}},
    RectangleCase{"CtrlUpAndLeftStaysAboveLeft", {70, 20}, Qt::ControlModifier, {60, 60}, {80, 80}},
    RectangleCase{"CtrlDownAndLeft", {40, 130}, Qt::ControlModifier, {70, 130}, {60, 60}},
    RectangleCase{"DraggedUpAndLeftIsNormalised", {40, 70}, Qt::NoModifier, {70, 85}, {60, 30}}
), [](const auto& info) { return std::string(info.param.name); });

// Press and release on the same spot would give a rectangle without size, so neither a node nor an
// undo entry may appear.
TEST(RectangleTool, AClickCreatesNothing)
{
    DrawCanvas<gui::tools::RectangleTool> canvas;
    QByteArray before = canvas.saved();
    canvas.click(QPointF(470, 30));
    EXPECT_EQ(canvas.document.undo_stack().count(), 0);
    EXPECT_EQ(canvas.saved(), before);
}

// The events are sent singly so that Escape falls between the move and the release. The release
// still arrives and must find no drag to finish.
TEST(RectangleTool, EscapeDropsTheDragSoTheReleaseCreatesNothing)
{
    DrawCanvas<gui::tools::RectangleTool> canvas;
    QPoint from = canvas.view.view_pos(QPointF(470, 30));
    QPoint to = canvas.view.view_pos(QPointF(500, 60));
    canvas.view.send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    canvas.view.send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    canvas.key(QEvent::KeyPress, Qt::Key_Escape);
    canvas.view.send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas.document.undo_stack().count(), 0);
}

// The pointer does not move again after the key. The position must be the press point, as for a
// centred rectangle, and not (125, 115), the centre of the plain drag.
TEST(RectangleTool, ShiftPressedDuringTheDragTakesEffectAtOnce)
{
    DrawCanvas<gui::tools::RectangleTool> canvas;
    QPoint from = canvas.view.view_pos(QPointF(100, 100));
    QPoint to = canvas.view.view_pos(QPointF(150, 130));
    canvas.view.send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    canvas.view.send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    canvas.key(QEvent::KeyPress, Qt::Key_Shift);
    canvas.view.send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    auto rect = qobject_cast<model::Rect*>(canvas.last_top());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->position.get(), QPointF(100, 100));
}

// Follows the same geometry as the rectangle: Shift centres it on the press and doubles 50 by 30
// to 100 by 60.
TEST(EllipseTool, DrawsTheEllipseInTheDraggedRectangle)
{
    DrawCanvas<gui::tools::EllipseTool> canvas;
    canvas.drag(QPointF(100, 100), QPointF(150, 130), Qt::ShiftModifier);
    auto ellipse = qobject_cast<model::Ellipse*>(canvas.last_top());
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->position.get(), QPointF(100, 100));
    EXPECT_EQ(ellipse->size.get(), QSizeF(100, 60));
    EXPECT_EQ(canvas.document.undo_stack().undoText(), "Draw Ellipse");
}

// One drag from the centre of the star and the angle expected in degrees, where 0 points up and 90
// points right.
struct StarCase
{
    const char* name;
    QPointF release;
    Qt::KeyboardModifiers modifiers;
    double angle;
};

class StarAngles : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarAngles, PointTheFirstCornerAtThePointer)
{
    const auto& param = GetParam();
    DrawCanvas<gui::tools::StarTool> canvas;
    QPointF centre(200, 200);
    canvas.drag(centre, param.release, param.modifiers);

    auto star = qobject_cast<model::PolyStar*>(canvas.last_top());
    ASSERT_TRUE(star);
    EXPECT_NEAR(star->angle.get(), param.angle, 1e-3);
    QPointF delta = param.release - centre;
    // The radius is the distance to the release point in every row, Ctrl or not: for (80, -61)
    // about 100.6. Ctrl changes the angle and leaves the size alone.
    EXPECT_FLOAT_EQ(star->outer_radius.get(), std::hypot(delta.x(), delta.y()));
    EXPECT_EQ(star->position.get(), centre);
    EXPECT_EQ(canvas.document.undo_stack().undoText(), "Draw Star");
}

// The y axis points down, so the angle is atan2(dy, dx) plus 90 degrees: straight up is -90 + 90 =
// 0. The two snapping rows lie on either side of 52.5, the middle between 45 and 60, and so show
// rounding to the nearest step in both directions.
INSTANTIATE_TEST_SUITE_P(Drags, StarAngles, ::testing::Values(
    StarCase{"RightIsNinety", {300, 200}, Qt::NoModifier, 90},
    StarCase{"UpIsZero", {200, 120}, Qt::NoModifier, 0},
    // atan2(-61, 80) + 90 degrees is 52.68: Ctrl takes it to the nearest multiple of 15.
    StarCase{"CtrlSnapsUpward", {280, 139}, Qt::ControlModifier, 60},
    StarCase{"UnsnappedKeepsTheAngle", {280, 139}, Qt::NoModifier, 90 + std::atan2(-61., 80.) * 180 / M_PI},
    // 52.33 degrees goes down to 45.
    StarCase{"CtrlSnapsDownward", {279, 139}, Qt::ControlModifier, 45}
), [](const auto& info) { return std::string(info.param.name); });

// No move follows the key press, and the release comes at the same point, so the snapped 60 has to
// come from the key and release alone instead of the free 52.68.
TEST(StarTool, ControlPressedDuringTheDragSnapsAtOnce)
{
    DrawCanvas<gui::tools::StarTool> canvas;
    QPoint centre = canvas.view.view_pos(QPointF(200, 200));
    QPoint pointer = canvas.view.view_pos(QPointF(280, 139));
    canvas.view.send(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    canvas.view.send(QEvent::MouseMove, pointer, Qt::NoButton, Qt::LeftButton);
    canvas.key(QEvent::KeyPress, Qt::Key_Control);
    canvas.view.send(QEvent::MouseButtonRelease, pointer, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    auto star = qobject_cast<model::PolyStar*>(canvas.last_top());
    ASSERT_TRUE(star);
    EXPECT_NEAR(star->angle.get(), 60, 1e-3);
}

// Checks the angle through the outline itself: the movement (60, 80) has length 100, and the first
// point of the curve must fall on the release point (260, 280).
TEST(StarTool, TheFirstOuterPointLiesTowardsThePointer)
{
    DrawCanvas<gui::tools::StarTool> canvas;
    canvas.drag(QPointF(200, 200), QPointF(260, 280));
    auto star = qobject_cast<model::PolyStar*>(canvas.last_top());
    ASSERT_TRUE(star);
    QPointF first = star->to_bezier(0)[0].pos;
    EXPECT_NEAR(first.x(), 260, 1e-3);
    EXPECT_NEAR(first.y(), 280, 1e-3);
}

TEST(StarTool, TakesTypeRatioAndCornersFromItsPanel)
{
    DrawCanvas<gui::tools::StarTool> canvas;
    auto widget = canvas.tool.get_settings_widget();
    // The three controls are found by their type, not by name, and are set before the drag, whose
    // shape takes its values from them.
    widget->findChild<gui::EnumCombo*>()->set_current_value(model::PolyStar::Polygon);
    widget->findChild<QSpinBox*>()->setValue(7);
    widget->findChild<QDoubleSpinBox*>()->setValue(0.3);

    canvas.drag(QPointF(200, 200), QPointF(300, 200));
    auto star = qobject_cast<model::PolyStar*>(canvas.last_top());
    ASSERT_TRUE(star);
    EXPECT_EQ(star->type.get(), model::PolyStar::Polygon);
    EXPECT_EQ(star->points.get(), 7);
    // The ratio is applied to the drawn radius: 100 * 0.3 = 30.
    EXPECT_FLOAT_EQ(star->inner_radius.get(), 30);
    // A polygon has one point per corner and none between them, hence 7.
    EXPECT_EQ(star->to_bezier(0).size(), 7);
}

// --- the option panel's wrapping -----------------------------------------------------

TEST(ShapeWrapping, RawGoesAtTheEndOfTheContainerWithNoStyles)
{
    // The current node decides the container: with the ellipse current, the new shape goes to the
    // end of the layer that holds it.
    DrawCanvas<gui::tools::RectangleTool> canvas;
    canvas.window.current = canvas.ellipse;
    int count = canvas.layer->shapes.size();
    canvas.drag(QPointF(100, 100), QPointF(150, 130));
    ASSERT_EQ(canvas.layer->shapes.size(), count + 1);
    // The count from before the drag is now the index of the last element.
    EXPECT_TRUE(qobject_cast<model::Rect*>(canvas.layer->shapes[count]));
    EXPECT_EQ(canvas.document.undo_stack().count(), 1);
}

// Fill and stroke come first because they act on the shapes after them in the list; the colours
// come from the window.
TEST(ShapeWrapping, GroupHoldsFillStrokeAndShapePivotingOnTheShape)
{
    DrawCanvas<gui::tools::RectangleTool> canvas;
    choose(canvas.tool, "check_group");
    canvas.drag(QPointF(100, 100), QPointF(150, 130));

    auto group = qobject_cast<model::Group*>(canvas.last_top());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->shapes.size(), 3);
    auto fill = qobject_cast<model::Fill*>(group->shapes[0]);
    auto stroke = qobject_cast<model::Stroke*>(group->shapes[1]);
    auto rect = qobject_cast<model::Rect*>(group->shapes[2]);
    ASSERT_TRUE(fill && stroke && rect);
    EXPECT_EQ(fill->color.get(), canvas.window.primary);
    EXPECT_EQ(stroke->color.get(), canvas.window.pen.color());
    EXPECT_FLOAT_EQ(stroke->width.get(), 6);
    EXPECT_TRUE(fill->visible.get());
    EXPECT_TRUE(stroke->visible.get());
    // Anchor and position are the same point, the rectangle's centre. The transform therefore
    // moves nothing, and a later rotation or scaling of the group turns about the shape.
    EXPECT_EQ(group->transform->anchor_point.get(), QPointF(125, 115));
    EXPECT_EQ(group->transform->position.get(), QPointF(125, 115));
    EXPECT_EQ(group->name.get(), rect->name.get());
    // The outermost new node becomes current, not the rectangle inside it.
    EXPECT_EQ(canvas.window.current_document_node(), group);
    // Group, fill, stroke and shape together make one undo step.
    EXPECT_EQ(canvas.document.undo_stack().count(), 1);
}

// The star lies inside a group, and a raw shape would go into that group. A layer ignores this and
// is added to the composition itself.
TEST(ShapeWrapping, LayerGoesToTheTopLevelEvenWhenAGroupIsCurrent)
{
    DrawCanvas<gui::tools::RectangleTool> canvas;
    choose(canvas.tool, "check_layer");
    canvas.window.current = canvas.star;
    int count = canvas.comp->shapes.size();
    canvas.drag(QPointF(100, 100), QPointF(150, 130));

    ASSERT_EQ(canvas.comp->shapes.size(), count + 1);
    auto layer = qobject_cast<model::Layer*>(canvas.last_top());
    ASSERT_TRUE(layer);
    // The new layer lasts to the composition's last frame.
    EXPECT_EQ(layer->animation->last_frame.get(), canvas.comp->animation->last_frame.get());
    // The layer holds a single group, and this group holds the fill, the stroke and the shape.
    ASSERT_EQ(layer->shapes.size(), 1);
    auto group = qobject_cast<model::Group*>(layer->shapes[0]);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->shapes.size(), 3);
    EXPECT_EQ(canvas.window.current_document_node(), layer);
    EXPECT_EQ(canvas.document.undo_stack().count(), 1);
}

TEST(ShapeWrapping, UncheckedFillIsCreatedHidden)
{
    DrawCanvas<gui::tools::RectangleTool> canvas;
    choose(canvas.tool, "check_group");
    // The box is on at this point, so the click turns it off.
    choose(canvas.tool, "check_fill");
    canvas.drag(QPointF(100, 100), QPointF(150, 130));
    auto group = qobject_cast<model::Group*>(canvas.last_top());
    ASSERT_TRUE(group);
    // The fill is still created, only invisible, so it keeps index 0 and the stroke index 1.
    EXPECT_FALSE(group->shapes[0]->visible.get());
    EXPECT_TRUE(group->shapes[1]->visible.get());
}

// The panel is set before the first snapshot, so the two differ only by the drawn star and its
// wrapping.
TEST(ShapeWrapping, OneUndoRemovesEverythingAndRedoBringsItBack)
{
    DrawCanvas<gui::tools::StarTool> canvas;
    choose(canvas.tool, "check_layer");
    QByteArray before = canvas.saved();
    canvas.drag(QPointF(200, 200), QPointF(300, 200));
    QByteArray after = canvas.saved();
    // If the drag had drawn nothing, the comparisons below would hold without proving anything.
    ASSERT_NE(after, before);

    canvas.document.undo_stack().undo();
    EXPECT_EQ(canvas.saved(), before);
    canvas.document.undo_stack().redo();
    EXPECT_EQ(canvas.saved(), after);
}

// --- a transformed container ---------------------------------------------------------

class TransformedContainer : public ::testing::TestWithParam<const char*> {};

// The group is moved, scaled unevenly and rotated. The shape stored in it needs the reverse of all
// that, so that it appears exactly where the pointer drew it.
TEST_P(TransformedContainer, ShapeLandsWhereItWasDrawn)
{
    DrawCanvas<gui::tools::RectangleTool> canvas;
    choose(canvas.tool, GetParam());
    canvas.group->transform->position.set(QPointF(40, 30));
    canvas.group->transform->scale.set(QVector2D(2, 1.5));
    canvas.group->transform->rotation.set(20);
    // The current node is inside the group, so new shapes go into the group.
    canvas.window.current = canvas.star;
    int count = canvas.group->shapes.size();

    canvas.drag(QPointF(100, 100), QPointF(150, 130));

    ASSERT_EQ(canvas.group->shapes.size(), count + 1);
    // The rectangle itself, or inside the groups that carry it.
    model::ShapeElement* element = canvas.group->shapes[count];
    // Under rotation and scale even a raw shape may be carried by a group of its own, and the
    // panel's group adds another level. The shape is the last child at each level, after any fill
    // and stroke.
    while ( auto wrapper = qobject_cast<model::Group*>(element) )
        element = wrapper->shapes[wrapper->shapes.size() - 1];
    auto rect = qobject_cast<model::Rect*>(element);
    ASSERT_TRUE(rect);
    // Maps the rectangle from its own coordinates to the scene, through all the groups around it,
    // at time 0.
    QPolygonF on_scene = rect->transform_matrix(0).map(QPolygonF(rect->local_bounding_rect(0)));
    QPolygonF drawn(QRectF(100, 100, 50, 30));
    // A polygon made from a rectangle is closed, so the fifth point repeats the first and the loop
    // compares only four.
    ASSERT_EQ(on_scene.size(), 5);
    for ( int i = 0; i < 4; i++ )
    {
        // Corners are compared by index, so a rectangle of the right outline but turned or
        // mirrored would fail too.
        EXPECT_NEAR(on_scene[i].x(), drawn[i].x(), 1e-3) << i;
        EXPECT_NEAR(on_scene[i].y(), drawn[i].y(), 1e-3) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, TransformedContainer, ::testing::Values("check_raw_shape", "check_group"));

// A pure shift can be taken into the position: the drawn centre (125, 115) minus (40, 30) is (85,
// 85). The cast finds the ellipse directly in the group, so no extra group was put around it.
TEST(ShapeWrapping, ARawShapeUnderATranslationIsMovedNotWrapped)
{
    DrawCanvas<gui::tools::EllipseTool> canvas;
    canvas.group->transform->position.set(QPointF(40, 30));
    canvas.window.current = canvas.star;
    int count = canvas.group->shapes.size();
    canvas.drag(QPointF(100, 100), QPointF(150, 130));
    auto ellipse = qobject_cast<model::Ellipse*>(canvas.group->shapes[count]);
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->position.get(), QPointF(85, 85));
}

// --- no document ---------------------------------------------------------------------

class WithoutTarget : public ::testing::TestWithParam<const char*> {};

// Takes away either the document or the composition from the window and then drags, repaints and
// clicks; none of these may fail or change anything.
TEST_P(WithoutTarget, InputIsIgnored)
{
    DrawCanvas<gui::tools::RectangleTool> canvas;
    choose(canvas.tool, "check_layer");
    // The parameter is a C string; comparing with a std::string compares the text and not the
    // pointers.
    if ( GetParam() == std::string("document") )
        canvas.window.doc = nullptr;
    else
        canvas.window.comp = nullptr;
    QByteArray before = canvas.saved();
    canvas.drag(QPointF(100, 100), QPointF(150, 130));
    // Painting is tried as well, since the tool can be asked to draw without a target.
    canvas.view.canvas.grab();
    canvas.click(QPointF(100, 100));
    EXPECT_EQ(canvas.saved(), before);
    EXPECT_EQ(canvas.document.undo_stack().count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Missing, WithoutTarget, ::testing::Values("document", "composition"));

// A click on an existing shape under a drawing tool draws nothing. It selects the shape and
// switches once to the tool registered as "edit", leaving the undo stack empty.
TEST(DrawTools, AClickOnAShapeSelectsItForTheNodeEditTool)
{
    DrawCanvas<gui::tools::StarTool> canvas;
    canvas.click(QPointF(100, 100), Qt::ControlModifier);
    EXPECT_EQ(canvas.view.scene()->selection(), std::vector<model::VisualNode*>{canvas.rect});
    ASSERT_EQ(canvas.window.switched.size(), 1u);
    EXPECT_EQ(canvas.window.switched.back(), gui::tools::Registry::instance().tool("edit"));
    EXPECT_EQ(canvas.document.undo_stack().count(), 0);
}

} // namespace
