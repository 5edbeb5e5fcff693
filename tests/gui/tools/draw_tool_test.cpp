/*
 * Drives the pen tool with presses, moves and keys and checks both the bezier being drawn and the
 * paths it leaves in the document. Each placed node goes before a preview node that follows the
 * pointer, so a drawing holds one node more than was placed. Finishing drops the preview and
 * writes a new path, or extends a selected one from the end where the drawing began, as one step
 * on the document's undo stack. Until then the steps for single nodes are undone through the
 * window's undo group and leave the document's stack alone.
 */
#include <gtest/gtest.h>

#include "gui/tools/draw_tool.hpp"
#include "model/shapes/rect.hpp"
#include "model/animation/animated_bezier.hpp"
#include "drawing_fixture.hpp"

using namespace orvanth;
using gui::tools::DrawTool;
using math::bezier::Bezier;

namespace {

struct PenTest : ::testing::Test
{
    PenTest()
    {
        // With this option the finished path goes straight into the shape list, without a group,
        // fill and stroke of its own, which is where paths() looks for it.
        view.option("check_raw_shape");
        view.window.current = view.layer;
    }

    /// The paths of the layer, in order.
    std::vector<model::Path*> paths() const
    {
        std::vector<model::Path*> found;
        // Looks at direct children only: a path inside a group is not counted.
        for ( const auto& node : view.layer->shapes )
            if ( auto path = qobject_cast<model::Path*>(node.get()) )
                found.push_back(path);
        return found;
    }

    // Bypasses the tool and adds no undo step, so a test can count the steps of the extension
    // alone. The list owns the path, and the returned pointer is good while the path exists.
    model::Path* add_open_path(model::ShapeListProperty& list, std::vector<QPointF> points)
    {
        auto path = static_cast<model::Path*>(list.insert(std::make_unique<model::Path>(&view.document)));
        Bezier bez;
        for ( QPointF p : points )
            bez.add_point(p);
        path->shape.set(bez);
        return path;
    }

    test::DrawingCanvas<DrawTool> view;
};

} // namespace

TEST_F(PenTest, AClickAndEnterMakeAOneNodePath)
{
    view.click(QPointF(50, 50));
    view.key(Qt::Key_Return);
    auto found = paths();
    ASSERT_EQ(found.size(), 1u);
    // The drawing held the placed node and the preview; only the placed one is kept.
    ASSERT_EQ(found[0]->shape.get().size(), 1);
    EXPECT_EQ(found[0]->shape.get()[0].pos, QPointF(50, 50));
}

TEST_F(PenTest, ADoubleClickMakesAOneNodePathInOneStep)
{
    view.move(QPointF(50, 50));
    // The double click both places the node and finishes the drawing, so there is neither a second
    // node on the same spot nor a second undo step.
    view.double_click(QPointF(50, 50));
    auto found = paths();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->shape.get().size(), 1);
    ASSERT_EQ(view.document.undo_stack().count(), 1);
    EXPECT_EQ(view.document.undo_stack().text(0), QStringLiteral("Draw Shape"));
}

TEST_F(PenTest, ReleasingOnTheFirstNodeClosesThePathWithTheDraggedHandle)
{
    view.window.current = view.layer;
    QByteArray before = view.saved();
    view.click(QPointF(50, 50));
    view.click(QPointF(150, 50));
    view.click(QPointF(100, 150));
    // Two pixels right and one down from the first node is near enough for the preview to settle
    // on it.
    view.move(QPointF(52, 51));
    view.press(QPointF(52, 51));
    // The out handle follows to (72, 51). Mirrored through the node at (50, 50) it gives (100 -
    // 72, 100 - 51) = (28, 49), the in handle expected below.
    view.move(QPointF(72, 51), Qt::LeftButton);
    view.release(QPointF(72, 51));

    auto found = paths();
    ASSERT_EQ(found.size(), 1u);
    const Bezier& bez = found[0]->shape.get();
    // Three nodes, not four: the closing press merges into the first node instead of adding one on
    // top of it.
    ASSERT_EQ(bez.size(), 3);
    EXPECT_TRUE(bez.closed());
    EXPECT_TRUE(found[0]->closed.get());
    EXPECT_EQ(bez[0].pos, QPointF(50, 50));
    // The preview sat on the first node and its out handle followed the drag: the
    // first node's in handle is that handle's mirror.
    EXPECT_EQ(bez[0].tan_in, QPointF(28, 49));
    EXPECT_TRUE(view.tool.drawing().empty());

    ASSERT_EQ(view.document.undo_stack().count(), 1);
    view.document.undo_stack().undo();
    // Compares the whole saved document, so anything else the drawing had changed would show as
    // well as a leftover path.
    EXPECT_EQ(view.saved(), before);
}

