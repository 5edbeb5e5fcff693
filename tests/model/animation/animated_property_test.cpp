/*
 * Drives one Animated object, built on a fresh Document, to pin down how keyframed properties
 * compute, bound, store and announce their values. Keyframes go in through set_keyframe, the
 * object's time is moved with set_time, and results are read either as the shown value (get) or
 * evaluated for a chosen time (get_at). Signal spies and the object's callback list record which
 * changes were told. The parameterised fixtures derive from the common one, so a table row
 * supplies only names, inputs and expected results. Later cases cover moving, splitting, copying,
 * the meta-object and undo.
 */
#include "model/animation/animated_property.hpp"

#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>

#include "model/animation/animated_object.hpp"
#include "model/document.hpp"

using namespace orvanth::model;
using orvanth::model::test::Animated;
using D = KeyframeTransition::Descriptive;

namespace {

class AnimatedPropertyTest : public ::testing::Test
{
protected:
    // Must stay declared before object, which takes its address; members are destroyed in reverse
    // order, so the document also outlives the object.
    Document document;
    Animated object{&document};

    /// amount: 0 at frame 0, 100 at frame 10, leaving the first keyframe with @p transition.
    void ease_amount(const KeyframeTransition& transition)
    {
        object.amount.set_keyframe(0, 0.f);
        object.amount.set_keyframe(10, 100.f);
        // A transition belongs to the keyframe that starts a segment, so easing the stretch from 0
        // to 10 means setting it on keyframe 0. The keyframe at 10 keeps the default.
        object.amount.keyframe(0)->set_transition(transition);
    }

    // Reads through AnimatableBase, so it serves any value type. Times come back in stored order
    // with duplicates kept, which lets callers check sorting and equal times in one comparison.
    std::vector<double> keyframe_times(const AnimatableBase& prop)
    {
        std::vector<double> times;
        for ( int i = 0; i < prop.keyframe_count(); i++ )
            times.push_back(prop.keyframe(i)->time());
        return times;
    }
};

// --- Values at a time ----------------------------------------------------------

struct EasingCase
{
    const char* name;
    KeyframeTransition transition;
    double time;
    float value;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would be shown as raw bytes.
void PrintTo(const EasingCase& c, std::ostream* os) { *os << c.name; }

class AnimatedEasing : public AnimatedPropertyTest, public ::testing::WithParamInterface<EasingCase> {};

// A held segment keeps the earlier keyframe's value until the next keyframe is reached. Shared by
// the easing table and the mid-transition checks.
KeyframeTransition hold() { return KeyframeTransition(D::Hold); }

} // namespace

TEST_P(AnimatedEasing, GivesTheValueAtATime)
{
    const auto& p = GetParam();
    ease_amount(p.transition);
    // Evaluated while the object is still at its starting time: get_at takes the time as an
    // argument and does not depend on the current one.
    EXPECT_NEAR(object.amount.get_at(p.time), p.value, 1e-4);

    // The same value once the time is the current one, read without interpolating.
    object.set_time(p.time);
    EXPECT_NEAR(object.amount.get(), p.value, 1e-4);
    EXPECT_NEAR(object.amount.value().toFloat(), p.value, 1e-4);
}

// Expected values are on the 0 to 100 stretch over 10 frames. The default is straight: 2.5 / 10
// gives 25. The Ease numbers fit 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, hence
// 15.625. Hold gives 0 at frame 5 but 100 exactly at frame 10, and times outside the keyframes
// take the nearest end value. The lambda turns name into the test name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Easings, AnimatedEasing, ::testing::Values(
    EasingCase{"DefaultQuarter", KeyframeTransition(), 2.5, 25},
    EasingCase{"DefaultThird", KeyframeTransition(), 10. / 3., 100. / 3.},
    EasingCase{"EaseQuarter", KeyframeTransition(D::Ease), 2.5, 15.625},
    EasingCase{"EaseHalf", KeyframeTransition(D::Ease), 5, 50},
    EasingCase{"EaseThreeQuarters", KeyframeTransition(D::Ease), 7.5, 84.375},
    EasingCase{"LinearPresetQuarter", KeyframeTransition(D::Linear), 2.5, 25},
    EasingCase{"FastHalf", KeyframeTransition(D::Fast), 5, 50},
    EasingCase{"HoldMidway", hold(), 5, 0},
    EasingCase{"HoldAtTheNextKeyframe", hold(), 10, 100},
    EasingCase{"BeforeTheFirstKeyframe", KeyframeTransition(D::Ease), -3, 0},
    EasingCase{"AtTheFirstKeyframe", KeyframeTransition(D::Ease), 0, 0},
    EasingCase{"AfterTheLastKeyframe", KeyframeTransition(D::Ease), 25, 100}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatedPropertyTest, OvershootGoesPastTheEndValueUnclamped)
{
    KeyframeTransition overshoot;
    // Only the arriving side is changed; the side leaving the first keyframe stays straight.
    overshoot.set_after_descriptive(D::Overshoot);
    ease_amount(overshoot);
    // The end value is 100, so anything above it at frame 9 shows that the eased factor may exceed
    // 1 and is not cut off before interpolating.
    EXPECT_GT(object.amount.get_at(9), 100);
}

