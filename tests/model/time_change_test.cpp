// What listeners hear when the document's time moves many shapes at once, and when a
// single edit, undo or keyframe edit changes one of them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <ostream>
#include <vector>

#include <QSignalSpy>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/command/animation_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;
using namespace orvanth::model;

namespace {

template<class T>
T* add(Document& document, ObjectListProperty<ShapeElement>& list)
{
    return static_cast<T*>(list.insert(std::make_unique<T>(&document)));
}

/// A composition with an outer group holding an inner group of two animated rectangles
/// (one moves, one grows) and a fill; beside the outer group, a still rectangle.
struct TimeChangeTest : ::testing::Test
{
    TimeChangeTest()
    {
        comp = document.assets()->add_comp_no_undo();
        outer = add<Group>(document, comp->shapes);
        inner = add<Group>(document, outer->shapes);
        fill = add<Fill>(document, inner->shapes);
        moving = add<Rect>(document, inner->shapes);
        moving->size.set(QSizeF(10, 10));
        moving->position.set_keyframe(0, QPointF(0, 0));
        moving->position.set_keyframe(10, QPointF(100, 0));
        growing = add<Rect>(document, inner->shapes);
        growing->position.set(QPointF(0, 50));
        growing->size.set_keyframe(0, QSizeF(10, 10));
        growing->size.set_keyframe(10, QSizeF(10, 50));
        still = add<Rect>(document, comp->shapes);
        still->size.set(QSizeF(4, 4));

        for ( VisualNode* node : nodes() )
        {
            QObject::connect(node, &VisualNode::bounding_rect_changed, [this, node] {
                extents[node].push_back(node->local_bounding_rect(node->time()));
            });
        }
    }

    std::vector<VisualNode*> nodes() const { return {comp, outer, inner, moving, growing, still}; }

    /// How often each node told of a new extent since the last call.
    std::map<VisualNode*, int> counts()
    {
        std::map<VisualNode*, int> result;
        for ( VisualNode* node : nodes() )
            result[node] = int(extents[node].size());
        extents.clear();
        return result;
    }

