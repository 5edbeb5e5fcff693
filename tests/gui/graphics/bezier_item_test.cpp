// The Bezier editor of a path: tangent modes when dragging through the view, vertex
// drags as one step, and structure edits that change every keyframe alike.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "canvas_fixture.hpp"
#include "gui/graphics/bezier_item.hpp"
#include "gui/graphics/move_handle.hpp"

using namespace orvanth;
using gui::graphics::BezierItem;
using math::bezier::Bezier;
using math::bezier::Point;

namespace {

/// A closed square path, vertex 1 at (300, 100) with its outgoing tangent 40 to the right.
Bezier square(double offset = 0)
{
    // Points are given as position, incoming tangent, outgoing tangent. The offset moves x alone,
    // so square(50) has vertex 1 at (350, 100) with tangents at (330, 100) and (390, 100).
    Bezier bezier;
    bezier.points() = {
        Point(QPointF(100 + offset, 100)),
        Point(QPointF(300 + offset, 100), QPointF(280 + offset, 100), QPointF(340 + offset, 100)),
        Point(QPointF(300 + offset, 300)),
        Point(QPointF(100 + offset, 300)),
    };
    bezier.close();
    return bezier;
}

// Puts the square in a document and selects it in a real view. Selecting it makes the recording
// tool show the editors, which is where editor() finds the item under test.
struct BezierItemTest : ::testing::Test
{
    BezierItemTest()
    {
        comp = document.assets()->add_comp_no_undo();
        path = test::add_shape<model::Path>(comp->shapes, &document);
        path->shape.set(square());
        view = std::make_unique<test::CanvasView>(comp);
        // Without forwarding, the tool would count the mouse events and the handles in the scene
        // would never get them.
        view->tool.forward = true;
        view->scene()->user_select({path}, gui::graphics::DocumentScene::Replace);
    }

    // Looked up anew at each call, so a test does not hold on to an item the scene may have
    // replaced. Gives null when the path has no editor or the editor's first child is not a Bezier
    // item.
    BezierItem* editor() const
    {
        auto item = view->scene()->get_editor(path);
        return item ? qgraphicsitem_cast<BezierItem*>(item->childItems().value(0)) : nullptr;
    }

    // Sends four moves, so a test that expects one undo step also checks that the moves are
    // merged. Positions are rounded to view pixels; at zoom 1 whole scene coordinates come through
    // unchanged.
    void drag(gui::graphics::MoveHandle* handle, const QPointF& target, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        view->drag(view->view_pos(handle->scenePos()), view->view_pos(target), Qt::LeftButton, mods, 4);
    }

    // Declared before the view, so the view is destroyed first, while the nodes it shows still
    // exist. The composition and the path belong to the document.
    model::Document document;
    model::Composition* comp;
    model::Path* path;
    std::unique_ptr<test::CanvasView> view;
};

TEST_F(BezierItemTest, ThePathShowsOneItemPerVertex)
{
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->type(), 65537);
    EXPECT_EQ(editor()->bezier().size(), 4);
    for ( int i = 0; i < 4; i++ )
        EXPECT_EQ(editor()->point_item(i)->vertex_handle()->pos(), square()[i].pos);
    // Tangents show only on selected vertices, and never one that sits on its vertex.
    EXPECT_FALSE(editor()->point_item(1)->tan_out_handle_item()->isVisible());
    // Vertex 1 has its outgoing tangent 40 away, so selecting it is enough to show the handle;
    // vertex 0 has its tangent on itself and stays bare even when selected.
    editor()->select_index(1);
    EXPECT_TRUE(editor()->point_item(1)->tan_out_handle_item()->isVisible());
    editor()->select_index(0);
    EXPECT_FALSE(editor()->point_item(0)->tan_out_handle_item()->isVisible());
}

struct TangentCase
{
    const char* name;
    // Set on vertex 1 before the drag; it decides what becomes of the tangent that is not dragged.
    math::bezier::PointType type;
    Qt::KeyboardModifiers modifiers;
    /// Where the outgoing tangent is dragged to, and where the incoming one must end.
    QPointF target;
    QPointF tan_in;
};

class TangentDrag : public BezierItemTest, public ::testing::WithParamInterface<TangentCase>
{
};

