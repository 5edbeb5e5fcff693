// The transform box, dragged through the view: scale by edges and corners, rotation,
// position and anchor, each drag one undo step named after what it changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "canvas_fixture.hpp"
#include "model_picture.hpp"
#include "gui/graphics/move_handle.hpp"
#include "gui/graphics/transform_graphics_item.hpp"

using namespace orvanth;
using gui::graphics::MoveHandle;

namespace {

enum HandleIndex { Anchor, Rot, Pos, TL, TR, BR, BL, T, B, L, R };

/// A group holding a 100 by 100 rectangle around its origin, placed at (256, 256):
/// the box spans -50 to 50 with the anchor at (0, 0).
struct BoxDocument
{
    BoxDocument()
    {
        comp = document.assets()->add_comp_no_undo();
        group = test::add_shape<model::Group>(comp->shapes, &document);
        test::add_shape<model::Fill>(group->shapes, &document)->color.set(Qt::red);
        auto rect = test::add_shape<model::Rect>(group->shapes, &document);
        rect->size.set(QSizeF(100, 100));
        group->transform->position.set(QPointF(256, 256));
    }

    model::Document document;
    model::Composition* comp = nullptr;
    model::Group* group = nullptr;
};

struct TransformBoxTest : ::testing::Test
{
    TransformBoxTest()
    {
        view.tool.forward = true;
        view.scene()->user_select({doc.group}, gui::graphics::DocumentScene::Replace);
    }

    gui::graphics::TransformGraphicsItem* box() const
    {
        auto editor = view.scene()->get_editor(doc.group);
        return editor ? dynamic_cast<gui::graphics::TransformGraphicsItem*>(editor->childItems().value(0)) : nullptr;
    }

    MoveHandle* handle(int index) const
    {
        return dynamic_cast<MoveHandle*>(box()->childItems().value(index));
    }

    /// Where on the viewport the handle is drawn and hit when it sits at local point @p p.
    QPoint view_pos(int index, const QPointF& p) const
    {
        QPointF offset = handle(index)->boundingRect().center();
        return view.view_pos(box()->mapToScene(p)) + offset.toPoint();
    }

    /// Drags the handle to where its position becomes the local point @p target. The
    /// rotation handle turns about the anchor instead of travelling with the pointer:
    /// for it the pointer itself goes to the target.
    void drag_to(int index, const QPointF& target, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 1)
    {
        QPoint from = view_pos(index, handle(index)->pos());
        QPoint to = index == Rot ? view.view_pos(box()->mapToScene(target)) : view_pos(index, target);
        view.drag(from, to, Qt::LeftButton, modifiers, steps);
    }

    model::Transform& transform() const { return *doc.group->transform.get(); }

    BoxDocument doc;
    test::CanvasView view{doc.comp};
};

TEST_F(TransformBoxTest, TheSelectedGroupShowsItsBoxAroundItsLocalBounds)
{
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->childItems().size(), 11);
    EXPECT_EQ(handle(TL)->pos(), QPointF(-50, -50));
    EXPECT_EQ(handle(BR)->pos(), QPointF(50, 50));
    EXPECT_EQ(handle(Rot)->pos(), QPointF(0, -50));
    EXPECT_EQ(handle(Pos)->pos(), QPointF(-50, 0));
    EXPECT_EQ(handle(Anchor)->pos(), QPointF(0, 0));
    // The offshoots stand 48 pixels off the box on screen, whatever the zoom.
    view.canvas.set_zoom(3);
    EXPECT_EQ(handle(Rot)->boundingRect().center(), QPointF(0, -48));
    EXPECT_EQ(handle(Pos)->boundingRect().center(), QPointF(-48, 0));
}

struct DragCase
{
    const char* name;
    int handle;
    QPointF target;
    Qt::KeyboardModifiers modifiers;
    QVector2D scale;
    float rotation;
    QPointF position;
    /// Empty when the drag must push nothing.
    const char* undo_text;
};

