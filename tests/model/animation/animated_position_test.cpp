/*
 * Tests a position property whose keyframes are also the nodes of a motion path, so an edit to one
 * has to keep the other in step. Paths are read with bezier(), changed as a copy and handed back
 * through set_bezier(), while the keyframes carry the times and easing. The split, remove and
 * smooth-keyframe tests check that each edit is a single undo step and that undoing it restores
 * times and handles. Direct setters put nothing on the undo stack, so setup code does not disturb
 * those counts.
 */
#include "model/animation/animated_position.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "model/animation/animated_object.hpp"
#include "model/document.hpp"

using namespace orvanth::model;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::Point;
using orvanth::model::test::Animated;
using D = KeyframeTransition::Descriptive;

namespace {

class AnimatedPositionTest : public ::testing::Test
{
protected:
    Document document;
    Animated object{&document};
    // Refers to the object's own property, so object.set_time() changes what position.get() shows.
    AnimatedProperty<QPointF>& position = object.position;

    /// (0, 0) at frame 0 leaving upwards, (100, 0) at frame 10.
    void curved_path()
    {
        position.set_keyframe(0, QVariant::fromValue(Point(QPointF(0, 0), QPointF(0, 0), QPointF(0, 50))));
        // A plain point has its handles on the node itself, which makes the control points of the
        // segment (0, 0), (0, 50), (100, 0) and (100, 0).
        position.set_keyframe(10, QPointF(100, 0));
    }

    // Lists times in keyframe order and keeps duplicates, which splits at either end of the path
    // produce.
    std::vector<double> times() const
    {
        std::vector<double> result;
        for ( int i = 0; i < position.keyframe_count(); i++ )
            result.push_back(position.keyframe(i)->time());
        return result;
    }

    static void expect_near(const QPointF& actual, const QPointF& expected, double tolerance)
    {
        EXPECT_NEAR(actual.x(), expected.x(), tolerance);
        EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    }
};

} // namespace

TEST_F(AnimatedPositionTest, FollowsTheMotionPathAtConstantSpeed)
{
    position.set_keyframe(0, QPointF(0, 0));
    position.set_keyframe(10, QPointF(100, 0));
    EXPECT_EQ(position.get_at(5), QPointF(50, 0));

    Bezier path = position.bezier();
    // This changes only the local copy; the property follows once set_bezier() accepts it.
    path[0].tan_out = QPointF(0, 50);
    QSignalSpy set(&position, &detail::AnimatedPropertyPosition::bezier_set);
    ASSERT_TRUE(position.set_bezier(path));
    EXPECT_EQ(set.count(), 1);

    // Half the length of the curve, not its point at t = 0.5, which is (50, 18.75).
    expect_near(position.get_at(5), QPointF(45.17, 19.88), 0.01);
    // Replacing the path changes its shape and leaves the easing of the keyframes alone.
    EXPECT_EQ(position.keyframe(0)->transition().before(), QPointF(0, 0));
}

TEST_F(AnimatedPositionTest, PathOfAnotherSizeIsRefused)
{
    for ( double t : {0., 10., 20.} )
        position.set_keyframe(t, QPointF(t, t));

    Bezier closed;
    closed.add_point(QPointF(1, 1));
    closed.add_point(QPointF(2, 2));
    closed.add_point(QPointF(3, 3));
    closed.close();

    // Closing adds the first point again: four points for three keyframes.
    QSignalSpy set(&position, &detail::AnimatedPropertyPosition::bezier_set);
    // A refused path returns false, emits nothing and leaves the keyframes as they were, by either
    // setter.
    EXPECT_FALSE(position.set_bezier(closed));
    EXPECT_FALSE(position.set_value(QVariant::fromValue(closed)));
    EXPECT_EQ(set.count(), 0);
    EXPECT_EQ(position.keyframe(0)->get(), QPointF(0, 0));

    // A fourth keyframe makes the counts match. It receives the repeated first point, (1, 1).
    position.set_keyframe(30, QPointF(9, 9));
    EXPECT_TRUE(position.set_bezier(closed));
    EXPECT_EQ(position.keyframe(3)->get(), QPointF(1, 1));
}