TEST_F(PenTest, TheFirstNodeIsOnlyOfferedOnceTwoNodesArePlaced)
{
    view.click(QPointF(50, 50));
    view.move(QPointF(51, 50));
    // One pixel from the only placed node. Had closing been offered here, this press would have
    // ended the path instead of adding a second node.
    view.press(QPointF(51, 50));
    view.release(QPointF(51, 50));
    // Two placed nodes near each other and the preview: nothing closed yet.
    EXPECT_FALSE(view.tool.drawing().closed());
    EXPECT_EQ(view.tool.drawing().size(), 3);
    EXPECT_TRUE(paths().empty());
}

TEST_F(PenTest, DraggingTheFirstPressPullsOnlyItsOutHandle)
{
    view.drag(QPointF(50, 50), QPointF(90, 70), 2);
    const Bezier& bez = view.tool.drawing();
    ASSERT_EQ(bez.size(), 2);
    EXPECT_EQ(bez[0].type, math::bezier::Corner);
    // Handles are absolute points, not offsets, so an in handle equal to the node's position has
    // no length.
    EXPECT_EQ(bez[0].tan_in, QPointF(50, 50));
    EXPECT_EQ(bez[0].tan_out, QPointF(90, 70));
}

TEST_F(PenTest, BackspaceRemovesTheLastPlacedNodeAndThenTheDrawing)
{
    view.click(QPointF(50, 50));
    view.click(QPointF(150, 50));
    ASSERT_EQ(view.tool.drawing().size(), 3);
    view.key(Qt::Key_Backspace);
    // The node at (150, 50) is gone; the first node and the preview remain.
    ASSERT_EQ(view.tool.drawing().size(), 2);
    EXPECT_EQ(view.tool.drawing()[0].pos, QPointF(50, 50));
    // Removing the last placed node takes the preview with it, so the drawing ends up empty and
    // not with one node.
    view.key(Qt::Key_Backspace);
    EXPECT_TRUE(view.tool.drawing().empty());
    EXPECT_TRUE(paths().empty());
}

TEST_F(PenTest, UndoInTheWindowStepsThroughTheNodesAndTheFinishedPathIsOneStep)
{
    view.click(QPointF(50, 50));
    view.click(QPointF(150, 50));
    view.click(QPointF(150, 150));
    ASSERT_EQ(view.tool.drawing().size(), 4);
    // While drawing, the group's active stack is not the document's, so this takes back one node
    // and the document's count stays at zero.
    view.window.undo_group.undo();
    EXPECT_EQ(view.tool.drawing().size(), 3);
    view.window.undo_group.redo();
    EXPECT_EQ(view.tool.drawing().size(), 4);
    EXPECT_EQ(view.document.undo_stack().count(), 0);

    view.key(Qt::Key_Enter);
    // The group must be back on the document's stack here, or the undo below would not reach the
    // step that created the path.
    EXPECT_EQ(view.window.undo_group.activeStack(), &view.document.undo_stack());
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(paths()[0]->shape.get().size(), 3);
    ASSERT_EQ(view.document.undo_stack().count(), 1);
    view.window.undo_group.undo();
    EXPECT_TRUE(paths().empty());
}

TEST_F(PenTest, SymmetricalNodesArriveSmooth)
{
    view.click(QPointF(50, 50));
    view.move(QPointF(150, 50));
    view.drag(QPointF(150, 50), QPointF(170, 80), 2);
    view.key(Qt::Key_Return);
    ASSERT_EQ(paths().size(), 1u);
    const Bezier& bez = paths()[0]->shape.get();
    ASSERT_EQ(bez.size(), 2);
    // The handles are exact mirrors, yet the finished path stores the node as smooth. Through
    // (150, 50), the out handle (170, 80) mirrors to (300 - 170, 100 - 80) = (130, 20).
    EXPECT_EQ(bez[1].type, math::bezier::Smooth);
    EXPECT_EQ(bez[1].tan_out, QPointF(170, 80));
    EXPECT_EQ(bez[1].tan_in, QPointF(130, 20));
}