class TransformBoxDrag : public TransformBoxTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(TransformBoxDrag, IsOneUndoStepThatUndoesExactly)
{
    const DragCase& c = GetParam();
    auto& stack = doc.document.undo_stack();
    int steps_before = stack.count();

    drag_to(c.handle, c.target, c.modifiers);

    EXPECT_NEAR(transform().scale.get().x(), c.scale.x(), 1e-5);
    EXPECT_NEAR(transform().scale.get().y(), c.scale.y(), 1e-5);
    EXPECT_NEAR(transform().rotation.get(), c.rotation, 1e-4);
    EXPECT_NEAR(transform().position.get().x(), c.position.x(), 1e-9);
    EXPECT_NEAR(transform().position.get().y(), c.position.y(), 1e-9);
    if ( !*c.undo_text )
    {
        EXPECT_EQ(stack.count(), steps_before);
        return;
    }
    ASSERT_EQ(stack.count(), steps_before + 1);
    EXPECT_EQ(stack.text(stack.count() - 1), QString::fromUtf8(c.undo_text));
    stack.undo();
    EXPECT_EQ(transform().scale.get(), QVector2D(1, 1));
    EXPECT_EQ(transform().rotation.get(), 0);
    EXPECT_EQ(transform().position.get(), QPointF(256, 256));
}