TEST_F(AnimatedPositionTest, KeyframeFromANodeKeepsItsHandles)
{
    position.set_keyframe(0, QPointF(0, 0));
    position.set_keyframe(10, QPointF(100, 0));
    QSignalSpy set(&position, &detail::AnimatedPropertyPosition::bezier_set);

    Point node(QPointF(50, 50), QPointF(40, 50), QPointF(60, 50), orvanth::math::bezier::Smooth);
    auto kf = position.set_keyframe(5, QVariant::fromValue(node));
    ASSERT_NE(kf, nullptr);
    EXPECT_EQ(kf->point(), node);
    EXPECT_FALSE(kf->linear());
    ASSERT_EQ(set.count(), 1);
    // The signal's argument is the whole path, here the two old nodes with the new one between
    // them.
    EXPECT_EQ(set[0][0].value<Bezier>().size(), 3);

    EXPECT_TRUE(position.valid_value(QVariant::fromValue(node)));
    EXPECT_FALSE(position.valid_value(QStringLiteral("up")));
    // A value that is neither a point nor a node creates no keyframe, and the null result reports
    // it.
    EXPECT_EQ(position.set_keyframe(5, QVariant(QStringLiteral("up"))), nullptr);
}

// The value shown at the current time follows the handles the new node brings.
TEST_F(AnimatedPositionTest, KeyframeFromANodeRefreshesTheShownValue)
{
    position.set_keyframe(0, QPointF(0, 0));
    position.set_keyframe(10, QPointF(100, 0));
    object.set_time(3);

    Point node(QPointF(50, 0), QPointF(20, 60), QPointF(80, 60), orvanth::math::bezier::Smooth);
    AnimatableBase::SetKeyframeInfo info;
    position.set_keyframe(5, QVariant::fromValue(node), &info);
    EXPECT_TRUE(info.inserted);
    EXPECT_EQ(info.position, 1);

    // Read before the time is set again, so a stale value would be caught. The old path lay on y =
    // 0, and only the new handle at (20, 60) can lift the value above 1.
    QPointF shown = position.get();
    EXPECT_GT(shown.y(), 1);
    object.set_time(3);
    EXPECT_EQ(shown, position.get());
}

TEST_F(AnimatedPositionTest, TangentAlongThePath)
{
    position.set_keyframe(0, QPointF(0, 0));
    // A single keyframe gives the path no direction, so there is no tangent.
    EXPECT_FALSE(position.derivative_at(0).has_value());

    curved_path();
    Bezier path = position.bezier();
    path[1].tan_in = QPointF(70, 0);
    position.set_bezier(path);

    // The path leaves along the first outgoing handle and arrives along the last incoming one.
    auto start = position.derivative_at(0);
    ASSERT_TRUE(start.has_value());
    // A cubic's derivative at its start is three times the outgoing handle's offset: 3 * (0, 50) =
    // (0, 150). At the end it is 3 * (100 - 70, 0) = (90, 0), which also holds for times after the
    // last keyframe.
    EXPECT_EQ(*start, QPointF(0, 150));
    auto end = position.derivative_at(10);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, QPointF(90, 0));
    auto later = position.derivative_at(25);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(*later, QPointF(90, 0));
}

TEST_F(AnimatedPositionTest, SplitSegmentIsOneUndoStepOnAWholeFrame)
{
    position.set_keyframe(0, QPointF(0, 0));
    position.set_keyframe(7, QPointF(70, 0));
    Bezier before = position.bezier();

    position.split_segment(0, 0.5);
    ASSERT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), "Split Segment");
    // Half the length of a straight segment is half its time, 3.5, rounded away from zero.
    EXPECT_EQ(times(), std::vector<double>({0, 4, 7}));
    // Only the time is rounded. The node stays at the true middle, 35, although frame 4 showed x =
    // 40 before the split.
    EXPECT_EQ(position.keyframe(1)->get(), QPointF(35, 0));
    EXPECT_EQ(position.bezier().size(), 3);

    document.undo();
    EXPECT_EQ(times(), std::vector<double>({0, 7}));
    EXPECT_EQ(position.bezier(), before);
    document.redo();
    EXPECT_EQ(times(), std::vector<double>({0, 4, 7}));
}

