/*
 * Checks that edits to an animated path reach its keyframes and the value currently shown
 * together. The fixture sets up keyframes directly, which leaves the undo stack empty, so the step
 * counts in the tests come from node edits alone. Splitting, removing and extending are then
 * compared before and after undo, mostly by the number of nodes in each path.
 */
#include "model/animation/animated_bezier.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "model/animation/animated_object.hpp"
#include "model/document.hpp"

using namespace orvanth::model;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::Point;
using orvanth::model::test::Animated;

namespace {

// Nodes lie 10 apart at y = offset, so the offset tells which keyframe a path came from:
// polyline(3, 5) runs through (0, 5), (10, 5) and (20, 5). The handles are given relative to the
// node.
Bezier polyline(int points, double offset)
{
    Bezier path;
    for ( int i = 0; i < points; i++ )
        path.add_point(QPointF(i * 10, offset), QPointF(-2, 1), QPointF(2, -1));
    return path;
}

class AnimatedBezierTest : public ::testing::Test
{
protected:
    // Comes before object, which is constructed with its address, and shape in turn refers into
    // object.
    Document document;
    Animated object{&document};
    AnimatedProperty<Bezier>& shape = object.shape;

    /// Three keyframes of four-point paths, the value shown at frame 5.
    void animate()
    {
        shape.set_keyframe(0, polyline(4, 0));
        shape.set_keyframe(10, polyline(4, 10));
        shape.set_keyframe(20, polyline(4, 20));
        // Frame 5 lies between the first two keyframes, so the shown path is interpolated and
        // belongs to no keyframe.
        object.set_time(5);
    }

    // Node counts of the keyframes in order, followed by that of the shown value: three keyframes
    // give four numbers.
    std::vector<int> sizes() const
    {
        std::vector<int> result;
        for ( int i = 0; i < shape.keyframe_count(); i++ )
            result.push_back(shape.keyframe(i)->get().size());
        result.push_back(shape.get().size());
        return result;
    }
};

} // namespace

TEST_F(AnimatedBezierTest, ClosingReachesEveryKeyframeWithoutKeyframeSignals)
{
    shape.set_keyframe(0, polyline(3, 0));
    shape.set_keyframe(10, polyline(3, 5));
    // Attached after the keyframes are set, so it counts only what closing emits.
    QSignalSpy updated(&shape, &AnimatableBase::keyframe_updated);
    shape.set_closed(true);
    EXPECT_TRUE(shape.get().closed());
    EXPECT_TRUE(shape.keyframe(0)->get().closed());
    EXPECT_TRUE(shape.keyframe(1)->get().closed());
    EXPECT_EQ(updated.count(), 0);
}

TEST_F(AnimatedBezierTest, SplitSegmentEverywhereInOneStep)
{
    animate();
    shape.split_segment(1, 0.5);
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), "Split Segment");
    EXPECT_EQ(sizes(), std::vector<int>({5, 5, 5, 5}));
    // Each keyframe was split from its own path.
    EXPECT_EQ(shape.keyframe(2)->get()[2].pos, QPointF(15, 20));

    document.undo();
    EXPECT_EQ(sizes(), std::vector<int>({4, 4, 4, 4}));
    EXPECT_EQ(shape.keyframe(1)->get(), polyline(4, 10));
    document.redo();
    EXPECT_EQ(sizes(), std::vector<int>({5, 5, 5, 5}));
}

TEST_F(AnimatedBezierTest, ValueFollowsAKeyframeAtTheCurrentTimeUnlessSetApart)
{
    animate();
    object.set_time(10);
    shape.remove_points({0});
    EXPECT_EQ(sizes(), std::vector<int>({3, 3, 3, 3}));

    // A value set apart from the keyframes is edited with them.
    shape.set_value(QVariant::fromValue(polyline(3, 99)));
    ASSERT_TRUE(shape.value_mismatch());
    int steps = document.undo_stack().count();
    shape.remove_points({1});
    EXPECT_EQ(sizes(), std::vector<int>({2, 2, 2, 2}));
    EXPECT_EQ(shape.get()[0].pos.y(), 99);

    document.undo();
    // An undone command stays on the stack until another is pushed, so the count still includes
    // the second removal.
    EXPECT_EQ(document.undo_stack().count(), steps + 1);
    EXPECT_EQ(sizes(), std::vector<int>({3, 3, 3, 3}));
}