TEST_P(TangentDrag, MovesTheOppositeTangentByTheVertexType)
{
    const TangentCase& c = GetParam();
    // The type is changed on a copy that is then set on the path, so the editor learns of it as of
    // any other change of shape.
    Bezier start = square();
    start[1].type = c.type;
    path->shape.set(start);
    editor()->select_index(1);
    auto item = editor()->point_item(1);
    // A hidden handle takes no mouse input, and the drag below would then test nothing.
    ASSERT_TRUE(item->tan_out_handle_item()->isVisible());
    int steps = document.undo_stack().count();

    drag(item->tan_out_handle_item(), c.target, c.modifiers);

    Point result = path->shape.get()[1];
    EXPECT_EQ(result.pos, QPointF(300, 100));
    // The opposite tangent is computed from a direction and a length, so it is compared with a
    // small tolerance.
    EXPECT_NEAR(result.tan_in.x(), c.tan_in.x(), 1e-9);
    EXPECT_NEAR(result.tan_in.y(), c.tan_in.y(), 1e-9);
    ASSERT_EQ(document.undo_stack().count(), steps + 1);
    // The stack held steps commands before the drag, so index steps is the command the drag added.
    EXPECT_EQ(document.undo_stack().text(steps), QStringLiteral("Update shape"));
}

// The incoming tangent starts 20 left of the vertex. With the outgoing one pointing down it must
// point up: Smooth keeps its 20 and gives (300, 80), Symmetrical takes over the 40 and gives (300,
// 60). A corner leaves it at (280, 100) unless Shift is held, which acts as Smooth does.
INSTANTIATE_TEST_SUITE_P(Types, TangentDrag, ::testing::Values(
    // Out from (340, 100) to (300, 140): pointing down, 40 long.
    TangentCase{"SmoothKeepsTheOppositeLength", math::bezier::Smooth, Qt::NoModifier, {300, 140}, {300, 80}},
    TangentCase{"SymmetricalMirrors", math::bezier::Symmetrical, Qt::NoModifier, {300, 140}, {300, 60}},
    TangentCase{"CornerLeavesTheOppositeAlone", math::bezier::Corner, Qt::NoModifier, {300, 140}, {280, 100}},
    TangentCase{"CornerWithShiftTurnsItAlike", math::bezier::Corner, Qt::ShiftModifier, {300, 140}, {300, 80}}
), [](const ::testing::TestParamInfo<TangentCase>& info) { return std::string(info.param.name); });

TEST_F(BezierItemTest, AVertexDragCarriesItsTangentsInOneStep)
{
    editor()->select_index(1);
    int steps = document.undo_stack().count();
    // The vertex moves by (20, 30), and both tangents by the same: (280, 100) to (300, 130) and
    // (340, 100) to (360, 130).
    drag(editor()->point_item(1)->vertex_handle(), QPointF(320, 130));
    Point result = path->shape.get()[1];
    EXPECT_EQ(result.pos, QPointF(320, 130));
    EXPECT_EQ(result.tan_in, QPointF(300, 130));
    EXPECT_EQ(result.tan_out, QPointF(360, 130));
    EXPECT_EQ(document.undo_stack().count(), steps + 1);
    document.undo_stack().undo();
    EXPECT_EQ(path->shape.get()[1].pos, QPointF(300, 100));
    // Undo changes the model, not the editor, so the handle is checked too: it must have followed
    // the shape back.
    EXPECT_EQ(editor()->point_item(1)->vertex_handle()->pos(), QPointF(300, 100));
}

TEST_F(BezierItemTest, RemovingAVertexRemovesItFromEveryKeyframe)
{
    path->shape.set_keyframe(0, square());
    path->shape.set_keyframe(20, square(50));
    // Time 10 lies between the keyframes, so an edit that wrote just the current value would leave
    // the two keyframes as they were or add a third.
    document.set_current_time(10);
    editor()->select_index(3);
    int steps = document.undo_stack().count();

    editor()->remove_point(1);

    ASSERT_EQ(path->shape.keyframe_count(), 2);
    for ( int k = 0; k < 2; k++ )
    {
        Bezier kept = path->shape.keyframe(k)->value().value<Bezier>();
        ASSERT_EQ(kept.size(), 3) << "keyframe " << k;
        // Index 1 now holds the former vertex 2: (300, 300) in the first keyframe and (350, 300)
        // in the second.
        EXPECT_EQ(kept[1].pos, QPointF(300 + 50 * k, 300));
    }
    EXPECT_EQ(editor()->bezier().size(), 3);
    // The selection follows the vertex, not the number: the selected vertex 3 has become number 2.
    EXPECT_EQ(editor()->selected_indices(), std::set<int>{2});
    ASSERT_EQ(document.undo_stack().count(), steps + 1);
    EXPECT_EQ(document.undo_stack().text(steps), QStringLiteral("Remove Point"));

    // One undo has to bring the vertex back in both keyframes, since the removal was one step.
    document.undo_stack().undo();
    for ( int k = 0; k < 2; k++ )
        EXPECT_EQ(path->shape.keyframe(k)->value().value<Bezier>().size(), 4);
    EXPECT_EQ(editor()->bezier().size(), 4);
}