namespace {

// One segment from frame from to frame to. The name becomes part of the test's name, so it has to
// be unique and free of spaces and punctuation.
struct SplitTimeCase
{
    const char* name;
    double from;
    double to;
    /// Where the new keyframe lands when the segment is split at half its length.
    double time;
};

// GoogleTest finds this by argument lookup, so it stays in the namespace of SplitTimeCase.
// Failures then show the name instead of raw bytes.
void PrintTo(const SplitTimeCase& c, std::ostream* os) { *os << c.name; }

class SplitTimeTest : public AnimatedPositionTest, public ::testing::WithParamInterface<SplitTimeCase>
{
};

} // namespace

// The new keyframe stays between its neighbours, in the place of its node in the path.
TEST_P(SplitTimeTest, NewKeyframeStaysInsideItsSegment)
{
    const SplitTimeCase& c = GetParam();
    position.set_keyframe(c.from, QPointF(0, 0));
    position.set_keyframe(c.to, QPointF(100, 0));

    position.split_segment(0, 0.5);
    EXPECT_EQ(times(), std::vector<double>({c.from, c.time, c.to}));
    EXPECT_EQ(position.keyframe(1)->get(), QPointF(50, 0));
    // The node must have the same index in the path as its keyframe has in time, or later edits by
    // index would reach the wrong one.
    EXPECT_EQ(position.bezier()[1].pos, QPointF(50, 0));

    document.undo();
    EXPECT_EQ(times(), std::vector<double>({c.from, c.to}));
}

// The middle of 0 and 9 is 4.5, which rounds to 5, and 1.65 rounds to 2. Between 4 and 5 the
// rounded 4.5 would land on the end keyframe, and 0.5 would leave the segment from 0.25 to 0.75,
// so both stay exact.
INSTANTIATE_TEST_SUITE_P(
    AnimatedPosition, SplitTimeTest,
    ::testing::Values(
        SplitTimeCase{"WholeFrame", 0, 9, 5},
        SplitTimeCase{"NegativeTimeRoundsAwayFromZero", -7, 0, -4},
        SplitTimeCase{"FractionalEndsWithAWholeFrameBetween", 0.4, 2.9, 2},
        // No whole frame lies strictly between: the exact time is kept.
        SplitTimeCase{"OneFrameApart", 4, 5, 4.5},
        SplitTimeCase{"OneFrameApartBelowZero", -5, -4, -4.5},
        SplitTimeCase{"FractionalEnds", 0.25, 0.75, 0.5}
    ),
    [](const ::testing::TestParamInfo<SplitTimeCase>& info) { return std::string(info.param.name); }
);

TEST_F(AnimatedPositionTest, SplitAtTheStartDuplicatesTheFirstNode)
{
    curved_path();
    // Two keyframes now share time 0. The second takes over the outgoing handle and the first
    // one's collapses onto its node, so the curve to frame 10 keeps its shape.
    position.split_segment(0, 0);
    EXPECT_EQ(times(), std::vector<double>({0, 0, 10}));
    Bezier path = position.bezier();
    EXPECT_EQ(path[1].pos, QPointF(0, 0));
    EXPECT_EQ(path[1].tan_out, QPointF(0, 50));
    EXPECT_EQ(path[0].tan_out, QPointF(0, 0));
    document.undo();
    EXPECT_EQ(times(), std::vector<double>({0, 10}));
    EXPECT_EQ(position.bezier()[0].tan_out, QPointF(0, 50));
}

TEST_F(AnimatedPositionTest, SplitPastTheEndDuplicatesTheLastNode)
{
    curved_path();
    Bezier before = position.bezier();
    // Index 1 is the last node, where no segment starts. With a factor of 1 it still adds a copy
    // of that node at the same time.
    position.split_segment(1, 1);
    EXPECT_EQ(times(), std::vector<double>({0, 10, 10}));
    Bezier path = position.bezier();
    ASSERT_EQ(path.size(), 3);
    EXPECT_EQ(path[2].pos, QPointF(100, 0));
    EXPECT_EQ(position.keyframe(2)->get(), QPointF(100, 0));

    document.undo();
    EXPECT_EQ(position.bezier(), before);
}

