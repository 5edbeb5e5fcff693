/*
 * Checks keyframes of several value types: copying them, refusing values that do not convert,
 * interpolating between two of them, and cutting the stretch between two into pieces.
 * Parameterised tests feed tables of cases to one shared body. The table-driven splitting tests
 * play the returned pieces back and compare them, sample by sample, with the uncut pair, so they
 * check the motion rather than the pieces' handles. Position keyframes have tests of their own,
 * since they hold a node with tangents and move along a curve.
 */
#include "model/animation/keyframe.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace orvanth::model;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::Point;
using D = KeyframeTransition::Descriptive;

namespace {

// Counts the signals sent while `action` runs. Within one thread the connection is direct, so a
// signal is counted before `action` returns. `listener` is declared after `count` and is therefore
// destroyed first, which ends the connection before the counter it refers to is gone.
int count_transition_signals(KeyframeBase& keyframe, const std::function<void()>& action)
{
    int count = 0;
    QObject listener;
    QObject::connect(&keyframe, &KeyframeBase::transition_changed, &listener, [&count]{ count++; });
    action();
    return count;
}

} // namespace

TEST(Keyframe, CloneCopiesTimeValueAndTransition)
{
    Keyframe<float> kf(4, 12.5f);
    KeyframeTransition custom(QPointF(0.2, 0.9), QPointF(0.4, -0.3), false);
    kf.set_transition(custom);

    auto copy = kf.clone();
    EXPECT_EQ(copy->time(), 4);
    EXPECT_EQ(copy->value(), QVariant(12.5f));
    EXPECT_EQ(copy->transition().before(), custom.before());
    EXPECT_EQ(copy->transition().after(), custom.after());
    EXPECT_FALSE(copy->transition().hold());
}

TEST(Keyframe, SettingTheSameTransitionStillReportsIt)
{
    Keyframe<int> kf(0, 1);
    // Starting from Custom, which a default keyframe does not report, shows that the Linear seen
    // below came with the signal.
    KeyframeTransition::Descriptive before = D::Custom, after = D::Custom;
    QObject::connect(&kf, &KeyframeBase::transition_changed, [&](auto b, auto a){ before = b; after = a; });
    EXPECT_EQ(count_transition_signals(kf, [&]{ kf.set_transition(kf.transition()); }), 1);
    EXPECT_EQ(before, D::Linear);
    EXPECT_EQ(after, D::Linear);

    kf.set_transition(KeyframeTransition(D::Ease, D::Overshoot));
    EXPECT_EQ(before, D::Ease);
    EXPECT_EQ(after, D::Overshoot);
}

TEST(Keyframe, SetValueConvertsOrRefuses)
{
    Keyframe<int> kf(0, 1);
    // The text "12" converts to int and is stored. Text that is not a number and an empty variant
    // are refused, and a refusal leaves the old value in place.
    EXPECT_TRUE(kf.set_value(QVariant(QStringLiteral("12"))));
    EXPECT_EQ(kf.get(), 12);
    EXPECT_FALSE(kf.set_value(QVariant(QStringLiteral("twelve"))));
    EXPECT_FALSE(kf.set_value(QVariant()));
    EXPECT_EQ(kf.get(), 12);
}

// --- Interpolation by value type ---------------------------------------------