    Document document;
    Composition* comp = nullptr;
    Group* outer = nullptr;
    Group* inner = nullptr;
    Fill* fill = nullptr;
    Rect* moving = nullptr;
    Rect* growing = nullptr;
    Rect* still = nullptr;
    std::map<VisualNode*, std::vector<QRectF>> extents;
};

// A group whose position and rotation both move tells its children of its new placement
// once for each change of time, with both applied.
TEST_F(TimeChangeTest, AGroupMovedAndTurnedIsToldOnceWithItsFinalPlacement)
{
    outer->transform->position.set_keyframe(0, QPointF(0, 0));
    outer->transform->position.set_keyframe(10, QPointF(40, 20));
    outer->transform->rotation.set_keyframe(0, 0);
    outer->transform->rotation.set_keyframe(10, 90);
    std::vector<QTransform> local, inner_world, moving_world;
    QObject::connect(outer, &VisualNode::local_transform_matrix_changed, [&](const QTransform& m) { local.push_back(m); });
    QObject::connect(inner, &VisualNode::transform_matrix_changed, [&](const QTransform& m) { inner_world.push_back(m); });
    QObject::connect(moving, &VisualNode::transform_matrix_changed,
                     [&](const QTransform& m) { moving_world.push_back(m); });

    for ( FrameTime time : {5.0, 10.0} )
    {
        local.clear();
        inner_world.clear();
        moving_world.clear();
        document.set_current_time(time);

        const double done = time / 10;
        QTransform expected;
        expected.translate(40 * done, 20 * done);
        expected.rotate(90 * done);
        ASSERT_EQ(local.size(), 1u) << time;
        EXPECT_TRUE(qFuzzyCompare(local[0], expected)) << time;
        ASSERT_EQ(inner_world.size(), 1u) << time;
        EXPECT_TRUE(qFuzzyCompare(inner_world[0], expected)) << time;
        EXPECT_TRUE(qFuzzyCompare(inner->transform_matrix(inner->time()), expected)) << time;
        // The rectangle inside hears of its parents' placement once.
        ASSERT_EQ(moving_world.size(), 1u) << time;
        EXPECT_TRUE(qFuzzyCompare(moving_world[0], expected)) << time;
    }
}

// The placement signals are emitted only to nodes something listens to: one connected
// after the time already moved many times, and each kind of signal on its own, still hears.
TEST_F(TimeChangeTest, APlacementListenerConnectedLateStillHearsEachKindOfSignal)
{
    outer->transform->position.set_keyframe(0, QPointF(0, 0));
    outer->transform->position.set_keyframe(10, QPointF(40, 20));
    for ( FrameTime time : {1.0, 2.0, 3.0} )
        document.set_current_time(time);

    QSignalSpy outer_local(outer, &VisualNode::local_transform_matrix_changed);
    QSignalSpy inner_in_group(inner, &VisualNode::group_transform_matrix_changed);
    QSignalSpy rect_world(moving, &VisualNode::transform_matrix_changed);
    QSignalSpy rect_in_group(growing, &VisualNode::group_transform_matrix_changed);

    document.set_current_time(5);

    QTransform expected;
    expected.translate(20, 10);
    ASSERT_EQ(outer_local.size(), 1);
    EXPECT_TRUE(qFuzzyCompare(outer_local[0][0].value<QTransform>(), expected));
    ASSERT_EQ(inner_in_group.size(), 1);
    EXPECT_TRUE(qFuzzyCompare(inner_in_group[0][0].value<QTransform>(), QTransform()));
    ASSERT_EQ(rect_world.size(), 1);
    EXPECT_TRUE(qFuzzyCompare(rect_world[0][0].value<QTransform>(), expected));
    EXPECT_TRUE(qFuzzyCompare(moving->transform_matrix(moving->time()), expected));
    ASSERT_EQ(rect_in_group.size(), 1);
    EXPECT_TRUE(qFuzzyCompare(rect_in_group[0][0].value<QTransform>(), QTransform()));

    // A new group colour tells the children of their placement in the group too.
    inner_in_group.clear();
    outer->group_color.set(Qt::red);
    EXPECT_EQ(inner_in_group.size(), 1);
}

// A parent of many moved shapes tells of its extent once, after all of them moved; the
// shapes themselves and their properties are each heard at once.
TEST_F(TimeChangeTest, EachAncestorHearsOnceWithTheExtentOfEveryMove)
{
    QSignalSpy graphics(&document, &Document::graphics_invalidated);
    QSignalSpy moved(moving, &Object::property_changed);
    QSignalSpy grown(growing, &Object::property_changed);
    // Told of its own move, a shape already finds its parent measured with it.
    std::vector<QRectF> parent_seen;
    QObject::connect(moving, &VisualNode::bounding_rect_changed,
                     [&] { parent_seen.push_back(inner->local_bounding_rect(inner->time())); });
    // By the time the document reports the new time, every extent has been told.
    std::map<VisualNode*, int> told_by_time_signal;
    QObject::connect(&document, &Document::current_time_changed, [&] { told_by_time_signal = counts(); });

    document.set_current_time(10);

    std::map<VisualNode*, int> expected{{comp, 1}, {outer, 1}, {inner, 1}, {moving, 1}, {growing, 1}, {still, 0}};
    EXPECT_EQ(told_by_time_signal, expected);
    EXPECT_EQ(graphics.count(), 1);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(grown.count(), 1);
    ASSERT_EQ(parent_seen.size(), 1u);
    EXPECT_EQ(parent_seen[0].right(), 105);
}

// The extents the parents reported are the final ones.
TEST_F(TimeChangeTest, TheParentsReportTheirFinalExtent)
{
    document.set_current_time(10);
    ASSERT_EQ(extents[inner].size(), 1u);
    EXPECT_EQ(extents[inner][0], QRectF(-5, -5, 110, 80));
    ASSERT_EQ(extents[outer].size(), 1u);
    EXPECT_EQ(extents[outer][0], QRectF(-5, -5, 110, 80));
}

// An operator that collects several moved shapes tells of its new shape once, with every
// move collected, by the time the document reports the new time.
TEST_F(TimeChangeTest, AnOperatorHearsOnceWithEveryMoveCollected)
{
    std::vector<QRectF> shapes_seen;
    QObject::connect(fill, &ShapeOperator::shape_changed,
                     [&] { shapes_seen.push_back(fill->collected_bounding_box(fill->time())); });
    std::size_t heard_by_time_signal = 0;
    QObject::connect(&document, &Document::current_time_changed, [&] { heard_by_time_signal = shapes_seen.size(); });

    document.set_current_time(10);

    ASSERT_EQ(shapes_seen.size(), 1u);
    EXPECT_EQ(heard_by_time_signal, 1u);
    EXPECT_EQ(shapes_seen[0], QRectF(-5, -5, 110, 80));

    // Outside a change of time, each edit is heard at once.
    moving->position.set(QPointF(0, 0));
    EXPECT_EQ(shapes_seen.size(), 2u);
    growing->size.set(QSizeF(10, 10));
    ASSERT_EQ(shapes_seen.size(), 3u);
    EXPECT_EQ(shapes_seen[2], QRectF(-5, -5, 10, 60));
}

// A shape read while the time still moves others is measured as it now stands.
TEST_F(TimeChangeTest, AnOperatorReadDuringTheChangeCollectsEachMoveSoFar)
{
    std::vector<QRectF> seen;
    QObject::connect(growing, &Object::property_changed, [&] { seen.push_back(fill->collected_bounding_box(fill->time())); });
    bool edited = false;
    QObject::connect(moving, &Object::property_changed, [&] {
        seen.push_back(fill->collected_bounding_box(fill->time()));
        if ( !edited )
        {
            edited = true;
            growing->position.set(QPointF(0, 60));
        }
    });

    document.set_current_time(10);

    ASSERT_TRUE(edited);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), QRectF(-5, -5, 110, 90));
    EXPECT_EQ(fill->collected_bounding_box(fill->time()), QRectF(-5, -5, 110, 90));
}

