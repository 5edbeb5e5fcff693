/*
 * Pins down the easing between two keyframes: a cubic curve from (0, 0) to (1, 1) with two
 * handles, plus a hold flag that keeps the start value until the end. Time is the x axis and value
 * the y axis, and y may leave the range 0 to 1. Tables of cases check the presets, the naming of a
 * handle by its shape, and the factor given for a time ratio. Splitting is then checked by
 * evaluating both halves with that same factor function and scaling them back onto the uncut
 * curve.
 */
#include "model/animation/keyframe_transition.hpp"

#include <QMetaEnum>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using orvanth::model::KeyframeTransition;
using D = KeyframeTransition::Descriptive;

namespace {

constexpr double tolerance = 1e-9;

void expect_point(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// --- Presets -------------------------------------------------------------

struct PresetCase
{
    const char* name;
    D preset;
    QPointF before;
    QPointF after;
};

void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

class TransitionPreset : public ::testing::TestWithParam<PresetCase> {};

} // namespace

TEST_P(TransitionPreset, SetsHandlesAndIsRecognised)
{
    const auto& p = GetParam();
    KeyframeTransition tr(p.preset);
    expect_point(tr.before(), p.before);
    expect_point(tr.after(), p.after);
    EXPECT_FALSE(tr.hold());
    // The handles written by a preset must read back as that same preset, on both sides.
    EXPECT_EQ(tr.before_descriptive(), p.preset);
    EXPECT_EQ(tr.after_descriptive(), p.preset);
}

// Each pair is symmetric about the middle of the unit square: after is (1, 1) minus before, as in
// Overshoot with (2/3, -1/3) and (1/3, 4/3). Linear puts its handles at thirds of the diagonal,
// unlike a default transition, whose handles sit on the end points.
INSTANTIATE_TEST_SUITE_P(Presets, TransitionPreset, ::testing::Values(
    PresetCase{"Linear", D::Linear, {1. / 3., 1. / 3.}, {2. / 3., 2. / 3.}},
    PresetCase{"Ease", D::Ease, {1. / 3., 0}, {2. / 3., 1}},
    PresetCase{"Fast", D::Fast, {1. / 6., 1. / 3.}, {5. / 6., 2. / 3.}},
    PresetCase{"Overshoot", D::Overshoot, {2. / 3., -1. / 3.}, {1. / 3., 4. / 3.}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(KeyframeTransition, DefaultIsStraightAndLinear)
{
    KeyframeTransition tr;
    EXPECT_EQ(tr.before(), QPointF(0, 0));
    EXPECT_EQ(tr.after(), QPointF(1, 1));
    EXPECT_FALSE(tr.hold());
    EXPECT_EQ(tr.before_descriptive(), D::Linear);
    EXPECT_EQ(tr.after_descriptive(), D::Linear);
    // With the handles on the end points, x and y are both 3t² - 2t³. They stay equal, so the
    // factor is the ratio, although the curve parameter differs from it: at t = 0.25 both are
    // 0.15625.
    for ( double r : {0.01, 0.25, 0.5, 0.8, 0.99} )
        EXPECT_NEAR(tr.lerp_factor(r), r, tolerance) << r;
}

TEST(KeyframeTransition, HoldKeepsHandlesAndTheLastSideDecidesTheFlag)
{
    KeyframeTransition hold(D::Hold);
    EXPECT_TRUE(hold.hold());
    EXPECT_EQ(hold.before(), QPointF(0, 0));
    EXPECT_EQ(hold.after(), QPointF(1, 1));
    EXPECT_EQ(hold.before_descriptive(), D::Hold);

    // The after side settles the hold flag: Hold followed by Linear ends without a hold, Linear
    // followed by Hold ends with one.
    EXPECT_FALSE(KeyframeTransition(D::Hold, D::Linear).hold());
    EXPECT_TRUE(KeyframeTransition(D::Linear, D::Hold).hold());

    // Custom only clears the flag.
    KeyframeTransition custom(QPointF(0.2, 0.7), QPointF(0.4, 0.1), true);
    custom.set_after_descriptive(D::Custom);
    EXPECT_FALSE(custom.hold());
    EXPECT_EQ(custom.before(), QPointF(0.2, 0.7));
    EXPECT_EQ(custom.after(), QPointF(0.4, 0.1));

    // Values outside the enumeration change nothing.
    KeyframeTransition ease(D::Ease);
    ease.set_before_descriptive(D(6));
    ease.set_after_descriptive(D(-1));
    expect_point(ease.before(), QPointF(1. / 3., 0));
    expect_point(ease.after(), QPointF(2. / 3., 1));
}

// --- Classification by shape --------------------------------------------

namespace {

struct ShapeCase
{
    const char* name;
    QPointF handle;
    bool before_side;
    D expected;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class TransitionShape : public ::testing::TestWithParam<ShapeCase> {};

} // namespace

TEST_P(TransitionShape, IsClassifiedByItsShape)
{
    const auto& p = GetParam();
    KeyframeTransition tr;
    if ( p.before_side )
    {
        tr.set_before(p.handle);
        EXPECT_EQ(tr.before_descriptive(), p.expected);
    }
    else
    {
        tr.set_after(p.handle);
        EXPECT_EQ(tr.after_descriptive(), p.expected);
    }
}

// A before handle on the diagonal is Linear, at y = 0 Ease, at y < 0 Overshoot, above the diagonal
// Fast, and otherwise Custom. The after handle mirrors this, with y = 1 and y > 1 for the axis and
// below the diagonal for above it. The diagonal wins over Ease: the default handles (0, 0) and (1,
// 1) meet both rules and count as Linear.
INSTANTIATE_TEST_SUITE_P(Shapes, TransitionShape, ::testing::Values(
    ShapeCase{"BeforeOnDiagonal", {0.4, 0.4}, true, D::Linear},
    ShapeCase{"BeforeOnAxis", {0.9, 0}, true, D::Ease},
    ShapeCase{"BeforeBelowAxis", {0.1, -0.01}, true, D::Overshoot},
    ShapeCase{"BeforeAboveDiagonal", {0.2, 0.9}, true, D::Fast},
    ShapeCase{"BeforeBetween", {0.6, 0.2}, true, D::Custom},
    ShapeCase{"AfterOnDiagonal", {0.7, 0.7}, false, D::Linear},
    ShapeCase{"AfterAtTop", {0.1, 1}, false, D::Ease},
    ShapeCase{"AfterAboveTop", {0.9, 1.01}, false, D::Overshoot},
    ShapeCase{"AfterBelowDiagonal", {0.8, 0.1}, false, D::Fast},
    ShapeCase{"AfterBetween", {0.3, 0.8}, false, D::Custom}
), [](const auto& info) { return std::string(info.param.name); });

// --- Handles -------------------------------------------------------------

TEST(KeyframeTransition, SettersKeepTimeRatiosInTheUnitRange)
{
    KeyframeTransition tr;
    // Only x is limited to 0..1, which keeps time from running backwards along the curve; y stays
    // free so that a curve can overshoot. So (1.5, 2) becomes (1, 2), and further down a NaN time
    // becomes 0.
    tr.set_before(QPointF(1.5, 2));
    EXPECT_EQ(tr.before(), QPointF(1, 2));
    EXPECT_EQ(tr.before_descriptive(), D::Fast);

    tr.set_after(QPointF(-0.2, 0.5));
    EXPECT_EQ(tr.after(), QPointF(0, 0.5));

    tr.set_handles(QPointF(std::nan(""), -3), QPointF(7, 5));
    EXPECT_EQ(tr.before(), QPointF(0, -3));
    EXPECT_EQ(tr.after(), QPointF(1, 5));

    // Only the setters clamp.
    KeyframeTransition raw(QPointF(-1, 0), QPointF(2, 1));
    EXPECT_EQ(raw.before(), QPointF(-1, 0));
    EXPECT_EQ(raw.after(), QPointF(2, 1));
}

TEST(KeyframeTransition, HoldOnAndOffGivesTheSameCurveBack)
{
    KeyframeTransition tr(QPointF(0.3, 0.9), QPointF(0.6, -0.2));
    KeyframeTransition original = tr;
    // The hold is a flag beside the handles: switching it on hides the curve without erasing it,
    // so switching it off must give back the same handles and factors.
    tr.set_hold(true);
    EXPECT_EQ(tr.lerp_factor(0.4), 0);
    tr.set_hold(false);
    EXPECT_EQ(tr.before(), original.before());
    EXPECT_EQ(tr.after(), original.after());
    for ( double r : {0.1, 0.4, 0.7} )
        EXPECT_EQ(tr.lerp_factor(r), original.lerp_factor(r));
}

// --- Evaluation ----------------------------------------------------------

namespace {

struct FactorCase
{
    const char* name;
    KeyframeTransition transition;
    double ratio;
    double factor;
};

void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.name; }

class TransitionFactor : public ::testing::TestWithParam<FactorCase> {};

KeyframeTransition held() { return KeyframeTransition(D::Hold); }

} // namespace

TEST_P(TransitionFactor, GivesTheValueFactor)
{
    const auto& p = GetParam();
    EXPECT_NEAR(p.transition.lerp_factor(p.ratio), p.factor, tolerance);
}

// Ease has x(t) = t, so its factor is 3r² - 2r³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
// Ratios outside 0..1 give the end values 0 and 1, even for Overshoot. A hold gives 0 until the
// ratio is very close to 1: 0.99998 is 2e-5 short and still gives 0, 0.999995 is 5e-6 short and
// already gives 1.
INSTANTIATE_TEST_SUITE_P(Factors, TransitionFactor, ::testing::Values(
    FactorCase{"EaseQuarter", KeyframeTransition(D::Ease), 0.25, 0.15625},
    FactorCase{"EaseHalf", KeyframeTransition(D::Ease), 0.5, 0.5},
    FactorCase{"EaseThreeQuarters", KeyframeTransition(D::Ease), 0.75, 0.84375},
    FactorCase{"LinearPresetIsStraight", KeyframeTransition(D::Linear), 0.3, 0.3},
    FactorCase{"BeforeStartIsZero", KeyframeTransition(D::Overshoot), -0.5, 0},
    FactorCase{"AfterEndIsOne", KeyframeTransition(D::Overshoot), 1.5, 1},
    FactorCase{"HoldMidway", held(), 0.5, 0},
    FactorCase{"HoldJustBeforeEnd", held(), 0.99998, 0},
    FactorCase{"HoldWithinFloatToleranceOfEnd", held(), 0.999995, 1},
    FactorCase{"HoldAtEnd", held(), 1, 1},
    FactorCase{"HoldPastEnd", held(), 3, 1}
), [](const auto& info) { return std::string(info.param.name); });

TEST(KeyframeTransition, EaseIsSlowAtTheStart)
{
    KeyframeTransition ease(D::Ease);
    for ( double r : {0.05, 0.1, 0.2} )
        EXPECT_LT(ease.lerp_factor(r), r);
}

TEST(KeyframeTransition, OvershootIsNotClamped)
{
    KeyframeTransition tr;
    tr.set_after_descriptive(D::Overshoot);
    // With only the after handle overshooting, x = t² and y = 4t² - 3t³, so at x = 0.9 the factor
    // is about 1.039.
    EXPECT_GT(tr.lerp_factor(0.9), 1);

    tr.set_before_descriptive(D::Overshoot);
    EXPECT_LT(tr.lerp_factor(0.1), 0);
}

TEST(KeyframeTransition, BezierParameterOfAHoldStaysAtTheStart)
{
    KeyframeTransition hold(D::Hold);
    // Unlike lerp_factor(), which gives 1 at the end of a hold, the curve parameter stays 0 even
    // at ratio 1.
    EXPECT_EQ(hold.bezier_parameter(1), 0);
    EXPECT_EQ(hold.bezier_parameter(0.5), 0);

    KeyframeTransition ease(D::Ease);
    EXPECT_EQ(ease.bezier_parameter(-1), 0);
    EXPECT_EQ(ease.bezier_parameter(2), 1);
    // The Ease curve has x(t) = t.
    EXPECT_NEAR(ease.bezier_parameter(0.3), 0.3, tolerance);
}

// --- Splitting -----------------------------------------------------------

TEST(KeyframeTransition, SplitAtTheEndsCopiesTheCurve)
{
    KeyframeTransition tr(QPointF(0.2, 0.6), QPointF(0.9, 0.3));

    // split_t() takes the curve parameter, whereas split() takes a time ratio. A cut at either end
    // leaves one half without length; that half gets the default handles and the other keeps the
    // original ones.
    auto at_start = tr.split_t(0);
    EXPECT_EQ(at_start.first.before(), QPointF(0, 0));
    EXPECT_EQ(at_start.first.after(), QPointF(1, 1));
    EXPECT_EQ(at_start.second.before(), tr.before());
    EXPECT_EQ(at_start.second.after(), tr.after());

    auto at_end = tr.split_t(1);
    EXPECT_EQ(at_end.first.before(), tr.before());
    EXPECT_EQ(at_end.first.after(), tr.after());
    EXPECT_EQ(at_end.second.before(), QPointF(0, 0));
    EXPECT_EQ(at_end.second.after(), QPointF(1, 1));
}

TEST(KeyframeTransition, SplitOfAHoldGivesTwoHolds)
{
    // The hold takes precedence over the handles and over the rule for cuts at the ends: both
    // halves get default handles, where cutting a moving curve at 0 would copy these custom ones
    // into the second half.
    KeyframeTransition tr(QPointF(0.2, 0.6), QPointF(0.9, 0.3), true);
    for ( double t : {0.0, 0.3, 1.0} )
    {
        auto halves = tr.split_t(t);
        for ( const auto& half : {halves.first, halves.second} )
        {
            EXPECT_TRUE(half.hold());
            EXPECT_EQ(half.before(), QPointF(0, 0));
            EXPECT_EQ(half.after(), QPointF(1, 1));
        }
    }
}

namespace {

// The keyframe tests have a type of the same name; the unnamed namespace keeps the two apart if
// both are linked into one program.
struct SplitCase
{
    const char* name;
    KeyframeTransition transition;
    double ratio;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class TransitionSplit : public ::testing::TestWithParam<SplitCase> {};

} // namespace

// Both halves, scaled back into the cut's boxes, must give the uncut easing.
TEST_P(TransitionSplit, HalvesReproduceTheCurve)
{
    const auto& p = GetParam();
    const auto& tr = p.transition;
    auto halves = tr.split(p.ratio);
    EXPECT_FALSE(halves.first.hold());
    EXPECT_FALSE(halves.second.hold());

    double x = p.ratio;
    // The cut (x, y) sets the size of each half's box. With Ease cut at 0.5 and s = 0.5, the first
    // half has to give 0.3125, as 0.5 * 0.3125 = 0.15625 is the uncut factor at 0.25. The second
    // has to give 0.6875, as 0.5 + 0.5 * 0.6875 = 0.84375 is the one at 0.75.
    double y = tr.lerp_factor(x);
    for ( double s : {0.1, 0.35, 0.5, 0.8, 0.95} )
    {
        double r1 = x * s;
        EXPECT_NEAR(y * halves.first.lerp_factor(s), tr.lerp_factor(r1), 1e-7) << "first half at " << r1;
        double r2 = x + (1 - x) * s;
        EXPECT_NEAR(y + (1 - y) * halves.second.lerp_factor(s), tr.lerp_factor(r2), 1e-7)
            << "second half at " << r2;
    }
}

INSTANTIATE_TEST_SUITE_P(Splits, TransitionSplit, ::testing::Values(
    SplitCase{"DefaultHalf", KeyframeTransition(), 0.5},
    SplitCase{"DefaultEarly", KeyframeTransition(), 0.1},
    SplitCase{"EaseHalf", KeyframeTransition(D::Ease), 0.5},
    SplitCase{"EaseLate", KeyframeTransition(D::Ease), 0.85},
    SplitCase{"Fast", KeyframeTransition(D::Fast), 0.3},
    SplitCase{"EaseInFastOut", KeyframeTransition(D::Ease, D::Fast), 0.6},
    SplitCase{"CustomHandles", KeyframeTransition(QPointF(0.1, 0.8), QPointF(0.7, 0.4)), 0.45}
), [](const auto& info) { return std::string(info.param.name); });

TEST(KeyframeTransition, SplitOfTheDefaultStaysStraight)
{
    auto halves = KeyframeTransition().split(0.5);
    for ( const auto& half : {halves.first, halves.second} )
        for ( double r : {0.2, 0.5, 0.9} )
            EXPECT_NEAR(half.lerp_factor(r), r, tolerance);
}

// An overshooting curve cut where its value is back at 0 or 1 has a half with no
// value change; its handles must stay finite and inside the curve's own range.
TEST(KeyframeTransition, SplitWhereOvershootCrossesItsEndValuesStaysFinite)
{
    KeyframeTransition tr(D::Overshoot);
    // y(t) = t (-1 + 6t - 4t²): zero at (3 - √5) / 4, and one at the mirrored parameter.
    double zero_t = (3 - std::sqrt(5.)) / 4;
    // At these cuts, about 0.191 and 0.809, one half starts and ends at the same value. Scaling
    // handles to that half's height would mean dividing by zero or by a mere rounding error. The
    // limit 4/3 is the largest y among the preset's own handles.
    for ( double t : {zero_t, 1 - zero_t} )
    {
        auto halves = tr.split_t(t);
        for ( const auto& half : {halves.first, halves.second} )
        {
            for ( const QPointF& handle : {half.before(), half.after()} )
            {
                EXPECT_TRUE(std::isfinite(handle.x()) && std::isfinite(handle.y())) << t;
                EXPECT_LE(std::abs(handle.y()), 4. / 3. + tolerance) << t;
                EXPECT_LE(std::abs(handle.x()), 1 + tolerance) << t;
            }
        }
    }
}

// --- Meta-type ------------------------------------------------------------

TEST(KeyframeTransition, TravelsInAVariantAndNamesItsPresets)
{
    KeyframeTransition tr(D::Ease, D::Overshoot);
    QVariant v = QVariant::fromValue(tr);
    auto back = v.value<KeyframeTransition>();
    EXPECT_EQ(back.before(), tr.before());
    EXPECT_EQ(back.after(), tr.after());

    // Ties names to numbers: 0 is Hold, 2 is Ease and 5 is Custom, so inserting a preset before
    // Custom fails here.
    QMetaEnum meta = QMetaEnum::fromType<KeyframeTransition::Descriptive>();
    ASSERT_TRUE(meta.isValid());
    EXPECT_STREQ(meta.valueToKey(0), "Hold");
    EXPECT_STREQ(meta.valueToKey(2), "Ease");
    EXPECT_STREQ(meta.valueToKey(5), "Custom");
}
