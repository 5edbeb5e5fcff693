/*
 * Checks that separate animated sources merge into one time line, and that a view over them
 * presents the combined value like a single animated property. The fixture owns two float sources;
 * a test may give them keyframes, then builds a join or a view from their addresses and compares
 * times, values and easings. Sources are set up before the join is built and outlive it, since the
 * join is given pointers. The last two tests write the joined animation into an ordinary property.
 */
#include "model/animation/joined_animatable.hpp"

#include <gtest/gtest.h>

#include "model/animation/animated_property.hpp"

using namespace orvanth::model;
using D = KeyframeTransition::Descriptive;

namespace {

QVariant as_point(const std::vector<QVariant>& values)
{
    return QPointF(values[0].toDouble(), values[1].toDouble());
}

// GoogleTest builds a new fixture for each test, so keyframes set in one test cannot reach
// another. Without keyframes the sources rest at 1 and 2, two different numbers that would show up
// a swapped order.
class JoinTest : public ::testing::Test
{
protected:
    AnimatedProperty<float> x{nullptr, QStringLiteral("x"), 1.f};
    AnimatedProperty<float> y{nullptr, QStringLiteral("y"), 2.f};

    /// x eases from 0 to 100 over frames 0..10; y goes from 10 at frame 5 to 20 at frame 10.
    void animate()
    {
        x.set_keyframe(0, 0.f);
        x.set_keyframe(10, 100.f);
        x.keyframe(0)->set_transition(KeyframeTransition(D::Ease));
        y.set_keyframe(5, 10.f);
        y.set_keyframe(10, 20.f);
    }

    // Copies the times in the join's own order, without sorting or dropping repeats, so comparing
    // the result also checks that times ascend and that a time shared by two sources appears once.
    static std::vector<double> times(const JoinAnimatables& join)
    {
        std::vector<double> result;
        for ( const auto& kf : join.keyframes() )
            result.push_back(kf.time);
        return result;
    }
};

} // namespace

TEST_F(JoinTest, MergesTimesAndCutsTheEasingsItPasses)
{
    animate();
    JoinAnimatables join({&x, &y});
    // The union of {0, 10} and {5, 10}: frame 10 is in both sources and gives one joined keyframe.
    ASSERT_EQ(times(join), std::vector<double>({0, 5, 10}));
    const auto& keys = join.keyframes();

    // Frame 5 is halfway through x's stretch 0..10, so x's easing is cut at ratio 0.5. The first
    // joined keyframe carries the first half and the second carries the rest; the full easing on
    // both would run x through the whole curve twice.
    auto halves = KeyframeTransition(D::Ease).split(0.5);
    EXPECT_EQ(keys[0].transitions[0].before(), halves.first.before());
    EXPECT_EQ(keys[0].transitions[0].after(), halves.first.after());
    EXPECT_EQ(keys[1].transitions[0].before(), halves.second.before());
    EXPECT_EQ(keys[1].transitions[0].after(), halves.second.after());
    EXPECT_NEAR(keys[1].values[0].toFloat(), 50, 1e-4);

    // Before its first keyframe y stands at that keyframe's value.
    EXPECT_EQ(keys[0].values[1], QVariant(10.f));
    EXPECT_EQ(keys[2].values, std::vector<QVariant>({QVariant(100.f), QVariant(20.f)}));
}

// The straight easing every new keyframe has: the joined value is where the source is.
TEST_F(JoinTest, StraightEasingsGiveTheValuesInBetween)
{
    x.set_keyframe(0, 0.f);
    x.set_keyframe(10, 100.f);
    y.set_keyframe(4, 3.f);
    JoinAnimatables join({&x, &y});
    ASSERT_EQ(times(join), std::vector<double>({0, 4, 10}));
    EXPECT_NEAR(join.keyframes()[1].values[0].toFloat(), 40, 1e-4);
}

TEST_F(JoinTest, StaticSourcesHaveNoJoinedKeyframes)
{
    JoinedAnimatable view({&x, &y}, as_point);
    // With no source keyframes there are no times to join, yet value() still combines the resting
    // values 1 and 2.
    EXPECT_EQ(view.keyframe_count(), 0);
    EXPECT_EQ(view.value(), QVariant(QPointF(1, 2)));
    EXPECT_EQ(view.keyframe(0), nullptr);
}

