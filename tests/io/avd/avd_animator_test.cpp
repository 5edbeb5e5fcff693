// Reading animated-vector targets and object animators into keyframes.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "avd_support.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/transform.hpp"

using namespace orvanth;
using test::ImportedAvd;

namespace {

// Builds small animated vectors as XML text, imports them, and compares the resulting keyframes,
// easing, values and frame range with numbers worked out by hand. The helpers write one animator
// element, reach the first imported group and list a property's keyframe times. Times go in as
// milliseconds and are checked as frames at 60 fps, so 500 ms is 30 frames. Two parameterized
// suites splice an attribute string from a table into the animator, one for durations and one for
// easing, while the other tests spell out their own drawing and targets.
QByteArray animator(const QByteArray& attributes)
{
    return "<objectAnimator " + attributes + "/>";
}

// A path at the top of the drawing also arrives as a group, so this serves both kinds of drawing.
// For a path, the tests below find the fill at index 0, the stroke at 1, and at 2 the trim or,
// without one, the path shape.
model::Group* first_group(const ImportedAvd& avd)
{
    return ImportedAvd::child(avd.layer(), 0);
}

// Keeps the order of the keyframe indexes and does not sort, so comparing the result with an
// expected vector checks the order and number of keyframes as well as their times. A property
// without keyframes gives an empty vector.
std::vector<double> times(const model::AnimatableBase& property)
{
    std::vector<double> out;
    for ( int i = 0; i < property.keyframe_count(); i++ )
        out.push_back(property.keyframe(i)->time());
    return out;
}

TEST(AvdAnimatorTest, TimingRoundsFromTheRoundedStart)
{
    auto avd = test::import_avd(test::avd_animated(
        "<path android:name=\"p\" android:fillAlpha=\"1\"/>",
        test::avd_target("p", animator("android:propertyName=\"fillAlpha\" android:startOffset=\"10\" android:duration=\"25\" "
                                        "android:valueFrom=\"1\" android:valueTo=\"0\""))));
    auto fill = ImportedAvd::child<model::Fill>(first_group(*avd), 0);
    // The 10 ms offset is 0.6 frames and rounds to 1. The 25 ms duration is 1.5 frames, and
    // counted from frame 1 it ends at 3. Rounding the end time by itself would give another
    // result: 35 ms is 2.1 frames, which rounds to 2.
    EXPECT_EQ(times(fill->opacity), (std::vector<double>{1, 3}));
    // The drawing starts at 0 ms, still until the animator starts.
    EXPECT_EQ(avd->composition()->animation->first_frame.get(), 0);
    // The range ends on the rounded keyframe, so the last keyframe is inside the animation and not
    // a fraction of a frame past it.
    EXPECT_EQ(avd->composition()->animation->last_frame.get(), 3);
}

struct DurationCase
{
    // Becomes the test's name suffix, so it must be unique in the table and hold only characters
    // GoogleTest accepts there.
    const char* name;
    // Raw XML spliced into the animator element, so it may hold a duration, an offset or nothing
    // at all.
    QByteArray attribute;
    double start_frame;
    double end_frame;
};

class AvdDurationTest : public ::testing::TestWithParam<DurationCase> {};

// Durations as Android plays them: its own integer resources, and 300 ms when none is given.
TEST_P(AvdDurationTest, AnimatorEndsWhenAndroidEndsIt)
{
    auto avd = test::import_avd(test::avd_animated(
        "<group android:name=\"g\"><path android:pathData=\"M0 0h1\"/></group>",
        test::avd_target("g", animator("android:propertyName=\"rotation\" " + GetParam().attribute +
                                        " android:valueFrom=\"0\" android:valueTo=\"90\""))));
    // Rotation must have exactly two keyframes, at the start and the end; a further keyframe at
    // either side of the animator would fail the comparison.
    EXPECT_EQ(times(first_group(*avd)->transform->rotation), (std::vector<double>{GetParam().start_frame, GetParam().end_frame}));
    EXPECT_EQ(avd->composition()->animation->last_frame.get(), GetParam().end_frame);
    // A resource reference that could not be resolved must not pass by falling back to a default,
    // so the cases also expect no warning.
    EXPECT_TRUE(avd->warnings.isEmpty()) << avd->warnings.join('\n').toStdString();
}

// Frames are milliseconds times 0.06: 250 ms gives 15, the default 300 ms gives 18, and the short,
// medium and long resources of 200, 400 and 500 ms give 12, 24 and 30. The last case uses a
// resource as the offset and leaves the duration out, so it runs from 12 to 12 + 18 = 30.
INSTANTIATE_TEST_SUITE_P(Durations, AvdDurationTest, ::testing::Values(
    DurationCase{"Given", "android:duration=\"250\"", 0, 15},
    DurationCase{"LeftOut", "", 0, 18},
    DurationCase{"ShortAnimTime", "android:duration=\"@android:integer/config_shortAnimTime\"", 0, 12},
    DurationCase{"MediumAnimTime", "android:duration=\"@android:integer/config_mediumAnimTime\"", 0, 24},
    DurationCase{"LongAnimTime", "android:duration=\"@android:integer/config_longAnimTime\"", 0, 30},
    DurationCase{"OffsetAndDefault", "android:startOffset=\"@android:integer/config_shortAnimTime\"", 12, 30}
), [](const auto& info) { return std::string(info.param.name); });

// These animators name no property, so they give the path no keyframes, yet their times still
// count towards the range. The one that ends last stands in the middle of the list, so taking the
// end of the last one listed would give 40 and fail.
TEST(AvdAnimatorTest, RangeCoversEveryAnimator)
{
    // At 60 fps: 0-500 ms is frames 0-30, 333-1500 is 20-90, 167-667 is 10-40.
    auto avd = test::import_avd(test::avd_animated(
        "<path android:name=\"p\"/>",
        test::avd_target("p", "<set>" + animator("android:duration=\"500\"") +
                                  animator("android:startOffset=\"333.3334\" android:duration=\"1166.67\"") +
                                  animator("android:startOffset=\"166.667\" android:duration=\"500\"") + "</set>")));
    EXPECT_EQ(avd->composition()->animation->first_frame.get(), 0);
    EXPECT_EQ(avd->composition()->animation->last_frame.get(), 90);
}

// Android shows a drawing from 0 ms: when every animator starts later, the drawing stands
// still until then, and that wait is part of the animation.
TEST(AvdAnimatorTest, DrawingStartsAtZeroBeforeLateAnimators)
{
    // The offset and the duration are 30 frames each, so the fill fades from frame 30 to frame 60.
    auto avd = test::import_avd(test::avd_animated(
        "<path android:name=\"p\" android:fillColor=\"#ff0000\" android:pathData=\"M0,0 L24,0 L24,24 L0,24 Z\"/>",
        test::avd_target("p", animator("android:propertyName=\"fillAlpha\" android:startOffset=\"500\" "
                                        "android:duration=\"500\" android:valueFrom=\"1\" android:valueTo=\"0\""))));
    ASSERT_TRUE(avd->ok);
    EXPECT_EQ(avd->composition()->animation->first_frame.get(), 0);
    EXPECT_EQ(avd->composition()->animation->last_frame.get(), 60);
    // Frame 10 lies before the fade begins at 30, so the fill must still have its full starting
    // opacity and the pixel must be plain red, with nothing blended in.
    const QImage still = avd->composition()->render_image(10, QSize(100, 100));
    EXPECT_EQ(still.pixelColor(12, 12), QColor(255, 0, 0));
}

// A child of a sequential set starts where the one before it ended, and a nested set passes that
// start on to its own animators, whose offsets are added to it.
TEST(AvdAnimatorTest, SequentialSetsPlayOneAfterTheOther)
{
    // 500 ms then 500 ms at 60 fps: the second starts at frame 30, nested inside a together set.
    auto avd = test::import_avd(test::avd_animated(
        "<group android:name=\"g\"/>",
        test::avd_target("g", "<set android:ordering=\"sequentially\">" +
                                  animator("android:propertyName=\"rotation\" android:duration=\"500\" android:valueFrom=\"0\" android:valueTo=\"90\"") +
                                  "<set>" +
                                  animator("android:propertyName=\"rotation\" android:startOffset=\"100\" android:duration=\"400\" "
                                           "android:valueFrom=\"90\" android:valueTo=\"180\"") +
                                  "</set></set>")));
    auto group = first_group(*avd);
    // The first animator covers 0 to 30. The nested one adds its 100 ms offset, 6 frames, to the
    // set's start at 30 and runs 24 frames from there, so 36 to 60. The gap between 30 and 36
    // keeps both keyframes, although both hold 90 degrees.
    EXPECT_EQ(times(group->transform->rotation), (std::vector<double>{0, 30, 36, 60}));
    EXPECT_EQ(avd->composition()->animation->last_frame.get(), 60);
}

// Thousands of animators on one property, listed latest first: each keyframe lands in
// time order with its own value.
TEST(AvdAnimatorTest, ManyAnimatorsOfAPropertyAreOrderedByTime)
{
    // Large enough that work growing with the square of the number of animators would be felt when
    // the test runs.
    const int count = 3000;
    QByteArray animators;
    // At 60 fps animator k runs from frame 3k to 3k + 2, from k to k + 0.5 degrees.
    for ( int k = count - 1; k >= 0; k-- )
        animators += animator("android:propertyName=\"rotation\" android:startOffset=\"" + QByteArray::number(k * 50) +
                              "\" android:duration=\"33.34\" android:valueFrom=\"" + QByteArray::number(k) +
                              "\" android:valueTo=\"" + QByteArray::number(k + 0.5) + "\"");
    // The set has no ordering attribute, so its animators play together and the offsets alone
    // place them in time.
    auto avd = test::import_avd(test::avd_animated("<group android:name=\"g\"/>",
                                                   test::avd_target("g", "<set>" + animators + "</set>")));
    ASSERT_TRUE(avd->ok);
    const auto& rotation = first_group(*avd)->transform->rotation;
    // The animators leave a one-frame gap between them, from 3k + 2 to 3k + 3, so no two keyframes
    // share a time and none are merged: 3000 animators give 6000 keyframes.
    ASSERT_EQ(rotation.keyframe_count(), 2 * count);
    for ( int k = 0; k < count; k++ )
    {
        // Even indexes hold the starts and odd ones the ends. The assertions stop at the first
        // wrong k and print it, which avoids thousands of failures from a single misplaced
        // keyframe.
        ASSERT_EQ(rotation.keyframe(2 * k)->time(), 3 * k) << k;
        ASSERT_EQ(rotation.keyframe(2 * k)->get(), k) << k;
        ASSERT_EQ(rotation.keyframe(2 * k + 1)->time(), 3 * k + 2) << k;
        ASSERT_EQ(rotation.keyframe(2 * k + 1)->get(), k + 0.5) << k;
    }
    EXPECT_EQ(avd->composition()->animation->last_frame.get(), 3 * (count - 1) + 2);
}

// Each element of a name takes all the name's keyframes. Twenty thousand groups and
// targets of one name (7 MB) took more than a minute: what is given again to the later
// elements is bounded, with one warning, and the elements past it are left still.
TEST(AvdAnimatorTest, KeyframesSharedByANameAreBounded)
{
    // Animator k runs from frame 6k to 6k + 3, so the 50 animators never touch and give a group
    // 100 keyframes.
    const int animators = 50;
    // One group takes the keyframes first and a thousand more repeat them, 100,000 keyframes in
    // all given again. That makes the 1002nd group the first to go without, so this number and the
    // animator count have to change together.
    const int groups = 1002;
    QByteArray set;
    for ( int k = 0; k < animators; k++ )
        set += animator("android:propertyName=\"rotation\" android:startOffset=\"" + QByteArray::number(k * 100) +
                        "\" android:duration=\"50\" android:valueFrom=\"0\" android:valueTo=\"90\"");
    auto avd = test::import_avd(test::avd_animated(QByteArray("<group android:name=\"g\"/>").repeated(groups),
                                                   test::avd_target("g", "<set>" + set + "</set>")));
    ASSERT_TRUE(avd->ok);
    ASSERT_EQ(int(avd->layer()->shapes.size()), groups);
    std::vector<int> counts;
    // Collects the counts before comparing, so a failure shows which groups had keyframes and
    // which had none.
    for ( int i = 0; i < groups; i++ )
        counts.push_back(ImportedAvd::child(avd->layer(), i)->transform->rotation.keyframe_count());
    // The first group and a thousand more share all of them.
    std::vector<int> expected(groups, 2 * animators);
    // The last group gets no keyframes at all, not a part of them: an element past the bound stays
    // still instead of playing half its animation.
    expected.back() = 0;
    EXPECT_EQ(counts, expected);
    // Counts only the warnings about shared names, so a warning per skipped element would show up
    // as more than one.
    const auto warned = std::count_if(avd->warnings.begin(), avd->warnings.end(), [](const QString& text) {
        return text.contains(QLatin1String("sharing a name"));
    });
    EXPECT_EQ(warned, 1) << avd->warnings.join(", ").toStdString();
}

TEST(AvdAnimatorTest, OneAnimatedComponentAnimatesWithTheStaticOthers)
{
    auto avd = test::import_avd(test::avd_animated(
        "<group android:name=\"g\" android:pivotX=\"5\" android:translateY=\"7\" android:scaleY=\"2\"/>",
        test::avd_target("g", animator("android:propertyName=\"translateX\" android:duration=\"1000\" android:valueFrom=\"0\" android:valueTo=\"10\"") +
                                  animator("android:propertyName=\"scaleX\" android:duration=\"1000\" android:valueFrom=\"1\" android:valueTo=\"3\""))));
    auto transform = first_group(*avd)->transform.get();
    ASSERT_EQ(transform->position.keyframe_count(), 2);
    // Position joins the pivot and the translation, here 5 + 0 and 0 + 7. Each keyframe has to
    // carry the static parts too: at the end x is 5 + 10 = 15 while y stays 7.
    EXPECT_EQ(transform->position.keyframe(0)->value(), QVariant(QPointF(5, 7)));
    EXPECT_EQ(transform->position.keyframe(1)->value(), QVariant(QPointF(15, 7)));
    ASSERT_EQ(transform->scale.keyframe_count(), 2);
    // The animated x scale reaches 3 at frame 60, and y keeps the static 2 instead of falling back
    // to 1.
    EXPECT_EQ(transform->scale.get_at(60), QVector2D(3, 2));
}

TEST(AvdAnimatorTest, ValueToAloneStartsFromTheCurrentValue)
{
    auto avd = test::import_avd(test::avd_animated(
        "<path android:name=\"p\" android:strokeColor=\"#000\" android:strokeWidth=\"4\" android:trimPathEnd=\"1\"/>",
        test::avd_target("p", "<set android:ordering=\"sequentially\">" +
                                  animator("android:propertyName=\"strokeWidth\" android:duration=\"500\" android:valueTo=\"8\"") +
                                  animator("android:propertyName=\"strokeWidth\" android:duration=\"500\" android:valueTo=\"2\"") +
                                  "</set>" +
                                  animator("android:propertyName=\"trimPathEnd\" android:duration=\"500\" android:valueTo=\"0\""))));
    auto group = first_group(*avd);
    auto stroke = ImportedAvd::child<model::Stroke>(group, 1);
    // Two animators that meet at frame 30 share one keyframe there, so there are three and not
    // four. The first starts from the drawing's width of 4, the second from the 8 that the first
    // left.
    ASSERT_EQ(stroke->width.keyframe_count(), 3);
    EXPECT_FLOAT_EQ(stroke->width.get_at(0), 4);
    EXPECT_FLOAT_EQ(stroke->width.get_at(30), 8);
    EXPECT_FLOAT_EQ(stroke->width.get_at(60), 2);
    auto trim = ImportedAvd::child<model::Trim>(group, 2);
    ASSERT_TRUE(trim);
    // This animator stands beside the sequential set, not in it, so it starts at frame 0 from the
    // drawing's value of 1 and ends at 30, while the stroke animators are still playing.
    EXPECT_FLOAT_EQ(trim->end.get_at(0), 1);
    EXPECT_FLOAT_EQ(trim->end.get_at(30), 0);
}

TEST(AvdAnimatorTest, ValueKindsFollowThePropertyName)
{
    auto avd = test::import_avd(test::avd_animated(
        "<path android:name=\"p\" android:pathData=\"M0 0 L10 0\"/>",
        test::avd_target("p", animator("android:propertyName=\"fillColor\" android:valueType=\"floatType\" android:duration=\"100\" "
                                        "android:valueFrom=\"#ff0000\" android:valueTo=\"#800000ff\"") +
                                  animator("android:propertyName=\"pathData\" android:duration=\"100\" "
                                           "android:valueFrom=\"M0 0 L10 0\" android:valueTo=\"M0 0 L20 0\""))));
    auto group = first_group(*avd);
    auto fill = ImportedAvd::child<model::Fill>(group, 0);
    ASSERT_EQ(fill->color.keyframe_count(), 2);
    // The declared value type is floatType, yet the value must be read as a colour because the
    // property is fillColor. Android writes alpha first, so #800000ff is blue with alpha 128.
    EXPECT_EQ(fill->color.keyframe(1)->value().value<QColor>(), QColor(0, 0, 255, 128));
    auto path = ImportedAvd::child<model::Path>(group, 2);
    ASSERT_EQ(path->shape.keyframe_count(), 2);
    // 100 ms is 6 frames, so frame 6 is the last keyframe and holds the valueTo path, whose end
    // point is at x = 20.
    EXPECT_EQ(path->shape.get_at(6).points().back().pos, QPointF(20, 0));
}

TEST(AvdAnimatorTest, KeyframeFractions)
{
    auto avd = test::import_avd(test::avd_animated(
        "<group android:name=\"g\"/>",
        test::avd_target("g", "<objectAnimator android:propertyName=\"rotation\" android:startOffset=\"250\" android:duration=\"500\">"
                              "<keyframe android:value=\"0\"/><keyframe android:fraction=\"0.25\" android:value=\"10\"/>"
                              "<keyframe android:fraction=\"1\" android:value=\"90\"/></objectAnimator>")));
    // The 500 ms span is 30 frames from frame 15. A first keyframe without a fraction counts as 0,
    // and 0.25 gives 15 + 7.5 = 22.5: times inside an animator stay fractional and are not rounded
    // to whole frames.
    EXPECT_EQ(times(first_group(*avd)->transform->rotation), (std::vector<double>{15, 22.5, 45}));
}

TEST(AvdAnimatorTest, SingleKeyframeAndUnnamedTargetsDoNotAnimate)
{
    auto avd = test::import_avd(test::avd_animated(
        "<group android:name=\"g\"/><group/>",
        test::avd_target("g", "<objectAnimator android:propertyName=\"rotation\" android:duration=\"500\">"
                              "<keyframe android:value=\"10\"/></objectAnimator>") +
            test::avd_target("", animator("android:propertyName=\"rotation\" android:duration=\"5000\" android:valueFrom=\"0\" android:valueTo=\"1\""))));
    EXPECT_EQ(first_group(*avd)->transform->rotation.keyframe_count(), 0);
    EXPECT_EQ(ImportedAvd::child(avd->layer(), 1)->transform->rotation.keyframe_count(), 0);
    // The single keyframe gives no animation, but its animator's 500 ms still set the end at frame
    // 30. The 5000 ms of the second target would have made it 300, so a target that matches no
    // element must not stretch the range.
    EXPECT_EQ(avd->composition()->animation->last_frame.get(), 30);
}

struct InterpolatorCase
{
    const char* name;
    // The rest of the start tag and whatever follows it. It has to supply the closing bracket
    // itself, which lets a case add either an attribute or a nested interpolator element.
    QByteArray attribute;
    // The first handle of the easing curve, in the unit square where x is time and y is progress;
    // the next field is the second handle.
    QPointF before;
    QPointF after;
    // Whether exactly one warning is expected; otherwise there must be none.
    bool warns;
};

class AvdInterpolatorTest : public ::testing::TestWithParam<InterpolatorCase> {};

TEST_P(AvdInterpolatorTest, EasingOfTheAnimator)
{
    const InterpolatorCase& c = GetParam();
    auto avd = test::import_avd(test::avd_animated(
        "<group android:name=\"g\"/>",
        test::avd_target("g", "<objectAnimator android:propertyName=\"rotation\" android:duration=\"500\" android:valueFrom=\"0\" "
                              "android:valueTo=\"90\" " + c.attribute + "</objectAnimator>")));
    auto& rotation = first_group(*avd)->transform->rotation;
    ASSERT_EQ(rotation.keyframe_count(), 2);
    // The easing of a span is stored on the keyframe that begins it, so keyframe 0 carries the
    // animator's interpolator.
    const auto& transition = rotation.keyframe(0)->transition();
    EXPECT_NEAR(transition.before().x(), c.before.x(), 1e-6);
    EXPECT_NEAR(transition.before().y(), c.before.y(), 1e-6);
    EXPECT_NEAR(transition.after().x(), c.after.x(), 1e-6);
    EXPECT_NEAR(transition.after().y(), c.after.y(), 1e-6);
    // Between animators the value stays where the last one left it.
    EXPECT_TRUE(rotation.keyframe(1)->transition().hold());
    EXPECT_EQ(avd->warnings.size(), c.warns ? 1 : 0);
}

// The expected handles come from the model's own presets, so the cases follow the model if a
// preset's curve changes.
const model::KeyframeTransition ease(model::KeyframeTransition::Ease, model::KeyframeTransition::Ease);
const model::KeyframeTransition linear(model::KeyframeTransition::Linear, model::KeyframeTransition::Linear);

// Without an interpolator the result is the ease preset, in line with Android's default of
// speeding up and slowing down. A path interpolator made of one cubic from 0,0 to 1,1 gives its
// two control points directly as handles. An interpolator with no counterpart falls back to ease
// and warns.
INSTANTIATE_TEST_SUITE_P(Interpolators, AvdInterpolatorTest, ::testing::Values(
    InterpolatorCase{"Absent", ">", ease.before(), ease.after(), false},
    InterpolatorCase{"LinearAnim", "android:interpolator=\"@android:anim/linear_interpolator\">", linear.before(), linear.after(), false},
    InterpolatorCase{"LinearInterpolator", "android:interpolator=\"@android:interpolator/linear\">", linear.before(), linear.after(), false},
    InterpolatorCase{"DecelerateCubic", "android:interpolator=\"@android:interpolator/decelerate_cubic\">", {0.215, 0.61}, {0.355, 1}, false},
    InterpolatorCase{"InlinePathInterpolator",
                     "><aapt:attr name=\"android:interpolator\"><pathInterpolator android:controlX1=\"0.4\" android:controlY1=\"0\" "
                     "android:controlX2=\"0.2\" android:controlY2=\"1\"/></aapt:attr>", {0.4, 0}, {0.2, 1}, false},
    InterpolatorCase{"PathDataInterpolator",
                     "><aapt:attr name=\"android:interpolator\"><pathInterpolator android:pathData=\"M 0,0 C 0.3,0 0.7,1 1,1\"/></aapt:attr>",
                     {0.3, 0}, {0.7, 1}, false},
    InterpolatorCase{"UnknownWarns", "android:interpolator=\"@android:interpolator/bounce\">", ease.before(), ease.after(), true}
), [](const auto& info) { return std::string(info.param.name); });


// Android moves the two properties an animator names along its path, by the path's length.
TEST(AvdAnimatorTest, AnimatorsMoveAlongTheirPath)
{
    // The first line of the path is 30 long and the second 40, so equal time must cover equal
    // length, not one line in each half.
    auto avd = test::import_avd(test::avd_animated(
        "<group android:name=\"g\"><path android:name=\"p\" android:pathData=\"M0 0h10\" android:strokeColor=\"#f00\" "
        "android:trimPathEnd=\"0\"/></group>",
        test::avd_target("g", animator("android:propertyXName=\"translateX\" android:propertyYName=\"translateY\" "
                                        "android:duration=\"1000\" android:interpolator=\"@android:interpolator/linear\" "
                                        "android:pathData=\"M 0,0 L 30,0 L 30,40\"")) +
        // A path with no move starts at the origin.
        test::avd_target("p", animator("android:propertyXName=\"trimPathEnd\" android:duration=\"500\" "
                                        "android:interpolator=\"@android:interpolator/linear\" android:pathData=\"L 1,0\""))));
    ASSERT_TRUE(avd->ok);
    EXPECT_TRUE(avd->warnings.isEmpty()) << avd->warnings.join('\n').toStdString();
    model::Transform* transform = first_group(*avd)->transform.get();
    // 60 frames at 60 fps over a path 70 long: half way is 35 along it, 5 down the second line.
    for ( auto [frame, x, y] : {std::tuple{0., 0., 0.}, {30., 30., 5.}, {15., 17.5, 0.}, {60., 30., 40.}, {90., 30., 40.}} )
    {
        // Position includes the pivot, so the anchor is taken away to leave the plain translation.
        // At frame 15 that is 17.5 along the path, still on the first line; frame 90 is past the
        // end and stays at 30,40.
        const QPointF at = transform->position.get_at(frame) - transform->anchor_point.get_at(frame);
        EXPECT_NEAR(at.x(), x, 0.05) << frame;
        EXPECT_NEAR(at.y(), y, 0.05) << frame;
    }
    auto trim = ImportedAvd::child<model::Trim>(ImportedAvd::child(first_group(*avd), 0), 2);
    ASSERT_NE(trim, nullptr);
    // Only an X property is named, so the trim follows the path's x coordinate: from 0 to 1 in 30
    // frames, which is 0.5 at frame 15.
    EXPECT_NEAR(trim->end.get_at(15), 0.5, 1e-3);
    // This animator ended at frame 30, so its value must hold while the group goes on moving until
    // 60.
    EXPECT_NEAR(trim->end.get_at(40), 1, 1e-6);
    EXPECT_EQ(avd->composition()->animation->last_frame.get(), 60);
}

} // namespace