TEST_F(BezierItemTest, MakingAVertexFirstTurnsEveryKeyframeAlike)
{
    path->shape.set_keyframe(0, square());
    path->shape.set_keyframe(20, square(50));
    // The order 0, 1, 2, 3 becomes 2, 3, 0, 1: the former vertex 2 comes first and the former
    // vertex 1 last.
    editor()->make_first(2);
    for ( int k = 0; k < 2; k++ )
    {
        Bezier turned = path->shape.keyframe(k)->value().value<Bezier>();
        ASSERT_EQ(turned.size(), 4);
        EXPECT_EQ(turned[0].pos, QPointF(300 + 50 * k, 300));
        EXPECT_EQ(turned[3].pos, square(50 * k)[1].pos);
    }
    EXPECT_EQ(document.undo_stack().text(document.undo_stack().count() - 1), QStringLiteral("Set Start"));

    int steps = document.undo_stack().count();
    // Vertex 0 already comes first, so nothing changes and no empty step may land on the undo
    // stack.
    editor()->make_first(0);
    EXPECT_EQ(document.undo_stack().count(), steps);
}

struct ResyncCase
{
    const char* name;
    /// Changes the path's shape from outside the editor, with vertex 1 selected.
    std::function<void(model::Path*)> change;
    /// What the shape then is.
    Bezier expected;
};

void PrintTo(const ResyncCase& resync, std::ostream* os)
{
    *os << resync.name;
}

class BezierItemResync : public BezierItemTest, public ::testing::WithParamInterface<ResyncCase>
{
};

// The editor works only on vertices that changed; whatever the change, every handle, the
// tangents shown and the bounds follow the shape exactly.
TEST_P(BezierItemResync, EveryHandleFollowsTheShape)
{
    editor()->select_index(1);
    // Asked once before the change, so a stale extent would show.
    QRectF before = editor()->boundingRect();
    GetParam().change(path);
    const Bezier& expected = GetParam().expected;
    // Checks the table itself first: the change must really have led to a shape of the expected
    // size.
    ASSERT_EQ(path->shape.get().size(), expected.size());

    auto item = editor();
    ASSERT_EQ(item->bezier().size(), expected.size());
    for ( int i = 0; i < expected.size(); i++ )
    {
        SCOPED_TRACE(i);
        auto point = item->point_item(i);
        EXPECT_EQ(point->index(), i);
        // Exactly: a move far below a pixel still moves the handles.
        EXPECT_EQ(point->vertex_handle()->pos().x(), expected[i].pos.x());
        // Coordinates are compared one at a time as doubles, because == on QPointF allows a small
        // difference.
        EXPECT_EQ(point->vertex_handle()->pos().y(), expected[i].pos.y());
        EXPECT_EQ(point->tan_out_handle_item()->pos().x(), expected[i].tan_out.x());
        EXPECT_EQ(point->tan_in_handle_item()->pos().x(), expected[i].tan_in.x());
        // The set holds an index at most once, so the count reads as a yes or no.
        bool selected = item->selected_indices().count(i);
        EXPECT_EQ(point->vertex_handle()->isSelected(), selected);
        // Both conditions matter: a selected vertex with its tangent on itself shows no handle,
        // and neither does an unselected vertex with a long tangent.
        EXPECT_EQ(point->tan_out_handle_item()->isVisible(), selected && expected[i].tan_out != expected[i].pos);
    }
    EXPECT_EQ(item->boundingRect(), expected.bounding_box());
    EXPECT_TRUE(before.isValid());
}

// A change of 1e-9 would be lost by a comparison that treats nearly equal points as the same.
Bezier nudged()
{
    Bezier bezier = square();
    bezier[2].translate(QPointF(1e-9, 0));
    return bezier;
}

// Vertex 1, the selected one, loses its outgoing tangent and vertex 2 gains one. The handle shown
// before must vanish, and none may appear on vertex 2, which is not selected.
Bezier with_tangent_on_2()
{
    Bezier bezier = square();
    bezier[1].tan_out = bezier[1].pos;
    bezier[2].tan_out = QPointF(330, 300);
    return bezier;
}

// The shape loses its last vertex and moves 25 to the right, so the count and the positions change
// in one go.
Bezier three_points()
{
    Bezier bezier = square(25);
    bezier.points().pop_back();
    return bezier;
}

INSTANTIATE_TEST_SUITE_P(Changes, BezierItemResync, ::testing::Values(
    ResyncCase{"OneVertexMovedATinyBit", [](model::Path* path) { path->shape.set(nudged()); }, nudged()},
    ResyncCase{"TangentsMovedBetweenVertices", [](model::Path* path) { path->shape.set(with_tangent_on_2()); },
               with_tangent_on_2()},
    ResyncCase{"EverythingMoved", [](model::Path* path) { path->shape.set(square(50)); }, square(50)},
    ResyncCase{"Shrunk", [](model::Path* path) { path->shape.set(three_points()); }, three_points()},
    ResyncCase{"UndoneBackToTheStart", [](model::Path* path) {
        // Two changes in a row end where the shape began, so an editor that missed the undo would
        // still show the vertices 50 to the right.
        path->shape.set_undoable(QVariant::fromValue(square(50)));
        path->document()->undo_stack().undo();
    }, square()}
), [](const ::testing::TestParamInfo<ResyncCase>& info) { return std::string(info.param.name); });

