// The Bezier editor of a path: tangent modes when dragging through the view, vertex
// drags as one step, and structure edits that change every keyframe alike.

#include <gtest/gtest.h>

#include <cmath>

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

struct BezierItemTest : ::testing::Test
{
    BezierItemTest()
    {
        comp = document.assets()->add_comp_no_undo();
        path = test::add_shape<model::Path>(comp->shapes, &document);
        path->shape.set(square());
        view = std::make_unique<test::CanvasView>(comp);
        view->tool.forward = true;
        view->scene()->user_select({path}, gui::graphics::DocumentScene::Replace);
    }

    BezierItem* editor() const
    {
        auto item = view->scene()->get_editor(path);
        return item ? qgraphicsitem_cast<BezierItem*>(item->childItems().value(0)) : nullptr;
    }

    void drag(gui::graphics::MoveHandle* handle, const QPointF& target, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        view->drag(view->view_pos(handle->scenePos()), view->view_pos(target), Qt::LeftButton, mods, 4);
    }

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
    editor()->select_index(1);
    EXPECT_TRUE(editor()->point_item(1)->tan_out_handle_item()->isVisible());
    editor()->select_index(0);
    EXPECT_FALSE(editor()->point_item(0)->tan_out_handle_item()->isVisible());
}

struct TangentCase
{
    const char* name;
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
    Bezier start = square();
    start[1].type = c.type;
    path->shape.set(start);
    editor()->select_index(1);
    auto item = editor()->point_item(1);
    ASSERT_TRUE(item->tan_out_handle_item()->isVisible());
    int steps = document.undo_stack().count();

    drag(item->tan_out_handle_item(), c.target, c.modifiers);

    Point result = path->shape.get()[1];
    EXPECT_EQ(result.pos, QPointF(300, 100));
    EXPECT_NEAR(result.tan_in.x(), c.tan_in.x(), 1e-9);
    EXPECT_NEAR(result.tan_in.y(), c.tan_in.y(), 1e-9);
    ASSERT_EQ(document.undo_stack().count(), steps + 1);
    EXPECT_EQ(document.undo_stack().text(steps), QStringLiteral("Update shape"));
}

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
    drag(editor()->point_item(1)->vertex_handle(), QPointF(320, 130));
    Point result = path->shape.get()[1];
    EXPECT_EQ(result.pos, QPointF(320, 130));
    EXPECT_EQ(result.tan_in, QPointF(300, 130));
    EXPECT_EQ(result.tan_out, QPointF(360, 130));
    EXPECT_EQ(document.undo_stack().count(), steps + 1);
    document.undo_stack().undo();
    EXPECT_EQ(path->shape.get()[1].pos, QPointF(300, 100));
    EXPECT_EQ(editor()->point_item(1)->vertex_handle()->pos(), QPointF(300, 100));
}

TEST_F(BezierItemTest, RemovingAVertexRemovesItFromEveryKeyframe)
{
    path->shape.set_keyframe(0, square());
    path->shape.set_keyframe(20, square(50));
    document.set_current_time(10);
    editor()->select_index(3);
    int steps = document.undo_stack().count();

    editor()->remove_point(1);

    ASSERT_EQ(path->shape.keyframe_count(), 2);
    for ( int k = 0; k < 2; k++ )
    {
        Bezier kept = path->shape.keyframe(k)->value().value<Bezier>();
        ASSERT_EQ(kept.size(), 3) << "keyframe " << k;
        EXPECT_EQ(kept[1].pos, QPointF(300 + 50 * k, 300));
    }
    EXPECT_EQ(editor()->bezier().size(), 3);
    EXPECT_EQ(editor()->selected_indices(), std::set<int>{2});
    ASSERT_EQ(document.undo_stack().count(), steps + 1);
    EXPECT_EQ(document.undo_stack().text(steps), QStringLiteral("Remove Point"));

    document.undo_stack().undo();
    for ( int k = 0; k < 2; k++ )
        EXPECT_EQ(path->shape.keyframe(k)->value().value<Bezier>().size(), 4);
    EXPECT_EQ(editor()->bezier().size(), 4);
}

TEST_F(BezierItemTest, MakingAVertexFirstTurnsEveryKeyframeAlike)
{
    path->shape.set_keyframe(0, square());
    path->shape.set_keyframe(20, square(50));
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
    editor()->make_first(0);
    EXPECT_EQ(document.undo_stack().count(), steps);
}

TEST_F(BezierItemTest, AnOpenPathHasNoOuterTangents)
{
    Bezier open = square();
    open.set_closed(false);
    open[0].tan_in = QPointF(90, 90);
    open[3].tan_out = QPointF(90, 310);
    path->shape.set(open);
    editor()->select_index(0);
    editor()->select_index(3);
    EXPECT_FALSE(editor()->point_item(0)->tan_in_handle_item()->isVisible());
    EXPECT_FALSE(editor()->point_item(3)->tan_out_handle_item()->isVisible());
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
    EXPECT_EQ(rect->position.keyframe(1)->value().toPointF(), QPointF(30, 10));
    EXPECT_EQ(document.undo_stack().count(), steps + 1);
    // One keyframe alone has no path to show.
    rect->position.remove_keyframe(1);
    view.scene()->user_select({}, gui::graphics::DocumentScene::Replace);
    view.scene()->user_select({rect}, gui::graphics::DocumentScene::Replace);
    EXPECT_FALSE(qgraphicsitem_cast<BezierItem*>(view.scene()->get_editor(rect)->childItems().value(0)));
}

} // namespace