namespace {

// `lerped` is a function so that the keyframes are built when the case runs, not when the table is
// filled. `expected` must hold the exact value type, as same_value() compares types first.
struct LerpCase
{
    const char* name;
    std::function<QVariant()> lerped;
    QVariant expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then show the case's name instead of raw bytes.
void PrintTo(const LerpCase& c, std::ostream* os) { *os << c.name; }

class KeyframeLerp : public ::testing::TestWithParam<LerpCase> {};

template<class T>
QVariant lerp_at(const T& a, const T& b, double ratio)
{
    // Neither keyframe is given an easing, so the default straight one applies and the ratio acts
    // directly as the value factor.
    Keyframe<T> from(0, a);
    Keyframe<T> to(10, b);
    return QVariant::fromValue(from.lerp(to, ratio));
}

// The splitter places a cut's keyframe at the value factor of the cutting point.
template<class T>
QVariant split_value_at(const T& a, const T& b, double factor)
{
    Keyframe<T> from(0, a);
    Keyframe<T> to(10, b);
    typename Keyframe<T>::TypedKeyframeSplitter splitter(&from, &to);
    return splitter.left(QPointF(0.5, factor))->value();
}

QGradientStops stops(std::initializer_list<std::pair<double, QColor>> list)
{
    QGradientStops result;
    for ( const auto& stop : list )
        result.push_back(stop);
    return result;
}

const QGradientStops three_stops = stops({{0, Qt::black}, {0.5, Qt::red}, {1, Qt::white}});
const QGradientStops four_stops = stops({{0, Qt::white}, {0.2, Qt::blue}, {0.6, Qt::green}, {1, Qt::black}});

Bezier line(QPointF a, QPointF b)
{
    Bezier bez;
    bez.add_point(a);
    bez.add_point(b);
    return bez;
}

} // namespace

namespace {

// Stop offsets come out of the easing's cubic solution: compare them within rounding.
bool same_value(const QVariant& a, const QVariant& b)
{
    // QVariant's own comparison can convert between numeric types, so an int 1 could equal a float
    // 1. Checking the type first catches a lerp that returns the wrong one.
    if ( a.metaType() != b.metaType() )
        return false;
    if ( a.metaType() != QMetaType::fromType<QGradientStops>() )
        return a == b;
    auto sa = a.value<QGradientStops>();
    auto sb = b.value<QGradientStops>();
    if ( sa.size() != sb.size() )
        return false;
    for ( int i = 0; i < sa.size(); i++ )
        if ( std::abs(sa[i].first - sb[i].first) > 1e-9 || sa[i].second != sb[i].second )
            return false;
    return true;
}

} // namespace

TEST_P(KeyframeLerp, InterpolatesByTheTypesRule)
{
    const auto& p = GetParam();
    QVariant actual = p.lerped();
    EXPECT_TRUE(same_value(actual, p.expected)) << actual.toString().toStdString();
}

// Integers drop the fraction: 0 to 3 at 0.5 is 1.5 and gives 1; 0 to -3 gives -1, where rounding
// down would give -2. Colours mix per channel, alpha included, so opaque red and transparent blue
// meet at (0.5, 0, 0.5, 0.5). Stop lists of equal length blend pairwise, offsets 0 and 0.2 giving
// 0.1. Lists of different length are not blended: the start's list stands at 0.99 and the end's
// takes over at 1. Bezier points blend pairwise too: (0, 0) and (0, 10) give (0, 5).
INSTANTIATE_TEST_SUITE_P(Types, KeyframeLerp, ::testing::Values(
    LerpCase{"IntTruncatesUp", []{ return lerp_at(0, 3, 0.5); }, QVariant(1)},
    LerpCase{"IntTruncatesTowardZero", []{ return lerp_at(0, -3, 0.5); }, QVariant(-1)},
    LerpCase{"IntSplitterTruncates", []{ return split_value_at(0, 3, 0.5); }, QVariant(1)},
    LerpCase{"Float", []{ return lerp_at(2.f, 4.f, 0.25); }, QVariant(2.5f)},
    LerpCase{"Size", []{ return lerp_at(QSizeF(10, 0), QSizeF(20, 40), 0.5); }, QVariant(QSizeF(15, 20))},
    LerpCase{"Vector", []{ return lerp_at(QVector2D(100, 50), QVector2D(200, 150), 0.5); },
             QVariant(QVector2D(150, 100))},
    LerpCase{"ColourWithAlpha", []{ return lerp_at(QColor(Qt::red), QColor(0, 0, 255, 0), 0.5); },
             QVariant(QColor::fromRgbF(0.5, 0, 0.5, 0.5))},
    LerpCase{"ColourSplitter", []{ return split_value_at(QColor(Qt::red), QColor(0, 0, 255, 0), 0.5); },
             QVariant(QColor::fromRgbF(0.5, 0, 0.5, 0.5))},
    LerpCase{"StopsSameLength", []{ return lerp_at(three_stops, stops({{0.2, Qt::white}, {0.5, Qt::blue}, {1, Qt::black}}), 0.5); },
             QVariant::fromValue(stops({{0.1, QColor::fromRgbF(0.5, 0.5, 0.5)}, {0.5, QColor::fromRgbF(0.5, 0, 0.5)},
                                        {1, QColor::fromRgbF(0.5, 0.5, 0.5)}}))},
    LerpCase{"StopsOfOtherLengthBeforeTheEnd", []{ return lerp_at(three_stops, four_stops, 0.99); },
             QVariant::fromValue(three_stops)},
    LerpCase{"StopsOfOtherLengthAtTheEnd", []{ return lerp_at(three_stops, four_stops, 1); },
             QVariant::fromValue(four_stops)},
    LerpCase{"Bezier", []{ return lerp_at(line({0, 0}, {10, 0}), line({0, 10}, {20, 0}), 0.5); },
             QVariant::fromValue(line({0, 5}, {15, 0}))}
), [](const auto& info) { return std::string(info.param.name); });

// --- Splitting -----------------------------------------------------------------

namespace {

// The value of a float animation given by time-sorted keyframes.
float animated_value(const std::vector<const Keyframe<float>*>& keys, double time)
{
    if ( time <= keys.front()->time() )
        return keys.front()->get();
    // Picks the first pair whose end reaches `time`. Times must rise strictly, since the ratio
    // divides by the gap between neighbours. A time shared by two pieces is read at ratio 1 of the
    // earlier one, where a hold already gives its end value.
    for ( std::size_t i = 0; i + 1 < keys.size(); i++ )
    {
        const auto* a = keys[i];
        const auto* b = keys[i + 1];
        if ( time <= b->time() )
            return a->lerp(*b, (time - a->time()) / (b->time() - a->time()));
    }
    return keys.back()->get();
}

// The result borrows from `keys`, so the pieces have to outlive it. EXPECT is used because
// GoogleTest's ASSERT macros need a function that returns void.
std::vector<const Keyframe<float>*> typed(const std::vector<std::unique_ptr<KeyframeBase>>& keys)
{
    std::vector<const Keyframe<float>*> result;
    for ( const auto& key : keys )
    {
        auto typed_key = dynamic_cast<const Keyframe<float>*>(key.get());
        EXPECT_NE(typed_key, nullptr);
        result.push_back(typed_key);
    }
    return result;
}

struct SplitCase
{
    const char* name;
    KeyframeTransition transition;
    // Parameters along the easing curve, not time ratios: on an eased curve 0.4 need not be 40% of
    // the time.
    std::vector<double> cuts;
    std::size_t keyframes;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class KeyframeSplit : public ::testing::TestWithParam<SplitCase> {};

} // namespace

TEST_P(KeyframeSplit, KeepsTheAnimation)
{
    const auto& p = GetParam();
    Keyframe<float> start(0, 0);
    Keyframe<float> end(10, 100);
    start.set_transition(p.transition);
    end.set_transition(KeyframeTransition(D::Fast));

    auto pieces = start.split(&end, p.cuts);
    ASSERT_EQ(pieces.size(), p.keyframes);
    auto keys = typed(pieces);

    EXPECT_EQ(keys.front()->time(), 0);
    EXPECT_EQ(keys.front()->get(), 0);
    EXPECT_EQ(keys.back()->time(), 10);
    EXPECT_EQ(keys.back()->get(), 100);
    // The copy of the end keyframe keeps its own easing.
    EXPECT_EQ(keys.back()->transition().before(), end.transition().before());

    for ( std::size_t i = 0; i + 1 < keys.size(); i++ )
        EXPECT_LT(keys[i]->time(), keys[i + 1]->time());

    const std::vector<const Keyframe<float>*> uncut = {&start, &end};
    // Steps of 0.25 are exact in binary, so the loop does reach 10 and compares 41 samples, both
    // ends included.
    for ( double time = 0; time <= 10; time += 0.25 )
        EXPECT_NEAR(animated_value(keys, time), animated_value(uncut, time), 1e-3) << "at " << time;
}

INSTANTIATE_TEST_SUITE_P(Cuts, KeyframeSplit, ::testing::Values(
    SplitCase{"OneCutInEase", KeyframeTransition(D::Ease), {0.3}, 3},
    SplitCase{"TwoCutsInOvershoot", KeyframeTransition(D::Overshoot), {0.2, 0.7}, 4},
    SplitCase{"ThreeCutsInCustom", KeyframeTransition(QPointF(0.1, 0.9), QPointF(0.6, -0.4)), {0.25, 0.5, 0.9}, 5},
    SplitCase{"CutAtZeroIsIgnored", KeyframeTransition(D::Ease), {1e-13, 0.5}, 3},
    SplitCase{"HoldIgnoresCuts", KeyframeTransition(D::Hold), {0.3, 0.6}, 2},
    SplitCase{"NoCutsKeepsBothEnds", KeyframeTransition(D::Ease), {}, 2},
    SplitCase{"OnlyCutsAtZeroKeepBothEnds", KeyframeTransition(D::Ease), {0, 1e-13}, 2},
    SplitCase{"CutsGoingBackAreSkipped", KeyframeTransition(D::Ease), {0.6, 0.4}, 3},
    SplitCase{"CutAtTheEndIsSkipped", KeyframeTransition(D::Ease), {0.5, 1}, 3}
), [](const auto& info) { return std::string(info.param.name); });

TEST(Keyframe, SplitPlacesTheCutOnTheCurve)
{
    Keyframe<float> start(4, 10);
    Keyframe<float> end(14, 60);
    start.set_transition(KeyframeTransition(D::Ease, D::Fast));

    auto pieces = start.split(&end, {0.4});
    ASSERT_EQ(pieces.size(), 3u);
    // With handles (1/3, 0) and (5/6, 2/3) the easing curve is at (0.448, 0.256) for parameter
    // 0.4. The cut therefore lies at time 4 + 10 * 0.448 = 8.48, not at 8, and its value is 10 +
    // 50 * 0.256 = 22.8.
    QPointF cut = start.transition().bezier().solve(0.4);
    EXPECT_NEAR(pieces[1]->time(), 4 * (1 - cut.x()) + 14 * cut.x(), 1e-9);
    EXPECT_NEAR(pieces[1]->value().toFloat(), 10 + 50 * cut.y(), 1e-4);
}

// --- Position keyframes --------------------------------------------------------

TEST(PositionKeyframe, PlainPointMovesTheWholeNode)
{
    // Tangents are absolute positions, so moving the node from (0, 0) to (1, 1) has to shift them
    // by the same amount: (-1, 0) becomes (0, 1) and (1, 0) becomes (2, 1). Leaving them behind
    // would bend the path.
    Keyframe<QPointF> kf(0, Point(QPointF(0, 0), QPointF(-1, 0), QPointF(1, 0)));
    EXPECT_FALSE(kf.linear());
    EXPECT_TRUE(kf.set_value(QVariant(QPointF(1, 1))));
    EXPECT_EQ(kf.point().pos, QPointF(1, 1));
    EXPECT_EQ(kf.point().tan_in, QPointF(0, 1));
    EXPECT_EQ(kf.point().tan_out, QPointF(2, 1));
    EXPECT_EQ(kf.value(), QVariant(QPointF(1, 1)));

    // A full Point replaces the position and the tangents together. This one is given no tangents
    // of its own, so the keyframe turns linear.
    EXPECT_TRUE(kf.set_value(QVariant::fromValue(Point(QPointF(5, 5)))));
    EXPECT_TRUE(kf.linear());
    EXPECT_FALSE(kf.set_value(QVariant(QStringLiteral("somewhere"))));
    EXPECT_EQ(kf.point().pos, QPointF(5, 5));
}

TEST(PositionKeyframe, MovesAtConstantSpeedAlongTheMotionPath)
{
    Keyframe<QPointF> straight_a(0, QPointF(0, 0));
    Keyframe<QPointF> straight_b(10, QPointF(100, 0));
    EXPECT_EQ(straight_a.lerp(straight_b, 0.5), QPointF(50, 0));

    // Halfway in time is halfway along the curve, not the curve's point at t = 0.5 (50, 18.75).
    Keyframe<QPointF> curved_a(0, Point(QPointF(0, 0), QPointF(0, 0), QPointF(0, 50)));
    QPointF mid = curved_a.lerp(straight_b, 0.5);
    EXPECT_NEAR(mid.x(), 45.17, 0.01);
    EXPECT_NEAR(mid.y(), 19.88, 0.01);
}

TEST(PositionKeyframe, CloneKeepsTheNodeAndTheEasing)
{
    Keyframe<QPointF> kf(3, Point(QPointF(1, 2), QPointF(0, 2), QPointF(4, 4), orvanth::math::bezier::Smooth));
    kf.set_transition(KeyframeTransition(D::Ease));
    auto copy = kf.clone();
    // value() yields the position alone, so the copy is cast back to its own type to reach the
    // tangents.
    auto point_copy = dynamic_cast<Keyframe<QPointF>*>(copy.get());
    ASSERT_NE(point_copy, nullptr);
    EXPECT_EQ(point_copy->point(), kf.point());
    EXPECT_FALSE(point_copy->linear());
    EXPECT_EQ(point_copy->transition().before(), kf.transition().before());
}

namespace {

struct PointSplitCase
{
    const char* name;
    Point start;
    Point end;
    KeyframeTransition transition;
    std::vector<double> cuts;
};

void PrintTo(const PointSplitCase& c, std::ostream* os) { *os << c.name; }

class PositionKeyframeSplit : public ::testing::TestWithParam<PointSplitCase> {};

QPointF position_at(const std::vector<const Keyframe<QPointF>*>& keys, double time)
{
    for ( std::size_t i = 0; i + 1 < keys.size(); i++ )
    {
        const auto* a = keys[i];
        const auto* b = keys[i + 1];
        if ( time <= b->time() )
            return a->lerp(*b, (time - a->time()) / (b->time() - a->time()));
    }
    return keys.back()->get();
}

} // namespace

// Cut keyframes lie where the uncut position is at their time, and the pieces follow it.
TEST_P(PositionKeyframeSplit, KeepsTheMotion)
{
    const auto& p = GetParam();
    Keyframe<QPointF> start(0, p.start);
    Keyframe<QPointF> end(10, p.end);
    start.set_transition(p.transition);

    auto pieces = start.split(&end, p.cuts);
    // The cuts in this table lie inside the curve and in rising order, so none is dropped and the
    // count is exact.
    ASSERT_EQ(pieces.size(), p.cuts.size() + 2);
    std::vector<const Keyframe<QPointF>*> keys;
    for ( const auto& piece : pieces )
    {
        keys.push_back(dynamic_cast<const Keyframe<QPointF>*>(piece.get()));
        ASSERT_NE(keys.back(), nullptr);
    }
    EXPECT_EQ(keys.front()->get(), p.start.pos);
    EXPECT_EQ(keys.back()->get(), p.end.pos);

    const std::vector<const Keyframe<QPointF>*> uncut = {&start, &end};
    for ( double time = 0; time <= 10; time += 0.5 )
    {
        QPointF expected = position_at(uncut, time);
        QPointF actual = position_at(keys, time);
        // Both sides measure lengths with sampled chords: allow for their difference.
        EXPECT_NEAR(actual.x(), expected.x(), 0.5) << "at " << time;
        EXPECT_NEAR(actual.y(), expected.y(), 0.5) << "at " << time;
    }
}

// A tangent at either end bends the path, hence cases curved at the start, at both ends and only
// at the end. StraightEase tests the easing without a curve, and CurvedLinear the constant speed
// along a curve without an easing; the other two combine them.
INSTANTIATE_TEST_SUITE_P(Paths, PositionKeyframeSplit, ::testing::Values(
    PointSplitCase{"StraightEase", Point(QPointF(0, 0)), Point(QPointF(100, 50)), KeyframeTransition(D::Ease), {0.5}},
    PointSplitCase{"CurvedLinear", Point(QPointF(0, 0), QPointF(0, 0), QPointF(0, 50)), Point(QPointF(100, 0)),
                   KeyframeTransition(), {0.5}},
    PointSplitCase{"CurvedEaseTwoCuts", Point(QPointF(0, 0), QPointF(-10, 0), QPointF(30, 80)),
                   Point(QPointF(100, 0), QPointF(90, -60), QPointF(120, 0)), KeyframeTransition(D::Ease, D::Fast),
                   {0.3, 0.8}},
    PointSplitCase{"OnlyTheEndIsCurved", Point(QPointF(0, 0)), Point(QPointF(100, 0), QPointF(60, 60), QPointF(100, 0)),
                   KeyframeTransition(D::Ease), {0.5}}
), [](const auto& info) { return std::string(info.param.name); });
