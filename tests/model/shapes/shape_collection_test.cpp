/*
 * Checks which shapes a fill, stroke or modifier gathers from the list it sits in, and that
 * results kept between requests stay right when the document changes. Layouts are built in a
 * scene, then lists, properties, keyframes or the current time are edited and the operators asked
 * again. The later parameterised suites share one pattern: a scene that was asked before the edit
 * must agree with one that got the same edit first. Two smaller groups cover the cached outline of
 * a shape and its conversion to a path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QSignalSpy>

#include "model/shapes/modifier.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/shape_scene.hpp"
#include "model/shapes/text_shape.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;
using orvanth::math::bezier::MultiBezier;

namespace {

/// Moves what it collects 100 to the right, so its output is told apart from its input.
class Shift : public Modifier
{
public:
    using Modifier::Modifier;
    static constexpr double offset = 100;

    QString type_name_human() const override { return "Shift"; }
    QIcon tree_icon() const override { return {}; }

    MultiBezier process(FrameTime, const MultiBezier& in) const override
    {
        MultiBezier out = in;
        out.transform(QTransform::fromTranslate(offset, 0));
        return out;
    }
};

/// Counts how often its outline is really computed.
class CountingRect : public Rect
{
public:
    using Rect::Rect;
    // Mutable because the const override below increments it. A request answered from a kept path
    // leaves it alone, so a test can tell a cache hit from a computation.
    mutable int computed = 0;

protected:
    QPainterPath to_painter_path_impl(FrameTime t) const override
    {
        computed++;
        return Rect::to_painter_path_impl(t);
    }
};

/// Builds a list from letters: F fill, S stroke, R rect, E ellipse, M shift modifier.
std::vector<ShapeElement*> build(ShapeScene& scene, ShapeListProperty& list, const std::string& layout)
{
    // Pointers in layout order, so made[i] belongs to layout[i]. The list owns the elements:
    // moving them leaves these pointers valid and in build order, but an entry dangles once its
    // element is removed and destroyed.
    std::vector<ShapeElement*> made;
    for ( char kind : layout )
    {
        switch ( kind )
        {
            case 'F': made.push_back(scene.add<Fill>(list)); break;
            case 'S': made.push_back(scene.add<Stroke>(list)); break;
            case 'R': made.push_back(scene.add_rect(list, QRectF(0, 0, 10, 10))); break;
            case 'E': made.push_back(scene.add_ellipse(list, QPointF(50, 50), 10)); break;
            case 'M': made.push_back(scene.add<Shift>(list)); break;
        }
    }
    return made;
}

struct AffectedCase
{
    // Becomes part of the gtest test name, so it has to be unique in its suite and made of
    // letters, digits or underscores.
    const char* name;
    std::string layout;
    int operator_index;
    /// Indices into the layout, in the order of affected().
    std::vector<int> affected;
};

// gtest finds this by argument-dependent lookup, so it must share the namespace of the case type.
// Failures then print the name instead of raw bytes.
void PrintTo(const AffectedCase& c, std::ostream* os) { *os << c.name; }

class OperatorCollection : public ::testing::TestWithParam<AffectedCase> {};

} // namespace

TEST_P(OperatorCollection, CollectsTheElementsAfterIt)
{
    const AffectedCase& c = GetParam();
    ShapeScene scene;
    Group* group = scene.add<Group>();
    auto made = build(scene, group->shapes, c.layout);

    // Gives null when the index names a plain shape, and the assertion then ends the test before
    // affected() is called.
    auto op = qobject_cast<ShapeOperator*>(made[c.operator_index]);
    ASSERT_TRUE(op);
    std::vector<ShapeElement*> expected;
    for ( int index : c.affected )
        expected.push_back(made[index]);
    EXPECT_EQ(op->affected(), expected);
}

// The results run backwards from the end of the list or, if a modifier follows the operator, from
// that modifier. A styler leaves other stylers out, a modifier takes them in. In FRME the fill
// gets M (2) and R (1): the ellipse behind the modifier reaches it through M, not directly. In
// MRMEF the first modifier likewise sees neither E nor F.
INSTANTIATE_TEST_SUITE_P(Lists, OperatorCollection, ::testing::Values(
    AffectedCase{"FillSkipsTheStroke", "FRSE", 0, {3, 1}},
    AffectedCase{"StrokeSeesOnlyWhatFollows", "FRSE", 2, {3}},
    AffectedCase{"FillStopsAfterTheModifier", "FRME", 0, {2, 1}},
    AffectedCase{"ModifierIncludesStylers", "MRSE", 0, {3, 2, 1}},
    AffectedCase{"ModifierStopsAtTheNextModifier", "MRMEF", 0, {2, 1}},
    AffectedCase{"LastElementCollectsNothing", "RF", 1, {}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(OperatorCollectionChanges, InsertRemoveAndMoveUpdateEarlierOperators)
{
    ShapeScene scene;
    Group* group = scene.add<Group>();
    auto made = build(scene, group->shapes, "FRE");
    auto fill = static_cast<Fill*>(made[0]);

    Rect* added = scene.add_rect(group->shapes, QRectF(0, 0, 5, 5));
    EXPECT_EQ(fill->affected(), (std::vector<ShapeElement*>{added, made[2], made[1]}));

    // The added rectangle goes from index 3 to the front, giving rectangle, F, R, E. It now lies
    // before the fill, which drops it and shifts to position 1.
    group->shapes.move(3, 0);
    EXPECT_EQ(fill->affected(), (std::vector<ShapeElement*>{made[2], made[1]}));
    EXPECT_EQ(fill->position(), 1);

    auto removed = group->shapes.remove(2);
    EXPECT_EQ(removed.get(), made[1]);
    EXPECT_EQ(fill->affected(), (std::vector<ShapeElement*>{made[2]}));
}

TEST(OperatorCollectionChanges, ListKnowsItsOperatorsInOrderThroughEdits)
{
    ShapeScene scene;
    Group* group = scene.add<Group>();
    auto made = build(scene, group->shapes, "RFMES");
    using Operators = std::vector<ShapeOperator*>;
    auto op = [&](int index) { return static_cast<ShapeOperator*>(made[index]); };
    EXPECT_EQ(group->shapes.operators(), (Operators{op(1), op(2), op(4)}));
    // One past the index of the first modifier: M is at 2, so the answer is 3.
    EXPECT_EQ(group->shapes.past_first_modifier(), 3);

    Fill* front = scene.add<Fill>(group->shapes, 0);
    EXPECT_EQ(group->shapes.operators(), (Operators{front, op(1), op(2), op(4)}));
    EXPECT_EQ(group->shapes.past_first_modifier(), 4);

    // Turns F R F M E S into F R F E S M. The modifier now stands behind the stroke, so the two
    // swap places among the operators and the boundary becomes 5 + 1 = 6.
    group->shapes.move(3, 5);
    EXPECT_EQ(group->shapes.operators(), (Operators{front, op(1), op(4), op(2)}));
    EXPECT_EQ(group->shapes.past_first_modifier(), 6);

    auto removed = group->shapes.remove(5);
    EXPECT_EQ(group->shapes.operators(), (Operators{front, op(1), op(4)}));
    // With no modifier left, the boundary is the size of the list, here 5.
    EXPECT_EQ(group->shapes.past_first_modifier(), group->shapes.size());
}

TEST(OperatorCollectionChanges, NestedChangesReachTheOperatorsOfEveryEnclosingGroup)
{
    ShapeScene scene;
    Group* outer = scene.add<Group>();
    auto made = build(scene, outer->shapes, "RFF");
    Group* inner = scene.add<Group>(outer->shapes);
    Rect* rect = scene.add_rect(inner->shapes, QRectF(0, 0, 10, 10));
    auto kept = static_cast<Fill*>(made[1]);
    // The first rectangle lies before this fill, so the box comes from the nested one alone.
    // Asking now also gives the fill a result that the later resize has to replace.
    EXPECT_EQ(kept->local_bounding_rect(0), QRectF(0, 0, 10, 10));

    // The removed fill is destroyed before the change: nothing may still reach it.
    outer->shapes.remove(2);
    // Leaves the kept fill, the nested group and the first rectangle. That rectangle is now
    // collected too, but lies inside the resized one and does not widen the box.
    outer->shapes.move(0, 2);
    ASSERT_EQ(outer->shapes.operators(), std::vector<ShapeOperator*>{kept});
    QSignalSpy changed(kept, &ShapeOperator::shape_changed);
    // The size grows around the centre (5, 5), so 20 wide means -5 to 15. The change is made in
    // the inner list and has to climb to a fill in the outer one.
    rect->size.set(QSizeF(20, 20));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(kept->local_bounding_rect(0), QRectF(-5, -5, 20, 20));
}

TEST(OperatorCollectionChanges, FillGetsTheModifiedShapesBeyondTheModifier)
{
    ShapeScene scene;
    Group* group = scene.add<Group>();
    auto made = build(scene, group->shapes, "FRME");
    auto fill = static_cast<Fill*>(made[0]);

    // The fill collects M and R. The ellipse must arrive once, through M; if it were also
    // collected directly, the size would be 3.
    const MultiBezier collected = fill->collect_shapes(0);
    ASSERT_EQ(collected.size(), 2);
    // Farthest first: the modifier's shifted ellipse, then the rectangle as it is.
    EXPECT_EQ(collected.beziers()[0].bounding_box(), QRectF(45 + Shift::offset, 45, 10, 10));
    EXPECT_EQ(collected.beziers()[1].bounding_box(), QRectF(0, 0, 10, 10));
}

TEST(OperatorCollectionChanges, HiddenElementsAndOperators)
{
    ShapeScene scene;
    Group* group = scene.add<Group>();
    auto made = build(scene, group->shapes, "FRE");
    auto fill = static_cast<Fill*>(made[0]);

    made[2]->visible.set(false);
    EXPECT_EQ(fill->collect_shapes(0).size(), 1);

    fill->visible.set(false);
    EXPECT_TRUE(fill->collect_shapes(0).empty());

    // Inside a group a hidden shape still counts: only collectors test visibility.
    EXPECT_EQ(static_cast<ShapeElement*>(group)->shapes(0).size(), 2);
}

TEST(OperatorCollectionChanges, TopLevelShapeChangesReachTheFillBesideIt)
{
    ShapeScene scene;
    auto made = build(scene, scene.composition->shapes, "FR");
    auto fill = static_cast<Fill*>(made[0]);
    auto rect = static_cast<Rect*>(made[1]);
    EXPECT_EQ(fill->local_bounding_rect(0), QRectF(0, 0, 10, 10));

    QSignalSpy changed(fill, &ShapeOperator::shape_changed);
    rect->size.set_undoable(QSizeF(20, 20));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(fill->local_bounding_rect(0), QRectF(-5, -5, 20, 20));
}

TEST(OperatorCollectionChanges, CollectedGeometryFollowsTheTransformAsked)
{
    ShapeScene scene;
    auto made = build(scene, scene.composition->shapes, "MR");
    auto modifier = static_cast<Shift*>(made[0]);
    const QTransform down = QTransform::fromTranslate(0, 30);

    EXPECT_EQ(modifier->collect_shapes(0).bounding_box(), QRectF(Shift::offset, 0, 10, 10));
    // The requested transform comes on top of the modifier's own shift: 100 across from process(),
    // 30 down from the argument.
    EXPECT_EQ(modifier->collect_shapes(0, down).bounding_box(), QRectF(Shift::offset, 30, 10, 10));
    // Asked again without the transform, so a result kept from the call before must not come back
    // moved down.
    EXPECT_EQ(modifier->collect_shapes(0).bounding_box(), QRectF(Shift::offset, 0, 10, 10));
}

TEST(PainterPathCache, ComputedOncePerTimeUntilAVisualChange)
{
    ShapeScene scene;
    auto rect = static_cast<CountingRect*>(scene.composition->shapes.insert(std::make_unique<CountingRect>(&scene.document)));
    rect->size.set(QSizeF(10, 10));

    const QPainterPath first = rect->to_painter_path(0);
    EXPECT_EQ(rect->to_painter_path(0), first);
    EXPECT_EQ(rect->to_clip(0), first);
    EXPECT_EQ(rect->computed, 1);

    // A kept path holds for its own time, so time 1 is computed even though nothing here is
    // animated.
    rect->to_painter_path(1);
    EXPECT_EQ(rect->computed, 2);

    // The edit drops the kept path: time 1 is computed a second time, now 20 wide around the
    // origin.
    rect->size.set_undoable(QSizeF(20, 20));
    EXPECT_EQ(rect->to_painter_path(1).boundingRect(), QRectF(-10, -10, 20, 20));
    EXPECT_EQ(rect->computed, 3);
}

TEST(ShapeBaking, PathIsKeyedWhereverTheShapeIs)
{
    ShapeScene scene;
    Rect* rect = scene.add_rect(scene.composition->shapes, QRectF(0, 0, 10, 10));
    rect->name.set("box");
    // Position is keyed at 0 and 10, size at 10 and 20. The path needs a keyframe at each of these
    // times, with the shared 10 counted once: 0, 10 and 20.
    rect->position.set_keyframe(0, QPointF(0, 0));
    rect->position.set_keyframe(10, QPointF(50, 0));
    rect->size.set_keyframe(10, QSizeF(10, 10));
    rect->size.set_keyframe(20, QSizeF(30, 30));
    rect->position.keyframe(0)->set_transition(KeyframeTransition({0.2, 0}, {0.8, 1}));
    rect->size.keyframe(0)->set_transition(KeyframeTransition({0.4, 0.2}, {0.6, 0.8}));
    // No position keyframe follows this one, yet its easing counts: without it, before() at 10
    // would be the size's (0.4, 0.2) alone.
    rect->position.keyframe(1)->set_transition(KeyframeTransition({0.2, 0}, {0.8, 1}));

    auto baked = rect->to_path();
    auto path = qobject_cast<Path*>(baked.get());
    ASSERT_TRUE(path);
    EXPECT_EQ(path->name.get(), "box");
    EXPECT_NE(path->uuid.get(), rect->uuid.get());

    ASSERT_EQ(path->shape.keyframe_count(), 3);
    const FrameTime times[] = {0, 10, 20};
    for ( int i = 0; i < 3; i++ )
    {
        SCOPED_TRACE(times[i]);
        EXPECT_EQ(path->shape.keyframe(i)->time(), times[i]);
        EXPECT_EQ(path->shape.keyframe(i)->get(), rect->to_bezier(times[i]));
    }
    // Only the position moves on from 0; at 10 both move on, so their easings are averaged.
    const KeyframeTransition& at_zero = path->shape.keyframe(0)->transition();
    EXPECT_FALSE(at_zero.hold());
    EXPECT_EQ(at_zero.before(), QPointF(0.2, 0));
    const KeyframeTransition& at_ten = path->shape.keyframe(1)->transition();
    // Position eases with (0.2, 0) and (0.8, 1), size with (0.4, 0.2) and (0.6, 0.8). The averages
    // are (0.2 + 0.4) / 2 = 0.3 and (0 + 0.2) / 2 = 0.1 before, then 0.7 and 0.9 after. A margin
    // is allowed because these sums are not exact in binary.
    EXPECT_NEAR(at_ten.before().x(), 0.3, 1e-9);
    EXPECT_NEAR(at_ten.before().y(), 0.1, 1e-9);
    EXPECT_NEAR(at_ten.after().x(), 0.7, 1e-9);
    EXPECT_NEAR(at_ten.after().y(), 0.9, 1e-9);
    EXPECT_TRUE(path->closed.get());
}

TEST(ShapeBaking, SingleKeyframeTimeGivesAStaticPath)
{
    ShapeScene scene;
    Rect* rect = scene.add_rect(scene.composition->shapes, QRectF(0, 0, 10, 10));
    // A single keyframe time holds no movement to bake, so the path gets a plain value, taken at
    // the rectangle's own time().
    rect->position.set_keyframe(5, QPointF(20, 20));

    auto baked = rect->to_path();
    auto path = qobject_cast<Path*>(baked.get());
    ASSERT_TRUE(path);
    EXPECT_EQ(path->shape.keyframe_count(), 0);
    EXPECT_EQ(path->shape.get(), rect->to_bezier(rect->time()));
}

TEST(ShapeBaking, StylersConvertToCopiesOfThemselves)
{
    ShapeScene scene;
    Fill* fill = scene.add_fill(scene.composition->shapes, Qt::red);
    auto converted = fill->to_path();
    auto copy = qobject_cast<Fill*>(converted.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->color.get(), QColor(Qt::red));
}

namespace {

/// A fill and a stroke over a rectangle that moves from frame 0 to 10 and a still circle.
struct ExtentScene
{
    // Both stylers come before both shapes and so collect the same two. At time 0 the rectangle
    // spans 0 to 10 and the circle 65 to 75 on both axes, which makes the fill's extent 0 to 75.
    ExtentScene()
    {
        Group* group = scene.add<Group>();
        fill = scene.add_fill(group->shapes, Qt::red);
        stroke = scene.add<Stroke>(group->shapes);
        stroke->width.set(4);
        rect = scene.add_rect(group->shapes, QRectF(0, 0, 10, 10));
        rect->position.set_keyframe(0, QPointF(5, 5));
        rect->position.set_keyframe(10, QPointF(45, 25));
        scene.add_ellipse(group->shapes, QPointF(70, 70), 10);
    }

    ShapeScene scene;
    Fill* fill = nullptr;
    Stroke* stroke = nullptr;
    Rect* rect = nullptr;
};

struct ExtentCase
{
    const char* name;
    std::function<void(ExtentScene&)> edit;
    // When set, both extents must return to those from before the edit. The edit then has to use
    // an undoable setter, or undo() would not take it back.
    bool undone = false;
    /// The time the extent is asked for after the edit.
    FrameTime time = 0;
};

class StylerExtent : public ::testing::TestWithParam<ExtentCase> {};

} // namespace

// The extent of what a fill or stroke covers is kept between frames: after it was asked
// for, edits, undos, keyframe edits and other times still show in it.
TEST_P(StylerExtent, FollowsEveryChangeOnceAskedFor)
{
    const ExtentCase& c = GetParam();
    ExtentScene asked;
    // This first request lets the stylers keep an extent. Without it, a missed invalidation would
    // go unnoticed.
    const QRectF fill_before = asked.fill->local_bounding_rect(0);
    const QRectF stroke_before = asked.stroke->local_bounding_rect(0);

    c.edit(asked);
    if ( c.undone )
    {
        asked.scene.document.undo_stack().undo();
        EXPECT_EQ(asked.fill->local_bounding_rect(0), fill_before);
        EXPECT_EQ(asked.stroke->local_bounding_rect(0), stroke_before);
        return;
    }
    // The second scene is edited before its first request, so its stylers have no older extent to
    // return and provide the expected value.
    ExtentScene fresh;
    c.edit(fresh);
    EXPECT_EQ(asked.fill->local_bounding_rect(c.time), fresh.fill->local_bounding_rect(c.time));
    EXPECT_EQ(asked.stroke->local_bounding_rect(c.time), fresh.stroke->local_bounding_rect(c.time));
    // Guards against an edit that changes nothing, for which the two scenes would agree even with
    // a stale extent.
    EXPECT_NE(asked.fill->local_bounding_rect(c.time), fill_before);
}

// Resized to 30 by 12 around (5, 5), the rectangle spans -10 to 20 across and -1 to 11 down. The
// edited keyframe puts it at -25 to -15 across. Hidden, it leaves the circle's 65 to 75 alone.
// OtherTime asks at 7, when the rectangle is on its way to (45, 25).
INSTANTIATE_TEST_SUITE_P(Changes, StylerExtent, ::testing::Values(
    ExtentCase{"ShapeResized", [](ExtentScene& s) { s.rect->size.set_undoable(QSizeF(30, 12)); }},
    ExtentCase{"ResizeUndone", [](ExtentScene& s) { s.rect->size.set_undoable(QSizeF(30, 12)); }, true},
    ExtentCase{"KeyframeEdited", [](ExtentScene& s) { s.rect->position.set_keyframe(0, QPointF(-20, 5)); }},
    ExtentCase{"OtherTime", [](ExtentScene& s) { s.scene.document.set_current_time(7); }, false, 7},
    ExtentCase{"ShapeHidden", [](ExtentScene& s) { s.rect->visible.set_undoable(false); }}
), [](const auto& info) { return std::string(info.param.name); });

namespace {

struct TwinCase
{
    const char* name;
    std::string layout;
    /// Applied after every styler was asked once.
    std::function<void(Group*, const std::vector<ShapeElement*>&)> edit;
};

void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.name; }

class StylerTwins : public ::testing::TestWithParam<TwinCase> {};

// Keeps build order, so index i names the same styler in two scenes built from one layout, even if
// an edit reorders the list.
std::vector<Styler*> stylers_of(const std::vector<ShapeElement*>& made)
{
    std::vector<Styler*> stylers;
    for ( ShapeElement* element : made )
        if ( auto styler = qobject_cast<Styler*>(element) )
            stylers.push_back(styler);
    return stylers;
}

} // namespace

// A fill and a stroke over the same shapes share what they collect; any difference in
// what each collects (other shapes, one of them hidden, a shape moved between them) must
// leave each with its own path and extent.
TEST_P(StylerTwins, EachStylerGetsWhatItCollectsAlone)
{
    const TwinCase& c = GetParam();
    ShapeScene scene;
    Group* group = scene.add<Group>();
    auto made = build(scene, group->shapes, c.layout);
    // Taken before the edit, because ShapeRemoved destroys the rectangle: afterwards made holds a
    // dangling pointer that qobject_cast must not touch. The stylers themselves survive every edit
    // in the table.
    const std::vector<Styler*> stylers = stylers_of(made);
    for ( Styler* styler : stylers )
        styler->shapes_painter_path(0);
    c.edit(group, made);
    std::vector<QPainterPath> paths;
    std::vector<QRectF> boxes;
    for ( Styler* styler : stylers )
    {
        paths.push_back(styler->shapes_painter_path(0));
        boxes.push_back(styler->collected_bounding_box(0));
    }

    for ( std::size_t i = 0; i < stylers.size(); i++ )
    {
        SCOPED_TRACE(i);
        // A new scene for each styler: its neighbour is built and edited alike but not asked for
        // anything, so no result of the neighbour's can be reused.
        ShapeScene alone_scene;
        Group* alone_group = alone_scene.add<Group>();
        auto alone_made = build(alone_scene, alone_group->shapes, c.layout);
        Styler* alone = stylers_of(alone_made)[i];
        c.edit(alone_group, alone_made);
        EXPECT_EQ(paths[i].elementCount(), alone->shapes_painter_path(0).elementCount());
        EXPECT_EQ(paths[i], alone->shapes_painter_path(0));
        EXPECT_EQ(boxes[i], alone->collected_bounding_box(0));
    }
}

// In FSRE both stylers collect E and R, while FRSE leaves the stroke with E. move(3, 1) gives F E
// S R: the fill keeps both shapes, the stroke has R alone. remove(2) takes R from both. With the
// fill hidden, the stroke must still get both shapes.
INSTANTIATE_TEST_SUITE_P(Lists, StylerTwins, ::testing::Values(
    TwinCase{"SameShapes", "FSRE", [](Group*, const std::vector<ShapeElement*>&) {}},
    TwinCase{"StrokeAfterAShape", "FRSE", [](Group*, const std::vector<ShapeElement*>&) {}},
    TwinCase{"FillHidden", "FSRE", [](Group*, const std::vector<ShapeElement*>& made) {
        made[0]->visible.set(false);
    }},
    TwinCase{"ShapeMovedBetweenThem", "FSRE", [](Group* group, const std::vector<ShapeElement*>&) {
        group->shapes.move(3, 1);
    }},
    TwinCase{"ShapeRemoved", "FSRE", [](Group* group, const std::vector<ShapeElement*>&) {
        group->shapes.remove(2);
    }}
), [](const auto& info) { return std::string(info.param.name); });

namespace {

/// Fills and strokes in two nested groups, each group's transform moving from frame 0 to 10.
struct NestedScene
{
    // The outer stylers collect the ellipse and the inner group with its transform applied, the
    // inner ones the rectangle. Both group positions are zero at time 0, so a path kept from then
    // goes wrong for the outer stylers once the inner group moves.
    NestedScene()
    {
        outer = scene.add<Group>();
        outer->transform->position.set_keyframe(0, QPointF(0, 0));
        outer->transform->position.set_keyframe(10, QPointF(30, 10));
        stylers.push_back(scene.add_fill(outer->shapes, Qt::red));
        stylers.push_back(scene.add<Stroke>(outer->shapes));
        inner = scene.add<Group>(outer->shapes);
        inner->transform->position.set_keyframe(0, QPointF(0, 0));
        inner->transform->position.set_keyframe(10, QPointF(-20, 40));
        scene.add_ellipse(outer->shapes, QPointF(70, 70), 10);
        stylers.push_back(scene.add_fill(inner->shapes, Qt::blue));
        stylers.push_back(scene.add<Stroke>(inner->shapes));
        rect = scene.add_rect(inner->shapes, QRectF(0, 0, 10, 10));
    }

    ShapeScene scene;
    Group* outer = nullptr;
    Group* inner = nullptr;
    Rect* rect = nullptr;
    /// The outer group's fill and stroke, then the inner group's.
    std::vector<Styler*> stylers;
};

struct PlacementCase
{
    const char* name;
    std::function<void(NestedScene&)> edit;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class GroupPlacement : public ::testing::TestWithParam<PlacementCase> {};

} // namespace

// A group's own fills and strokes keep their paths when only its transform moves; the
// stylers of the groups around it, which collect it moved, must not.
TEST_P(GroupPlacement, StylersDrawWhatAFreshDocumentDraws)
{
    const PlacementCase& c = GetParam();
    NestedScene asked;
    for ( Styler* styler : asked.stylers )
        styler->shapes_painter_path(0);
    c.edit(asked);
    NestedScene fresh;
    c.edit(fresh);

    // Some edits set the current time, so both scenes are compared at the time the edit left
    // behind.
    const FrameTime t = fresh.scene.document.current_time();
    for ( std::size_t i = 0; i < fresh.stylers.size(); i++ )
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(asked.stylers[i]->shapes_painter_path(t), fresh.stylers[i]->shapes_painter_path(t));
        EXPECT_EQ(asked.stylers[i]->collected_bounding_box(t), fresh.stylers[i]->collected_bounding_box(t));
    }
}

// InnerGroupMoved changes what the outer stylers collect but not what the inner ones do.
// OuterGroupMoved changes neither, as a group's own transform is not part of its stylers' paths.
// The last two cases move the time first and then change the rectangle, which all four stylers
// have to notice.
INSTANTIATE_TEST_SUITE_P(Changes, GroupPlacement, ::testing::Values(
    PlacementCase{"TimeMovesBothGroups", [](NestedScene& s) { s.scene.document.set_current_time(7); }},
    PlacementCase{"InnerGroupMoved", [](NestedScene& s) {
        s.inner->transform->position.set_keyframe(0, QPointF(15, -5));
    }},
    PlacementCase{"OuterGroupMoved", [](NestedScene& s) {
        s.outer->transform->position.set_keyframe(0, QPointF(15, -5));
    }},
    PlacementCase{"ShapeResizedAfterTheGroupsMoved", [](NestedScene& s) {
        s.scene.document.set_current_time(7);
        s.rect->size.set_undoable(QSizeF(30, 12));
    }},
    PlacementCase{"ShapeInTheMovedGroupHidden", [](NestedScene& s) {
        s.scene.document.set_current_time(4);
        s.rect->visible.set_undoable(false);
    }}
), [](const auto& info) { return std::string(info.param.name); });

namespace {

/// A group of a fill, a static rect, a group holding a static rect and a straight text; a
/// group of a fill and an ellipse growing from frame 0 to 10; and a square, growing alike,
/// that is in no list yet.
struct StaticnessScene
{
    // The still list holds fill, rect, holder and text at 0 to 3, the moving list fill and ellipse
    // at 0 and 1. The edits in the table rely on these indices.
    StaticnessScene()
    {
        still = scene.add<Group>();
        scene.add_fill(still->shapes, Qt::red);
        rect = scene.add_rect(still->shapes, QRectF(10, 10, 20, 20));
        holder = scene.add<Group>(still->shapes);
        scene.add_rect(holder->shapes, QRectF(10, 70, 10, 10));
        text = scene.add<TextShape>(still->shapes);
        text->font->size.set(20);
        text->position.set(QPointF(40, 30));
        text->text.set("HH");
        moving = scene.add<Group>();
        scene.add_fill(moving->shapes, Qt::blue);
        ellipse = scene.add_ellipse(moving->shapes, QPointF(60, 60), 10);
        ellipse->size.set_keyframe(0, QSizeF(10, 10));
        ellipse->size.set_keyframe(10, QSizeF(40, 30));
        loose = std::make_unique<Rect>(&scene.document);
        loose->position.set(QPointF(80, 20));
        loose->size.set_keyframe(0, QSizeF(2, 2));
        loose->size.set_keyframe(10, QSizeF(30, 30));
    }

    ShapeScene scene;
    Group* still = nullptr;
    Group* holder = nullptr;
    Group* moving = nullptr;
    Rect* rect = nullptr;
    TextShape* text = nullptr;
    Ellipse* ellipse = nullptr;
    // Owned here until an edit inserts it. Declared after the scene, it is destroyed first, while
    // the document it was created with still exists.
    std::unique_ptr<Rect> loose;
};

struct StaticnessCase
{
    const char* name;
    std::function<void(StaticnessScene&)> edit;
};

void PrintTo(const StaticnessCase& c, std::ostream* os) { *os << c.name; }

class Staticness : public ::testing::TestWithParam<StaticnessCase> {};

/// Moves the element at @p index of @p from to the end of @p to.
void move_between(ShapeListProperty& from, int index, ShapeListProperty& to)
{
    // Ownership passes straight from one list to the other, so the element keeps its address and
    // its keyframes.
    to.insert(from.remove(index));
}

} // namespace

// Whether a fill's shapes are static is kept between paints: every edit that can make them
// animated or static must be seen, at every time after it.
TEST_P(Staticness, DrawsWhatAFreshDocumentDraws)
{
    const StaticnessCase& c = GetParam();
    StaticnessScene asked;
    // Painting two times before the edit lets the fills settle on static or animated, which the
    // edit may overturn.
    for ( FrameTime t : {0, 5} )
    {
        asked.scene.document.set_current_time(t);
        asked.scene.render(t);
    }
    c.edit(asked);
    StaticnessScene fresh;
    c.edit(fresh);

    for ( FrameTime t : {0, 5, 8} )
    {
        SCOPED_TRACE(t);
        asked.scene.document.set_current_time(t);
        fresh.scene.document.set_current_time(t);
        EXPECT_EQ(asked.scene.render(t), fresh.scene.render(t));
    }
    // Drawing threads paint frames other than the shown one: only a path found static may
    // be reused for them.
    for ( FrameTime t : {2, 9} )
    {
        // The loop above left the current time at 8, so neither 2 nor 9 is the shown frame.
        SCOPED_TRACE(t);
        EXPECT_EQ(asked.scene.render(t), fresh.scene.render(t));
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, Staticness, ::testing::Values(
    StaticnessCase{"KeyframesAddedToStaticShape", [](StaticnessScene& s) {
        // The first keyframe repeats the static size, so frame 0 looks as before. A path wrongly
        // kept as static shows at the later times.
        s.rect->size.set_keyframe(0, QSizeF(20, 20));
        s.rect->size.set_keyframe(10, QSizeF(50, 10));
    }},
    StaticnessCase{"KeyframesRemovedFromAnimatedShape", [](StaticnessScene& s) {
        // Removed from the back, so index 0 still names the other keyframe.
        s.ellipse->size.remove_keyframe(1);
        s.ellipse->size.remove_keyframe(0);
    }},
    StaticnessCase{"AnimatedShapeMovedIntoStaticGroup", [](StaticnessScene& s) {
        move_between(s.moving->shapes, 1, s.still->shapes);
    }},
    StaticnessCase{"ShapesSwappedBetweenGroups", [](StaticnessScene& s) {
        // The rectangle joins the moving list behind the ellipse, so index 1 there is still the
        // ellipse for the second move. Both lists end with the length they had, four and two, so
        // counting elements would not reveal the swap.
        move_between(s.still->shapes, 1, s.moving->shapes);
        move_between(s.moving->shapes, 1, s.still->shapes);
    }},
    StaticnessCase{"AnimatedShapeMovedBeforeTheFill", [](StaticnessScene& s) {
        s.moving->shapes.move(1, 0);
    }},
    StaticnessCase{"GroupWithMovingTransformInsertedInStaticGroup", [](StaticnessScene& s) {
        // The rectangle inside has no keyframes; the movement comes from the group's transform
        // alone.
        Group* inner = s.scene.add<Group>(s.still->shapes);
        s.scene.add_rect(inner->shapes, QRectF(50, 10, 10, 10));
        inner->transform->position.set_keyframe(0, QPointF(0, 0));
        inner->transform->position.set_keyframe(10, QPointF(0, 60));
    }},
    StaticnessCase{"KeyframesCleared", [](StaticnessScene& s) {
        s.ellipse->size.clear_keyframes();
        s.ellipse->size.set(QSizeF(20, 20));
    }},
    // Only the nested list changes: the outer fill collects the same group as before.
    StaticnessCase{"AnimatedShapeInsertedInNestedGroup", [](StaticnessScene& s) {
        s.holder->shapes.insert(std::move(s.loose));
    }},
    StaticnessCase{"AnimatedShapeMovedIntoNestedGroup", [](StaticnessScene& s) {
        move_between(s.moving->shapes, 1, s.holder->shapes);
    }},
    StaticnessCase{"NestedGroupAutoOriented", [](StaticnessScene& s) {
        s.holder->auto_orient.set(true);
    }},
    StaticnessCase{"TextPutOnAnimatedPath", [](StaticnessScene& s) {
        // No property of the text is keyed: the animation lies in the ellipse it now refers to, in
        // another group. A failed assertion returns from this lambda, not from the test.
        ASSERT_TRUE(s.text->path.set_ref(s.ellipse));
    }}
), [](const auto& info) { return std::string(info.param.name); });