// Calls held for the end run once per receiver, in the order first asked for, whether the
// receiver asked just before or long before; a deleted receiver's call is skipped, even
// when another object took its address.
TEST_F(TimeChangeTest, HeldCallsRunOncePerReceiverInTheOrderFirstAsked)
{
    std::vector<std::unique_ptr<QObject>> receivers;
    for ( int i = 0; i < 6; i++ )
        receivers.push_back(std::make_unique<QObject>());
    alignas(QObject) unsigned char place[sizeof(QObject)];
    auto first = new (place) QObject;
    QObject* second = nullptr;
    std::vector<int> ran;
    auto hold = [&](QObject* receiver, int id) {
        EXPECT_TRUE(document.call_after_time_change(receiver, [&ran, id] { ran.push_back(id); }));
    };
    bool held = false;
    QObject::connect(moving, &Object::property_changed, [&] {
        if ( held )
            return;
        held = true;
        hold(first, 100);
        for ( int i = 0; i < 6; i++ )
            hold(receivers[i].get(), i);
        // Asked again: 5 just before, 0 and 1 longer ago than the last few.
        for ( int i : {5, 0, 1, 5, 3} )
            hold(receivers[i].get(), 10 + i);
        receivers[2].reset();
        first->~QObject();
        second = new (place) QObject;
        hold(second, 200);
        hold(second, 201);
    });

    document.set_current_time(10);

    ASSERT_TRUE(held);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(place));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 3, 4, 5, 200}));
    second->~QObject();

    // Nothing is kept once the time stands still.
    ran.clear();
    EXPECT_FALSE(document.call_after_time_change(receivers[0].get(), [&] { ran.push_back(0); }));
    EXPECT_TRUE(ran.empty());
}

// A held call may move the time again: the calls held during that change run at its end,
// and the calls of the change after it are held afresh.
TEST_F(TimeChangeTest, AHeldCallThatMovesTheTimeHasTheCallsOfThatChangeRun)
{
    QObject receiver;
    QObject nested_receiver;
    std::vector<FrameTime> ran;
    QObject::connect(moving, &Object::property_changed, [&] {
        if ( !document.changing_time() )
            return;
        QObject* who = ran.empty() ? &receiver : &nested_receiver;
        document.call_after_time_change(who, [&, who] {
            ran.push_back(document.current_time());
            if ( who == &receiver && ran.size() == 1 )
                document.set_current_time(3);
        });
    });

    document.set_current_time(10);
    EXPECT_EQ(ran, (std::vector<FrameTime>{10, 3}));
    EXPECT_EQ(document.current_time(), 3);

    document.set_current_time(6);
    EXPECT_EQ(ran, (std::vector<FrameTime>{10, 3, 6}));
}

