/*
 * Builds small documents in memory, writes them as SVG and checks the SMIL attributes that come
 * out. Most tests animate the opacity of one group and compare key times, values and splines as
 * exact text, so number formatting counts too. The table of stretches covers how keyframes are
 * fitted to the composition's range, and the tests after it cover overshooting easing, nested
 * compositions, colours with alpha and very long ranges. Key times are fractions of the range from
 * 0 to 1, while the model counts in frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "model/assets/composition_list.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "svg_export_fixture.hpp"

using namespace orvanth;
using io::svg::AnimationType;
using model::KeyframeTransition;
using test::elements;

namespace {

/// The SMIL elements animating @p attribute anywhere in the output.
std::vector<QDomElement> animations_of(const QDomDocument& dom, const QString& attribute)
{
    // Goes through one tag after the other, so the result is grouped by tag and does not follow
    // document order across the two.
    std::vector<QDomElement> out;
    for ( const QString& tag : {QStringLiteral("animate"), QStringLiteral("animateTransform")} )
        for ( const QDomElement& e : elements(dom, tag) )
            if ( e.attribute("attributeName") == attribute )
                out.push_back(e);
    return out;
}

// A document with one layer holding one empty group, whose opacity the tests animate. The group
// pointer is usable as long as the document lives.
struct OpacityDoc : test::SvgExportDoc
{
    model::Group* group;

    OpacityDoc()
    {
        group = add<model::Group>(add_layer()->shapes);
    }

    // Expects exactly one opacity animation. The check is not fatal, so when none is found a null
    // element is returned, and the caller's attribute comparisons then fail on empty strings
    // instead of reading past the end of the list.
    QDomElement only_animation(AnimationType type = AnimationType::SMIL)
    {
        const auto found = animations_of(render(type), "opacity");
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? QDomElement() : found[0];
    }
};

} // namespace

// A single keyframe is a constant value and needs no animation. The second keyframe is added
// before the static render so that the missing animation there can be put down to the mode.
TEST(SmilWriterTest, NoAnimationForOneKeyframeOrInStaticMode)
{
    OpacityDoc doc;
    doc.group->opacity.set_keyframe(10, 0.25f);
    EXPECT_TRUE(animations_of(doc.render(), "opacity").empty());
    doc.group->opacity.set_keyframe(30, 0.75f);
    EXPECT_TRUE(animations_of(doc.render(AnimationType::NotAnimated), "opacity").empty());
}

namespace {

struct OpacityKeyframe
{
    model::FrameTime time;
    float value;
};

/// Two or more opacity keyframes, the range they are written in and the attributes that come out.
struct StretchCase
{
    const char* name;
    // Times are in frames of the composition, in ascending order.
    std::vector<OpacityKeyframe> keyframes;
    /// The easing out of the first keyframe, when not the default one.
    std::optional<KeyframeTransition> first_transition;
    /// The composition's range, when not the default 0 to 60.
    std::optional<int> first_frame;
    std::optional<int> last_frame;
    // Attribute names with their expected text. Attributes left out of a case are not checked.
    std::vector<std::pair<const char*, const char*>> attributes;
    /// How many "keySplines" entries there are, 0 when the count is not checked.
    int spline_count = 0;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

class SmilOpacity : public ::testing::TestWithParam<StretchCase> {};

} // namespace

// Applies the case's range, keyframes and first easing to a fresh document, renders it and
// compares the listed attributes of the one animation.
TEST_P(SmilOpacity, WritesTheStretchesOfTheRange)
{
    const StretchCase& c = GetParam();
    OpacityDoc doc;
    // The end first, so a later start is never past the end.
    if ( c.last_frame )
        doc.comp->animation->last_frame.set(*c.last_frame);
    if ( c.first_frame )
        doc.comp->animation->first_frame.set(*c.first_frame);
    for ( const OpacityKeyframe& keyframe : c.keyframes )
        doc.group->opacity.set_keyframe(keyframe.time, keyframe.value);
    // Comes after the keyframes are set, because the transition belongs to keyframe 0, which has
    // to exist first.
    if ( c.first_transition )
        doc.group->opacity.keyframe(0)->set_transition(*c.first_transition);

    QDomElement animate = doc.only_animation();
    for ( const auto& [attribute, value] : c.attributes )
        EXPECT_EQ(animate.attribute(attribute), value) << attribute;
    if ( c.spline_count )
    {
        // Each spline eases the stretch between two neighbouring keys, so three key times go with
        // two splines.
        EXPECT_EQ(animate.attribute("keySplines").split("; ").size(), c.spline_count);
    }
}

INSTANTIATE_TEST_SUITE_P(Stretches, SmilOpacity, ::testing::Values(
    StretchCase{"KeyframesAtBothEndsOfTheRange", {{0, 0.25f}, {60, 0.75f}}, {}, {}, {},
                {{"begin", "0.000000"}, {"dur", "1.000000"}, {"calcMode", "spline"}, {"repeatCount", "indefinite"},
                 {"keyTimes", "0.000000; 1.000000"}, {"values", "0.25; 0.75"},
                 {"keySplines", "0.000000 0.000000 1.000000 1.000000"}}},
    StretchCase{"InnerKeyframesHoldTheirValuesToTheEnds", {{10, 0.25f}, {30, 0.75f}},
                KeyframeTransition(QPointF(0.333333, 0), QPointF(0.666667, 1)), {}, {},
                {{"keyTimes", "0; 0.166667; 0.500000; 1"}, {"values", "0.25; 0.25; 0.75; 0.75"},
                 {"keySplines", "0 0 1 1; 0.333333 0.000000 0.666667 1.000000; 0.000000 0.000000 1.000000 1.000000"}}},
    StretchCase{"HoldStaysUntilOneFrameBeforeTheNextKeyframe", {{0, 0.25f}, {30, 0.75f}},
                KeyframeTransition(KeyframeTransition::Hold), {}, {},
                {{"keyTimes", "0.000000; 0.483333; 0.500000; 1"}, {"values", "0.25; 0.25; 0.75; 0.75"}}},
    StretchCase{"HoldIntoTheNextFrameAddsNoKey", {{10, 0.25f}, {11, 0.75f}},
                KeyframeTransition(KeyframeTransition::Hold), {}, {},
                {{"keyTimes", "0; 0.166667; 0.183333; 1"}}},
    // The value at the start of the range, then the keyframe, then a hold to the end.
    StretchCase{"RangeStartingInsideAStretchCutsItsEasing", {{0, 0.f}, {60, 1.f}}, {}, 30, 90,
                {{"begin", "0.500000"}, {"dur", "1.000000"}, {"keyTimes", "0; 0.500000; 1"}, {"values", "0.5; 1; 1"}},
                2},
    StretchCase{"RangeEndingInsideAStretchEndsOnItsValue", {{30, 0.f}, {90, 1.f}}, {}, {}, {},
                {{"keyTimes", "0; 0.500000; 1.000000"}, {"values", "0; 0; 0.5"}}, 2},
    StretchCase{"KeyframesAllBeforeTheRangeKeepTheirLastValue", {{0, 0.f}, {50, 0.5f}}, {}, 100, 160,
                {{"keyTimes", "0; 1"}, {"values", "0.5; 0.5"}}}
), [](const auto& info) { return std::string(info.param.name); });

// SMIL allows keySplines numbers from 0 to 1 only, and the first control point's 1.6 is outside.
// This easing peaks at about 1.11, which on the way from 0 to 0.5 is an opacity of roughly 0.55,
// so the curve has to be cut at its peak and that value written as a key.
TEST(SmilWriterTest, OvershootingEasingIsSplitIntoValidSplines)
{
    OpacityDoc doc;
    doc.group->opacity.set_keyframe(0, 0.f);
    doc.group->opacity.set_keyframe(60, 0.5f);
    doc.group->opacity.keyframe(0)->set_transition(KeyframeTransition(QPointF(0.3, 1.6), QPointF(0.7, 1)));
    QDomElement animate = doc.only_animation();
    const QStringList splines = animate.attribute("keySplines").split("; ");
    // Fewer than two splines would mean that the curve was not cut.
    EXPECT_GE(splines.size(), 2);
    for ( const QString& spline : splines )
        for ( const QString& number : spline.split(' ') )
        {
            EXPECT_GE(number.toDouble(), 0) << spline.toStdString();
            EXPECT_LE(number.toDouble(), 1) << spline.toStdString();
        }
    // The split keeps the overshoot as a value of its own.
    bool beyond = false;
    // Clamping the control points would also pass the range check above, but would lose the values
    // beyond 0.5.
    for ( const QString& value : animate.attribute("values").split("; ") )
        beyond = beyond || value.toDouble() > 0.5;
    EXPECT_TRUE(beyond) << animate.attribute("values").toStdString();
}

// Inner frames map outwards as 10 + 2 * frame, so the keyframes at 0 and 20 land on 10 and 50,
// which are 0.166667 and 0.833333 of the 60 frames. Mapping twice would move the first one to 30,
// or 0.5. The begin and duration stay those of the outer range.
TEST(SmilWriterTest, PrecompositionTimesAreMappedOnceOutwards)
{
    test::SvgExportDoc doc;
    model::Composition* inner = doc.document.assets()->add_comp_no_undo();
    auto group = doc.add<model::Group>(inner->shapes);
    group->opacity.set_keyframe(0, 0.f);
    group->opacity.set_keyframe(20, 1.f);

    auto precomp = doc.add<model::PreCompLayer>(doc.add_layer()->shapes);
    precomp->composition.set_ref(inner);
    precomp->timing->start_time.set(10);
    precomp->timing->stretch.set(2);

    const auto found = animations_of(doc.render(), "opacity");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].attribute("begin"), "0.000000");
    EXPECT_EQ(found[0].attribute("dur"), "1.000000");
    EXPECT_EQ(found[0].attribute("keyTimes"), "0; 0.166667; 0.833333; 1");
}

// The fill's own opacity stays at 0.5 while the colour's alpha goes from 255 to 51, a factor of 1
// to 0.2. Their product, 0.5 to 0.1, is what "fill-opacity" must animate, although no opacity
// keyframe was set.
TEST(SmilWriterTest, ColoursAreWrittenWithoutAlphaWhichGoesIntoTheOpacity)
{
    test::SvgExportDoc doc;
    auto group = doc.add_filled_rect(doc.add_layer()->shapes, QColor(255, 0, 0, 255), {10, 10}, {4, 4});
    // The cast is unchecked: it relies on the helper putting the fill first in the group.
    auto fill = static_cast<model::Fill*>(group->shapes[0]);
    fill->color.set_keyframe(0, QColor(255, 0, 0, 255));
    fill->color.set_keyframe(60, QColor(0, 0, 255, 51));
    fill->opacity.set(0.5f);

    QDomDocument dom = doc.render();
    const auto colors = animations_of(dom, "fill");
    const auto opacities = animations_of(dom, "fill-opacity");
    ASSERT_EQ(colors.size(), 1u);
    ASSERT_EQ(opacities.size(), 1u);
    EXPECT_EQ(colors[0].attribute("values"), "#ff0000; #0000ff");
    EXPECT_EQ(opacities[0].attribute("values"), "0.5; 0.1");
}

// A moving path shown through a remapped time over the longest range a file may have is
// sampled on every frame up to a bound for the whole file, said once: 216,000 frames of a
// 1,000-point path would take gigabytes (a 29 KB Lottie file of a path drawn on over them
// ran out of 17 GB). The range's ends stay, and the path still moves along it.
TEST(SmilWriterTest, FramesSampledOverHoursStayWithinABound)
{
    const float frames = 216000;
    test::SvgExportDoc doc(100, 80, frames, 60);
    model::Composition* inner = doc.document.assets()->add_comp_no_undo();
    inner->animation->first_frame.set(0);
    inner->animation->last_frame.set(60);
    auto group = doc.add<model::Group>(inner->shapes);
    doc.add<model::Stroke>(group->shapes);
    auto path = doc.add<model::Path>(group->shapes);
    // The same 1,000-point circle around 50,40 with radius 10 at first and 30 at the end. Point 0
    // lies at angle zero, so the paths start at 60,40 and 80,40, which the last checks look for.
    for ( const auto& [frame, radius] : {std::pair{0, 10.0}, std::pair{60, 30.0}} )
    {
        math::bezier::Bezier circle;
        for ( int i = 0; i < 1000; i++ )
            circle.add_point(QPointF(50 + radius * std::cos(i * M_PI / 500), 40 + radius * std::sin(i * M_PI / 500)));
        circle.close();
        path->shape.set_keyframe(frame, circle);
    }
    auto precomp = doc.add<model::PreCompLayer>(doc.add_layer()->shapes);
    precomp->composition.set_ref(inner);
    precomp->size.set(QSizeF(100, 80));
    precomp->remaps_time.set(true);
    // Spreads the 60 inner frames over the whole outer range, so one inner frame lasts 3,600 outer
    // ones.
    precomp->time_remap.set_keyframe(0, 0.f);
    precomp->time_remap.set_keyframe(frames, 60.f);

    io::svg::SvgRenderer renderer(AnimationType::SMIL, io::svg::CssFontType::FontFace);
    renderer.write_main(doc.comp);
    // Comparing the whole list also proves that the warning is given once and that no other comes
    // with it.
    EXPECT_EQ(renderer.warnings(),
              QStringList{"Too many frames to write every one of: some animations are written at fewer frames"});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(renderer.write(&buffer, false));
    // 40 << 20 is 41,943,040 bytes.
    EXPECT_LT(buffer.size(), 40 << 20);

    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(buffer.data(), false));
    std::optional<QDomElement> moving;
    for ( const QDomElement& animate : elements(dom, "animate") )
        if ( animate.attribute("attributeName") == QLatin1String("d") )
            moving = animate;
    ASSERT_TRUE(moving);
    const QStringList times = moving->attribute("keyTimes").split("; ");
    const QStringList values = moving->attribute("values").split("; ");
    // SMIL pairs key times with values one to one; with unequal counts the animation is in error
    // and does not play.
    EXPECT_EQ(times.size(), values.size());
    // Keeps the bound from being met by dropping nearly all of the motion.
    EXPECT_GT(times.size(), 100);
    EXPECT_EQ(times.front().toDouble(), 0);
    EXPECT_EQ(times.back().toDouble(), 1);
    // The small circle at the start, the large one at the end.
    EXPECT_TRUE(values.front().startsWith("M 60,40")) << values.front().left(20).toStdString();
    EXPECT_TRUE(values.back().startsWith("M 80,40")) << values.back().left(20).toStdString();
}