INSTANTIATE_TEST_SUITE_P(Handles, TransformBoxDrag, ::testing::Values(
    DragCase{"BottomDoubles", B, {0, 100}, Qt::NoModifier, {1, 2}, 0, {256, 256}, "scale"},
    DragCase{"BottomOntoTheAnchorNeverReachesZero", B, {0, 0}, Qt::NoModifier, {1, 0.01f}, 0, {256, 256}, "scale"},
    DragCase{"BottomPastTheAnchorFlips", B, {0, -25}, Qt::NoModifier, {1, -0.5f}, 0, {256, 256}, "scale"},
    DragCase{"TopWithCtrlIgnoresIt", T, {0, -75}, Qt::ControlModifier, {1, 1.5f}, 0, {256, 256}, "scale"},
    DragCase{"RightScalesOnlyX", R, {75, 30}, Qt::NoModifier, {1.5f, 1}, 0, {256, 256}, "scale"},
    DragCase{"CornerScalesBoth", TL, {-100, -75}, Qt::NoModifier, {2, 1.5f}, 0, {256, 256}, "scale"},
    DragCase{"CornerWithCtrlTakesTheMean", BR, {100, 50}, Qt::ControlModifier, {1.5f, 1.5f}, 0, {256, 256}, "scale"},
    DragCase{"RotationQuarterTurn", Rot, {100, 0}, Qt::NoModifier, {1, 1}, 90, {256, 256}, "rotation"},
    DragCase{"PositionMoves", Pos, {-40, 12}, Qt::NoModifier, {1, 1}, 0, {266, 268}, "position"},
    DragCase{"PositionWithCtrlKeepsTheDominantAxis", Pos, {-40, 3}, Qt::ControlModifier, {1, 1}, 0, {266, 256}, "position"},
    DragCase{"PositionWithCtrlOnATieMovesHorizontally", Pos, {-40, 10}, Qt::ControlModifier, {1, 1}, 0, {266, 256}, "position"}
), [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(TransformBoxTest, AnEdgeHoldingTheAnchorDoesNotScale)
{
    transform().anchor_point.set(QPointF(0, -50));
    transform().position.set(QPointF(256, 206));
    int steps = doc.document.undo_stack().count();
    drag_to(T, QPointF(0, -90));
    EXPECT_EQ(doc.document.undo_stack().count(), steps) << doc.document.undo_stack().text(steps).toStdString();
    EXPECT_EQ(transform().scale.get(), QVector2D(1, 1));
    // A corner on that edge still scales the other axis only.
    drag_to(TR, QPointF(100, -90));
    EXPECT_NEAR(transform().scale.get().x(), 2, 1e-6);
    EXPECT_EQ(transform().scale.get().y(), 1);
}

TEST_F(TransformBoxTest, ALongDragIsStillOneStep)
{
    struct Step { int handle; QPointF target; const char* name; };
    for ( const Step& step : {Step{BR, {90, 70}, "scale"}, Step{Rot, {60, -20}, "rotation"}, Step{Pos, {0, 40}, "position"}} )
    {
        SCOPED_TRACE(step.name);
        int steps = doc.document.undo_stack().count();
        drag_to(step.handle, step.target, Qt::NoModifier, 50);
        ASSERT_EQ(doc.document.undo_stack().count(), steps + 1);
        EXPECT_EQ(doc.document.undo_stack().text(steps), QString::fromUtf8(step.name));
    }
}

TEST_F(TransformBoxTest, MovingTheAnchorLeavesTheDrawingInPlace)
{
    transform().rotation.set(30);
    transform().scale.set(QVector2D(1.5, -0.75));
    QTransform before = doc.group->transform_matrix(0);
    int steps = doc.document.undo_stack().count();

    drag_to(Anchor, QPointF(20, -35), Qt::NoModifier, 7);

    // The pointer moves in whole pixels of a turned and scaled box.
    EXPECT_NEAR(transform().anchor_point.get().x(), 20, 1.5);
    EXPECT_NEAR(transform().anchor_point.get().y(), -35, 1.5);
    QTransform after = doc.group->transform_matrix(0);
    for ( QPointF p : {QPointF(-50, -50), QPointF(50, 50), QPointF(13, -7), QPointF(0, 0)} )
    {
        EXPECT_NEAR(after.map(p).x(), before.map(p).x(), 1e-9);
        EXPECT_NEAR(after.map(p).y(), before.map(p).y(), 1e-9);
    }
    ASSERT_EQ(doc.document.undo_stack().count(), steps + 1);
    EXPECT_EQ(doc.document.undo_stack().text(steps), QStringLiteral("Drag anchor point"));
    doc.document.undo_stack().undo();
    EXPECT_EQ(transform().anchor_point.get(), QPointF(0, 0));
    EXPECT_EQ(transform().position.get(), QPointF(256, 256));
}

TEST_F(TransformBoxTest, CtrlSnapsTheRotationToFifteenDegrees)
{
    struct Case { double degrees; float expected; };
    for ( Case c : {Case{7.4, 0}, Case{7.5, 15}, Case{-7.5, -15}, Case{50, 45}} )
    {
        SCOPED_TRACE(c.degrees);
        // The drag turns the box from where it stands: start each case upright.
        transform().rotation.set(0);
        // Seen from the anchor the handle rests straight up, at -90 degrees.
        double angle = (c.degrees - 90) * M_PI / 180;
        box()->drag_rot(QPointF(50 * std::cos(angle), 50 * std::sin(angle)), Qt::ControlModifier);
        EXPECT_FLOAT_EQ(transform().rotation.get(), c.expected);
    }
    box()->commit_rot();
}

struct TurnCase
{
    const char* name;
    /// The box's rotation before the drag.
    float start;
    /// Where the pointer goes, seen from the anchor on screen: an angle in degrees and a distance.
    double degrees;
    double distance;
    Qt::KeyboardModifiers modifiers;
    float expected;
};

void PrintTo(const TurnCase& turn, std::ostream* os)
{
    *os << turn.name;
}

class TransformBoxTurn : public TransformBoxTest,
                         public ::testing::WithParamInterface<std::tuple<TurnCase, int>>
{
};

// However many moves the drag takes, the box ends turned by the angle the pointer swept
// about the anchor since the press.
TEST_P(TransformBoxTurn, FollowsThePointersAngleAboutTheAnchor)
{
    const auto& [c, steps] = GetParam();
    transform().rotation.set(c.start);
    QPoint from = view_pos(Rot, handle(Rot)->pos());
    QPointF pivot = box()->mapToScene(transform().anchor_point.get());
    double angle = c.degrees * M_PI / 180;
    QPoint to = view.view_pos(pivot + c.distance * QPointF(std::cos(angle), std::sin(angle)));
    int undo_steps = doc.document.undo_stack().count();

    view.drag(from, to, Qt::LeftButton, c.modifiers, steps);

    // The press lands on a whole pixel of a turned box: a fraction of a degree off.
    EXPECT_NEAR(transform().rotation.get(), c.expected, 0.5);
    ASSERT_EQ(doc.document.undo_stack().count(), undo_steps + 1);
    doc.document.undo_stack().undo();
    EXPECT_EQ(transform().rotation.get(), c.start);
}

INSTANTIATE_TEST_SUITE_P(Pointer, TransformBoxTurn, ::testing::Combine(::testing::Values(
    TurnCase{"QuarterTurnRight", 0, 0, 100, Qt::NoModifier, 90},
    TurnCase{"FarOutDownRight", 0, 45, 300, Qt::NoModifier, 135},
    TurnCase{"CloseInUpRight", 0, -60, 20, Qt::NoModifier, 30},
    TurnCase{"QuarterTurnLeft", 0, 180, 150, Qt::NoModifier, -90},
    TurnCase{"FromATurnedBox", 30, 0, 120, Qt::NoModifier, 90},
    TurnCase{"CtrlSnapsTheSweep", 0, -40, 100, Qt::ControlModifier, 45}
), ::testing::Values(1, 50)), [](const ::testing::TestParamInfo<std::tuple<TurnCase, int>>& info) {
    return std::string(std::get<0>(info.param).name) + "In" + std::to_string(std::get<1>(info.param)) + "Moves";
});

// The box measures the node once after a burst of changes, yet is never shown or
// dragged with the old measure: by the next paint or the next event it stands on the new one.
TEST_F(TransformBoxTest, FollowsItsContentByTheNextPaintOrEvent)
{
    auto rect = qobject_cast<model::Rect*>(doc.group->shapes[1]);
    ASSERT_TRUE(rect);
    rect->size.set_undoable(QVariant::fromValue(QSizeF(200, 120)));
    view.canvas.viewport()->grab();
    EXPECT_EQ(handle(TL)->pos(), QPointF(-100, -60));
    EXPECT_EQ(handle(R)->pos(), QPointF(100, 0));

    rect->size.set_keyframe(0, QSizeF(40, 20));
    rect->size.set_keyframe(10, QSizeF(80, 60));
    doc.document.set_current_time(10);
    QCoreApplication::processEvents();
    EXPECT_EQ(handle(BR)->pos(), QPointF(40, 30));
    EXPECT_EQ(handle(Rot)->pos(), QPointF(0, -30));

    // A drag right after a change scales by the new edges.
    doc.document.set_current_time(0);
    box()->drag_b(QPointF(0, 20), Qt::NoModifier);
    EXPECT_NEAR(transform().scale.get().y(), 2, 1e-6);
    box()->commit_scale();
}

TEST_F(TransformBoxTest, TheOffshootsFollowAViewRotation)
{
    // The box finds its canvas when first painted.
    view.canvas.viewport()->repaint();
    view.canvas.set_rotation(M_PI / 2);
    QPointF rot = handle(Rot)->boundingRect().center();
    QPointF pos = handle(Pos)->boundingRect().center();
    // The box's x axis points down on screen now: "up" from the box is to the right.
    EXPECT_NEAR(rot.x(), 48, 1e-9);
    EXPECT_NEAR(rot.y(), 0, 1e-9);
    EXPECT_NEAR(pos.x(), 0, 1e-9);
    EXPECT_NEAR(pos.y(), -48, 1e-9);
}

struct OutlineCase
{
    const char* name;
    double zoom;
    double rotation;
};

void PrintTo(const OutlineCase& outline, std::ostream* os)
{
    *os << outline.name;
}

class TransformBoxOutline : public TransformBoxTest, public ::testing::WithParamInterface<OutlineCase>
{
};

// The outline runs along the box's edges on screen, square or turned, and leaves the
// inside as it was: compared with the same view without the box.
TEST_P(TransformBoxOutline, RunsAlongTheEdgesOnScreen)
{
    view.canvas.set_zoom(GetParam().zoom);
    view.canvas.set_rotation(GetParam().rotation);
    view.canvas.centerOn(box()->mapToScene(QPointF(0, 0)));
    const QImage shown = view.canvas.viewport()->grab().toImage();
    // Where the outline would be, the handles are not: a quarter of the way along each edge.
    std::vector<QPointF> edges;
    for ( double along : {-25.0, 25.0} )
        edges.insert(edges.end(), {{along, -50}, {along, 50}, {-50, along}, {50, along}});
    const QPointF inside(-25, 25);
    auto view_pixel = [this](const QPointF& local) { return view.view_pos(box()->mapToScene(local)); };
    std::vector<QPoint> points;
    for ( const QPointF& edge : edges )
        points.push_back(view_pixel(edge));
    const QPoint inner = view_pixel(inside);

    view.scene()->user_select({}, gui::graphics::DocumentScene::Replace);
    const QImage bare = view.canvas.viewport()->grab().toImage();
    ASSERT_EQ(shown.size(), bare.size());

    for ( const QPoint& point : points )
    {
        // The line is one pixel wide: it lies within a pixel of the edge's exact place.
        int most = 0;
        for ( int dy = -1; dy <= 1; dy++ )
            for ( int dx = -1; dx <= 1; dx++ )
                most = std::max(most, test::channel_difference(shown.pixel(point + QPoint(dx, dy)),
                                                               bare.pixel(point + QPoint(dx, dy))));
        EXPECT_GT(most, 60) << "at " << point.x() << "," << point.y();
    }
    EXPECT_EQ(shown.pixel(inner), bare.pixel(inner));
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformBoxOutline, ::testing::Values(
    OutlineCase{"Square", 1, 0},
    OutlineCase{"Zoomed", 2.5, 0},
    OutlineCase{"QuarterTurn", 1, M_PI / 2},
    OutlineCase{"Turned", 1.5, M_PI / 6}
), [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

// At zoom 1 on whole pixels the square outline takes exactly the pixels the box's edges
// start, so it neither blurs over two rows nor drifts off the box.
TEST_F(TransformBoxTest, TheSquareOutlineTakesWholePixels)
{
    const QImage shown = view.canvas.viewport()->grab().toImage();
    const QPoint top_left = view.view_pos(box()->mapToScene(QPointF(-50, -50)));
    const QPoint bottom_right = view.view_pos(box()->mapToScene(QPointF(50, 50)));
    ASSERT_EQ(bottom_right - top_left, QPoint(100, 100));
    const QRgb line = shown.pixel(top_left + QPoint(25, 0));
    // Along each edge, a quarter of the way from a corner.
    EXPECT_EQ(shown.pixel(top_left + QPoint(0, 25)), line);
    EXPECT_EQ(shown.pixel(bottom_right - QPoint(25, 0)), line);
    EXPECT_EQ(shown.pixel(bottom_right - QPoint(0, 25)), line);
    // One pixel in, the fill of the group shows.
    EXPECT_EQ(QColor(shown.pixel(top_left + QPoint(25, 1))), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(bottom_right - QPoint(25, 1))), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(top_left + QPoint(1, 25))), QColor(Qt::red));
    EXPECT_NE(QColor(line), QColor(Qt::red));
}

} // namespace