TEST_F(BezierItemTest, AnOpenPathHasNoOuterTangents)
{
    Bezier open = square();
    open.set_closed(false);
    // The two outer tangents are placed away from their vertices, so the path being open is the
    // one reason left for hiding them.
    open[0].tan_in = QPointF(90, 90);
    open[3].tan_out = QPointF(90, 310);
    path->shape.set(open);
    // The second call adds to the selection, as the end of the test needs both vertices selected.
    editor()->select_index(0);
    editor()->select_index(3);
    EXPECT_FALSE(editor()->point_item(0)->tan_in_handle_item()->isVisible());
    EXPECT_FALSE(editor()->point_item(3)->tan_out_handle_item()->isVisible());
    // Closing alone must bring the handles out: neither the tangents nor the selection change
    // here.
    open.close();
    path->shape.set(open);
    EXPECT_TRUE(editor()->point_item(0)->tan_in_handle_item()->isVisible());
    EXPECT_TRUE(editor()->point_item(3)->tan_out_handle_item()->isVisible());
}

} // namespace

namespace {

// A motion path is drawn and hit where the shape moves on screen, through the
// transform of the group around it.
TEST(MotionPath, LiesWhereTheShapeMovesInsideATransformedGroup)
{
    model::Document document;
    auto comp = document.assets()->add_comp_no_undo();
    auto group = test::add_shape<model::Group>(comp->shapes, &document);
    group->transform->position.set(QPointF(200, 100));
    group->transform->rotation.set(90);
    group->transform->scale.set(QVector2D(2, 2));
    auto rect = test::add_shape<model::Rect>(group->shapes, &document);
    rect->size.set(QSizeF(10, 10));
    // The motion path gets one vertex for each keyframe of the position, hence the size of 2
    // below.
    rect->position.set_keyframe(0, QPointF(0, 0));
    rect->position.set_keyframe(10, QPointF(30, 0));

    test::CanvasView view(comp);
    view.tool.forward = true;
    view.scene()->user_select({rect}, gui::graphics::DocumentScene::Replace);
    auto editor = view.scene()->get_editor(rect);
    ASSERT_TRUE(editor);
    auto path = qgraphicsitem_cast<BezierItem*>(editor->childItems().value(0));
    ASSERT_TRUE(path);
    ASSERT_EQ(path->bezier().size(), 2);
    // The rectangle's own transform matrix already includes the group, so it gives the expected
    // scene positions independently of the editor.
    QTransform to_scene = rect->transform_matrix(0);
    for ( int i = 0; i < 2; i++ )
    {
        QPointF expected = to_scene.map(path->bezier()[i].pos);
        QPointF shown = path->point_item(i)->vertex_handle()->scenePos();
        EXPECT_NEAR(shown.x(), expected.x(), 1e-9);
        EXPECT_NEAR(shown.y(), expected.y(), 1e-9);
    }
    // The second keyframe, 30 units right inside the group, is 60 pixels down on screen.
    EXPECT_NEAR(path->point_item(1)->vertex_handle()->scenePos().y(), 160, 1e-9);

    // Dragging that vertex on screen moves the keyframe by the inverse of the group's transform.
    auto vertex = path->point_item(1)->vertex_handle();
    int steps = document.undo_stack().count();
    view.drag(view.view_pos(vertex->scenePos()), view.view_pos(vertex->scenePos() + QPointF(-20, 0)), Qt::LeftButton,
              Qt::NoModifier, 2);
    // On screen the drag goes 20 to the left. Undoing the quarter turn makes that 20 down inside
    // the group, and undoing the scale of 2 leaves 10, so (30, 0) becomes (30, 10).
    EXPECT_EQ(rect->position.keyframe(1)->value().toPointF(), QPointF(30, 10));
    EXPECT_EQ(document.undo_stack().count(), steps + 1);
    // One keyframe alone has no path to show.
    rect->position.remove_keyframe(1);
    // The selection is emptied first, so that selecting the rectangle again makes the tool ask for
    // its editors anew.
    view.scene()->user_select({}, gui::graphics::DocumentScene::Replace);
    view.scene()->user_select({rect}, gui::graphics::DocumentScene::Replace);
    // The rectangle still has an editor, which is used without a null check; just the Bezier item
    // must be missing from it.
    EXPECT_FALSE(qgraphicsitem_cast<BezierItem*>(view.scene()->get_editor(rect)->childItems().value(0)));
}

} // namespace
