// The select tool: clicks, rubber band and lasso selection, dragging the selection as
// one undo step, Backspace, the canvas menu and the double-click rule.

#include <gtest/gtest.h>

#include <QMenu>
#include <QTimer>

#include "gui/tools/fill_tool.hpp"
#include "gui/tools/select_tool.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/stroke.hpp"
#include "tool_fixture.hpp"

using namespace orvanth;

namespace {

using Nodes = std::vector<model::VisualNode*>;
using SelectCanvas = test::ToolCanvas<gui::tools::SelectTool>;

// GoogleTest builds a new fixture object for each test, so no selection or undo entry carries over
// from one test to the next.
class SelectTool : public ::testing::Test
{
protected:
    // Handed out by reference because the tests pass begin() and end() from two separate calls to
    // std::find, which is valid only while both refer to the same vector.
    const Nodes& selection() { return canvas.view.scene()->selection(); }
    // Sets the selection without any mouse event. Replace makes the given list the whole
    // selection, so select({}) clears it.
    void select(const Nodes& nodes)
    {
        canvas.view.scene()->user_select(nodes, gui::graphics::DocumentScene::Replace);
    }

    SelectCanvas canvas;
};

// Walks one selection through its states: rectangle, rectangle and ellipse, ellipse, unchanged,
// empty. Each step depends on the one before, so the clicks cannot be reordered.
TEST_F(SelectTool, ClickSelectsShiftTogglesAndEmptyCanvasClears)
{
    // Away from the centres: a selected shape's handles stand there and take the press.
    canvas.click(QPointF(75, 125));
    EXPECT_EQ(selection(), Nodes{canvas.rect});
    canvas.click(QPointF(340, 140), Qt::ShiftModifier);
    // Vector equality also checks the order: the node added with Shift comes after the one already
    // selected.
    EXPECT_EQ(selection(), (Nodes{canvas.rect, canvas.ellipse}));
    canvas.click(QPointF(75, 125), Qt::ShiftModifier);
    EXPECT_EQ(selection(), Nodes{canvas.ellipse});
    canvas.click(QPointF(250, 180), Qt::ShiftModifier);
    // A Shift click on empty canvas keeps the selection; the same click without Shift, next,
    // clears it.
    EXPECT_EQ(selection(), Nodes{canvas.ellipse});
    canvas.click(QPointF(250, 180));
    EXPECT_TRUE(selection().empty());
    // Selecting is not an edit, so no click above may leave an undo entry.
    EXPECT_EQ(canvas.document.undo_stack().count(), 0);
}

// A band takes a shape only if it encloses it: the first one stops at x = 330, inside the ellipse,
// and must leave the ellipse out.
TEST_F(SelectTool, RubberBandTakesOnlyWhatLiesInsideIt)
{
    // Around the rectangle and over part of the ellipse.
    canvas.drag(QPointF(30, 50), QPointF(330, 150));
    EXPECT_EQ(selection(), Nodes{canvas.rect});
    // Shift adds what the next band holds.
    canvas.drag(QPointF(300, 30), QPointF(420, 190), Qt::ShiftModifier);
    // The rectangle lies outside the second band, so it can be here only because Shift kept it.
    EXPECT_EQ(selection(), (Nodes{canvas.rect, canvas.ellipse}));
    EXPECT_EQ(canvas.document.undo_stack().count(), 0);
}

TEST_F(SelectTool, RubberBandNeverPicksLayersAndWithCtrlSkipsGroups)
{
    // The whole picture: every layer, group and shape lies inside.
    canvas.drag(QPointF(-15, -15), QPointF(530, 530));
    // On an empty selection this loop would pass without checking anything; the search for the
    // group after it rules that out.
    for ( auto node : selection() )
        EXPECT_FALSE(qobject_cast<model::Layer*>(node)) << node->name.get().toStdString();
    EXPECT_NE(std::find(selection().begin(), selection().end(), canvas.group), selection().end());

    // Started where no editor of the first band's nodes stands in the way.
    select({});
    canvas.drag(QPointF(-15, -15), QPointF(530, 530), Qt::ControlModifier);
    // With Ctrl the group itself is passed over, while the star, which sits inside that group, is
    // taken in its place.
    EXPECT_EQ(std::find(selection().begin(), selection().end(), canvas.group), selection().end());
    EXPECT_NE(std::find(selection().begin(), selection().end(), canvas.star), selection().end());
}

// The gesture starts on the rectangle's centre, where a drag without Alt would move the shape. The
// unchanged position and the empty undo stack show that Alt turned it into a lasso. The line from
// (100, 100) to (360, 110) encloses neither shape, so touching them has to be enough.
TEST_F(SelectTool, AltDragsALassoThatTakesWhatItTouchesEvenWhenStartedOnANode)
{
    QPointF start = canvas.rect->position.get();
    canvas.drag(QPointF(100, 100), QPointF(360, 110), Qt::AltModifier);
    auto has = [this](model::VisualNode* node) {
        return std::find(selection().begin(), selection().end(), node) != selection().end();
    };
    EXPECT_TRUE(has(canvas.rect));
    EXPECT_TRUE(has(canvas.ellipse));
    // The layer holds the touched shapes but is not itself selectable this way.
    EXPECT_FALSE(has(canvas.layer));
    EXPECT_FALSE(has(canvas.star));
    EXPECT_EQ(canvas.rect->position.get(), start);
    EXPECT_EQ(canvas.document.undo_stack().count(), 0);
}

// The press has to select the shape first and then move it in the same gesture. The movement (30,
// 20) is added to the starting position (100, 100), which gives (130, 120).
TEST_F(SelectTool, DraggingAnUnselectedShapeSelectsItAndMovesItInOneUndoStep)
{
    // The saved bytes cover the whole document, so the comparisons after undo and redo also catch
    // a change left behind in some property other than the position.
    QByteArray before = canvas.saved();
    canvas.drag(QPointF(100, 100), QPointF(130, 120), Qt::NoModifier, Qt::LeftButton, 5);

    EXPECT_EQ(selection(), Nodes{canvas.rect});
    EXPECT_EQ(canvas.rect->position.get(), QPointF(130, 120));
    // An ASSERT, because undo and redo below mean something only if there is exactly one entry.
    ASSERT_EQ(canvas.document.undo_stack().count(), 1);
    EXPECT_EQ(canvas.document.undo_stack().undoText(), "Drag");
    QByteArray after = canvas.saved();

    canvas.document.undo_stack().undo();
    EXPECT_EQ(canvas.saved(), before);
    canvas.document.undo_stack().redo();
    EXPECT_EQ(canvas.saved(), after);
}

TEST_F(SelectTool, APressOnAHandleGivesTheDragToTheHandle)
{
    // The handle exists only while the shape is selected, so the selection has to come before the
    // press.
    select({canvas.rect});
    // The rectangle's position handle stands on its centre.
    canvas.drag(QPointF(100, 100), QPointF(120, 110));
    EXPECT_EQ(selection(), Nodes{canvas.rect});
    EXPECT_EQ(canvas.rect->position.get(), QPointF(120, 110));
    ASSERT_EQ(canvas.document.undo_stack().count(), 1);
    // The rectangle ends where a drag by the tool would also have put it. Only the undo text tells
    // the two apart: "Drag" belongs to the tool, so the handle's entry must read differently.
    EXPECT_NE(canvas.document.undo_stack().undoText(), "Drag");
}

// Compares one pixel in three states: pointer not yet on the handle, pointer on it, pointer moved
// away to empty canvas.
TEST_F(SelectTool, AHandleUnderThePointerLightsUp)
{
    select({canvas.rect});
    QPoint centre = canvas.view.view_pos(QPointF(100, 100));
    // Repaints and grabs the viewport on every call, so each comparison sees the state after the
    // latest event.
    auto colour_at_handle = [&] { return canvas.view.canvas.viewport()->grab().toImage().pixelColor(centre); };
    QColor idle = colour_at_handle();
    // A move with no button held: this is hovering, and no drag may start from it.
    canvas.view.send(QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(colour_at_handle(), QColor(255, 255, 128)) << idle.name().toStdString();
    canvas.view.send(QEvent::MouseMove, canvas.view.view_pos(QPointF(250, 180)), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(colour_at_handle(), idle);
}

// The group and the star inside it are both selected. The star already follows its group, so
// moving both would shift it twice on screen; only the outermost selected node may change.
TEST_F(SelectTool, DraggingInsideASelectedGroupMovesTheGroupOnce)
{
    select({canvas.group, canvas.star});
    QPointF star_position = canvas.star->position.get();
    canvas.drag(QPointF(160, 350), QPointF(170, 355));
    // The movement is (170 - 160, 355 - 350) = (10, 5), and it lands in the group's transform.
    EXPECT_EQ(canvas.group->transform->position.get(), QPointF(10, 5));
    // The star's own position is relative to the group and therefore stays as it was.
    EXPECT_EQ(canvas.star->position.get(), star_position);
    EXPECT_EQ(canvas.document.undo_stack().count(), 1);
}

// Tangents are stored as absolute positions, not as offsets from their point. All three values
// must shift by (400 - 420, 300 - 290) = (-20, 10), or the curve would change its form while
// moving.
TEST_F(SelectTool, DraggingAPathMovesEveryPointAndTangent)
{
    select({canvas.path});
    // A copy, so that it still holds the shape from before the drag.
    math::bezier::Bezier start = canvas.path->shape.get();
    canvas.drag(QPointF(420, 290), QPointF(400, 300));
    const auto& moved = canvas.path->shape.get();
    // The loop indexes both curves with the same counter, so unequal sizes must end the test here.
    ASSERT_EQ(moved.size(), start.size());
    for ( int i = 0; i < moved.size(); i++ )
    {
        EXPECT_EQ(moved[i].pos, start[i].pos + QPointF(-20, 10));
        EXPECT_EQ(moved[i].tan_in, start[i].tan_in + QPointF(-20, 10));
        EXPECT_EQ(moved[i].tan_out, start[i].tan_out + QPointF(-20, 10));
    }
}

// One row of the Ctrl drag test: where the button is released after a press at (100, 100), and
// where the rectangle must end.
struct AxisCase
{
    const char* name;
    QPointF release;
    QPointF position;
};

// SelectTool already derives from testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in a second Test base.
class CtrlDrag : public SelectTool, public ::testing::WithParamInterface<AxisCase> {};

// The smaller component of the movement is dropped. Release at (130, 110) is a movement of (30,
// 10) and keeps x, giving (130, 100); (90, 140) is (-10, 40) and keeps y, giving (100, 140). With
// (20, -20) both are equal and x wins, giving (120, 100).
TEST_P(CtrlDrag, KeepsTheAxisOfTheLargerMovement)
{
    canvas.drag(QPointF(100, 100), GetParam().release, Qt::ControlModifier);
    EXPECT_EQ(canvas.rect->position.get(), GetParam().position);
}

// The last argument names each case after its row. GoogleTest requires these names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Moves, CtrlDrag, ::testing::Values(
    AxisCase{"Horizontal", {130, 110}, {130, 100}},
    AxisCase{"Vertical", {90, 140}, {100, 140}},
    AxisCase{"TieKeepsHorizontal", {120, 80}, {120, 100}}
), [](const auto& info) { return std::string(info.param.name); });

// The events are sent one by one so that the key falls in the middle of the drag.
TEST_F(SelectTool, CtrlPressedAndReleasedDuringADragReappliesTheAxis)
{
    QPoint press = canvas.view.view_pos(QPointF(100, 100));
    QPoint move = canvas.view.view_pos(QPointF(130, 110));
    canvas.view.send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    // As in Qt's own move events, the button that caused the event is NoButton, while the held
    // buttons still contain the left one.
    canvas.view.send(QEvent::MouseMove, move, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(canvas.rect->position.get(), QPointF(130, 110));
    canvas.key(QEvent::KeyPress, Qt::Key_Control);
    // No mouse move follows the key, so the tool has to recompute the position from the last
    // pointer position: (130, 110) becomes (130, 100).
    EXPECT_EQ(canvas.rect->position.get(), QPointF(130, 100));
    // The release is sent with ControlModifier still set, yet the free position must come back.
    // The key itself has to count, not just the modifier flags.
    canvas.key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(canvas.rect->position.get(), QPointF(130, 110));
    canvas.view.send(QEvent::MouseButtonRelease, move, Qt::LeftButton, Qt::NoButton);
    // Switching the axis lock on and off during the drag adds no undo steps of its own.
    EXPECT_EQ(canvas.document.undo_stack().count(), 1);
}

// The tool does not delete anything itself but calls the window's command, so the recorded calls
// show whether the key was obeyed.
TEST_F(SelectTool, BackspaceDeletesTheSelectionOnlyBetweenGestures)
{
    QPoint press = canvas.view.view_pos(QPointF(100, 100));
    canvas.view.send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    canvas.view.send(QEvent::MouseMove, press + QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    // Sent while the left button is still down: deleting now would take away the node being
    // dragged.
    canvas.key(QEvent::KeyRelease, Qt::Key_Backspace);
    EXPECT_TRUE(canvas.window.calls.isEmpty());
    canvas.view.send(QEvent::MouseButtonRelease, press + QPoint(5, 5), Qt::LeftButton, Qt::NoButton);

    canvas.key(QEvent::KeyRelease, Qt::Key_Backspace);
    // Exactly one call: the key pressed during the drag was dropped, not kept for later.
    EXPECT_EQ(canvas.window.calls, QStringList{"delete_selected"});
}

// The press makes the new node the target of the drag, then undo destroys it before the first
// move. The move and the release must not reach for the node any more.
TEST_F(SelectTool, ANodeDeletedByUndoInTheMiddleOfADragIsLeftAlone)
{
    auto added = canvas.add_by_command<model::Rect>(canvas.comp->shapes);
    added->position.set(QPointF(260, 200));
    added->size.set(QSizeF(40, 40));

    QPoint press = canvas.view.view_pos(QPointF(260, 200));
    canvas.view.send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    // From here on the pointer in added must not be used.
    canvas.delete_by_undo();
    canvas.view.send(QEvent::MouseMove, press + QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
    canvas.view.send(QEvent::MouseButtonRelease, press + QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(selection().empty());
    // Only the rename: the drag had nothing left to move.
    EXPECT_EQ(canvas.document.undo_stack().count(), 1);
}

// The outline is painted from the selection, so a deleted node that stayed in it would be touched
// by the next repaint.
TEST_F(SelectTool, AnOutlinedShapeDeletedByUndoIsNoLongerDrawn)
{
    auto added = canvas.add_by_command<model::Path>(canvas.comp->shapes);
    math::bezier::Bezier bezier;
    bezier.add_point(QPointF(240, 170)).add_point(QPointF(290, 170)).add_point(QPointF(290, 220));
    added->shape.set(bezier);
    select({added});
    // A path gets no editor under this tool, which is why the outline is what marks it as
    // selected.
    EXPECT_FALSE(canvas.view.scene()->has_editors(added));
    // Paints once while the node is alive, so the second grab repaints after an outline has really
    // been drawn.
    canvas.view.canvas.grab();

    canvas.delete_by_undo();
    canvas.view.canvas.grab();
    EXPECT_TRUE(selection().empty());
}

// Stands outside the fixture because the shape has to be selected while another tool is active.
// One pixel on the path's line is compared under both tools.
TEST(SelectToolOutline, ShapesSelectedBeforeTheToolBecameActiveAreOutlined)
{
    test::CanvasDocument document;
    test::CanvasView view(document.comp);
    auto path = test::add_shape<model::Path>(document.comp->shapes, &document.document);
    math::bezier::Bezier bezier;
    bezier.add_point(QPointF(240, 170)).add_point(QPointF(290, 170)).add_point(QPointF(290, 220));
    path->shape.set(bezier);
    // The middle of the first segment, which runs level from (240, 170) to (290, 170).
    QPoint on_line = view.view_pos(QPointF(265, 170));
    // Selected under a tool that shows nothing for it.
    gui::tools::FillTool before;
    // The scene and the view each hold the active tool, so every change of tool is made in both.
    view.scene()->set_active_tool(&before);
    view.canvas.set_active_tool(&before);
    view.scene()->user_select({path}, gui::graphics::DocumentScene::Replace);
    QColor bare = view.canvas.viewport()->grab().toImage().pixelColor(on_line);

    gui::tools::SelectTool tool;
    view.scene()->set_active_tool(&tool);
    view.canvas.set_active_tool(&tool);
    QColor outlined = view.canvas.viewport()->grab().toImage().pixelColor(on_line);
    // Both local tools are destroyed before the view, which was declared earlier. The view's own
    // tool is put back so that neither the scene nor the view keeps a pointer to a dead one.
    view.canvas.set_active_tool(&view.tool);
    view.scene()->set_active_tool(&view.tool);
    EXPECT_NE(outlined, bare) << outlined.name().toStdString();
}

// The right click does not return until the menu closes, so the menu is examined from a timer set
// up beforehand, which fires inside the menu's own event loop.
TEST_F(SelectTool, RightClickOpensTheCanvasMenuWithTheWindowCommands)
{
    // Puts one entry on the undo stack, so that the menu has something to undo and nothing to
    // redo.
    canvas.rect->name.set_undoable(QStringLiteral("Named"));
    canvas.window.undo_group.addStack(&canvas.document.undo_stack());
    canvas.window.undo_group.setActiveStack(&canvas.document.undo_stack());
    // The path is not under the pointer, so it can reach the menu only as the current node.
    canvas.window.current = canvas.path;

    QStringList texts;
    QList<bool> enabled;
    QTimer::singleShot(0, [&] {
        auto menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Inside the lambda an ASSERT leaves only the lambda; the size check after the click then
        // stops the test itself.
        ASSERT_TRUE(menu);
        for ( auto action : menu->actions() )
        {
            texts.push_back(action->isSeparator() ? QString("-") : action->text());
            enabled.push_back(action->isEnabled());
        }
        for ( auto action : menu->actions() )
            if ( action->text() == "Group Shapes" )
                action->trigger();
        // Closing the menu ends its event loop and lets the click below return.
        menu->close();
    });
    QPoint at = canvas.view.view_pos(QPointF(100, 100));
    canvas.view.send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    canvas.view.send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);

    // The checks below read up to entry 13: mid(2, 12) covers entries 2 to 13.
    ASSERT_GE(texts.size(), 14);
    // Only the beginning is compared, since the undone command's own text follows it.
    EXPECT_TRUE(texts[0].startsWith("Undo ")) << texts[0].toStdString();
    EXPECT_TRUE(enabled[0]);
    EXPECT_FALSE(enabled[1]);
    EXPECT_EQ(texts.mid(2, 12), (QStringList{"-", "Cut", "Copy", "Paste", "-", "Delete", "-",
                                             "Group Shapes", "Ungroup Shapes", "-", "Move to...", "-"}));
    EXPECT_EQ(canvas.window.calls, QStringList{"group_shapes"});
    // Every node under the pointer, layers too, then the current shape that is not among them.
    auto& asked = canvas.window.menus_asked;
    ASSERT_EQ(asked.size(), 3u);
    // The last entry is left out of the search because it is reserved for the current shape,
    // checked separately below.
    EXPECT_NE(std::find(asked.begin(), asked.end() - 1, canvas.rect), asked.end() - 1);
    EXPECT_NE(std::find(asked.begin(), asked.end() - 1, canvas.layer), asked.end() - 1);
    EXPECT_EQ(asked.back(), canvas.path);
    canvas.window.undo_group.removeStack(&canvas.document.undo_stack());
}

// Sends the full sequence of a double click: press, release, double-click event, release.
TEST_F(SelectTool, DoubleClickOnAPrecompositionOpensItsComposition)
{
    auto inner = canvas.precomp->composition.get();
    QPoint at = canvas.view.view_pos(QPointF(400, 400));
    canvas.view.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    canvas.view.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // The first click may have selected the node; clearing here makes the empty selection at the
    // end a statement about the double click alone.
    select({});
    canvas.view.send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    canvas.view.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas.window.current_composition(), inner);
    EXPECT_TRUE(selection().empty());
    // Opening a composition must not change the active tool.
    EXPECT_TRUE(canvas.window.switched.empty());
}

// What a rubber band or a lasso takes, by kind of node: only what a click could select.
// Fills and strokes have items that neither select nor take focus; a modifier's item
// is picked like a shape's, over the outline of the shapes it changes.
enum class Kind { Shape, Group, Layer, Fill, GradientFill, Stroke, Modifier };
// A band is a plain drag from outside the picture; a lasso is the same with Alt, started on the
// rectangle.
enum class Gesture { Band, Lasso };

// One row: a gesture, the modifiers beyond the Alt that the lasso always gets, a kind of node, and
// whether it must end up selected.
struct AreaCase
{
    const char* name;
    Gesture gesture;
    Qt::KeyboardModifiers modifiers;
    Kind kind;
    bool taken;
};

class AreaSelect : public SelectTool, public ::testing::WithParamInterface<AreaCase>
{
protected:
    AreaSelect()
    {
        // Taken before the inserts below. Each of them goes in at index 0 and pushes the fill
        // back, so afterwards the list starts with modifier, stroke, fill.
        fill = canvas.layer->shapes[0];
        // Stylers and modifiers act on the shapes that follow them in the list.
        stroke = static_cast<model::Stroke*>(
            canvas.layer->shapes.insert(std::make_unique<model::Stroke>(&canvas.document), 0));
        stroke->width.set(4);
        modifier = static_cast<model::RoundCorners*>(
            canvas.layer->shapes.insert(std::make_unique<model::RoundCorners>(&canvas.document), 0));
    }

    // Gives the node that stands for a kind in the current row. For Shape with Ctrl this is the
    // star, so that the row also shows that Ctrl reaches into a group.
    model::VisualNode* node(Kind kind)
    {
        switch ( kind )
        {
            case Kind::Shape: return GetParam().modifiers & Qt::ControlModifier ? static_cast<model::VisualNode*>(canvas.star)
                                                                                : canvas.rect;
            case Kind::Group: return canvas.group;
            case Kind::Layer: return canvas.layer;
            case Kind::Fill: return fill;
            case Kind::GradientFill: return canvas.group->shapes[0];
            case Kind::Stroke: return stroke;
            case Kind::Modifier: return modifier;
        }
        // Reached only by a value outside the enum; the caller's ASSERT_TRUE then stops the test.
        return nullptr;
    }

    model::ShapeElement* fill = nullptr;
    model::Stroke* stroke = nullptr;
    model::RoundCorners* modifier = nullptr;
};

TEST_P(AreaSelect, TakesOnlyWhatAClickCouldSelect)
{
    const AreaCase& row = GetParam();
    if ( row.gesture == Gesture::Band )
        // The whole picture lies inside.
        canvas.drag(QPointF(-15, -15), QPointF(530, 530), row.modifiers);
    else
        // Across the rectangle, the ellipse and what styles or modifies them.
        canvas.drag(QPointF(100, 100), QPointF(360, 110), row.modifiers | Qt::AltModifier);

    model::VisualNode* wanted = node(row.kind);
    ASSERT_TRUE(wanted);
    bool taken = std::find(selection().begin(), selection().end(), wanted) != selection().end();
    // Compares with the row's value, so the same check serves nodes that must be taken and nodes
    // that must not.
    EXPECT_EQ(taken, row.taken);
    // Without this, a gesture that selected nothing would pass every row that expects false.
    EXPECT_FALSE(selection().empty());
}

// The fills stay out under Ctrl as well: passing over groups does not open the way to what styles
// the shapes inside them.
INSTANTIATE_TEST_SUITE_P(Kinds, AreaSelect, ::testing::Values(
    AreaCase{"BandShape", Gesture::Band, Qt::NoModifier, Kind::Shape, true},
    AreaCase{"BandGroup", Gesture::Band, Qt::NoModifier, Kind::Group, true},
    AreaCase{"BandLayer", Gesture::Band, Qt::NoModifier, Kind::Layer, false},
    AreaCase{"BandFill", Gesture::Band, Qt::NoModifier, Kind::Fill, false},
    AreaCase{"BandGradientFill", Gesture::Band, Qt::NoModifier, Kind::GradientFill, false},
    AreaCase{"BandStroke", Gesture::Band, Qt::NoModifier, Kind::Stroke, false},
    AreaCase{"BandModifier", Gesture::Band, Qt::NoModifier, Kind::Modifier, true},
    AreaCase{"CtrlBandShapeInGroup", Gesture::Band, Qt::ControlModifier, Kind::Shape, true},
    AreaCase{"CtrlBandFill", Gesture::Band, Qt::ControlModifier, Kind::Fill, false},
    AreaCase{"CtrlBandGradientFill", Gesture::Band, Qt::ControlModifier, Kind::GradientFill, false},
    AreaCase{"LassoShape", Gesture::Lasso, Qt::NoModifier, Kind::Shape, true},
    AreaCase{"LassoLayer", Gesture::Lasso, Qt::NoModifier, Kind::Layer, false},
    AreaCase{"LassoFill", Gesture::Lasso, Qt::NoModifier, Kind::Fill, false},
    AreaCase{"LassoStroke", Gesture::Lasso, Qt::NoModifier, Kind::Stroke, false},
    AreaCase{"LassoModifier", Gesture::Lasso, Qt::NoModifier, Kind::Modifier, true},
    AreaCase{"CtrlLassoFill", Gesture::Lasso, Qt::ControlModifier, Kind::Fill, false}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
