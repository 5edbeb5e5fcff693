/*
 * Drives the node editing tool with simulated mouse input and checks the curves, vertex selection,
 * cursor, context menu and undo stack that result. Paths enter the layer without undo commands, so
 * the stack's count measures the tool's work alone. Each test selects its nodes before sending
 * input, because the tool has editors only for selected nodes. Clicks, drags and rubber bands then
 * go through the viewport to those editors, while commands such as delete or dissolve are called
 * on the tool directly. Positions are scene coordinates, which the fixture turns into whole
 * viewport pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QMenu>
#include <QTimer>

#include "gui/graphics/bezier_item.hpp"
#include "gui/tools/edit_tool.hpp"
#include "model/math/bezier/operations.hpp"
#include "drawing_fixture.hpp"

using namespace orvanth;
using gui::graphics::BezierItem;
using gui::tools::EditTool;
using math::bezier::Bezier;

namespace {

struct EditToolTest : ::testing::Test
{
    /// An open path of straight segments through @p points, in the layer.
    model::Path* add_path(std::vector<QPointF> points, bool closed = false)
    {
        // The layer owns the path; the returned pointer stays usable only while the path is in the
        // document, so a test that deletes it must look at the layer instead.
        auto path = static_cast<model::Path*>(view.layer->shapes.insert(std::make_unique<model::Path>(&view.document)));
        Bezier bez;
        for ( QPointF p : points )
            bez.add_point(p);
        // Closedness is set twice, on the curve and on the path's own property, so that the two
        // agree.
        bez.set_closed(closed);
        path->shape.set(bez);
        path->closed.set(closed);
        return path;
    }

    void select(std::vector<model::VisualNode*> nodes)
    {
        // Replace drops the earlier selection, so an empty list deselects everything and takes the
        // editors away.
        view.scene()->user_select(nodes, gui::graphics::DocumentScene::Replace);
    }

    BezierItem* editor_of(model::Path* path) const
    {
        for ( auto item : view.tool.bezier_editors() )
            if ( item->target_object() == path )
                return item;
        // Null means the path has no editor, as when it is not selected.
        return nullptr;
    }

    std::set<int> selected(model::Path* path) const
    {
        auto item = editor_of(path);
        // A missing editor and an editor with no selected vertex both give an empty set; assert on
        // editor_of() first where the difference matters.
        return item ? item->selected_indices() : std::set<int>{};
    }

    /// Shows the node menu of a right click at @p pos and returns its entries.
    QStringList menu_at(QPointF pos)
    {
        QStringList entries;
        bool shown = false;
        // Queued before the click, because a menu that runs its own event loop would keep press()
        // from returning; the timer then fires inside that loop. The lambda holds references to
        // locals, so it has to run before this function ends.
        QTimer::singleShot(0, [&] {
            if ( auto menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()) )
            {
                shown = true;
                // A checked entry is marked with a leading "*".
                for ( auto action : menu->actions() )
                    entries.push_back(action->isSeparator() ? QStringLiteral("-")
                                      : (action->isChecked() ? QStringLiteral("*") : QString()) + action->text());
                // Closing comes after the entries are copied, and ends the menu's event loop if it
                // has one, so that the click can finish.
                menu->close();
            }
        });
        view.move(pos);
        view.press(pos, Qt::NoModifier, Qt::RightButton);
        view.release(pos, Qt::NoModifier, Qt::RightButton);
        // Runs the timer if nothing has run it yet, as when no menu opened; it then finds no popup
        // and leaves the flag false.
        QCoreApplication::processEvents();
        // The marker tells a missing menu from one that opened without entries.
        if ( !shown )
            entries.push_back(QStringLiteral("(no menu)"));
        return entries;
    }

    test::DrawingCanvas<EditTool> view;
};

} // namespace

TEST_F(EditToolTest, AClickSelectsOneVertexAndShiftClickToggles)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(150, 150)});
    select({path});
    ASSERT_TRUE(editor_of(path));

    view.click(QPointF(150, 50));
    EXPECT_EQ(selected(path), (std::set<int>{1}));
    view.click(QPointF(50, 50));
    EXPECT_EQ(selected(path), (std::set<int>{0}));
    // Shift toggles a single vertex: {0} becomes {0, 2} here, and the next click on vertex 0
    // leaves {2}.
    view.click(QPointF(150, 150), Qt::ShiftModifier);
    EXPECT_EQ(selected(path), (std::set<int>{0, 2}));
    view.click(QPointF(50, 50), Qt::ShiftModifier);
    EXPECT_EQ(selected(path), (std::set<int>{2}));
}

TEST_F(EditToolTest, DraggingASelectedVertexMovesTheWholeSelectionAcrossPathsInOneStep)
{
    model::Path* first = add_path({QPointF(50, 50), QPointF(150, 50)});
    model::Path* second = add_path({QPointF(50, 200), QPointF(150, 200)});
    select({first, second});
    view.click(QPointF(150, 50));
    view.click(QPointF(150, 200), Qt::ShiftModifier);
    // Taken after the selecting clicks, so the comparison after undo covers the drag alone.
    QByteArray before = view.saved();

    // The offset is (20, 30), and every selected vertex gets it: (150, 200) on the second path
    // ends at (170, 230), while the unselected vertices stay.
    view.drag(QPointF(150, 50), QPointF(170, 80), 4);

    EXPECT_EQ(first->shape.get()[1].pos, QPointF(170, 80));
    EXPECT_EQ(second->shape.get()[1].pos, QPointF(170, 230));
    EXPECT_EQ(first->shape.get()[0].pos, QPointF(50, 50));
    // Four moves over two paths still make one command, so a single undo has to restore both.
    ASSERT_EQ(view.document.undo_stack().count(), 1);
    EXPECT_EQ(view.document.undo_stack().text(0), QStringLiteral("Drag nodes"));
    view.document.undo_stack().undo();
    EXPECT_EQ(view.saved(), before);
}

TEST_F(EditToolTest, ADragFromAnUnselectedVertexMovesOnlyIt)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(150, 150)});
    select({path});
    view.click(QPointF(50, 50));
    // Vertex 0 is selected when the drag starts on vertex 2. The press replaces the selection, so
    // vertex 0 must not follow the offset of (10, 20).
    view.drag(QPointF(150, 150), QPointF(160, 170), 2);
    EXPECT_EQ(selected(path), (std::set<int>{2}));
    EXPECT_EQ(path->shape.get()[0].pos, QPointF(50, 50));
    EXPECT_EQ(path->shape.get()[2].pos, QPointF(160, 170));
}

// One vertex type before the control click and the type expected after it; the name becomes the
// suffix of the test's name.
struct RetypeCase
{
    const char* name;
    math::bezier::PointType before;
    math::bezier::PointType after;
};

class ControlClickRetype : public EditToolTest, public ::testing::WithParamInterface<RetypeCase> {};

TEST_P(ControlClickRetype, SwitchesCornerAndSmooth)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(150, 150)});
    Bezier bez = path->shape.get();
    // The handles lie in one line, 30 units to either side of the vertex, so the same geometry is
    // valid for all three types and only the type varies between cases.
    bez[1] = math::bezier::Point(QPointF(150, 50), QPointF(120, 50), QPointF(180, 50), GetParam().before);
    path->shape.set(bez);
    select({path});
    view.click(QPointF(150, 50), Qt::ControlModifier);
    EXPECT_EQ(path->shape.get()[1].type, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Types, ControlClickRetype, ::testing::Values(
    RetypeCase{"SymmetricalBecomesCorner", math::bezier::Symmetrical, math::bezier::Corner},
    RetypeCase{"SmoothBecomesCorner", math::bezier::Smooth, math::bezier::Corner},
    RetypeCase{"CornerBecomesSmooth", math::bezier::Corner, math::bezier::Smooth}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditToolTest, DraggingASegmentMoldsItAndNearItsEndsStartsARubberBand)
{
    model::Path* path = add_path({QPointF(20, 100), QPointF(420, 100)});
    select({path});

    // A straight segment with its handles on its ends: t is about 0.09 here.
    view.move(QPointF(30, 100));
    // With both handles on the ends, x is 20 + 400(3t² - 2t³), so 10 units along the curve is
    // already t 0.09. That is too near the end to grab the segment, and the arrow cursor shows it.
    EXPECT_EQ(view.tool.cursor().shape(), Qt::ArrowCursor);
    view.drag(QPointF(30, 100), QPointF(30, 140), 2);
    EXPECT_EQ(path->shape.get()[0].tan_out, QPointF(20, 100));
    EXPECT_EQ(path->shape.get()[0].pos, QPointF(20, 100));
    // The rubber band that this drag started changes no shape, so it leaves no command.
    EXPECT_EQ(view.document.undo_stack().count(), 0);

    // The middle of the segment, at t 0.5, where it can be grabbed.
    view.move(QPointF(220, 100));
    EXPECT_EQ(view.tool.cursor().shape(), Qt::OpenHandCursor);
    view.drag(QPointF(220, 100), QPointF(220, 140), 2);
    // Molding moves the handles and not the ends, so the test asks whether the curve passes
    // through the release point instead of fixing handle positions. The tolerance allows for
    // rounding in the projection.
    auto projection = math::bezier::project(path->shape.get(), QPointF(220, 140));
    EXPECT_LT(projection.distance, 1e-6);
    EXPECT_EQ(path->shape.get()[0].pos, QPointF(20, 100));
    EXPECT_EQ(view.document.undo_stack().count(), 1);
}

// A zoom and a group scale, with the pointer's distance from the curve in pixels and whether the
// segment should react at that distance.
struct PickCase
{
    const char* name;
    double zoom;
    double node_scale;
    double pixels_away;
    bool grabs;
};

class PickRadius : public EditToolTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickRadius, IsMeasuredInViewPixels)
{
    const auto& c = GetParam();
    auto group = static_cast<model::Group*>(view.layer->shapes.insert(std::make_unique<model::Group>(&view.document)));
    group->transform->scale.set(QVector2D(c.node_scale, c.node_scale));
    auto path = static_cast<model::Path*>(group->shapes.insert(std::make_unique<model::Path>(&view.document)));
    Bezier bez;
    // Dividing by the group's scale cancels it: at scale 3 the local y of 13.33 is drawn at 40. In
    // every case the curve runs from (0, 40) to (80, 40) in the scene.
    bez.add_point(QPointF(0, 40 / c.node_scale));
    bez.add_point(QPointF(80 / c.node_scale, 40 / c.node_scale));
    path->shape.set(bez);
    view.canvas.set_zoom(c.zoom);
    // Centering follows the zoom, so that the middle of the curve is in view at each zoom level.
    view.canvas.centerOn(QPointF(40, 40));
    select({path});

    QPoint on_curve = view.view_pos(QPointF(40, 40));
    // The distance is added in view pixels and mapped back, since move() takes scene coordinates.
    // Five pixels are 1.25 scene units at zoom 4 but 20 at zoom 0.25, so a radius kept in scene
    // units would fail.
    QPoint pointer = on_curve + QPoint(0, int(c.pixels_away));
    view.move(view.canvas.mapToScene(pointer));
    EXPECT_EQ(view.tool.cursor().shape() == Qt::OpenHandCursor, c.grabs);
}

// Each setting has a pair of cases, 5 pixels inside the radius and 8 outside, so the radius may
// change between these without breaking the test.
INSTANTIATE_TEST_SUITE_P(ZoomAndScale, PickRadius, ::testing::Values(
    PickCase{"NearAtZoom1", 1, 1, 5, true},
    PickCase{"FarAtZoom1", 1, 1, 8, false},
    PickCase{"NearAtZoom4", 4, 1, 5, true},
    PickCase{"FarAtZoom4", 4, 1, 8, false},
    PickCase{"NearAtZoomQuarter", 0.25, 1, 5, true},
    PickCase{"FarAtZoomQuarter", 0.25, 1, 8, false},
    PickCase{"NearInAScaledGroup", 1, 3, 5, true},
    PickCase{"FarInAScaledGroup", 1, 3, 8, false}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditToolTest, DeletingAllButOneVertexOfAStillPathDeletesThePath)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(150, 150)});
    select({path});
    view.click(QPointF(50, 50));
    view.click(QPointF(150, 50), Qt::ShiftModifier);
    view.tool.selection_delete();
    // Two of three vertices are deleted, and the one left over is no path to keep, so the whole
    // shape goes. One undo brings it back.
    EXPECT_EQ(view.layer->shapes.size(), 0);
    ASSERT_EQ(view.document.undo_stack().count(), 1);
    EXPECT_EQ(view.document.undo_stack().text(0), QStringLiteral("Delete Nodes"));
    view.document.undo_stack().undo();
    EXPECT_EQ(view.layer->shapes.size(), 1);
}

TEST_F(EditToolTest, DeletingKeepsThePathWhenAKeyframeHasMoreVertices)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(150, 150)});
    // Two keyframes make the shape animated, which is what keeps the path here; the same deletion
    // removes a still path.
    path->shape.set_keyframe(0, path->shape.get());
    Bezier moved = path->shape.get();
    moved[2].translate(QPointF(0, 50));
    path->shape.set_keyframe(10, moved);
    select({path});
    view.click(QPointF(50, 50));
    view.click(QPointF(150, 50), Qt::ShiftModifier);
    view.tool.selection_delete();
    ASSERT_EQ(view.layer->shapes.size(), 1);
    EXPECT_EQ(path->shape.get().size(), 1);
    // The argument is an index and not a frame: this is the keyframe at frame 10. Vertices have to
    // go from each keyframe, not just from the current shape.
    EXPECT_EQ(path->shape.keyframe(1)->get().size(), 1);
}

TEST_F(EditToolTest, DissolvingAVertexKeepsTheCurveThroughIt)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 20), QPointF(250, 50)});
    select({path});
    view.click(QPointF(150, 20));
    view.tool.selection_dissolve();
    const Bezier& bez = path->shape.get();
    ASSERT_EQ(bez.size(), 2);
    // A straight line between the remaining ends would run at y 50, 30 units off the removed
    // vertex, so this holds only if the handles were refitted.
    EXPECT_LT(math::bezier::project(bez, QPointF(150, 20)).distance, 1e-9);
    EXPECT_EQ(view.document.undo_stack().text(0), QStringLiteral("Dissolve Nodes"));
}

TEST_F(EditToolTest, DissolvingTheFirstVertexOfAClosedPathReshapesTheClosingSegment)
{
    model::Path* path = add_path({QPointF(150, 20), QPointF(250, 150), QPointF(50, 150)}, true);
    select({path});
    view.click(QPointF(150, 20));
    // Vertex 0 joins the closing segment to the first one. Once it is gone, old vertices 1 and 2
    // become 0 and 1, and the merged segment is the one that closes the path, from 1 back to 0.
    view.tool.selection_dissolve();
    const Bezier& bez = path->shape.get();
    ASSERT_EQ(bez.size(), 2);
    EXPECT_TRUE(bez.closed());
    EXPECT_LT(math::bezier::project(bez, QPointF(150, 20)).distance, 1e-9);
}

TEST_F(EditToolTest, StraighteningNeedsBothEndsSelected)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(250, 50)});
    Bezier bez = path->shape.get();
    // Both handles are pulled off the line, so that a straightened side can be told from an
    // untouched one.
    bez[1].tan_in = QPointF(120, 20);
    bez[1].tan_out = QPointF(180, 80);
    path->shape.set(bez);
    select({path});
    view.click(QPointF(150, 50));
    view.tool.selection_straighten();
    // Vertex 1 alone completes no segment, so the call must not push an empty command.
    EXPECT_EQ(view.document.undo_stack().count(), 0);
    view.click(QPointF(250, 50), Qt::ShiftModifier);
    view.tool.selection_straighten();
    EXPECT_EQ(path->shape.get()[1].tan_out, QPointF(150, 50));
    // This handle belongs to the segment from vertex 0, which is not selected, so it keeps its
    // place.
    EXPECT_EQ(path->shape.get()[1].tan_in, QPointF(120, 20));
}

TEST_F(EditToolTest, ARightClickAwayFromHandlesShowsNoMenu)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(150, 150)}, true);
    select({path});
    EXPECT_EQ(menu_at(QPointF(300, 300)), QStringList{QStringLiteral("(no menu)")});
}

TEST_F(EditToolTest, MakeFirstNodeIsOfferedOnlyAfterTheFirstVertexOfAClosedPath)
{
    model::Path* closed = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(150, 150)}, true);
    model::Path* open = add_path({QPointF(50, 250), QPointF(150, 250)});
    select({closed, open});

    QStringList second = menu_at(QPointF(150, 50));
    EXPECT_TRUE(second.contains(QStringLiteral("Make First Node"))) << second.join(", ").toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Remove Node")));
    // Vertex 0 is first already, and an open path, checked next, has a fixed start.
    EXPECT_FALSE(menu_at(QPointF(50, 50)).contains(QStringLiteral("Make First Node")));
    EXPECT_FALSE(menu_at(QPointF(150, 250)).contains(QStringLiteral("Make First Node")));
}

TEST_F(EditToolTest, AnEditorThatGoesAwayLeavesTheSelection)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(150, 150)});
    select({path});
    view.click(QPointF(50, 50));
    ASSERT_EQ(view.tool.selected_editors().size(), 1u);
    select({});
    EXPECT_TRUE(view.tool.selected_editors().empty());
    EXPECT_TRUE(view.tool.bezier_editors().empty());
    // With the editor gone the command has nothing to act on, and must do nothing instead of using
    // a stale entry.
    view.tool.selection_delete();
    EXPECT_EQ(view.document.undo_stack().count(), 0);
}

struct BandCase
{
    const char* name;
    Qt::KeyboardModifiers modifiers;
    std::set<int> expected;
};

class RubberBand : public EditToolTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(RubberBand, SelectsTheVerticesInsideAndShiftAdds)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(150, 150), QPointF(50, 150)});
    select({path});
    // Vertex 3 lies outside the band and is selected beforehand, so replacing and adding give
    // different results.
    view.click(QPointF(50, 150));
    view.move(QPointF(120, 20));
    // The band covers x 120 to 200 and y 20 to 200, which holds vertices 1 and 2; vertices 0 and
    // 3, at x 50, are outside.
    view.drag(QPointF(120, 20), QPointF(200, 200), 3, GetParam().modifiers);
    EXPECT_EQ(selected(path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Modifiers, RubberBand, ::testing::Values(
    BandCase{"Replaces", Qt::NoModifier, {1, 2}},
    BandCase{"ShiftAdds", Qt::ShiftModifier, {1, 2, 3}}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditToolTest, InAddVertexModeAClickAnywhereSplitsTheNearestSegment)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(250, 50)});
    select({path});
    view.tool.add_point_mode();
    EXPECT_EQ(view.tool.cursor().shape(), Qt::DragCopyCursor);
    // The click is 250 units below the path, far beyond the normal pick radius; the nearest point
    // of the segment is (150, 50).
    view.click(QPointF(150, 300));
    const Bezier& bez = path->shape.get();
    ASSERT_EQ(bez.size(), 3);
    EXPECT_NEAR(bez[1].pos.x(), 150, 1e-6);
    EXPECT_NEAR(bez[1].pos.y(), 50, 1e-6);
    // The mode lasts for one added vertex, then the normal cursor returns.
    EXPECT_EQ(view.tool.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EditToolTest, DeletingAllButOneMotionPathPointLeavesTheFirstUnselectedValue)
{
    auto group = static_cast<model::Group*>(view.layer->shapes.insert(std::make_unique<model::Group>(&view.document)));
    group->transform->position.set_keyframe(0, QPointF(50, 50));
    group->transform->position.set_keyframe(10, QPointF(150, 50));
    group->transform->position.set_keyframe(20, QPointF(150, 150));
    select({group});
    auto editors = view.tool.bezier_editors();
    ASSERT_EQ(editors.size(), 1u);
    // The editor works on the group's animated position, where each keyframe is a point of the
    // curve.
    ASSERT_TRUE(editors[0]->target_position_property());
    // All three points by a rubber band, then the middle one off again.
    view.drag(QPointF(30, 30), QPointF(160, 160), 3);
    view.click(QPointF(150, 50), Qt::ShiftModifier);
    view.tool.selection_delete();
    // Removing points 0 and 2 leaves one keyframe, which animates nothing: the property becomes a
    // plain value, that of the point left unselected.
    EXPECT_EQ(group->transform->position.keyframe_count(), 0);
    EXPECT_EQ(group->transform->position.get(), QPointF(150, 50));
}

TEST_F(EditToolTest, TheVertexMenuChecksOnlyTheVertexType)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(150, 50), QPointF(150, 150)});
    Bezier bez = path->shape.get();
    bez[1] = math::bezier::Point(QPointF(150, 50), QPointF(120, 50), QPointF(180, 50), math::bezier::Smooth);
    path->shape.set(bez);
    select({path});
    QStringList entries = menu_at(QPointF(150, 50));
    EXPECT_TRUE(entries.contains(QStringLiteral("*Smooth"))) << entries.join(", ").toStdString();
    // contains() compares whole strings, so finding the entry without a star also proves it is
    // unchecked.
    EXPECT_TRUE(entries.contains(QStringLiteral("Cusp")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Symmetrical")));
}

TEST_F(EditToolTest, CurvingPullsOutOnlyTheFlatTangentsBetweenSelectedVertices)
{
    model::Path* path = add_path({QPointF(50, 50), QPointF(140, 50), QPointF(230, 50)});
    Bezier bez = path->shape.get();
    // The only handle that is already pulled out, so curving has to leave it alone.
    bez[2].tan_in = QPointF(200, 20);
    path->shape.set(bez);
    select({path});
    view.drag(QPointF(30, 30), QPointF(250, 70), 3);
    view.tool.selection_curve();
    const Bezier& curved = path->shape.get();
    // A flat handle is pulled out by a third of its segment: 50 + (140 - 50) / 3 = 80.
    EXPECT_EQ(curved[0].tan_out, QPointF(80, 50));
    EXPECT_EQ(curved[1].type, math::bezier::Smooth);
    EXPECT_EQ(curved[2].tan_in, QPointF(200, 20));
    ASSERT_EQ(view.document.undo_stack().count(), 1);
    EXPECT_EQ(view.document.undo_stack().text(0), QStringLiteral("Curve segments"));
}