TEST_F(JoinTest, SkippingKeyframesStillFollowsTheSources)
{
    animate();
    JoinedAnimatable view({&x, &y}, as_point, JoinAnimatables::SkipKeyframes);
    EXPECT_EQ(view.keyframe_count(), 0);
    EXPECT_EQ(view.value(10), QVariant(QPointF(100, 20)));
}

TEST_F(JoinTest, SkippingValuesKeepsTimesAndEasings)
{
    animate();
    JoinAnimatables join({&x, &y}, JoinAnimatables::SkipValues);
    ASSERT_EQ(times(join), std::vector<double>({0, 5, 10}));
    for ( const auto& kf : join.keyframes() )
    {
        EXPECT_TRUE(kf.values.empty());
        EXPECT_EQ(kf.transitions.size(), 2u);
    }

    // The view then reads its keyframes' values from the sources.
    JoinedAnimatable view({&x, &y}, as_point, JoinAnimatables::SkipValues);
    EXPECT_EQ(view.keyframe(2)->value(), QVariant(QPointF(100, 20)));
}

TEST_F(JoinTest, CombinedEasingIgnoresHolds)
{
    JoinAnimatables::Keyframe kf(0, 2);
    kf.transitions = {KeyframeTransition(D::Hold), KeyframeTransition(D::Hold)};
    auto held = kf.transition();
    EXPECT_TRUE(held.hold());
    EXPECT_EQ(held.before(), QPointF(0, 0));
    EXPECT_EQ(held.after(), QPointF(1, 1));

    // A hold beside a moving source is left out of the average: the result has the Ease handle,
    // not a blend with the hold's (0, 0).
    kf.transitions = {KeyframeTransition(D::Hold), KeyframeTransition(D::Ease)};
    auto eased = kf.transition();
    EXPECT_FALSE(eased.hold());
    EXPECT_EQ(eased.before(), KeyframeTransition(D::Ease).before());

    // Handles are averaged per coordinate: before is ((0.2 + 0.4) / 2, (0 + 0.2) / 2) = (0.3,
    // 0.1), and after is ((0.6 + 0.8) / 2, (1 + 0.6) / 2) = (0.7, 0.8).
    kf.transitions = {KeyframeTransition(QPointF(0.2, 0), QPointF(0.6, 1)), KeyframeTransition(QPointF(0.4, 0.2), QPointF(0.8, 0.6))};
    EXPECT_EQ(kf.transition().before(), QPointF(0.3, 0.1));
    EXPECT_EQ(kf.transition().after(), QPointF(0.7, 0.8));
}

// A source that stands still until the next joined time (no keyframes, before its first or
// after its last) does not water down the easing of those that move.
TEST_F(JoinTest, SourcesStandingStillHaveNoSayInTheEasing)
{
    const KeyframeTransition ease(QPointF(0.088, 1), QPointF(0.34, 1));
    x.set_keyframe(10, 0.f)->set_transition(ease);
    x.set_keyframe(20, 100.f);
    AnimatedProperty<float> still{nullptr, QStringLiteral("still"), 3.f};
    AnimatedProperty<float> done{nullptr, QStringLiteral("done"), 0.f};
    done.set_keyframe(0, 0.f);
    done.set_keyframe(10, 1.f);
    AnimatedProperty<float> later{nullptr, QStringLiteral("later"), 0.f};
    later.set_keyframe(20, 0.f);
    later.set_keyframe(30, 1.f);

    // Between 10 and 20 only x moves: `still` has no keyframes, `done` has its last at 10 and
    // `later` its first at 20. x is not listed first, so simply taking the first source's easing
    // would fail too.
    JoinAnimatables join({&still, &x, &done, &later}, JoinAnimatables::SkipValues);
    ASSERT_EQ(times(join), std::vector<double>({0, 10, 20, 30}));
    const KeyframeTransition between = join.keyframes()[1].transition();
    EXPECT_FALSE(between.hold());
    EXPECT_EQ(between.before(), ease.before());
    EXPECT_EQ(between.after(), ease.after());
    // From 0 to 10 only `done` moves, linearly.
    EXPECT_EQ(join.keyframes()[0].transition().before(), QPointF(0, 0));
    EXPECT_EQ(join.keyframes()[0].transition().after(), QPointF(1, 1));
}

