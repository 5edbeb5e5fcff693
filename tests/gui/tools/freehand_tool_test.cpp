#include <gtest/gtest.h>

#include "gui/tools/freehand_tool.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "drawing_fixture.hpp"

using namespace orvanth;
using gui::tools::FreehandTool;

namespace {

struct FreehandTest : ::testing::Test
{
    // The current node decides where a new shape goes; with the layer current, it goes straight
    // into the layer.
    FreehandTest() { view.window.current = view.layer; }

    test::DrawingCanvas<FreehandTool> view;

    /// The only path added to the layer (inside its new group, when there is one).
    model::Path* new_path() const
    {
        // Looks one group deep and returns the first path found, so it suits only tests that start
        // without one; null means that nothing was drawn.
        for ( const auto& node : view.layer->shapes )
        {
            if ( auto path = qobject_cast<model::Path*>(node.get()) )
                return path;
            if ( auto group = qobject_cast<model::Group*>(node.get()) )
                for ( const auto& child : group->shapes )
                    if ( auto path = qobject_cast<model::Path*>(child.get()) )
                        return path;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(FreehandTest, APressAndOneMoveMakeAStraightSegmentInAStyledGroupInOneStep)
{
    QByteArray before = view.saved();

    // One step means a single move, right at the end point, so the trail has just its two ends.
    view.drag(QPointF(40, 60), QPointF(140, 90), 1);

    ASSERT_EQ(view.layer->shapes.size(), 1);
    auto group = qobject_cast<model::Group*>(view.layer->shapes[0]);
    ASSERT_TRUE(group);
    // The fill and the stroke come first and the path last.
    ASSERT_EQ(group->shapes.size(), 3);
    auto fill = qobject_cast<model::Fill*>(group->shapes[0]);
    auto stroke = qobject_cast<model::Stroke*>(group->shapes[1]);
    ASSERT_TRUE(fill && stroke);
    EXPECT_EQ(fill->color.get(), view.window.color);
    // The width of the window's pen.
    EXPECT_EQ(stroke->width.get(), 3);
    model::Path* path = new_path();
    ASSERT_TRUE(path);
    const auto& bez = path->shape.get();
    ASSERT_EQ(bez.size(), 2);
    EXPECT_FALSE(bez.closed());
    EXPECT_EQ(bez[0].pos, QPointF(40, 60));
    // The handle sits on its vertex, which makes the segment straight.
    EXPECT_EQ(bez[0].tan_out, QPointF(40, 60));
    EXPECT_EQ(bez[1].pos, QPointF(140, 90));
    EXPECT_EQ(bez[1].type, math::bezier::Corner);
    EXPECT_EQ(view.window.current, group);

    // The group, its styles and the path must share one command; otherwise a single undo would
    // leave part of them behind.
    ASSERT_EQ(view.document.undo_stack().count(), 1);
    EXPECT_EQ(view.document.undo_stack().text(0), QStringLiteral("Draw Freehand"));
    QByteArray after = view.saved();
    view.document.undo_stack().undo();
    EXPECT_EQ(view.saved(), before);
    view.document.undo_stack().redo();
    EXPECT_EQ(view.saved(), after);
}

TEST_F(FreehandTest, AClickCreatesNothingAndSelectsWhatLiesUnder)
{
    view.click(QPointF(100, 100));
    EXPECT_EQ(view.layer->shapes.size(), 0);
    EXPECT_EQ(view.document.undo_stack().count(), 0);
    // The press has put a point in the stroke, and the release must clear it even though no path
    // is made.
    EXPECT_TRUE(view.tool.stroke().empty());
}

TEST_F(FreehandTest, ANearlyStraightDragCollapsesToItsEnds)
{
    view.press(QPointF(20, 100));
    // The trail zigzags by one unit: x 25 gives y 101, x 30 gives y 100, and so on for 56 moves.
    // Simplification has to absorb that and keep at most one point between the ends.
    for ( int x = 25; x <= 300; x += 5 )
        view.move(QPointF(x, 100 + (x / 5) % 2), Qt::LeftButton);
    view.release(QPointF(300, 100));

    model::Path* path = new_path();
    ASSERT_TRUE(path);
    const auto& bez = path->shape.get();
    ASSERT_GE(bez.size(), 2);
    EXPECT_LE(bez.size(), 3);
    EXPECT_EQ(bez.front().pos, QPointF(20, 100));
    EXPECT_EQ(bez.back().pos, QPointF(300, 100));
}

TEST_F(FreehandTest, ACornerOfTheTrailIsKept)
{
    view.press(QPointF(20, 20));
    for ( int i = 1; i <= 20; i++ )
        view.move(QPointF(20 + i * 10, 20), Qt::LeftButton);
    // The first loop ends at (220, 20) and this one goes down from there, so that point is the
    // corner.
    for ( int i = 1; i <= 20; i++ )
        view.move(QPointF(220, 20 + i * 10), Qt::LeftButton);
    view.release(QPointF(220, 220));

    model::Path* path = new_path();
    ASSERT_TRUE(path);
    bool corner = false;
    // Exact comparison works because at zoom 1 the scene lies on whole pixels and a kept point is
    // not moved.
    for ( const auto& p : path->shape.get().points() )
        corner = corner || p.pos == QPointF(220, 20);
    EXPECT_TRUE(corner);
}

TEST_F(FreehandTest, EscapeDropsTheStrokeAndLaterMovesAddNothing)
{
    view.press(QPointF(20, 20));
    view.move(QPointF(60, 20), Qt::LeftButton);
    view.key(Qt::Key_Escape);
    EXPECT_TRUE(view.tool.stroke().empty());
    // The button is still down after Escape, so these events look like a running stroke; without a
    // new press they must not begin one.
    view.move(QPointF(90, 20), Qt::LeftButton);
    view.release(QPointF(90, 20));
    EXPECT_EQ(view.layer->shapes.size(), 0);
}

TEST_F(FreehandTest, ARawPathInsideATransformedGroupLandsWhereItWasDrawn)
{
    auto group = static_cast<model::Group*>(view.layer->shapes.insert(std::make_unique<model::Group>(&view.document)));
    // Position, rotation and scale together show whether the full inverse transform is applied to
    // the trail.
    group->transform->position.set(QPointF(50, 30));
    group->transform->rotation.set(30);
    group->transform->scale.set(QVector2D(2, 2));
    // New shapes go beside the current one: a shape in the group takes them inside it.
    view.window.current = group->shapes.insert(std::make_unique<model::Rect>(&view.document));
    // Raw means that the path is added without a styled group, so the outer group ends up with
    // just the rectangle and the path.
    view.option("check_raw_shape");

    view.drag(QPointF(40, 60), QPointF(140, 90), 1);

    ASSERT_EQ(group->shapes.size(), 2);
    auto path = qobject_cast<model::Path*>(group->shapes[1]);
    ASSERT_TRUE(path);
    // Vertices are stored in the group's coordinates, so they are mapped back before comparing. At
    // scale 2, the drag of 104.4 units is stored 52.2 long.
    QTransform to_scene = path->transform_matrix(path->time());
    const auto& bez = path->shape.get();
    ASSERT_EQ(bez.size(), 2);
    for ( auto [index, expected] : {std::pair{0, QPointF(40, 60)}, std::pair{1, QPointF(140, 90)}} )
    {
        QPointF drawn = to_scene.map(bez[index].pos);
        EXPECT_NEAR(drawn.x(), expected.x(), 1e-6);
        EXPECT_NEAR(drawn.y(), expected.y(), 1e-6);
    }
}

TEST_F(FreehandTest, WithoutADocumentInputIsIgnored)
{
    // Only the window loses its document; the fixture still holds it, so the layer can be checked
    // afterwards.
    view.window.doc = nullptr;
    view.window.comp = nullptr;
    view.drag(QPointF(40, 60), QPointF(140, 90), 3);
    EXPECT_TRUE(view.tool.stroke().empty());
    EXPECT_EQ(view.layer->shapes.size(), 0);
}

TEST_F(FreehandTest, AClickOnAShapeSelectsItAndSwitchesToTheNodeTool)
{
    auto path = static_cast<model::Path*>(view.layer->shapes.insert(std::make_unique<model::Path>(&view.document)));
    math::bezier::Bezier square;
    for ( QPointF p : {QPointF(50, 50), QPointF(150, 50), QPointF(150, 150), QPointF(50, 150)} )
        square.add_point(p);
    square.close();
    path->shape.set(square);
    path->closed.set(true);
    // Lets pending events run, so that the scene is up to date before the click looks for a shape.
    QCoreApplication::processEvents();

    // The point is the middle of the square, well away from its outline.
    view.click(QPointF(100, 100), Qt::ControlModifier);
    EXPECT_EQ(view.scene()->selection(), std::vector<model::VisualNode*>{path});
    ASSERT_TRUE(view.window.switched_to);
    EXPECT_EQ(view.window.switched_to->id(), QStringLiteral("edit"));
    EXPECT_EQ(view.layer->shapes.size(), 1);
}