TEST_F(PenTest, ShiftAndControlChooseTheNodeTypeUntilTheNextReset)
{
    view.click(QPointF(50, 50));
    // A modifier key's own press reports the modifier as held.
    view.key(Qt::Key_Shift);
    EXPECT_EQ(view.tool.drawing().back().type, math::bezier::Corner);
    view.click(QPointF(150, 50));
    // The click placed a node and made a new preview, which keeps the chosen type: placing a node
    // does not reset it.
    EXPECT_EQ(view.tool.drawing().back().type, math::bezier::Corner);
    view.key(Qt::Key_Control);
    EXPECT_EQ(view.tool.drawing().back().type, math::bezier::Smooth);
}

TEST_F(PenTest, EscapeDropsTheDrawingAndLeavesTheKeyToOthers)
{
    view.click(QPointF(50, 50));
    // Built by hand so that the accepted flag can be read after the tool has handled the key.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Qt events start out accepted, so the flag is cleared first; otherwise the check below could
    // not tell whether the tool took the key.
    escape.setAccepted(false);
    gui::tools::KeyEvent record;
    // Copies the canvas's current state into the base part of the record; the key event is then
    // added to it.
    static_cast<gui::tools::Event&>(record) = view.event();
    record.event = &escape;
    view.tool.key_press(record);
    EXPECT_FALSE(escape.isAccepted());
    EXPECT_TRUE(view.tool.drawing().empty());
}

// Both points are offsets from the last placed node, which the test puts at (100, 100), not scene
// positions.
struct SnapCase
{
    const char* name;
    QPointF pointer;
    QPointF expected;
};

class PenSnap : public PenTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(PenSnap, ControlSnapsThePreviewToALineThroughTheLastNode)
{
    view.click(QPointF(100, 100));
    view.move(QPointF(100, 100) + GetParam().pointer, Qt::NoButton, Qt::ControlModifier);
    QPointF preview = view.tool.drawing().back().pos - QPointF(100, 100);
    EXPECT_NEAR(preview.x(), GetParam().expected.x(), 1e-9);
    EXPECT_NEAR(preview.y(), GetParam().expected.y(), 1e-9);
}