struct EditCase
{
    const char* name;
    std::function<void(TimeChangeTest&)> edit;
    /// Whether the edit changes the growing rectangle rather than the still one.
    bool animated;
};

void PrintTo(const EditCase& edit, std::ostream* os)
{
    *os << edit.name;
}

class TimeChangeEdit : public TimeChangeTest, public ::testing::WithParamInterface<EditCase>
{
};

// After a change of time, a single change is told at once, to every ancestor once, as
// before: nothing stays held for an end that already passed.
TEST_P(TimeChangeEdit, IsToldAtOnceAfterAChangeOfTime)
{
    document.set_current_time(5);
    counts();
    QSignalSpy graphics(&document, &Document::graphics_invalidated);

    GetParam().edit(*this);

    // Each ancestor hears of every change the shape reports (a new keyframe may be two).
    std::map<VisualNode*, int> heard = counts();
    Rect* changed = GetParam().animated ? growing : still;
    EXPECT_GE(heard[changed], 1);
    EXPECT_EQ(heard[comp], heard[changed]);
    if ( GetParam().animated )
    {
        EXPECT_EQ(heard[inner], heard[changed]);
        EXPECT_EQ(heard[outer], heard[changed]);
    }
    EXPECT_GE(graphics.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeChangeEdit, ::testing::Values(
    EditCase{"Edit", [](TimeChangeTest& t) {
        t.still->size.set_undoable(QVariant::fromValue(QSizeF(8, 8)));
    }, false},
    EditCase{"Undo", [](TimeChangeTest& t) {
        t.still->size.set_undoable(QVariant::fromValue(QSizeF(8, 8)));
        t.counts();
        t.document.undo();
    }, false},
    EditCase{"KeyframeEdit", [](TimeChangeTest& t) {
        t.document.push_command(new command::SetKeyframe(&t.growing->size, 5, QVariant::fromValue(QSizeF(40, 40)), true));
    }, true},
    EditCase{"KeyframeRemoved", [](TimeChangeTest& t) {
        t.document.push_command(new command::RemoveKeyframeTime(&t.growing->size, 10));
    }, true}
), [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A listener that edits during a change of time has its edit told by the end of it,
// once per ancestor together with the moves.
TEST_F(TimeChangeTest, AnEditMadeByAListenerDuringTheChangeIsToldByItsEnd)
{
    bool edited = false;
    QObject::connect(moving, &Object::property_changed, [&] {
        if ( !edited )
        {
            edited = true;
            still->size.set(QSizeF(20, 20));
        }
    });
    std::map<VisualNode*, int> at_time_signal;
    QObject::connect(&document, &Document::current_time_changed, [&] { at_time_signal = counts(); });

    document.set_current_time(10);

    ASSERT_TRUE(edited);
    EXPECT_EQ(at_time_signal[still], 1);
    EXPECT_EQ(at_time_signal[comp], 1);
    EXPECT_EQ(at_time_signal[inner], 1);
}

// A listener may delete a node whose extent is held and make another that lands at the
// same address: the new node is another one, and its own held extent is told at the end.
TEST_F(TimeChangeTest, ANodeMadeWhereAHeldOneWasDeletedIsStillTold)
{
    // The second node is built in the first one's place, as an allocator may do.
    alignas(Group) unsigned char place[sizeof(Group)];
    auto first = new (place) Group(&document);
    Group* second = nullptr;
    std::unique_ptr<QSignalSpy> second_told;
    bool replaced = false;
    QObject::connect(moving, &VisualNode::bounding_rect_changed, [&] {
        if ( replaced || !document.changing_time() )
            return;
        replaced = true;
        EXPECT_TRUE(document.hold_extent_change(first));
        first->~Group();
        second = new (place) Group(&document);
        second_told = std::make_unique<QSignalSpy>(second, &VisualNode::bounding_rect_changed);
        EXPECT_TRUE(document.hold_extent_change(second));
        EXPECT_TRUE(document.hold_extent_change(second));
    });

    document.set_current_time(10);

    ASSERT_TRUE(replaced);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(place));
    EXPECT_EQ(second_told->count(), 1);
    // Everything else is still told once.
    std::map<VisualNode*, int> expected{{comp, 1}, {outer, 1}, {inner, 1}, {moving, 1}, {growing, 1}, {still, 0}};
    EXPECT_EQ(counts(), expected);
    second_told.reset();
    second->~Group();
}

} // namespace