// Integers are truncated towards zero after interpolation, and colours blend channel by channel
// including alpha.
TEST_F(AnimatedPropertyTest, ValueTypesInterpolateByTheirOwnRules)
{
    object.count.set_keyframe(0, 0);
    object.count.set_keyframe(3, 3);
    // Halfway from 0 to 3 is 1.5, which becomes 1; rounding to the nearest would give 2.
    EXPECT_EQ(object.count.get_at(1.5), 1);

    object.count.clear_keyframes();
    object.count.set_keyframe(0, 0);
    object.count.set_keyframe(3, -3);
    // The mirrored case separates truncation from flooring: -1.5 becomes -1, where flooring would
    // give -2.
    EXPECT_EQ(object.count.get_at(1.5), -1);

    object.color.set_keyframe(0, QColor(Qt::red));
    object.color.set_keyframe(2, QColor(0, 0, 255, 0));
    // Opaque red to transparent blue: red falls from 1 to 0.5, blue rises from 0 to 0.5 and alpha
    // drops from 1 to 0.5.
    EXPECT_EQ(object.color.get_at(1), QColor::fromRgbF(0.5, 0, 0.5, 0.5));
}

// --- Bounded floats ---------------------------------------------------------------

struct BoundCase
{
    const char* name;
    const char* property;
    // Kept as a variant because bounding is checked on the untyped write path; the rows mix float,
    // double and int on purpose of conversion.
    QVariant given;
    float stored;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class AnimatedBounds : public AnimatedPropertyTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(AnimatedBounds, VariantWritesAreBounded)
{
    const auto& p = GetParam();
    // The cast is unchecked, so the table may name only float properties.
    auto prop = static_cast<AnimatedProperty<float>*>(object.get_property(p.property));
    // Being out of range is no reason to refuse a value: it is accepted first and bounded when
    // stored, so -30 is valid and ends up as 330.
    EXPECT_TRUE(prop->valid_value(p.given));
    EXPECT_TRUE(prop->set_value(p.given));
    EXPECT_FLOAT_EQ(prop->get(), p.stored);

    // The variant form of set_keyframe bounds too.
    auto kf = prop->set_keyframe(5, p.given);
    // Must be an ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(kf, nullptr);
    EXPECT_FLOAT_EQ(static_cast<Keyframe<float>*>(kf)->get(), p.stored);
}

// Rotation wraps by whole turns: -30 + 360 = 330, 720 - 2 * 360 = 0, 400 - 360 = 40. Opacity is
// cut to the range 0 to 1 instead, so 1.5 becomes 1 and -2 becomes 0. A property without bounds
// keeps even 1e30, merely converted to float.
INSTANTIATE_TEST_SUITE_P(Bounds, AnimatedBounds, ::testing::Values(
    BoundCase{"WrapsNegative", "rotation", QVariant(-30.f), 330},
    BoundCase{"WrapsFullTurns", "rotation", QVariant(720.f), 0},
    BoundCase{"WrapsPastTheMaximum", "rotation", QVariant(400), 40},
    BoundCase{"ClampsAbove", "opacity", QVariant(1.5), 1},
    BoundCase{"ClampsBelow", "opacity", QVariant(-2), 0},
    BoundCase{"UnboundedByDefault", "amount", QVariant(1e30), 1e30f}
), [](const auto& info) { return std::string(info.param.name); });

// The float overload stores its argument as given, unlike the variant form, which would turn these
// two into 330 and 0. Code that passes a QVariant where it passed a float therefore changes the
// result.
TEST_F(AnimatedPropertyTest, TypedKeyframesAreNotBounded)
{
    object.rotation.set_keyframe(0, -30.f);
    object.rotation.set_keyframe(10, 720.f);
    EXPECT_EQ(object.rotation.keyframe(0)->get(), -30.f);
    EXPECT_EQ(object.rotation.keyframe(1)->get(), 720.f);
}

// Text that is no number is turned down on four routes: the validity check, the direct write, the
// keyframe write and the undoable write. A refusal must leave no keyframe, no undo step and no
// signal behind.
TEST_F(AnimatedPropertyTest, RefusedValuesChangeNothing)
{
    QSignalSpy changes(&object, &Object::property_changed);
    EXPECT_FALSE(object.count.valid_value(QStringLiteral("many")));
    EXPECT_FALSE(object.count.set_value(QStringLiteral("many")));
    // The explicit QVariant selects the untyped overload, which reports a refused value by
    // returning null.
    EXPECT_EQ(object.count.set_keyframe(3, QVariant(QStringLiteral("many"))), nullptr);
    EXPECT_FALSE(object.count.set_undoable(QStringLiteral("many")));
    EXPECT_EQ(object.count.keyframe_count(), 0);
    EXPECT_EQ(document.undo_stack().count(), 0);
    EXPECT_EQ(changes.count(), 0);
}

// --- Direct values and the current time ---------------------------------------------

TEST_F(AnimatedPropertyTest, DirectValueShowsUntilTheNextTime)
{
    ease_amount(KeyframeTransition());
    object.set_time(5);
    EXPECT_FALSE(object.amount.value_mismatch());

    // The keyframes give 50 at frame 5. The direct value replaces only what is shown, and the
    // difference is what value_mismatch reports.
    object.amount.set_value(7);
    EXPECT_TRUE(object.amount.value_mismatch());
    EXPECT_EQ(object.amount.get(), 7);
    // Asking for the current time returns the shown 7, not the 50 the keyframes would give.
    EXPECT_EQ(object.amount.value(5), QVariant(7.f));
    // Another time is still computed from the keyframes: a quarter of the way is 25.
    EXPECT_NEAR(object.amount.get_at(2.5), 25, 1e-4);

    // Setting the time to the value it already has must still evaluate the keyframes, or the
    // direct value would stay.
    object.set_time(5);
    EXPECT_FALSE(object.amount.value_mismatch());
    EXPECT_NEAR(object.amount.get(), 50, 1e-4);
}

// The callback list ends up as one entry per step: 3 from the direct write, 10 from the first
// keyframe, 10 again from the second, then 15 halfway between 10 and 20.
TEST_F(AnimatedPropertyTest, EveryChangeRunsTheCallbackWithTheNewValue)
{
    object.amount.set_value(3);
    object.amount.set_keyframe(0, 10.f);
    object.amount.set_keyframe(10, 20.f);
    object.set_time(5);
    // The second keyframe borders the stretch shown at frame 0, which is evaluated again.
    EXPECT_EQ(object.callbacks, QStringList({"3", "10", "10", "15"}));
}

// --- Changes of time that move no value -----------------------------------------------

namespace {

// Only the first point depends on x, so two triangles have the same number of points, are both
// closed, and differ in a single coordinate.
orvanth::math::bezier::Bezier triangle(double x)
{
    orvanth::math::bezier::Bezier bezier;
    bezier.add_point(QPointF(x, 0)).add_point(QPointF(10, 0)).add_point(QPointF(0, 10));
    bezier.close();
    return bezier;
}

// One value type per row: first is placed at frame 0 and held at frame 10. The two must differ, or
// crossing the last keyframe would not show as a change.
struct HeldCase
{
    const char* name;
    const char* property;
    QVariant first;
    QVariant held;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class AnimatedHeldValue : public AnimatedPropertyTest, public ::testing::WithParamInterface<HeldCase>
{
protected:
    // The cast is unchecked, so the table may name only animated properties.
    AnimatableBase* property() { return static_cast<AnimatableBase*>(object.get_property(GetParam().property)); }
};

} // namespace

// Past the last keyframe the value holds: times there tell nothing, a time back across the
// keyframe tells the value it moved to.
TEST_P(AnimatedHeldValue, TimesThatMoveNoValueTellNothing)
{
    AnimatableBase* prop = property();
    // The variant overload returns null for a value it cannot take, so this also checks that the
    // row's type suits the property.
    ASSERT_TRUE(prop->set_keyframe(0, GetParam().first));
    ASSERT_TRUE(prop->set_keyframe(10, GetParam().held));
    // Starts between the keyframes, before the spy exists, so that the move to 12 is the first
    // change counted.
    object.set_time(5);
    QSignalSpy told(&object, &Object::property_changed);

    // From a value in between to the held one: a single signal, although frame 12 is itself no
    // keyframe.
    object.set_time(12);
    EXPECT_EQ(told.count(), 1) << "crossing the keyframe";
    object.set_time(15);
    object.set_time(30);
    EXPECT_EQ(told.count(), 1) << "a held value was told";
    EXPECT_EQ(prop->value(), GetParam().held);

    object.set_time(7);
    ASSERT_EQ(told.count(), 2);
    EXPECT_NE(prop->value(), GetParam().held);
    // The signal carries the new value as its second argument, which must agree with what the
    // property then shows.
    EXPECT_EQ(told.last().at(1), prop->value());
}

// The types are compared and interpolated in their own ways, but the rule for staying silent has
// to be the same for them. The gradient row moves a stop's offset as well as its colour.
INSTANTIATE_TEST_SUITE_P(Types, AnimatedHeldValue, ::testing::Values(
    HeldCase{"Float", "amount", 0.f, 100.f},
    HeldCase{"Point", "position", QPointF(0, 0), QPointF(40, 20)},
    HeldCase{"Size", "size", QVariant::fromValue(QSizeF(1, 1)), QVariant::fromValue(QSizeF(8, 4))},
    HeldCase{"Vector", "scale", QVariant::fromValue(QVector2D(100, 100)), QVariant::fromValue(QVector2D(50, 25))},
    HeldCase{"Colour", "color", QColor(Qt::red), QColor(Qt::blue)},
    HeldCase{"GradientStops", "stops", QVariant::fromValue(QGradientStops{{0, Qt::black}, {1, Qt::white}}),
             QVariant::fromValue(QGradientStops{{0, Qt::red}, {0.5, Qt::white}})},
    HeldCase{"Path", "shape", QVariant::fromValue(triangle(0)), QVariant::fromValue(triangle(6))}
), [](const auto& info) { return std::string(info.param.name); });

// Whether the time is on a keyframe shows beside the value: landing on a keyframe and
// leaving it are told, though the value is the same on both sides.
TEST_F(AnimatedPropertyTest, LandingOnAndLeavingAKeyframeAreToldThoughTheValueHolds)
{
    // Equal values at 0, 10 and 20 make the segments up to frame 20 flat, so a signal at the times
    // used below can come only from reaching or leaving a keyframe.
    for ( double key : {0., 10., 20.} )
        object.amount.set_keyframe(key, 5.f);
    object.amount.set_keyframe(30, 9.f);
    object.set_time(2);
    // The setup has already run the callback, so its entries are dropped before counting.
    object.callbacks.clear();
    QSignalSpy told(&object, &Object::property_changed);

    // Frames 2 and 4 both lie strictly between keyframes and show 5, so nothing is told.
    object.set_time(4);
    EXPECT_EQ(told.count(), 0);
    object.set_time(10);
    EXPECT_EQ(told.count(), 1);
    // Frame 10 was on a keyframe and 11 is not: the value is still 5, but the state has changed.
    object.set_time(11);
    EXPECT_EQ(told.count(), 2);
    object.set_time(13);
    EXPECT_EQ(told.count(), 2);
    // The callback ran for the same two steps as the signal, both times with the unchanged value.
    EXPECT_EQ(object.callbacks, QStringList({"5", "5"}));
}

// Qt takes points within a millionth of a millionth of each other for equal: the stored
// value must still follow the time.
TEST_F(AnimatedPropertyTest, AValueMovingByLessThanQtsToleranceIsStillTold)
{
    object.position.set_keyframe(0, QPointF(100, 100));
    // The whole stretch spans 1e-10 on a coordinate of 100, a relative difference of 1e-12, and
    // one frame moves it by only 1e-11. Detecting changes with Qt's own point comparison would
    // leave the stored value behind.
    object.position.set_keyframe(10, QPointF(100 + 1e-10, 100));
    object.shape.set_keyframe(0, triangle(100));
    object.shape.set_keyframe(10, triangle(100 + 1e-10));
    object.set_time(2);
    QSignalSpy told(&object, &Object::property_changed);

    object.set_time(3);
    // One signal for position and one for shape.
    EXPECT_EQ(told.count(), 2);
    // Three tenths of 1e-10 is 3e-11. A value left over from frame 2 would be 100 + 2e-11.
    EXPECT_DOUBLE_EQ(object.position.get().x(), 100 + 3e-11);
    EXPECT_DOUBLE_EQ(object.shape.get()[0].pos.x(), 100 + 3e-11);
}

// Past the last keyframe the computed value is 100 at both 15 and 16, so comparing those two alone
// would suggest nothing to do. The shown 7 is what differs, and it has to be replaced and told.
TEST_F(AnimatedPropertyTest, AValueSetOffItsKeyframesGivesWayAtTheNextTimeThoughTheyHold)
{
    ease_amount(KeyframeTransition());
    object.set_time(15);
    object.amount.set_value(7);
    ASSERT_TRUE(object.amount.value_mismatch());
    QSignalSpy told(&object, &Object::property_changed);

    object.set_time(16);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(object.amount.get(), 100);
    EXPECT_FALSE(object.amount.value_mismatch());
}

// --- Setting keyframes -----------------------------------------------------------------

TEST_F(AnimatedPropertyTest, FirstKeyframeTakesOverTheValueAtAnyTime)
{
    // With a single keyframe its value holds on both sides, so a keyframe at 4 is shown at once at
    // frame 30.
    object.set_time(30);
    QSignalSpy added(&object.amount, &AnimatableBase::keyframe_added);
    // Filled in by set_keyframe: whether a new keyframe was made, and the index at which it now
    // stands.
    AnimatableBase::SetKeyframeInfo info;
    object.amount.set_keyframe(4, 12.f, &info);
    EXPECT_TRUE(info.inserted);
    EXPECT_EQ(info.position, 0);
    EXPECT_EQ(object.amount.get(), 12);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].toInt(), 0);
}