TEST_F(AnimatedPositionTest, SplitOfAMissingSegmentDoesNothing)
{
    curved_path();
    // The same index as a split past the end, but a factor of 0.5 has no segment to divide.
    // Neither call may leave an empty step on the undo stack.
    position.split_segment(1, 0.5);
    position.split_segment(-3, 0.5);
    EXPECT_EQ(document.undo_stack().count(), 0);
    EXPECT_EQ(times(), std::vector<double>({0, 10}));

    AnimatedPositionTest::position.clear_keyframes();
    position.set_keyframe(0, QPointF(1, 1));
    // With one keyframe even segment 0 does not exist.
    position.split_segment(0, 0.5);
    EXPECT_EQ(document.undo_stack().count(), 0);
}

TEST_F(AnimatedPositionTest, RemovingNodesIsOneStep)
{
    Bezier path;
    for ( int i = 0; i < 5; i++ )
    {
        position.set_keyframe(i * 10, QPointF(i, i * i));
        path.add_point(QPointF(i, i * i), QPointF(-1, i), QPointF(1, -i));
    }
    // Five open nodes match the five keyframes, so the path is accepted and each keyframe gets its
    // handles.
    position.set_bezier(path);
    position.keyframe(1)->set_transition(KeyframeTransition(D::Ease));
    Bezier before = position.bezier();

    // Both indexes refer to the path before the removal: times 10 and 30 go. If they were applied
    // one after the other, index 3 would hit the keyframe at 40 once index 1 was gone.
    position.remove_points({1, 3});
    ASSERT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), "Remove Nodes");
    EXPECT_EQ(times(), std::vector<double>({0, 20, 40}));

    document.undo();
    EXPECT_EQ(times(), std::vector<double>({0, 10, 20, 30, 40}));
    // The removed nodes come back with their handles.
    EXPECT_EQ(position.bezier(), before);
    EXPECT_EQ(position.keyframe(1)->transition().before_descriptive(), D::Ease);
}

TEST_F(AnimatedPositionTest, SmoothKeyframeKeepsTheMotion)
{
    curved_path();
    // Easing makes the speed uneven, so the new keyframe has to divide the timing as well as the
    // curve.
    position.keyframe(0)->set_transition(KeyframeTransition(D::Ease));
    std::vector<QPointF> expected;
    // Sampled at frames 0 to 10 before the edit, since the old motion cannot be read afterwards.
    for ( double t = 0; t <= 10; t += 1 )
        expected.push_back(position.get_at(t));

    position.add_smooth_keyframe_undoable(4, position.value(4));
    ASSERT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), "Add Keyframe");
    EXPECT_EQ(times(), std::vector<double>({0, 4, 10}));

    // The new node sits on the old curve and the motion stays, up to the sampled lengths.
    int i = 0;
    for ( double t = 0; t <= 10; t += 1, i++ )
        expect_near(position.get_at(t), expected[i], 0.5);

    document.undo();
    EXPECT_EQ(times(), std::vector<double>({0, 10}));
    EXPECT_EQ(position.bezier()[0].tan_out, QPointF(0, 50));
}

TEST_F(AnimatedPositionTest, SmoothKeyframeOutsideTheAnimationOnlySetsIt)
{
    curved_path();
    object.set_time(-5);
    // The time lies before the first keyframe and the variant is empty, yet the new keyframe holds
    // (0, 0), the position of the first node. No segment is split, so that node, now at index 1,
    // keeps its handle.
    position.add_smooth_keyframe_undoable(-5, QVariant());
    EXPECT_EQ(times(), std::vector<double>({-5, 0, 10}));
    EXPECT_EQ(position.keyframe(0)->get(), QPointF(0, 0));
    EXPECT_EQ(position.bezier()[1].tan_out, QPointF(0, 50));
}

TEST_F(AnimatedPositionTest, ValueAcceptsPointsAndPaths)
{
    EXPECT_TRUE(position.set_value(QPointF(3, 4)));
    EXPECT_EQ(position.get(), QPointF(3, 4));
    // A value of the wrong type is reported by the false result, and the previous position stays
    // in place.
    EXPECT_FALSE(position.set_value(QStringLiteral("left")));
    EXPECT_EQ(position.get(), QPointF(3, 4));
}