TEST_F(JoinTest, ViewKeyframesCarryTheCombinedEasing)
{
    animate();
    JoinedAnimatable view({&x, &y}, as_point);
    ASSERT_EQ(view.keyframe_count(), 3);
    EXPECT_EQ(view.keyframe(1)->time(), 5);
    QPointF at_five = view.keyframe(1)->value().toPointF();
    EXPECT_NEAR(at_five.x(), 50, 1e-4);
    EXPECT_EQ(at_five.y(), 10);
    EXPECT_EQ(view.keyframe(0)->transition().before(), view.join().keyframes()[0].transition().before());
}

TEST_F(JoinTest, ViewRefusesEdits)
{
    animate();
    JoinedAnimatable view({&x, &y}, as_point);
    // A refusal shows as null, -1 or false, depending on the call. The two void calls have no
    // result to test, so the unchanged count of 3 afterwards stands for them.
    EXPECT_EQ(view.set_keyframe(3, QPointF(1, 1)), nullptr);
    EXPECT_EQ(view.move_keyframe(0, 4), -1);
    EXPECT_FALSE(view.set_value(QPointF(1, 1)));
    EXPECT_FALSE(view.set_undoable(QPointF(1, 1)));
    EXPECT_FALSE(view.valid_value(QPointF(1, 1)));
    EXPECT_FALSE(view.remove_keyframe_at_time(0));
    view.remove_keyframe(0);
    view.clear_keyframes();
    EXPECT_EQ(view.keyframe_count(), 3);
    EXPECT_EQ(view.traits().type, PropertyTraits::Unknown);
}

TEST_F(JoinTest, SplittingAViewStretchValuesFromTheSources)
{
    animate();
    JoinedAnimatable view({&x, &y}, as_point);
    // One cut gives three keyframes: both ends and the new one. Its time depends on the combined
    // easing, so only the bounds are checked, while its value must be what the sources combine to
    // at that time, not a blend of the view's end values.
    auto pieces = view.keyframe(1)->split(view.keyframe(2), {0.5});
    ASSERT_EQ(pieces.size(), 3u);
    double time = pieces[1]->time();
    EXPECT_GT(time, 5);
    EXPECT_LT(time, 10);
    EXPECT_EQ(pieces[1]->value(), view.value(time));
}

TEST_F(JoinTest, ApplyToReplacesTheTargetsAnimation)
{
    animate();
    AnimatedProperty<QPointF> target(nullptr, QStringLiteral("position"), QPointF());
    target.set_keyframe(3, QPointF(9, 9));
    target.set_keyframe(7, QPointF(8, 8));

    JoinAnimatables join({&x, &y});
    auto combine = [](float a, float b) { return QPointF(a, b); };
    join.apply_to(&target, combine, &x, &y);

    ASSERT_EQ(target.keyframe_count(), 3);
    EXPECT_EQ(target.get(), QPointF(0, 10));
    for ( int i = 0; i < 3; i++ )
    {
        double t = join.keyframes()[i].time;
        EXPECT_EQ(target.keyframe(i)->time(), t);
        EXPECT_EQ(target.keyframe(i)->get(), QPointF(x.get_at(t), y.get_at(t)));
        EXPECT_EQ(target.keyframe(i)->transition().before(), join.keyframes()[i].transition().before());
    }
    QPointF combined = join.invoke_combine_get_at<float, float>(5, combine);
    EXPECT_EQ(combined, QPointF(x.get_at(5), 10));
}

TEST_F(JoinTest, ApplyWithoutKeyframesSetsTheStaticValue)
{
    AnimatedProperty<QPointF> target(nullptr, QStringLiteral("position"), QPointF());
    // This keyframe must go even though the join has none to replace it; otherwise the target
    // would stay animated at (9, 9) instead of resting at (1, 2).
    target.set_keyframe(3, QPointF(9, 9));
    JoinAnimatables join({&x, &y});
    join.apply_to(&target, [](float a, float b) { return QPointF(a, b); }, &x, &y);
    EXPECT_EQ(target.keyframe_count(), 0);
    EXPECT_EQ(target.get(), QPointF(1, 2));
}
