/*
 * Checks how separately animated names are merged onto one time line, and how values between two
 * keyframes are computed. A test fills the properties map by name and calls joined(), which
 * returns keyframes whose values stand in the order the names were passed. Where a name has no
 * keyframe at a joined time, its value is interpolated or carried over from its nearest end. A
 * subclass can step in through prepare_joined() to supply fixed values or to abort the join. The
 * parameterised cases then check ValueVariant::lerp on its own for the different kinds of value.
 */
#include "io/animated_properties.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace orvanth::io::detail;
using orvanth::model::KeyframeTransition;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::MultiBezier;

namespace {

const KeyframeTransition ease(KeyframeTransition::Ease);
const KeyframeTransition linear(KeyframeTransition::Linear);
const KeyframeTransition fast(KeyframeTransition::Fast);
const KeyframeTransition hold(KeyframeTransition::Hold);
// Deliberately lopsided: halfway in time it has covered only about 11% of the distance, so a value
// computed without the easing is clearly different.
const KeyframeTransition ease_in(QPointF(0.6, 0), QPointF(1, 0.4));

PropertyKeyframe kf(double time, double value, const KeyframeTransition& transition = linear)
{
    // The number is stored as a vector of one element, the form that number() reads back in
    // values_of().
    return {time, std::vector<double>{value}, transition};
}

void expect_transition(const KeyframeTransition& actual, const KeyframeTransition& expected)
{
    // The flag is compared separately because a held transition still has handles: held_end
    // differs from a plain (0, 0) to (1, 1) transition by the flag alone. The handles get a
    // tolerance, since splitting and averaging curves leaves rounding errors.
    EXPECT_EQ(actual.hold(), expected.hold());
    EXPECT_NEAR(actual.before().x(), expected.before().x(), 1e-9);
    EXPECT_NEAR(actual.before().y(), expected.before().y(), 1e-9);
    EXPECT_NEAR(actual.after().x(), expected.after().x(), 1e-9);
    EXPECT_NEAR(actual.after().y(), expected.after().y(), 1e-9);
}

std::vector<double> times(const std::vector<JoinedPropertyKeyframe>& keyframes)
{
    std::vector<double> result;
    for ( const auto& keyframe : keyframes )
        result.push_back(keyframe.time);
    return result;
}

// The name argument is the position in the list passed to joined(), not a key, and it has to be
// within each keyframe's values.
std::vector<double> values_of(const std::vector<JoinedPropertyKeyframe>& keyframes, int name)
{
    std::vector<double> result;
    for ( const auto& keyframe : keyframes )
        result.push_back(keyframe.values[name].number());
    return result;
}

// What a joined keyframe carries when nothing moves after it: at the very end, or in a gap between
// the names' animations.
const KeyframeTransition held_end(QPointF(0, 0), QPointF(1, 1), true);

TEST(AnimatedProperties, OneNameGivesItsOwnKeyframes)
{
    AnimatedProperties props;
    props.properties["x"].keyframes = {kf(0, 1, ease), kf(10, 5, hold), kf(20, 3, fast)};

    auto joined = props.joined({"x"});
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(times(joined), (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(values_of(joined, 0), (std::vector<double>{1, 5, 3}));
    expect_transition(joined[0].transition, ease);
    EXPECT_TRUE(joined[1].transition.hold());
    // The fast transition given to the last keyframe is not kept, because no later keyframe exists
    // for it to lead to.
    expect_transition(joined[2].transition, held_end);
}

TEST(AnimatedProperties, InnerKeyframeOfOneNameInterpolatesTheOther)
{
    AnimatedProperties props;
    props.properties["x"].keyframes = {kf(0, 0, ease_in), kf(10, 100)};
    props.properties["y"].keyframes = {kf(0, 1, linear), kf(5, 2, fast), kf(10, 3)};

    auto joined = props.joined({"x", "y"});
    ASSERT_EQ(times(joined), (std::vector<double>{0, 5, 10}));
    // x has no keyframe at 5, so its value is taken from the middle of its segment from 0 to 10,
    // through the easing: about 11, not 50.
    EXPECT_DOUBLE_EQ(joined[1].values[0].number(), 100 * ease_in.lerp_factor(0.5));
    EXPECT_NE(joined[1].values[0].number(), 50) << "the value must follow the easing";
    EXPECT_EQ(values_of(joined, 1), (std::vector<double>{1, 2, 3}));

    // Each stretch averages y's transition with the piece of x's that spans it: the first
    // half of x's from 0 to 5, the second half from 5 on.
    const auto [first_half, second_half] = ease_in.split(0.5);
    expect_transition(joined[0].transition, KeyframeTransition(
        (first_half.before() + linear.before()) / 2, (first_half.after() + linear.after()) / 2));
    expect_transition(joined[1].transition, KeyframeTransition(
        (second_half.before() + fast.before()) / 2, (second_half.after() + fast.after()) / 2));
    // On both stretches x and y move with different transitions, so the averaged one is not exact
    // for either and the keyframe must say so.
    EXPECT_FALSE(joined[0].uniform);
    EXPECT_FALSE(joined[1].uniform);
    expect_transition(joined[2].transition, held_end);
}

TEST(AnimatedProperties, NameThatEndsEarlierKeepsItsLastValue)
{
    AnimatedProperties props;
    props.properties["a"].keyframes = {kf(0, 1), kf(5, 2)};
    props.properties["b"].keyframes = {kf(0, 10), kf(10, 20)};

    auto joined = props.joined({"a", "b"});
    ASSERT_EQ(times(joined), (std::vector<double>{0, 5, 10}));
    // a has no keyframe at 10 and repeats its last value, 2. b has none at 5 and is interpolated
    // halfway between 10 and 20, to 15.
    EXPECT_EQ(values_of(joined, 0), (std::vector<double>{1, 2, 2}));
    EXPECT_EQ(values_of(joined, 1), (std::vector<double>{10, 15, 20}));
    // At 5 only b is still moving: the first half of its linear stretch.
    EXPECT_FALSE(joined[1].transition.hold());
}

TEST(AnimatedProperties, NamesThatDoNotOverlapCarryTheirEndValues)
{
    AnimatedProperties props;
    props.properties["a"].keyframes = {kf(0, 1), kf(5, 2)};
    props.properties["b"].keyframes = {kf(10, 30), kf(20, 40)};

    auto joined = props.joined({"a", "b"});
    ASSERT_EQ(times(joined), (std::vector<double>{0, 5, 10, 20}));
    EXPECT_EQ(values_of(joined, 0), (std::vector<double>{1, 2, 2, 2}));
    // Before its first keyframe b already has that keyframe's value, 30, so it does not start from
    // zero.
    EXPECT_EQ(values_of(joined, 1), (std::vector<double>{30, 30, 30, 40}));
    // From 5 to 10 a has finished and b has not begun, so the stretch is held.
    expect_transition(joined[1].transition, held_end);
}

TEST(AnimatedProperties, SingleKeyframeIsNotAnimated)
{
    AnimatedProperties props;
    props.properties["a"].keyframes = {kf(3, 1)};
    props.properties["b"].keyframes = {kf(0, 1), kf(4, 2)};

    // One keyframe gives the same empty result as an unknown name. A caller cannot tell the two
    // apart from this alone.
    EXPECT_TRUE(props.single("a").empty());
    EXPECT_TRUE(props.single("missing").empty());
    EXPECT_EQ(props.single("b").size(), 2u);
    // With no animated name among those asked for, there is nothing to join and the result is
    // empty.
    EXPECT_TRUE(props.joined({"a"}).empty());
    EXPECT_TRUE(props.joined({"missing"}).empty());

    // Left as a name by the base class: no value of its own.
    auto joined = props.joined({"a", "b"});
    ASSERT_EQ(joined.size(), 2u);
    // The lone keyframe's value of 1 is not used for a. Its slot is an empty vector, which still
    // keeps b at index 1.
    EXPECT_EQ(joined[0].values[0].type(), ValueVariant::Vector);
    EXPECT_TRUE(joined[0].values[0].vector().empty());
}

/// Resolves names like an importer reading static attributes.
class StaticAttributes : public AnimatedProperties
{
public:
    // Called with one entry per requested name. An entry may be replaced in place, and returning
    // false makes joined() return nothing.
    bool prepare_joined(std::vector<JoinedProperty>& props) const override
    {
        for ( auto& prop : props )
        {
            // Only entries that are still plain names are looked up; those already tied to
            // keyframes stay as they are. The variant holds a pointer to the name, so get_if
            // yields a pointer to a pointer, hence the double dereference.
            if ( auto name = std::get_if<const QString*>(&prop) )
            {
                auto it = attributes.find(**name);
                if ( it == attributes.end() )
                    return false;
                // This assignment replaces the alternative that name points into, so name must not
                // be read after it.
                prop = ValueVariant(std::vector<double>{it->second});
            }
        }
        return true;
    }

    // Static values by name; a test has to fill this before calling joined().
    std::map<QString, double> attributes;
};

TEST(AnimatedProperties, SubclassResolvesNamesOrAbortsTheJoin)
{
    StaticAttributes props;
    props.properties["x"].keyframes = {kf(0, 1), kf(10, 2)};
    props.attributes["y"] = 7;

    auto joined = props.joined({"x", "y"});
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(values_of(joined, 1), (std::vector<double>{7, 7}));

    // x is animated, but z can be resolved nowhere, and one such name is enough to drop the whole
    // join.
    EXPECT_TRUE(props.joined({"x", "z"}).empty());
}

TEST(AnimatedProperties, KeyframesOutOfOrderStillEnd)
{
    AnimatedProperties props;
    props.properties["a"].keyframes = {kf(10, 1), kf(0, 2), kf(5, 3)};
    // NaN compares unequal to everything, itself included, so a join that moves on only when times
    // match would never get past this keyframe.
    props.properties["b"].keyframes = {kf(0, 1), kf(std::nan(""), 2)};
    auto joined = props.joined({"a", "b"});
    // The test is mainly that joined() returns at all. Only the number of keyframes is bounded,
    // while their order and values are left open.
    EXPECT_LE(joined.size(), 6u);
}

struct LerpCase
{
    // Lets GoogleTest show the case name in its output; without a printer it would dump the raw
    // bytes of the struct.
    friend void PrintTo(const LerpCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    ValueVariant a;
    ValueVariant b;
    double factor;
    // A function per case, because each kind of value has to be read through a different accessor.
    std::function<void(const ValueVariant&)> check;
};

/// Open polylines, one per list of points.
MultiBezier lines(const std::vector<std::vector<QPointF>>& paths)
{
    MultiBezier result;
    for ( const auto& points : paths )
    {
        // Each list needs at least one point: the first is read without a check, and the loop
        // starts from the second.
        result.move_to(points[0]);
        for ( std::size_t i = 1; i < points.size(); i++ )
            result.line_to(points[i]);
    }
    return result;
}

class ValueVariantLerp : public ::testing::TestWithParam<LerpCase> {};

TEST_P(ValueVariantLerp, Interpolates)
{
    GetParam().check(GetParam().a.lerp(GetParam().b, GetParam().factor));
}

INSTANTIATE_TEST_SUITE_P(ValueVariant, ValueVariantLerp, ::testing::Values(
    LerpCase{"Numbers", std::vector<double>{0, 10}, std::vector<double>{10, 20}, 0.25, [](const ValueVariant& v) {
        // Each element moves on its own: 0 + 10 * 0.25 = 2.5 and 10 + 10 * 0.25 = 12.5.
        EXPECT_EQ(v.vector(), (std::vector<double>{2.5, 12.5}));
    }},
    LerpCase{"NumbersOvershoot", std::vector<double>{0}, std::vector<double>{10}, 1.5, [](const ValueVariant& v) {
        // A factor above 1 is not clamped, so an easing that overshoots carries numbers past the
        // end value.
        EXPECT_EQ(v.vector(), (std::vector<double>{15}));
    }},
    LerpCase{"NumbersOfOtherLengths", std::vector<double>{1, 2}, std::vector<double>{3}, 0.5, [](const ValueVariant& v) {
        // Lists of different lengths cannot be paired up, so the first one is returned whole.
        EXPECT_EQ(v.vector(), (std::vector<double>{1, 2}));
    }},
    LerpCase{"StringBeforeOne", QString("a"), QString("b"), 0.99, [](const ValueVariant& v) {
        // Text has no value in between: it stays at the first string until the factor reaches 1.
        EXPECT_EQ(v.string(), "a");
    }},
    LerpCase{"StringAtOne", QString("a"), QString("b"), 1.0, [](const ValueVariant& v) {
        EXPECT_EQ(v.string(), "b");
    }},
    LerpCase{"Colour", QColor(0, 0, 0, 0), QColor(255, 100, 50, 255), 0.5, [](const ValueVariant& v) {
        EXPECT_NEAR(v.color().redF(), 0.5, 1e-3);
        EXPECT_NEAR(v.color().greenF(), 50 / 255., 1e-3);
        EXPECT_NEAR(v.color().alphaF(), 0.5, 1e-3);
    }},
    LerpCase{"OtherKinds", std::vector<double>{1}, QString("b"), 1.0, [](const ValueVariant& v) {
        // Values of different kinds keep the first one, even at a factor of 1, where strings would
        // already have switched.
        EXPECT_EQ(v.vector(), (std::vector<double>{1}));
    }},
    LerpCase{"Path", lines({{{0, 0}, {10, 0}}}), lines({{{0, 10}, {20, 10}}}), 0.5, [](const ValueVariant& v) {
        ASSERT_EQ(v.bezier().size(), 1);
        // Points are interpolated pairwise: (10, 0) and (20, 10) meet at (15, 5). The next case
        // has two sub-paths against one and keeps the first path's two.
        EXPECT_EQ(v.bezier().beziers()[0][1].pos, QPointF(15, 5));
    }},
    LerpCase{"PathsOfSeveralSubPaths", lines({{{0, 0}, {10, 0}}, {{5, 5}, {6, 6}}}), lines({{{0, 10}, {20, 10}}}), 0.5,
             [](const ValueVariant& v) { EXPECT_EQ(v.bezier().size(), 2); }}
), [](const auto& info) { return std::string(info.param.name); });

TEST(ValueVariant, FromQVariant)
{
    EXPECT_EQ(ValueVariant(QVariant(QColor(Qt::red))).color(), QColor(Qt::red));
    // Text that looks like a number stays text; only numeric variants become a vector.
    EXPECT_EQ(ValueVariant(QVariant(QString("12"))).string(), "12");
    EXPECT_EQ(ValueVariant(QVariant(3)).vector(), (std::vector<double>{3}));
    EXPECT_EQ(ValueVariant(QVariant(2.5f)).vector(), (std::vector<double>{2.5}));
    // An invalid variant and an unsupported type such as a point both give an empty vector, so
    // conversion does not report an error.
    EXPECT_TRUE(ValueVariant(QVariant()).vector().empty());
    EXPECT_TRUE(ValueVariant(QVariant(QPointF(1, 2))).vector().empty());
}

} // namespace
