/*
 * Checks how a placement matrix is built from, and split back into, anchor, position, scale and
 * rotation, and how frame ranges and stretched time accept, refuse and convert values. The
 * table-driven tests load a row into new objects and compare the outcome with the row's expected
 * fields. Each test owns its Document, so undo counts and signals seen in one cannot come from
 * another. The signal tests attach their spies after the setup, so that only the later edits are
 * counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include <QSignalSpy>

#include "model/animation_container.hpp"
#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"
#include "model/stretchable_time.hpp"
#include "model/transform.hpp"

using namespace orvanth::model;

namespace {

// Scales and angles are floats and rotation goes through sine and cosine, so a point turned by 90
// degrees can miss its whole-number target by a tiny amount and exact comparison could fail.
constexpr double tolerance = 1e-4;

void expect_near(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

} // namespace

struct MappingCase
{
    // Also used as the test's name suffix, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char* name;
    QPointF anchor;
    QPointF position;
    QVector2D scale;
    float rotation;
    QPointF from;
    QPointF to;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.name;
}

class TransformMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(TransformMappingTest, MapsThePoint)
{
    const MappingCase& param = GetParam();
    Document document;
    Transform transform(&document);
    transform.anchor_point.set(param.anchor);
    transform.position.set(param.position);
    transform.scale.set(param.scale);
    transform.rotation.set(param.rotation);

    expect_near(transform.transform_matrix(0).map(param.from), param.to);
}

// AllTogether fixes the order of the steps: (2, 1) less the anchor (1, 1) is (1, 0), scaled by (2,
// 3) is (2, 0), turned by 90 degrees is (0, 2), and moved by (10, 20) is (10, 22). Turning before
// scaling would end at (10, 23).
INSTANTIATE_TEST_SUITE_P(Cases, TransformMappingTest, ::testing::Values(
    MappingCase{"DefaultIsIdentity", {}, {}, {1, 1}, 0, {3, 4}, {3, 4}},
    MappingCase{"AnchorAtThePositionIsIdentity", {10, 10}, {10, 10}, {1, 1}, 0, {3, 4}, {3, 4}},
    MappingCase{"AnchorGoesToTheOrigin", {5, 0}, {}, {2, 2}, 0, {5, 0}, {0, 0}},
    MappingCase{"ScaledAboutTheAnchor", {5, 0}, {}, {2, 2}, 0, {6, 0}, {2, 0}},
    MappingCase{"RotationIsClockwiseOnScreen", {}, {}, {1, 1}, 90, {1, 0}, {0, 1}},
    MappingCase{"AllTogether", {1, 1}, {10, 20}, {2, 3}, 90, {2, 1}, {10, 22}}
), [](const auto& info) { return std::string(info.param.name); });

struct DecomposeCase
{
    const char* name;
    QTransform matrix;
    QPointF position;
    float rotation;
    QVector2D scale;
};

void PrintTo(const DecomposeCase& c, std::ostream* os)
{
    *os << c.name;
}

class TransformDecomposeTest : public ::testing::TestWithParam<DecomposeCase> {};

TEST_P(TransformDecomposeTest, StoresPositionRotationAndScale)
{
    const DecomposeCase& param = GetParam();
    Document document;
    Transform transform(&document);
    // A nonzero anchor shows that the split neither changes nor allows for it: the stored position
    // is the matrix's bare translation, such as (7, 8), so the rebuilt matrix differs from the
    // given one by the anchor's offset.
    transform.anchor_point.set(QPointF(4, 5));

    transform.set_transform_matrix(param.matrix);

    expect_near(transform.position.get(), param.position);
    EXPECT_NEAR(transform.rotation.get(), param.rotation, tolerance);
    EXPECT_NEAR(transform.scale.get().x(), param.scale.x(), tolerance);
    EXPECT_NEAR(transform.scale.get().y(), param.scale.y(), tolerance);
    EXPECT_EQ(transform.anchor_point.get(), QPointF(4, 5));
    // Setting a matrix writes the values directly and must leave no undo step behind.
    EXPECT_EQ(document.undo_stack().count(), 0);
}

// With an all-zero first column the angle can only come from the second: (0, 1) goes to (2, 0),
// which is a turn of -90 degrees with a y scale of 2. When both columns are zero there is no
// direction at all, and the angle is expected to be 0 rather than NaN.
INSTANTIATE_TEST_SUITE_P(Cases, TransformDecomposeTest, ::testing::Values(
    DecomposeCase{"TranslateRotateScale", QTransform().translate(7, 8).rotate(30).scale(2, 3), {7, 8}, 30, {2, 3}},
    DecomposeCase{"NegativeAngle", QTransform().rotate(-45), {}, -45, {1, 1}},
    DecomposeCase{"MirroredGivesNegativeYScale", QTransform().scale(2, -3), {}, 0, {2, -3}},
    DecomposeCase{"FirstColumnZeroTakesTheSecondBranch", QTransform(0, 0, 0, 2, 0, 0, 1, 1, 1), {1, 1}, -90, {0, 2}},
    DecomposeCase{"CollapsedMatrixStaysFinite", QTransform(0, 0, 0, 0, 0, 0, 5, 6, 1), {5, 6}, 0, {0, 0}}
), [](const auto& info) { return std::string(info.param.name); });

// One animated and one plain property are used, so a copy that took only current values would lose
// the two keyframes.
TEST(TransformTest, CopyTakesValuesAndKeyframes)
{
    Document document;
    Transform source(&document);
    source.position.set_keyframe(0, QPointF(1, 2));
    source.position.set_keyframe(10, QPointF(5, 6));
    source.rotation.set(12);

    Transform target(&document);
    target.copy(&source);
    EXPECT_EQ(target.position.keyframe_count(), 2);
    EXPECT_EQ(target.rotation.get(), 12);

    auto clone = source.clone_covariant();
    EXPECT_EQ(clone->position.keyframe_count(), 2);
}

TEST(AnimationContainerTest, VisibleRange)
{
    Document document;
    AnimationContainer range(&document);
    // Without a last frame no time counts as visible, not even the first frame.
    for ( FrameTime t : {-1.0, 0.0, 5.0, 100.0} )
        EXPECT_FALSE(range.time_visible(t)) << t;

    // The range includes its first frame and excludes its last: 9.5 is inside, 10 is not.
    ASSERT_TRUE(range.last_frame.set(10));
    EXPECT_TRUE(range.time_visible(0));
    EXPECT_TRUE(range.time_visible(9.5));
    EXPECT_FALSE(range.time_visible(10));
    EXPECT_FLOAT_EQ(range.duration(), 10);
}

// Starts from the range first to last, where a last of -1 means none is set, then tries one value
// on one end.
struct FrameEdit
{
    const char* name;
    float first;
    float last;
    bool set_first;
    float value;
    bool accepted;
};

void PrintTo(const FrameEdit& c, std::ostream* os)
{
    *os << c.name;
}

class AnimationContainerValidationTest : public ::testing::TestWithParam<FrameEdit> {};

TEST_P(AnimationContainerValidationTest, AcceptsOnlyAnOrderedRange)
{
    const FrameEdit& param = GetParam();
    Document document;
    AnimationContainer range(&document);
    range.last_frame.set(param.last);
    range.first_frame.set(param.first);
    // A setter can refuse by returning false, so the starting range is confirmed before the edit
    // under test.
    ASSERT_EQ(range.first_frame.get(), param.first);
    ASSERT_EQ(range.last_frame.get(), param.last);

    Property<float>& edited = param.set_first ? range.first_frame : range.last_frame;
    const float before = edited.get();
    EXPECT_EQ(edited.set(param.value), param.accepted);
    EXPECT_EQ(edited.get(), param.accepted ? param.value : before);
}

// An unset last frame puts no upper bound on the first, and -1 is the one negative last frame
// taken: it passes even with a first frame of 5, while -3 is refused.
INSTANTIATE_TEST_SUITE_P(Cases, AnimationContainerValidationTest, ::testing::Values(
    FrameEdit{"FirstPastLastRefused", 0, 10, true, 12, false},
    FrameEdit{"FirstAtLastRefused", 0, 10, true, 10, false},
    FrameEdit{"NegativeFirstRefused", 0, 10, true, -2, false},
    FrameEdit{"FirstWithoutLastAccepted", 0, -1, true, 5, true},
    FrameEdit{"NegativeLastRefused", 0, 10, false, -3, false},
    FrameEdit{"LastBeforeFirstRefused", 5, 10, false, 4, false},
    FrameEdit{"NoLastFrameCanBeRestored", 5, 10, false, -1, true}
), [](const auto& info) { return std::string(info.param.name); });

struct RangeStretchCase
{
    const char* name;
    float first;
    float last;
    double multiplier;
    float stretched_first;
    float stretched_last;
};

void PrintTo(const RangeStretchCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnimationContainerStretchTest : public ::testing::TestWithParam<RangeStretchCase> {};

TEST_P(AnimationContainerStretchTest, ScalesTheRangeAndStretchesBack)
{
    const RangeStretchCase& param = GetParam();
    Document document;
    AnimationContainer range(&document);
    range.last_frame.set(param.last);
    range.first_frame.set(param.first);

    range.stretch_time(param.multiplier);
    EXPECT_FLOAT_EQ(range.first_frame.get(), param.stretched_first);
    EXPECT_FLOAT_EQ(range.last_frame.get(), param.stretched_last);

    // The way back needs the opposite order of writes. Under the ordering rule, going from 10-20
    // to 30-60 must move the last frame first, as 30 would pass 20; returning must move the first
    // frame first, as a last of 20 would fall below 30.
    range.stretch_time(1 / param.multiplier);
    EXPECT_FLOAT_EQ(range.first_frame.get(), param.first);
    EXPECT_FLOAT_EQ(range.last_frame.get(), param.last);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationContainerStretchTest, ::testing::Values(
    // Growing a range whose new first frame would pass the old last frame.
    RangeStretchCase{"GrowPastTheOldLastFrame", 10, 20, 3, 30, 60},
    RangeStretchCase{"GrowFromZero", 0, 20, 3, 0, 60},
    RangeStretchCase{"Shrink", 10, 20, 0.5, 5, 10},
    RangeStretchCase{"NoLastFrameStaysUnset", 4, -1, 2, 8, -1}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationContainerTest, NegativeStretchIsIgnored)
{
    Document document;
    AnimationContainer range(&document);
    range.last_frame.set(20);
    range.first_frame.set(10);
    range.stretch_time(-2);
    EXPECT_EQ(range.first_frame.get(), 10);
    EXPECT_EQ(range.last_frame.get(), 20);
}

TEST(AnimationContainerTest, TimeVisibilityChangesAreReported)
{
    Document document;
    AnimationContainer range(&document);
    range.last_frame.set(10);
    // Puts the range in its visible state before the spies exist, so that this first change is not
    // counted.
    range.set_time(2);
    QSignalSpy visible(&range, &AnimationContainer::time_visible_changed);
    QSignalSpy invalidated(&document, &Document::graphics_invalidated);

    range.set_time(5);
    EXPECT_EQ(visible.count(), 0);
    // Frame 10 is the excluded end, so this step crosses from visible to hidden; the move from 2
    // to 5 crossed nothing.
    range.set_time(10);
    ASSERT_EQ(visible.count(), 1);
    EXPECT_FALSE(visible[0][0].toBool());
    EXPECT_EQ(invalidated.count(), 1);
}

TEST(StretchableTimeTest, MapsBothWays)
{
    Document document;
    StretchableTime timing(&document);
    timing.start_time.set(10);
    timing.stretch.set(2);
    // Local time is (30 - 10) / 2 = 10, and the way back is 10 * 2 + 10 = 30.
    EXPECT_FLOAT_EQ(timing.time_to_local(30), 10);
    EXPECT_FLOAT_EQ(timing.time_from_local(10), 30);

    // Converting to local time divides by the stretch, so zero must not get in; a refused value
    // leaves the old 2 in place.
    for ( float refused : {0.f, -1.f} )
    {
        EXPECT_FALSE(timing.stretch.set(refused));
        EXPECT_EQ(timing.stretch.get(), 2);
    }
    EXPECT_TRUE(timing.stretch.traits().has(PropertyTraits::Percent));
}

TEST(TransformTest, FactoryBuildsTheTimingObjects)
{
    Document document;
    for ( const char* name : {"Transform", "AnimationContainer", "StretchableTime"} )
    {
        // The caller owns the built object, hence the unique_ptr.
        std::unique_ptr<Object> built(Factory::static_build(name, &document));
        ASSERT_TRUE(built) << name;
        EXPECT_EQ(built->type_name(), name);
    }
}

TEST(TransformTest, AutoOrientTurnsAlongTheMotionPath)
{
    Document document;
    Transform transform(&document);
    transform.position.set_keyframe(0, QPointF(0, 0));
    transform.position.set_keyframe(10, QPointF(0, 100));

    // The expected points are relative to the position read at the same time, so the test does not
    // depend on how the keyframes are eased.
    const QPointF at_five = transform.position.get_at(5);
    expect_near(transform.transform_matrix(5, false).map(QPointF(1, 0)), at_five + QPointF(1, 0));
    // Moving straight down: the node's x axis turns to point down the path.
    expect_near(transform.transform_matrix(5, true).map(QPointF(1, 0)), at_five + QPointF(0, 1));
}

TEST(TransformTest, ValuesSetTogetherReachTheOwnerOnceAndListenersEach)
{
    Document document;
    Group outer(&document);
    auto owned = std::make_unique<Group>(&document);
    Group* group = owned.get();
    auto rect = std::make_unique<Rect>(&document);
    rect->size.set(QSizeF(10, 10));
    rect->position.set(QPointF(5, 5));
    group->shapes.insert(std::move(rect));
    outer.shapes.insert(std::move(owned));
    // The square is centred on (5, 5), so it spans 0 to 10. Measuring before the change means that
    // an extent kept from here would show up as wrong below.
    EXPECT_EQ(outer.local_bounding_rect(0), QRectF(0, 0, 10, 10));
    QSignalSpy owner(group, &VisualNode::local_transform_matrix_changed);
    QSignalSpy values(group->transform.get(), &Object::property_changed);

    group->transform->change_together([&] {
        group->transform->set_transform_matrix(QTransform().translate(20, 30).scale(2, 2));
        group->transform->anchor_point.set(QPointF(1, 1));
        // Makes up for the new anchor: scaled by 2, the anchor (1, 1) pulls everything back by 2,
        // and moving from (20, 30) to (22, 32) restores the same matrix.
        group->transform->position.set(QPointF(22, 32));
        // The owner has not heard yet while the values are being set.
        EXPECT_EQ(owner.count(), 0);
    });

    ASSERT_EQ(owner.count(), 1);
    EXPECT_EQ(owner.at(0).at(0).value<QTransform>(), QTransform().translate(20, 30).scale(2, 2));
    // Three come from the matrix (position, rotation and scale, though the rotation stays 0) and
    // one each from the anchor and the second position.
    EXPECT_EQ(values.count(), 5);
    EXPECT_EQ(outer.local_bounding_rect(0), QRectF(20, 30, 20, 20));

    // Values set alone still reach the owner one by one, and a matrix once.
    group->transform->rotation.set(90);
    // The anchor is still (1, 1), so even an identity matrix leaves the group shifted by -1 on
    // both axes.
    group->transform->set_transform_matrix(QTransform());
    EXPECT_EQ(owner.count(), 3);
    EXPECT_EQ(outer.local_bounding_rect(0), QRectF(-1, -1, 10, 10));
}