TEST_F(AnimatedBezierTest, RemovingAMissingNodeStillMakesAStep)
{
    animate();
    // The paths have nodes 0 to 3, so index 7 matches none. A new undo step is therefore no proof
    // that a node went away.
    shape.remove_point(7);
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), "Remove Nodes");
    EXPECT_EQ(sizes(), std::vector<int>({4, 4, 4, 4}));
}

TEST_F(AnimatedBezierTest, ExtendAppendsTheNewNodesToEveryKeyframe)
{
    shape.set_keyframe(0, polyline(3, 0));
    shape.set_keyframe(10, polyline(3, 10));
    object.set_time(5);

    // The target is the whole path as drawn: the three old nodes first, then the two to append.
    Bezier target = polyline(3, 0);
    // The drawn extension leaves the old end along a new handle.
    target[2].tan_out = QPointF(25, -8);
    target.add_point(QPointF(40, 0));
    target.add_point(QPointF(50, 5), QPointF(-1, 0), QPointF(3, 3));

    shape.extend(target, true);
    EXPECT_EQ(document.undo_stack().text(0), "Extend Shape");
    EXPECT_EQ(sizes(), std::vector<int>({5, 5, 5}));
    const Bezier& later = shape.keyframe(1)->get();
    // New nodes are copied at the target's coordinates, without shifting them to this keyframe's y
    // = 10.
    EXPECT_EQ(later[3], target[3]);
    EXPECT_EQ(later[4], target[4]);
    // The junction keeps its own position and takes the handle towards the new part.
    EXPECT_EQ(later[2].pos, QPointF(20, 10));
    EXPECT_EQ(later[2].type, orvanth::math::bezier::Corner);
    EXPECT_EQ(later[2].tan_out, QPointF(25, -8));

    document.undo();
    EXPECT_EQ(sizes(), std::vector<int>({3, 3, 3}));
}

// There are no keyframes here, so extend works on the plain value. The target's first two nodes go
// in front, and the old first node becomes node 2, the junction, which takes the target's incoming
// handle and turns into a corner.
TEST_F(AnimatedBezierTest, ExtendAtTheStartInsertsBeforeTheOldNodes)
{
    shape.set_value(QVariant::fromValue(polyline(2, 0)));
    Bezier target;
    target.add_point(QPointF(-20, 0));
    target.add_point(QPointF(-10, 0));
    target.add_point(QPointF(0, 0), QPointF(-5, 5), QPointF(2, -1));
    target.add_point(QPointF(10, 0), QPointF(-2, 1), QPointF(2, -1));

    shape.extend(target, false);
    const Bezier& path = shape.get();
    ASSERT_EQ(path.size(), 4);
    EXPECT_EQ(path[0].pos, QPointF(-20, 0));
    EXPECT_EQ(path[2].tan_in, QPointF(-5, 5));
    EXPECT_EQ(path[2].type, orvanth::math::bezier::Corner);
}

TEST_F(AnimatedBezierTest, ExtendWithAClosedTargetOfTheSameSizeOnlyCloses)
{
    shape.set_value(QVariant::fromValue(polyline(3, 0)));
    Bezier target = polyline(3, 0);
    target.close();
    target[0].tan_in = QPointF(-7, 7);
    // Both paths have three nodes, so nothing is appended. The seam is at node 0, which takes the
    // target's incoming handle.
    shape.extend(target, true);

    const Bezier& path = shape.get();
    EXPECT_EQ(path.size(), 3);
    EXPECT_TRUE(path.closed());
    EXPECT_EQ(path[0].type, orvanth::math::bezier::Corner);
    EXPECT_EQ(path[0].tan_in, QPointF(-7, 7));
}