// The preview lands at the foot of the perpendicular to the nearest line: (100, 96) goes to (100 +
// 96) / 2 = 98 on both axes. The tie lies at 22.5 degrees, halfway between horizontal and
// diagonal, where y is 100 * (sqrt(2) - 1).
INSTANTIATE_TEST_SUITE_P(Lines, PenSnap, ::testing::Values(
    SnapCase{"Horizontal", {100, 3}, {100, 0}},
    SnapCase{"Vertical", {-3, 100}, {0, 100}},
    SnapCase{"Diagonal", {100, 96}, {98, 98}},
    SnapCase{"OtherDiagonal", {-96, 100}, {-98, 98}},
    // As near the horizontal as the first diagonal: the earlier line wins.
    SnapCase{"TieKeepsTheEarlierLine", {100, 41.421356237309505}, {100, 0}}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(PenTest, StartingOnAnEndOfASelectedPathExtendsItAndEveryKeyframe)
{
    model::Path* path = add_open_path(view.layer->shapes, {QPointF(50, 50), QPointF(150, 50)});
    Bezier moved = path->shape.get();
    moved[1].pos = QPointF(150, 80);
    // The handles are absolute, so they have to move with the node; left behind, they would bend
    // the segment towards (150, 50).
    moved[1].tan_in = moved[1].tan_out = moved[1].pos;
    path->shape.set_keyframe(0, path->shape.get());
    // The end node is at (150, 50) in one keyframe and (150, 80) in the other, so extending only
    // the current shape would leave the keyframes with different node counts.
    path->shape.set_keyframe(20, moved);
    view.scene()->user_select({path}, gui::graphics::DocumentScene::Replace);
    ASSERT_EQ(view.tool.extension_point_count(), 2);
    QByteArray before = view.saved();

    view.move(QPointF(150, 50));
    // This click picks up the existing end and adds no node; the next one adds the third.
    view.click(QPointF(150, 50));
    view.click(QPointF(150, 150));
    view.key(Qt::Key_Return);

    EXPECT_EQ(paths().size(), 1u);
    ASSERT_EQ(view.document.undo_stack().count(), 1);
    EXPECT_EQ(view.document.undo_stack().text(0), QStringLiteral("Extend Path"));
    ASSERT_EQ(path->shape.keyframe_count(), 2);
    for ( int i = 0; i < 2; i++ )
    {
        const Bezier& key = path->shape.keyframe(i)->get();
        ASSERT_EQ(key.size(), 3) << i;
        // The new node has the same position in both keyframes, although the node before it
        // differs.
        EXPECT_EQ(key[2].pos, QPointF(150, 150)) << i;
    }
    view.document.undo_stack().undo();
    EXPECT_EQ(view.saved(), before);
}

TEST_F(PenTest, StartingOnTheFirstNodeAddsBeforeIt)
{
    model::Path* path = add_open_path(view.layer->shapes, {QPointF(50, 50), QPointF(150, 50)});
    view.scene()->user_select({path}, gui::graphics::DocumentScene::Replace);
    view.move(QPointF(50, 50));
    view.click(QPointF(50, 50));
    view.click(QPointF(50, 150));
    view.key(Qt::Key_Return);

    const Bezier& bez = path->shape.get();
    ASSERT_EQ(bez.size(), 3);
    // The new node goes in at index 0 and the old nodes keep their order, so the path is not
    // reversed to be extended.
    EXPECT_EQ(bez[0].pos, QPointF(50, 150));
    EXPECT_EQ(bez[1].pos, QPointF(50, 50));
    EXPECT_EQ(bez[2].pos, QPointF(150, 50));
}

TEST_F(PenTest, AClosedPathOffersNoEndsAndAPathInASelectedGroupDoes)
{
    model::Path* closed = add_open_path(view.layer->shapes, {QPointF(10, 10), QPointF(90, 10), QPointF(50, 60)});
    closed->closed.set(true);
    auto group = static_cast<model::Group*>(view.layer->shapes.insert(std::make_unique<model::Group>(&view.document)));
    add_open_path(group->shapes, {QPointF(200, 200), QPointF(250, 200)});
    view.scene()->user_select({closed, group}, gui::graphics::DocumentScene::Replace);
    // Both ends come from the open path, found through its selected group; the closed path adds
    // none.
    EXPECT_EQ(view.tool.extension_point_count(), 2);
    view.scene()->user_select({}, gui::graphics::DocumentScene::Replace);
    EXPECT_EQ(view.tool.extension_point_count(), 0);
}

TEST_F(PenTest, ExtendingAPathInsideAMovedGroupContinuesFromWhereItIsOnScreen)
{
    auto group = static_cast<model::Group*>(view.layer->shapes.insert(std::make_unique<model::Group>(&view.document)));
    group->transform->position.set(QPointF(30, 40));
    model::Path* path = add_open_path(group->shapes, {QPointF(0, 0), QPointF(100, 0)});
    view.scene()->user_select({group}, gui::graphics::DocumentScene::Replace);

    // The path's end is (100, 0) in the group, which the group's position of (30, 40) puts at
    // (130, 40) in the scene.
    view.move(QPointF(130, 40));
    view.click(QPointF(130, 40));
    view.click(QPointF(130, 140));
    view.key(Qt::Key_Return);

    const Bezier& bez = path->shape.get();
    ASSERT_EQ(bez.size(), 3);
    EXPECT_EQ(bez[1].pos, QPointF(100, 0));
    // The click at (130, 140) less the group's offset (30, 40): the stored node is in the path's
    // own coordinates.
    EXPECT_EQ(bez[2].pos, QPointF(100, 100));
}

TEST_F(PenTest, ANewRawPathInsideATransformedGroupLandsWhereItWasDrawn)
{
    auto group = static_cast<model::Group*>(view.layer->shapes.insert(std::make_unique<model::Group>(&view.document)));
    group->transform->position.set(QPointF(70, 20));
    group->transform->rotation.set(45);
    // New shapes go beside the current one: a shape in the group takes them inside it.
    view.window.current = group->shapes.insert(std::make_unique<model::Rect>(&view.document));

    view.click(QPointF(50, 50));
    view.click(QPointF(150, 80));
    view.key(Qt::Key_Return);

    ASSERT_EQ(group->shapes.size(), 2);
    auto path = qobject_cast<model::Path*>(group->shapes[1]);
    ASSERT_TRUE(path);
    // Maps the path's own coordinates to the scene through the group's rotation and position, so
    // the stored node can be compared with where it was clicked.
    QTransform to_scene = path->transform_matrix(path->time());
    const Bezier& bez = path->shape.get();
    ASSERT_EQ(bez.size(), 2);
    QPointF second = to_scene.map(bez[1].pos);
    EXPECT_NEAR(second.x(), 150, 1e-6);
    EXPECT_NEAR(second.y(), 80, 1e-6);
}

TEST_F(PenTest, APathWhoseCreationWasUndoneOffersNoEnds)
{
    view.click(QPointF(50, 50));
    view.click(QPointF(150, 50));
    view.key(Qt::Key_Return);
    // A path just drawn offers its two ends without the test selecting it.
    ASSERT_EQ(view.tool.extension_point_count(), 2);
    view.document.undo_stack().undo();
    EXPECT_EQ(view.tool.extension_point_count(), 0);
    // Sets the current node explicitly, so where the next path goes does not depend on what the
    // undo left current.
    view.window.current = view.layer;

    // Starting on the old end draws a new path instead of reaching the removed one.
    view.move(QPointF(150, 50));
    view.click(QPointF(150, 50));
    view.click(QPointF(150, 150));
    view.key(Qt::Key_Return);
    auto found = paths();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->shape.get().size(), 2);
}

TEST_F(PenTest, WithoutACompositionInputIsIgnored)
{
    view.window.comp = nullptr;
    view.click(QPointF(50, 50));
    view.click(QPointF(150, 50));
    // With no composition the clicks start no drawing, so Return has nothing to finish.
    EXPECT_TRUE(view.tool.drawing().empty());
    view.key(Qt::Key_Return);
    EXPECT_TRUE(paths().empty());
}

TEST_F(PenTest, SwitchingToolsFinishesTheDrawing)
{
    view.click(QPointF(50, 50));
    view.click(QPointF(150, 50));
    // Deactivating the tool keeps the drawing as Return would, with the two placed nodes and
    // without the preview.
    view.canvas.set_active_tool(nullptr);
    ASSERT_EQ(paths().size(), 1u);
    EXPECT_EQ(paths()[0]->shape.get().size(), 2);
}

TEST_F(PenTest, ANewPathInItsOwnGroupInsideATransformedGroupLandsWhereItWasDrawn)
{
    view.option("check_group");
    auto outer = static_cast<model::Group*>(view.layer->shapes.insert(std::make_unique<model::Group>(&view.document)));
    outer->transform->position.set(QPointF(70, 20));
    outer->transform->rotation.set(45);
    // Unequal scales combined with the rotation are what make the inverse a shear; with equal
    // scales one group could undo the outer transform.
    outer->transform->scale.set(QVector2D(2, 0.5));
    view.window.current = outer->shapes.insert(std::make_unique<model::Rect>(&view.document));

    view.click(QPointF(50, 50));
    view.click(QPointF(150, 80));
    view.key(Qt::Key_Return);

    ASSERT_EQ(outer->shapes.size(), 2);
    auto group = qobject_cast<model::Group*>(outer->shapes[1]);
    ASSERT_TRUE(group);
    // A group's transform cannot shear: undoing the outer group's takes a second group
    // inside the new one, which then holds the fill, the stroke and the path.
    auto holder = group;
    // A single child means the inverse was split over two groups; otherwise the new group holds
    // the shapes itself.
    if ( group->shapes.size() == 1 )
        holder = qobject_cast<model::Group*>(group->shapes[0]);
    ASSERT_TRUE(holder);
    ASSERT_EQ(holder->shapes.size(), 3);
    auto path = qobject_cast<model::Path*>(holder->shapes[2]);
    ASSERT_TRUE(path);
    QTransform to_scene = path->transform_matrix(path->time());
    // Checks both nodes: one point alone could match under a transform that is wrong elsewhere.
    for ( auto [index, expected] : {std::pair{0, QPointF(50, 50)}, std::pair{1, QPointF(150, 80)}} )
    {
        QPointF drawn = to_scene.map(path->shape.get()[index].pos);
        EXPECT_NEAR(drawn.x(), expected.x(), 1e-6);
        EXPECT_NEAR(drawn.y(), expected.y(), 1e-6);
    }
    // The outermost new group becomes current, not the inner holder or the path.
    EXPECT_EQ(view.window.current, group);
}
