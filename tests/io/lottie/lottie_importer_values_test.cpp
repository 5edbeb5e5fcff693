/*
 * Feeds small Lottie documents, each with a single null layer, to the importer and checks the
 * transform that comes out together with the messages logged on the way. import_transform wraps
 * the text of a transform in a whole document, transform_of fetches the imported transform, and
 * the tests compare it with literals. A table of cases covers how the "a" flag and the form of "k"
 * decide between a static value and keyframes. Separate tests cover easing, motion handles and
 * unknown keys.
 */
#include <gtest/gtest.h>

#include "lottie_import_helpers.hpp"
#include "model/shapes/layer.hpp"
#include "model/transform.hpp"

using namespace orvanth;
using namespace orvanth::test;

namespace {

/// Imports a null layer named L whose transform is @p transform.
LottieImport import_transform(const char* transform)
{
    // The transform is pasted in as text, so it must be a complete JSON object by itself.
    return import_lottie(QString(R"({"op": 60, "layers": [{"ty": 3, "ind": 1, "nm": "L", "ks": %1}]})")
                             .arg(transform)
                             .toUtf8());
}

model::Transform* transform_of(const LottieImport& run)
{
    // Relies on the layer being the first shape of the main composition. The returned pointer is
    // borrowed, not owned.
    return qobject_cast<model::Layer*>(run.main()->shapes[0])->transform.get();
}

struct AnimatedCase
{
    // Doubles as the suffix of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    const char* transform;
    int keyframes;
    // Read only when keyframes is 0; rows that expect keyframes put 0 here as a filler.
    float static_rotation;
    // The complete list in order: an empty one means that the import must not warn at all.
    QStringList warnings;
};

void PrintTo(const AnimatedCase& c, std::ostream* os) { *os << c.name; }

class LottieImportAnimated : public ::testing::TestWithParam<AnimatedCase>
{};

TEST_P(LottieImportAnimated, ReadsStaticOrKeyframes)
{
    LottieImport run = import_transform(GetParam().transform);
    auto& rotation = transform_of(run)->rotation;
    EXPECT_EQ(rotation.keyframe_count(), GetParam().keyframes);
    if ( GetParam().keyframes == 0 )
        EXPECT_FLOAT_EQ(rotation.get(), GetParam().static_rotation);
    EXPECT_EQ(run.warnings(), GetParam().warnings) << run.warnings().join('|').toStdString();
}

// An entry without "s" is accepted after one that has "e": the old form keeps both keyframes, at 0
// and 9. Without that "e" it is dropped with a warning, so the entries at 0, 3 and 9 leave two.
// Two entries at the same time leave one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LottieImportAnimated,
    ::testing::Values(
        AnimatedCase{"static_flag_on_a_list", R"({"r": {"a": 0, "k": [7, 8]}})", 0, 7, {}},
        AnimatedCase{"animated_flag_on_a_number", R"({"r": {"a": 1, "k": 5}})", 0, 0,
                     {"Invalid keyframes for L.Transform.rotation"}},
        AnimatedCase{"keyframes_without_flag", R"({"r": {"k": [{"t": 0, "s": [1]}, {"t": 5, "s": [2]}]}})", 2, 0, {}},
        AnimatedCase{"plain_numbers_without_flag", R"({"r": {"k": 3}})", 0, 3, {}},
        AnimatedCase{"not_an_object", R"({"r": 5})", 0, 0, {"Invalid value for L.Transform.rotation"}},
        AnimatedCase{"same_time_twice", R"({"r": {"a": 1, "k": [{"t": 0, "s": [1]}, {"t": 0, "s": [2]}]}})", 1, 0, {}},
        AnimatedCase{"old_form_end_values", R"({"r": {"a": 1, "k": [{"t": 0, "s": [1], "e": [4]}, {"t": 9}]}})", 2, 0, {}},
        AnimatedCase{"missing_start_midway",
                     R"({"r": {"a": 1, "k": [{"t": 0, "s": [1]}, {"t": 3}, {"t": 9, "s": [2]}]}})", 2, 0,
                     {"Cannot load keyframe at 3 for L.Transform.rotation with value (null)"}}
    ),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LottieImportValues, KeyframeEasingAndHold)
{
    // The handles come once as arrays and once as bare numbers, and both forms must be read.
    LottieImport run = import_transform(R"({"r": {"a": 1, "k": [
        {"t": 0, "s": [0], "o": {"x": [0.3], "y": [0.1]}, "i": {"x": 0.7, "y": 0.9}},
        {"t": 10, "s": [90], "h": 1},
        {"t": 20, "s": [180], "e": [0]}
    ]}})");
    auto& rotation = transform_of(run)->rotation;
    ASSERT_EQ(rotation.keyframe_count(), 3);
    EXPECT_EQ(rotation.keyframe(0)->transition().before(), QPointF(0.3, 0.1));
    EXPECT_EQ(rotation.keyframe(0)->transition().after(), QPointF(0.7, 0.9));
    EXPECT_TRUE(rotation.keyframe(1)->transition().hold());
    // The last keyframe has no "o", so its handle stays at the origin. Its "e" of 0 must not
    // replace the start value of 180.
    EXPECT_EQ(rotation.keyframe(2)->transition().before(), QPointF(0, 0));
    EXPECT_EQ(rotation.keyframe(2)->value().toFloat(), 180);
}

TEST(LottieImportValues, PositionKeyframesCarryMotionHandles)
{
    LottieImport run = import_transform(R"({"p": {"a": 1, "k": [
        {"t": 0, "s": [0, 0], "to": [10, 0], "ti": [0, 5]},
        {"t": 10, "s": [100, 0]},
        {"t": 20, "s": [100, 100]}
    ]}})");
    auto& position = transform_of(run)->position;
    ASSERT_EQ(position.keyframe_count(), 3);
    // keyframe() gives the untyped base; the cast holds because position is a property of QPointF.
    auto first = static_cast<const model::Keyframe<QPointF>*>(position.keyframe(0));
    auto second = static_cast<const model::Keyframe<QPointF>*>(position.keyframe(1));
    auto third = static_cast<const model::Keyframe<QPointF>*>(position.keyframe(2));
    EXPECT_EQ(first->point().tan_out, QPointF(10, 0));
    EXPECT_EQ(first->point().tan_in, QPointF(0, 0));
    // The file stores "ti" with the keyframe that starts the segment and relative to the segment's
    // end. The model keeps it on the next keyframe as an absolute point: (100, 0) + (0, 5) = (100,
    // 5).
    EXPECT_EQ(second->point().tan_in, QPointF(100, 5));
    EXPECT_FALSE(second->linear());
    EXPECT_TRUE(third->linear());
}

TEST(LottieImportValues, UnknownTransformKeysAreNamedByTheLayer)
{
    LottieImport run = import_transform(R"({"sk": {"a": 0, "k": 0}, "sa": {"a": 0, "k": 0}, "q": 1})");
    // "sk" and "sa" are known keys and pass silently, so "q" must be the only entry.
    EXPECT_EQ(run.infos(), QStringList{"Unknown field L.q"});
}

} // namespace