TEST_F(AnimatedPropertyTest, KeyframesStaySortedAndTimesAreReplaced)
{
    object.amount.set_keyframe(10, 1.f);
    object.amount.set_keyframe(0, 2.f);
    object.amount.set_keyframe(20, 3.f);
    object.amount.set_keyframe(15, 4.f);
    EXPECT_EQ(keyframe_times(object.amount), std::vector<double>({0, 10, 15, 20}));

    QSignalSpy updated(&object.amount, &AnimatableBase::keyframe_updated);
    AnimatableBase::SetKeyframeInfo info;
    // The time is already taken, so the existing keyframe gets the new value: inserted is false,
    // the index is 2 among 0, 10, 15, 20, the count stays at 4 and keyframe_updated is sent
    // instead of keyframe_added.
    object.amount.set_keyframe(15, 9.f, &info);
    EXPECT_FALSE(info.inserted);
    EXPECT_EQ(info.position, 2);
    EXPECT_EQ(object.amount.keyframe_count(), 4);
    EXPECT_EQ(object.amount.keyframe(2)->get(), 9);
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(AnimatedPropertyTest, ForcedKeyframeGoesAfterTheOnesAtItsTime)
{
    object.amount.set_keyframe(0, 1.f);
    object.amount.set_keyframe(10, 2.f);
    AnimatableBase::SetKeyframeInfo info;
    // The last argument forces a new keyframe where the default would overwrite the one at 10. It
    // goes after its equals, at index 2.
    object.amount.set_keyframe(10, 3.f, &info, true);
    EXPECT_TRUE(info.inserted);
    EXPECT_EQ(info.position, 2);
    EXPECT_EQ(keyframe_times(object.amount), std::vector<double>({0, 10, 10}));
    // A lookup by time gives the first of the equal keyframes, so the forced one cannot be reached
    // this way; its index comes from the info structure.
    EXPECT_EQ(object.amount.keyframe_index(10), 1);
}

namespace {

struct IndexCase
{
    const char* name;
    double time;
    int index;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class AnimatedIndex : public AnimatedPropertyTest, public ::testing::WithParamInterface<IndexCase> {};

} // namespace

TEST_P(AnimatedIndex, FindsTheKeyframeOfATime)
{
    // Forcing is needed to keep three keyframes at 10. The resulting indices are 0 for time 0, 1
    // to 3 for time 10, 4 for 20 and 5 for 30.
    for ( double time : {0., 10., 10., 10., 20., 30.} )
        object.amount.set_keyframe(time, float(time), nullptr, true);
    EXPECT_EQ(object.amount.keyframe_index(GetParam().time), GetParam().index);
}

// An exact time gives the first keyframe standing there, so 10 gives 1. Any other time gives the
// last keyframe before it, so 15 gives 3 and 99 gives 5. A time before the first keyframe gives 0,
// not -1.
INSTANTIATE_TEST_SUITE_P(Times, AnimatedIndex, ::testing::Values(
    IndexCase{"BeforeTheFirst", -5, 0},
    IndexCase{"AtTheFirst", 0, 0},
    IndexCase{"BetweenTwo", 5, 0},
    IndexCase{"FirstOfEqualTimes", 10, 1},
    IndexCase{"AfterEqualTimes", 15, 3},
    IndexCase{"AtTheLast", 30, 5},
    IndexCase{"AfterTheLast", 99, 5}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatedPropertyTest, KeyframeIndexOfNothingIsMinusOne)
{
    // Only a property without keyframes answers -1. Passing that on to keyframe() is harmless,
    // since an index out of range yields null.
    EXPECT_EQ(object.amount.keyframe_index(3), -1);
    EXPECT_EQ(object.amount.keyframe(0), nullptr);
    EXPECT_EQ(object.amount.keyframe(-1), nullptr);
}

TEST_F(AnimatedPropertyTest, ChangingAKeyframeRefreshesTheCurrentValueOnlyWhenItMatters)
{
    ease_amount(KeyframeTransition());
    object.amount.set_keyframe(20, 300.f);
    object.set_time(5);

    // A keyframe beyond the next one does not change the value at frame 5.
    object.amount.set_keyframe(20, 900.f);
    EXPECT_NEAR(object.amount.get(), 50, 1e-4);

    // The next keyframe does.
    object.amount.set_keyframe(10, 200.f);
    // Halfway from 0 to 200 is 100: the shown value follows the edit without set_time being
    // called.
    EXPECT_NEAR(object.amount.get(), 100, 1e-4);
}

// --- Removing ------------------------------------------------------------------------------

TEST_F(AnimatedPropertyTest, RemovingOutOfRangeChangesNothing)
{
    ease_amount(KeyframeTransition());
    QSignalSpy removed(&object.amount, &AnimatableBase::keyframe_removed);
    // With two keyframes, 2 is the first index past the end.
    object.amount.remove_keyframe(2);
    object.amount.remove_keyframe(-1);
    // Removal by time needs a keyframe at that time; frame 5 between 0 and 10 does not pick a
    // neighbour.
    EXPECT_FALSE(object.amount.remove_keyframe_at_time(5));
    EXPECT_EQ(object.amount.keyframe_count(), 2);
    EXPECT_EQ(removed.count(), 0);
}

TEST_F(AnimatedPropertyTest, RemovingAKeyframeUpdatesTheShownValue)
{
    object.amount.set_keyframe(0, 0.f);
    object.amount.set_keyframe(10, 100.f);
    object.amount.set_keyframe(20, 0.f);
    object.set_time(10);
    EXPECT_EQ(object.amount.get(), 100);

    // The segment now runs from 0 at frame 0 to 0 at frame 20, so frame 10 drops from 100 to 0.
    object.amount.remove_keyframe(1);
    EXPECT_EQ(object.amount.get(), 0);
    // The second half of the pair from get_at_impl is the value computed from the keyframes, so
    // this compares the stored value with a new evaluation.
    EXPECT_EQ(object.amount.get(), object.amount.get_at_impl(10).second);
}

TEST_F(AnimatedPropertyTest, ClearingReportsFromTheLastAndKeepsTheValue)
{
    object.amount.set_keyframe(0, 0.f);
    object.amount.set_keyframe(10, 100.f);
    object.amount.set_keyframe(20, 50.f);
    object.set_time(15);

    std::vector<int> order;
    // Listeners are told only after the list is empty, and indices run from last to first, so a
    // listener mirroring the list can drop entries one by one without the rest shifting.
    QObject::connect(&object.amount, &AnimatableBase::keyframe_removed, [&](int i){
        order.push_back(i);
        EXPECT_EQ(object.amount.keyframe_count(), 0);
    });
    object.amount.clear_keyframes();
    EXPECT_EQ(order, std::vector<int>({2, 1, 0}));
    EXPECT_FALSE(object.amount.animated());
    // Frame 15 lies halfway between 100 and 50. The 75 shown there becomes the static value, which
    // is then given for any time.
    EXPECT_NEAR(object.amount.get(), 75, 1e-4);
    EXPECT_NEAR(object.amount.get_at(0), 75, 1e-4);
}

TEST_F(AnimatedPropertyTest, RemovingTheLastKeyframeOneByOneLeavesItStaticAndKeyableAgain)
{
    object.amount.set_keyframe(0, 10.f);
    object.amount.set_keyframe(10, 20.f);
    object.amount.remove_keyframe(0);
    EXPECT_TRUE(object.amount.remove_keyframe_at_time(10));
    EXPECT_FALSE(object.amount.animated());
    EXPECT_FALSE(object.amount.remove_keyframe_at_time(10));
    EXPECT_EQ(object.amount.keyframe(0), nullptr);
    EXPECT_EQ(object.amount.get_at(30), object.amount.get());

    // Inserted in reverse to check that sorting still works after the list was emptied. Frame 3 is
    // halfway from 1 to 5, giving 35.
    object.amount.set_keyframe(5, 40.f);
    object.amount.set_keyframe(1, 30.f);
    EXPECT_EQ(keyframe_times(object.amount), std::vector<double>({1, 5}));
    EXPECT_NEAR(object.amount.get_at(3), 35, 1e-4);
}

// --- Moving and stretching -------------------------------------------------------------------

TEST_F(AnimatedPropertyTest, MovedKeyframeLandsAfterTheOnesAtItsTime)
{
    object.amount.set_keyframe(0, 1.f);
    object.amount.set_keyframe(10, 2.f);
    object.amount.set_keyframe(20, 3.f);
    auto moved = object.amount.keyframe(0);

    QSignalSpy updated(&object.amount, &AnimatableBase::keyframe_updated);
    // The keyframe leaves index 0 and lands behind the one already at 20. The two others shift
    // down, so all three indices are reported as updated, in ascending order.
    EXPECT_EQ(object.amount.move_keyframe(0, 20), 2);
    ASSERT_EQ(updated.count(), 3);
    for ( int i = 0; i < 3; i++ )
        EXPECT_EQ(updated[i][0].toInt(), i);
    // The same keyframe object is moved, not replaced by a copy, so pointers to it stay usable.
    EXPECT_EQ(object.amount.keyframe(2), moved);
    EXPECT_EQ(keyframe_times(object.amount), std::vector<double>({10, 20, 20}));
}

TEST_F(AnimatedPropertyTest, MoveThatKeepsTheOrderKeepsTheIndex)
{
    object.amount.set_keyframe(0, 1.f);
    object.amount.set_keyframe(10, 2.f);
    object.amount.set_keyframe(20, 3.f);
    QSignalSpy updated(&object.amount, &AnimatableBase::keyframe_updated);
    // Frame 15 is still between its neighbours at 0 and 20, so only this one keyframe is reported.
    EXPECT_EQ(object.amount.move_keyframe(1, 15), 1);
    EXPECT_EQ(updated.count(), 1);
    // Index 3 does not exist: it is handed back unchanged and no time is altered.
    EXPECT_EQ(object.amount.move_keyframe(3, 15), 3);
    EXPECT_EQ(keyframe_times(object.amount), std::vector<double>({0, 15, 20}));
}

TEST_F(AnimatedPropertyTest, MovingPastANeighbourCarriesTheEasingWithTheSegments)
{
    object.amount.set_keyframe(0, 0.f);
    object.amount.set_keyframe(10, 100.f);
    object.amount.set_keyframe(20, 50.f);
    object.amount.keyframe(0)->set_transition(KeyframeTransition(D::Linear, D::Ease));
    object.amount.keyframe(1)->set_transition(KeyframeTransition(D::Fast, D::Overshoot));

    // The keyframe at 10 moves past the one at 20.
    EXPECT_EQ(object.amount.move_keyframe(1, 30), 2);
    // Frame 0 now leads to the old successor, arriving as the moved keyframe's segment did.
    EXPECT_EQ(object.amount.keyframe(0)->transition().after(), KeyframeTransition(D::Fast, D::Overshoot).after());
    // The moved keyframe is now reached from the one at 20, so that segment arrives as the one
    // from frame 0 used to. The two arriving sides have changed places.
    EXPECT_EQ(object.amount.keyframe(1)->transition().after(), KeyframeTransition(D::Linear, D::Ease).after());
    EXPECT_EQ(keyframe_times(object.amount), std::vector<double>({0, 20, 30}));
}

TEST_F(AnimatedPropertyTest, StretchingScalesEveryTime)
{
    object.amount.set_keyframe(0, 1.f);
    object.amount.set_keyframe(10, 2.f);
    object.amount.set_keyframe(15, 3.f);
    object.set_time(5);
    QSignalSpy updated(&object.amount, &AnimatableBase::keyframe_updated);
    object.amount.stretch_time(2);
    EXPECT_EQ(keyframe_times(object.amount), std::vector<double>({0, 20, 30}));
    // The property's own time is scaled along with the keyframes, from 5 to 10, so it stays at the
    // same relative place.
    EXPECT_EQ(object.amount.time(), 10);
    EXPECT_EQ(updated.count(), 3);
}

// --- State between keyframes -----------------------------------------------------------------

TEST_F(AnimatedPropertyTest, MidTransitionAtTheEndsAndWithoutKeyframes)
{
    // Without keyframes the state still carries a usable value, the static one.
    auto none = object.amount.mid_transition(3);
    EXPECT_EQ(none.kind, AnimatableBase::MidTransition::NoKeyframes);
    EXPECT_EQ(none.value, QVariant(0.f));

    ease_amount(KeyframeTransition(D::Ease));
    auto before = object.amount.mid_transition(-1);
    EXPECT_EQ(before.kind, AnimatableBase::MidTransition::AtKeyframe);
    EXPECT_EQ(before.value, QVariant(0.f));
    // Nothing leads up to the first keyframe, so the part before is a straight line from (0, 0) to
    // (1, 1), while the part after is the keyframe's own easing.
    EXPECT_EQ(before.transition_before.before(), QPointF(0, 0));
    EXPECT_EQ(before.transition_before.after(), QPointF(1, 1));
    EXPECT_EQ(before.transition_after.before_descriptive(), D::Ease);

    auto after = object.amount.mid_transition(12);
    EXPECT_EQ(after.kind, AnimatableBase::MidTransition::AtKeyframe);
    EXPECT_EQ(after.value, QVariant(100.f));
    EXPECT_EQ(after.transition_after.before(), QPointF(0, 0));
}

TEST_F(AnimatedPropertyTest, MidTransitionSplitsTheEasing)
{
    ease_amount(KeyframeTransition(D::Ease));
    auto state = object.amount.mid_transition(2.5);
    EXPECT_EQ(state.kind, AnimatableBase::MidTransition::Between);
    EXPECT_NEAR(state.value.toFloat(), 15.625, 1e-4);
    // Frame 2.5 is a quarter of the stretch. The state has to match that cut: the part before
    // leaves as the first half does, and the part after arrives as the second half does.
    auto halves = KeyframeTransition(D::Ease).split(0.25);
    EXPECT_EQ(state.transition_before.before(), halves.first.before());
    EXPECT_EQ(state.transition_after.after(), halves.second.after());
}

// New keyframes have the straight default easing: between two of them the state
// must carry the value the animation has there, not the earlier keyframe's.
TEST_F(AnimatedPropertyTest, MidTransitionOfTheDefaultEasingGivesTheValueThere)
{
    ease_amount(KeyframeTransition());
    auto state = object.amount.mid_transition(2.5);
    EXPECT_EQ(state.kind, AnimatableBase::MidTransition::Between);
    EXPECT_NEAR(state.value.toFloat(), 25, 1e-4);

    // A held segment is the exception: there the earlier keyframe's value is the right one.
    object.amount.keyframe(0)->set_transition(hold());
    EXPECT_EQ(object.amount.mid_transition(2.5).value, QVariant(0.f));
}

// --- Copying -------------------------------------------------------------------------------------

TEST_F(AnimatedPropertyTest, AssignFromCopiesKeyframesAndTheirEasing)
{
    Animated other(&document);
    other.amount.set_keyframe(0, 5.f);
    other.amount.set_keyframe(8, 50.f);
    other.amount.keyframe(0)->set_transition(KeyframeTransition(D::Ease, D::Fast));
    // This keyframe has to disappear, since copying replaces the target's keyframes rather than
    // merging them.
    object.amount.set_keyframe(3, 1.f);

    EXPECT_TRUE(object.amount.assign_from(&other.amount));
    EXPECT_EQ(keyframe_times(object.amount), std::vector<double>({0, 8}));
    EXPECT_EQ(object.amount.keyframe(1)->get(), 50);
    EXPECT_EQ(object.amount.keyframe(0)->transition().before(), other.amount.keyframe(0)->transition().before());
    EXPECT_EQ(object.amount.keyframe(0)->transition().after(), other.amount.keyframe(0)->transition().after());

    // A static source gives its value; another type is refused.
    Animated plain(&document);
    plain.amount.set_value(42);
    EXPECT_TRUE(object.amount.assign_from(&plain.amount));
    EXPECT_FALSE(object.amount.animated());
    EXPECT_EQ(object.amount.get(), 42);
    // A float source is refused by an integer property instead of being converted.
    EXPECT_FALSE(object.count.assign_from(&plain.amount));
}

TEST_F(AnimatedPropertyTest, ClonedObjectKeepsTheMotionPath)
{
    using orvanth::math::bezier::Point;
    // The Point carries an outgoing tangent of (0, 50), which bends the path; a plain QPointF, as
    // at frame 10, gives a position without tangents. If the copy kept positions alone, both
    // comparisons below would fail.
    object.position.set_keyframe(0, QVariant::fromValue(Point(QPointF(0, 0), QPointF(0, 0), QPointF(0, 50))));
    object.position.set_keyframe(10, QPointF(100, 0));

    Animated copy(&document);
    copy.assign_from(&object);
    EXPECT_EQ(copy.position.bezier(), object.position.bezier());
    EXPECT_EQ(copy.position.get_at(5), object.position.get_at(5));
}

// --- Meta-object ---------------------------------------------------------------------------------

TEST_F(AnimatedPropertyTest, DeclaresItselfToTheMetaObject)
{
    const QMetaObject* meta = object.metaObject();
    int info = meta->indexOfClassInfo("position");
    ASSERT_GE(info, 0);
    // The declaration is stored as class info under the property's name, with the kind and value
    // type in the text.
    EXPECT_STREQ(meta->classInfo(info).value(), "property animated QPointF");
    EXPECT_EQ(object.amount.traits().type, PropertyTraits::Float);
    EXPECT_TRUE(object.amount.traits().has(PropertyTraits::Animated));
    EXPECT_TRUE(object.amount.traits().has(PropertyTraits::Visual));

    QVariant prop = object.property("amount");
    // The Qt property holds a pointer to the animated property itself, not its value, so scripts
    // reach keyframes and value through it.
    EXPECT_EQ(prop.value<AnimatableBase*>(), &object.amount);
}

TEST_F(AnimatedPropertyTest, ScriptWriteOfTheValueIsAnUndoableEdit)
{
    // Writing value through Qt's property system takes the undoable route, unlike set_value, which
    // leaves the undo stack alone.
    EXPECT_TRUE(object.amount.setProperty("value", 12.5));
    EXPECT_EQ(object.amount.get(), 12.5);
    ASSERT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), "Update amount");
    document.undo();
    EXPECT_EQ(object.amount.get(), 0);
    EXPECT_EQ(object.amount.property("keyframe_count").toInt(), 0);
    EXPECT_EQ(object.amount.property("animated").toBool(), false);
}

TEST_F(AnimatedPropertyTest, UncommittedEditsMergeIntoOneStep)
{
    // The second argument commits the edit. 1 and 2 stay open, so 3 is merged with them and closes
    // the step; 4 starts another. Undoing both gives 0, and one redo goes straight to 3.
    object.amount.set_undoable(1, false);
    object.amount.set_undoable(2, false);
    object.amount.set_undoable(3, true);
    object.amount.set_undoable(4, true);
    EXPECT_EQ(document.undo_stack().count(), 2);
    document.undo();
    document.undo();
    EXPECT_EQ(object.amount.get(), 0);
    document.redo();
    EXPECT_EQ(object.amount.get(), 3);
}
