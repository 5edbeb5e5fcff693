// Values and keyframes into model properties: easing, paths, transforms.

#include <gtest/gtest.h>

#include "aep_support.hpp"
#include "io/aep/ae_values.hpp"
#include "model/object.hpp"
#include "model/shapes/layer.hpp"
#include "model/transform.hpp"

using namespace orvanth;
using namespace orvanth::io::aep;
using namespace orvanth::test::aep;

namespace {

// The list arguments come out side first, then in side, each holding one entry per dimension and
// empty when a test does not care. Type 2 is the one for which the easing tests below expect
// handles computed from influence and speed.
Keyframe key(double time, PropertyValue value, std::vector<double> out_influence = {}, std::vector<double> out_speed = {},
             std::vector<double> in_influence = {}, std::vector<double> in_speed = {})
{
    Keyframe k;
    k.time = time;
    k.value = std::move(value);
    k.out_influence = std::move(out_influence);
    k.out_speed = std::move(out_speed);
    k.in_influence = std::move(in_influence);
    k.in_speed = std::move(in_speed);
    k.transition_type = 2;
    return k;
}

TEST(AepEasingTest, SegmentLeavesWithItsOwnEaseAndArrivesWithTheNext)
{
    // 0 to 100 in 10 frames: an average speed of 10. Leaving at that speed with a third
    // of influence, arriving at rest with a third: the curve worked out by hand.
    Property property;
    // The 0.9 and 50 pairs are decoys: the in side of the first keyframe and the out side of the
    // second belong to neighbouring segments. Reading the wrong side would put a handle at 0.9
    // instead of a third.
    const Keyframe from = key(0, 0.0, {1.0 / 3}, {10}, {0.9}, {50});
    const Keyframe to = key(10, 100.0, {0.9}, {50}, {1.0 / 3}, {0});
    const model::KeyframeTransition transition = keyframe_transition(property, from, to);
    // A handle's x is the influence and its y is influence * speed * duration / distance, here 1/3
    // * 10 * 10 / 100 = 1/3. The arriving handle is measured back from (1, 1): x is 1 - 1/3, and y
    // stays 1 because the speed is 0.
    EXPECT_NEAR(transition.before().x(), 1.0 / 3, 1e-9);
    EXPECT_NEAR(transition.before().y(), 1.0 / 3, 1e-9);
    EXPECT_NEAR(transition.after().x(), 2.0 / 3, 1e-9);
    EXPECT_NEAR(transition.after().y(), 1, 1e-9);
    EXPECT_FALSE(transition.hold());
}

TEST(AepEasingTest, InfluencesOfSeveralDimensionsStayWithinTheUnitSquare)
{
    Property property;
    // Three influences of a third must give a third, not their sum of 1, even though the value is
    // a point with two coordinates.
    const Keyframe from = key(0, QPointF(0, 0), {1.0 / 3, 1.0 / 3, 1.0 / 3}, {0, 0, 0});
    const Keyframe to = key(10, QPointF(30, 40), {}, {}, {5, 5}, {0, 0});
    const model::KeyframeTransition transition = keyframe_transition(property, from, to);
    EXPECT_NEAR(transition.before().x(), 1.0 / 3, 1e-9);
    // An influence of 5 would put the handle at 1 - 5 = -4, so x has to be limited to 0. An x
    // outside 0 to 1 would make the easing run backwards in time.
    EXPECT_NEAR(transition.after().x(), 0, 1e-9);
}

TEST(AepEasingTest, DegenerateSegments)
{
    // The first pair is 1e-13 apart, which has to count as no duration. An exact comparison would
    // miss it and go on to work with a nearly zero length of time.
    Property property;
    // Keyframes at one time: nothing to ease.
    EXPECT_EQ(keyframe_transition(property, key(5, 0.0, {0.5}, {3}), key(5 + 1e-13, 1.0)).before_descriptive(),
              model::KeyframeTransition::Linear);
    // No distance travelled: the handles lie on the diagonal whatever the speeds.
    const auto still = keyframe_transition(property, key(0, 7.0, {0.25}, {9}), key(4, 7.0, {}, {}, {0.5}, {9}));
    // Going from 7 to 7 leaves no distance to divide the speed by, so y copies x: 0.25 on the way
    // out and 1 - 0.5 on the way in. The speeds of 9 have no effect.
    EXPECT_EQ(still.before(), QPointF(0.25, 0.25));
    EXPECT_EQ(still.after(), QPointF(0.5, 0.5));
    // Values from a list travel a distance of 1.
    Property custom;
    // These keyframes carry no value at all, so no distance can be measured between them. With 1
    // in its place, the leaving handle's y is 0.5 * 0.1 * 2 = 0.1 and the arriving one's is 0.9.
    custom.type = PropertyType::CustomValue;
    const auto listed = keyframe_transition(custom, key(0, {}, {0.5}, {0.1}), key(2, {}, {}, {}, {0.5}, {0.1}));
    EXPECT_NEAR(listed.before().y(), 0.5 * 0.1 * 2, 1e-9);
    EXPECT_NEAR(listed.after().y(), 1 - 0.5 * 0.1 * 2, 1e-9);
}

TEST(AepEasingTest, SpatialDistanceFollowsTheMotionPath)
{
    // Tangents are relative to their keyframe: a straight path keeps its length.
    Property property;
    property.type = PropertyType::Spatial;
    // With relative tangents the control points are 0, 30, 70 and 100 on one line, so the length
    // is 100 and y is 0.5 * 10 * 10 / 100 = 0.5. Taken as absolute, the in tangent would lie at
    // -30, and the path would double back and become longer.
    Keyframe from = key(0, QPointF(0, 0), {0.5}, {10});
    from.out_tangent = QPointF(30, 0);
    Keyframe to = key(10, QPointF(100, 0), {}, {}, {0.5}, {10});
    to.in_tangent = QPointF(-30, 0);
    const auto transition = keyframe_transition(property, from, to);
    EXPECT_NEAR(transition.before().y(), 0.5, 1e-6);
    EXPECT_NEAR(transition.after().y(), 0.5, 1e-6);
    // A plain number has no place on a motion path, so mixing it with a point is refused instead
    // of being given a made-up distance.
    EXPECT_THROW(keyframe_transition(property, from, key(10, 3.0)), InvalidValue);
}

// Points are given as fractions of the box from minimum to maximum. With this box from 0 to 100, a
// stored .1 becomes 10 in the node, which keeps the expected values easy to read.
BezierData shape(bool closed, std::vector<QPointF> points)
{
    BezierData data;
    data.closed = closed;
    data.minimum = QPointF(0, 0);
    data.maximum = QPointF(100, 100);
    data.points = std::move(points);
    return data;
}

struct PathCase
{
    const char* name;
    BezierData data;
    // Expected nodes in final coordinates, each as position, in handle, out handle. The handles
    // are absolute positions, not offsets from the node.
    std::vector<math::bezier::Point> nodes;
};

class AepPathTest : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(AepPathTest, StoredPointsBecomeNodes)
{
    const math::bezier::Bezier bezier = DefaultConverter<math::bezier::Bezier>()(GetParam().data);
    EXPECT_EQ(bezier.closed(), GetParam().data.closed);
    // Stops the test on a wrong count, since the loop below indexes the expected nodes by the
    // converted path's size.
    ASSERT_EQ(bezier.size(), int(GetParam().nodes.size()));
    for ( int i = 0; i < bezier.size(); i++ )
    {
        EXPECT_EQ(bezier[i].pos, GetParam().nodes[i].pos) << i;
        EXPECT_EQ(bezier[i].tan_in, GetParam().nodes[i].tan_in) << i;
        EXPECT_EQ(bezier[i].tan_out, GetParam().nodes[i].tan_out) << i;
    }
}

using P = QPointF;
using N = math::bezier::Point;

// Stored points run vertex, out handle, next vertex's in handle, and so on. The first node's in
// handle is the last stored point, wrapping round: (.7, .5) becomes (70, 50). A repeated first
// vertex at the end adds no third node. The wrap applies to open paths too, which is why
// OpenEndingOnAVertex expects (50, 50) as the first in handle.
INSTANTIATE_TEST_SUITE_P(Shapes, AepPathTest, ::testing::Values(
    PathCase{"Empty", shape(true, {}), {}},
    PathCase{"ClosedThreePerNode", shape(true, {P(0, 0), P(.1, 0), P(.2, 0), P(.5, .5), P(.6, .5), P(.7, .5)}),
             {N(P(0, 0), P(70, 50), P(10, 0)), N(P(50, 50), P(20, 0), P(60, 50))}},
    PathCase{"ClosedWithRepeatedFirstVertex", shape(true, {P(0, 0), P(.1, 0), P(.2, 0), P(.5, .5), P(.6, .5), P(.7, .5), P(0, 0)}),
             {N(P(0, 0), P(70, 50), P(10, 0)), N(P(50, 50), P(20, 0), P(60, 50))}},
    // The last handle has no stored point: the node's own position keeps the segment straight.
    PathCase{"SinglePoint", shape(false, {P(.5, .5)}), {N(P(50, 50), P(50, 50), P(50, 50))}},
    PathCase{"OpenEndingOnAVertex", shape(false, {P(0, 0), P(.1, 0), P(.2, 0), P(.5, .5)}),
             {N(P(0, 0), P(50, 50), P(10, 0)), N(P(50, 50), P(20, 0), P(50, 50))}}
), [](const auto& info) { return std::string(info.param.name); });

struct ConverterCase
{
    const char* name;
    double value;
    int expected;
};

class AepEnumTest : public ::testing::TestWithParam<ConverterCase>
{
};

TEST_P(AepEnumTest, CapsFromTheTruncatedNumber)
{
    // The fraction is cut off, not rounded: 2.7 becomes 2 and gives a round cap, where rounding
    // would give 3 and a square one. Numbers without a cap of their own, such as 4, fall back to
    // butt instead of throwing.
    EXPECT_EQ(int(convert_enum<model::Stroke::Cap>()(GetParam().value)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Caps, AepEnumTest, ::testing::Values(
    ConverterCase{"RoundFromFraction", 2.7, model::Stroke::RoundCap},
    ConverterCase{"Square", 3, model::Stroke::SquareCap},
    ConverterCase{"ButtFromOne", 1, model::Stroke::ButtCap},
    ConverterCase{"ButtFromFour", 4, model::Stroke::ButtCap}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AepConverterTest, NumbersOutsideWhatATargetHoldsAreRefused)
{
    // NaN has no integer to stand for it and throws, while a finite number that is too large is
    // clamped to the limit, as the next line expects.
    EXPECT_THROW(DefaultConverter<int>()(std::nan("")), InvalidValue);
    EXPECT_EQ(DefaultConverter<int>()(1e20), std::numeric_limits<int>::max());
    EXPECT_THROW(DefaultConverter<float>()(std::numeric_limits<double>::infinity()), InvalidValue);
    // Unlike caps, star and gradient types have no fallback: a number without a matching
    // enumerator throws.
    EXPECT_THROW((convert_enum<model::PolyStar::StarType>()(7.0)), UnknownEnumValue);
    EXPECT_THROW((convert_enum<model::Gradient::GradientType>()(0.0)), UnknownEnumValue);
    // True at 3, while 2.99 must not be rounded up to it.
    EXPECT_TRUE(convert_shape_reverse()(3.0));
    EXPECT_FALSE(convert_shape_reverse()(2.99));
    // A size takes the first two components, and the third is dropped without an error.
    EXPECT_EQ(DefaultConverter<QSizeF>()(QVector3D(100, 50, 7)), QSizeF(100, 50));
}

/// A layer with one transform group, imported.
std::unique_ptr<ImportedAep> transform_layer(std::vector<std::pair<const char*, C>> transform, quint32 source = 0,
                                             std::vector<C> items = {})
{
    LayerSpec spec;
    // Zero by default. A test that wants an asset behind the layer passes the id of one of the
    // items, as the anchor test does with 7.
    spec.source = source;
    // The 300 and 200 given to cdta matter to the tests: the position a layer has before any is
    // imported is half of each, (150, 100). The composition is appended after the items passed in,
    // so assets come before it in the folder.
    items.push_back(comp_item(1, QStringLiteral("A"), cdta(1, 0, 50, 50, 300, 200, 25), {
        layer_chunk(spec, QStringLiteral("L"), pairs({{"ADBE Transform Group", group(std::move(transform))}}))}));
    return import_aep(riff({list("Fold", std::move(items))}));
}

TEST(AepTransformTest, LayersStoreFractions)
{
    auto imported = transform_layer({{"ADBE Scale", static_property({1, 0.5}, Header{2})},
                                     {"ADBE Opacity", static_property({0.5})},
                                     {"ADBE Rotate Z", static_property({45})},
                                     {"ADBE Orientation", static_property({1, 2, 3}, Header{3})},
                                     {"ADBE Something Else", static_property({1})}});
    model::Layer* layer = imported->layer(0);
    EXPECT_EQ(layer->transform->scale.get(), QVector2D(1, 0.5));
    EXPECT_FLOAT_EQ(layer->opacity.get(), 0.5f);
    EXPECT_FLOAT_EQ(layer->transform->rotation.get(), 45);
    // An unknown name is worth a single Info message and does not stop the properties around it
    // from being imported.
    EXPECT_EQ(imported->count(QStringLiteral("Unknown property \"ADBE Something Else\""), app::log::Info), 1);
    // One message in total also proves that Orientation, which has no value checked here, was
    // accepted silently.
    EXPECT_EQ(imported->messages.size(), 1u) << imported->all_messages().toStdString();
}

TEST(AepTransformTest, AnchorIsScaledByTheAssetSize)
{
    auto imported = transform_layer({{"ADBE Anchor Point", static_property({0.5, 0.5}, Header{2, true})}}, 7,
                                    {solid_item(7, QStringLiteral("S"), 200, 100, QColor(1, 2, 3))});
    // The stored 0.5 is a fraction of the 200 by 100 solid that the layer refers to: 0.5 * 200 =
    // 100 and 0.5 * 100 = 50.
    EXPECT_EQ(imported->layer(0)->transform->anchor_point.get(), QPointF(100, 50));
}

TEST(AepTransformTest, WrongKindOfValueIsAnErrorForThatPropertyOnly)
{
    Header color;
    // The header makes the four numbers a colour, which cannot be converted to the point an anchor
    // needs.
    color.flags = 1;
    auto imported = transform_layer({{"ADBE Anchor Point", static_property({255, 255, 0, 0}, color)},
                                     {"ADBE Rotate Z", static_property({30})}});
    EXPECT_EQ(imported->count(QStringLiteral("Invalid value for ADBE Anchor Point"), app::log::Error), 1);
    // The rotation stored after the bad anchor must still arrive: the error is confined to one
    // property and the import as a whole succeeds.
    EXPECT_FLOAT_EQ(imported->layer(0)->transform->rotation.get(), 30);
    EXPECT_TRUE(imported->ok);
}

TEST(AepTransformTest, SplitPositionJoinsBothComponentsKeyframes)
{
    auto imported = transform_layer({{"ADBE Position", static_property({0, 0, 0}, Header{3, true}, 0x800)},
                                     {"ADBE Position_0", keyframed_property({{0, {10}}, {10, {20}}})},
                                     {"ADBE Position_1", keyframed_property({{5, {7}}})}});
    const auto& position = imported->layer(0)->transform->position;
    // The joined position has one keyframe for each time found in either component: 0 and 10 from
    // the first, 5 from the second.
    ASSERT_EQ(position.keyframe_count(), 3);
    EXPECT_EQ(position.keyframe(0)->time(), 0);
    EXPECT_EQ(position.keyframe(1)->time(), 5);
    EXPECT_EQ(position.keyframe(2)->time(), 10);
    // At 5 the x component is halfway from 10 to 20, giving 15. The y component has a single
    // keyframe, so it is 7 throughout.
    EXPECT_EQ(position.get_at(5), QPointF(15, 7));
}

TEST(AepTransformTest, SplitPositionWithoutComponentsIsTheOrigin)
{
    auto imported = transform_layer({{"ADBE Position", static_property({0, 0, 0}, Header{3, true}, 0x800)}});
    // The split position replaces the preset (150, 100) even when neither component is stored, and
    // a missing component counts as 0.
    EXPECT_EQ(imported->layer(0)->transform->position.get(), QPointF(0, 0));
    EXPECT_EQ(imported->layer(0)->transform->position.keyframe_count(), 0);
}

TEST(AepTransformTest, UnusedComponentsLeaveThePresetPosition)
{
    Header unused;
    unused.in_use = false;
    auto imported = transform_layer({{"ADBE Position_0", static_property({5}, unused)}});
    // A component marked as not in use is skipped: its 5 must not reach x, and no zero may be
    // filled in for the absent second component.
    EXPECT_EQ(imported->layer(0)->transform->position.get(), QPointF(150, 100));
}

TEST(AepTransformTest, KeyframeTypesSetLinearAndHoldOnEveryKeyframe)
{
    auto imported = transform_layer({{"ADBE Rotate Z", keyframed_property({{0, {0}, 3}, {10, {90}, 3}})},
                                     {"ADBE Opacity", keyframed_property({{0, {0}, 1}, {10, {1}, 1}})}});
    const auto& rotation = imported->layer(0)->transform->rotation;
    ASSERT_EQ(rotation.keyframe_count(), 2);
    EXPECT_TRUE(rotation.keyframe(0)->transition().hold());
    // The last keyframe has no segment after it but still takes its own type, so hold and linear
    // are checked there as well.
    EXPECT_TRUE(rotation.keyframe(1)->transition().hold());
    const auto& opacity = imported->layer(0)->opacity;
    ASSERT_EQ(opacity.keyframe_count(), 2);
    EXPECT_EQ(opacity.keyframe(1)->transition().before_descriptive(), model::KeyframeTransition::Linear);
}

TEST(AepTransformTest, MissingTransformGroupWarns)
{
    auto imported = import_aep(riff({list("Fold", {comp_item(1, QStringLiteral("A"), cdta(1, 0, 50, 50, 300, 200, 25),
                                                             {layer_chunk(LayerSpec{}, QStringLiteral("L"))})})}));
    // A layer without the group is still created and keeps its preset position; the only trace is
    // a warning.
    EXPECT_EQ(imported->count(QStringLiteral("Expected property group for transform"), app::log::Warning), 1);
    EXPECT_EQ(imported->layer(0)->transform->position.get(), QPointF(150, 100));
}

} // namespace
