// Constraints of the import, against world transforms measured in the Rive runtime for the
// same files: a node S under a turned and scaled parent P, constrained towards a node T
// under another turned and scaled node.

#include <gtest/gtest.h>

#include <QTransform>

#include "model/shapes/group.hpp"
#include "rive_support.hpp"

using namespace orvanth;
using io::rive::TypeId;
using test::RiveRecord;
using test::uint_value;

namespace {

constexpr quint64 target_id = 2;
constexpr quint64 constrained_id = 4;
constexpr quint64 x_key = 13;
constexpr quint64 rotation_key = 15;

RiveRecord node(TypeId type, const QString& name, quint64 parent, double x, double y, double rotation,
                double scale_x, double scale_y)
{
    return {type,
            {{"name", name}, {"parentId", uint_value(parent)}, {"x", x}, {"y", y}, {"rotation", rotation},
             {"scaleX", scale_x}, {"scaleY", scale_y}}};
}

RiveRecord key(quint64 frame, double value)
{
    return {TypeId::KeyFrameDouble, {{"frame", uint_value(frame)}, {"value", value}, {"interpolationType", uint_value(1)}}};
}

/// The scene with @p constraint on S; with @p animated, T moves and turns over 60 frames.
QByteArray scene(TypeId constraint, QVariantMap values, bool animated = false)
{
    values["parentId"] = uint_value(constrained_id);
    values["targetId"] = uint_value(target_id);
    std::vector<RiveRecord> records{
        {TypeId::Artboard, {{"name", "board"}, {"width", 200.0}, {"height", 200.0}}},
        node(TypeId::Node, "Q", 0, 120, 130, -0.5, 0.9, 0.9),
        node(TypeId::Node, "T", 1, 10, -20, 0.7, 1.5, 0.6),
        node(TypeId::Node, "P", 0, 60, 50, 0.3, 1.2, 1.2),
        node(TypeId::Shape, "S", 3, 20, 10, 0.2, 1, 1),
        {TypeId::Rectangle, {{"parentId", uint_value(constrained_id)}, {"width", 40.0}, {"height", 16.0}}},
        {TypeId::Fill, {{"parentId", uint_value(constrained_id)}}},
        {TypeId::SolidColor, {{"parentId", uint_value(6)}, {"colorValue", QColor(Qt::red)}}},
        {constraint, values},
    };
    if ( animated )
    {
        records.push_back({TypeId::LinearAnimation, {{"name", "anim"}, {"duration", uint_value(60)}, {"fps", uint_value(60)}}});
        records.push_back({TypeId::KeyedObject, {{"objectId", uint_value(target_id)}}});
        records.push_back({TypeId::KeyedProperty, {{"propertyKey", uint_value(x_key)}}});
        records.push_back(key(0, 10));
        records.push_back(key(60, -60));
        records.push_back({TypeId::KeyedProperty, {{"propertyKey", uint_value(rotation_key)}}});
        records.push_back(key(0, 0.7));
        records.push_back(key(60, 4));
    }
    return test::rive_file(records);
}

model::Group* find_group(model::ShapeListProperty& list, const QString& name)
{
    for ( int i = 0; i < list.size(); i++ )
    {
        auto group = qobject_cast<model::Group*>(list[i]);
        if ( !group )
            continue;
        if ( group->name.get() == name )
            return group;
        if ( auto found = find_group(group->shapes, name) )
            return found;
    }
    return nullptr;
}

/// The runtime's world matrix of a node: x' = a x + c y + tx, y' = b x + d y + ty.
struct World
{
    double a, b, c, d, tx, ty;
};

void expect_world(const QTransform& got, const World& want)
{
    constexpr double tolerance = 2e-3;
    EXPECT_NEAR(got.m11(), want.a, tolerance);
    EXPECT_NEAR(got.m12(), want.b, tolerance);
    EXPECT_NEAR(got.m21(), want.c, tolerance);
    EXPECT_NEAR(got.m22(), want.d, tolerance);
    EXPECT_NEAR(got.dx(), want.tx, tolerance);
    EXPECT_NEAR(got.dy(), want.ty, tolerance);
}

/// S's world at @p frame, as the model draws it: its transform in P's.
QTransform world_of_s(const test::RiveImport& imported, double frame)
{
    model::Group* parent = find_group(imported.artboard()->shapes, QStringLiteral("P"));
    model::Group* constrained = parent ? find_group(parent->shapes, QStringLiteral("S")) : nullptr;
    if ( !constrained )
        return {};
    return constrained->transform->transform_matrix(frame) * parent->transform->transform_matrix(frame);
}

struct ConstraintCase
{
    const char* name;
    TypeId type;
    QVariantMap values;
    World world;
};

void PrintTo(const ConstraintCase& c, std::ostream* os)
{
    *os << c.name;
}

class RiveConstraint : public ::testing::TestWithParam<ConstraintCase>
{
};

TEST_P(RiveConstraint, PlacesTheNodeAsTheRuntime)
{
    const ConstraintCase& c = GetParam();
    auto imported = test::import_rive(scene(c.type, c.values));
    ASSERT_TRUE(imported->ok);
    EXPECT_TRUE(imported->warnings.empty()) << imported->warnings.join('\n').toStdString();
    ASSERT_NE(find_group(imported->artboard()->shapes, QStringLiteral("S")), nullptr);
    expect_world(world_of_s(*imported, 0), c.world);
}

constexpr quint64 local_space = 1;

INSTANTIATE_TEST_SUITE_P(Cases, RiveConstraint, ::testing::Values(
    ConstraintCase{"translation_world_half", TypeId::TranslationConstraint, {{"strength", 0.5}},
                   {1.0531, 0.57531, -0.57531, 1.0531, 99.32521, 89.22261}},
    ConstraintCase{"translation_local_factor_offset", TypeId::TranslationConstraint,
                   {{"sourceSpaceValue", uint_value(local_space)}, {"destSpaceValue", uint_value(local_space)},
                    {"copyFactor", 0.5}, {"offset", true}},
                   {1.0531, 0.57531, -0.57531, 1.0531, 92.20634, 47.40157}},
    ConstraintCase{"translation_clamped_in_parent", TypeId::TranslationConstraint,
                   {{"max", true}, {"maxValue", 20.0}, {"minY", true}, {"minValueY", 70.0},
                    {"minMaxSpaceValue", uint_value(local_space)}},
                   {1.0531, 0.57531, -0.57531, 1.0531, 58.10438, 137.34076}},
    ConstraintCase{"translation_y_only", TypeId::TranslationConstraint, {{"doesCopy", false}, {"copyFactorY", 2.0}},
                   {1.0531, 0.57531, -0.57531, 1.0531, 79.38184, 219.77737}},
    ConstraintCase{"rotation_negative_strength", TypeId::RotationConstraint, {{"strength", -0.7}},
                   {0.91003, 0.7822, -0.7822, 0.91003, 79.38184, 68.55653}},
    ConstraintCase{"rotation_local_offset_clamped", TypeId::RotationConstraint,
                   {{"sourceSpaceValue", uint_value(local_space)}, {"destSpaceValue", uint_value(local_space)},
                    {"copyFactor", -1.5}, {"offset", true}, {"min", true}, {"minValue", -0.5}},
                   {1.0531, -0.57531, 0.57531, 1.0531, 79.38184, 68.55653}},
    ConstraintCase{"scale_local_factor", TypeId::ScaleConstraint,
                   {{"sourceSpaceValue", uint_value(local_space)}, {"destSpaceValue", uint_value(local_space)},
                    {"copyFactor", 0.5}, {"copyFactorY", 2.0}, {"offset", true}},
                   {0.78982, 0.43148, -0.69037, 1.26372, 79.38184, 68.55653}},
    ConstraintCase{"scale_clamped", TypeId::ScaleConstraint, {{"max", true}, {"maxValue", 1.1}, {"strength", 0.8}},
                   {0.98289, 0.53696, -0.32217, 0.58974, 79.38184, 68.55653}},
    ConstraintCase{"transform_world", TypeId::TransformConstraint, {{"strength", 0.6}},
                   {1.22451, 0.40579, -0.25291, 0.76319, 103.31389, 93.35582}},
    ConstraintCase{"transform_local", TypeId::TransformConstraint,
                   {{"sourceSpaceValue", uint_value(local_space)}, {"destSpaceValue", uint_value(local_space)}},
                   {0.97254, 1.51465, -0.60586, 0.38902, 78.55653, 30.61816}},
    ConstraintCase{"distance_exact", TypeId::DistanceConstraint, {{"distance", 30.0}, {"modeValue", uint_value(2)}},
                   {1.0531, 0.57531, -0.57531, 1.0531, 98.4362, 88.30138}},
    ConstraintCase{"distance_closer_when_far", TypeId::DistanceConstraint,
                   {{"distance", 30.0}, {"modeValue", uint_value(0)}, {"strength", 0.5}},
                   {1.0531, 0.57531, -0.57531, 1.0531, 88.90902, 78.42896}},
    ConstraintCase{"distance_further_when_near", TypeId::DistanceConstraint,
                   {{"distance", 300.0}, {"modeValue", uint_value(1)}},
                   {1.0531, 0.57531, -0.57531, 1.0531, -89.05525, -105.98437}}
), [](const ::testing::TestParamInfo<ConstraintCase>& info) { return std::string(info.param.name); });

TEST(RiveConstraintKeys, AMovingTargetKeysWhatTheConstraintChangesOnly)
{
    auto imported = test::import_rive(scene(TypeId::TranslationConstraint, {{"strength", 0.75}}, true));
    ASSERT_TRUE(imported->ok);
    const struct
    {
        double frame;
        World world;
    } frames[] = {
        {0, {1.0531, 0.57531, -0.57531, 1.0531, 109.2969, 99.55565}},
        {15, {1.0531, 0.57531, -0.57531, 1.0531, 98.93045, 105.21886}},
        {30, {1.0531, 0.57531, -0.57531, 1.0531, 88.56401, 110.88206}},
        {60, {1.0531, 0.57531, -0.57531, 1.0531, 67.83112, 122.2085}},
    };
    for ( const auto& [frame, world] : frames )
    {
        SCOPED_TRACE(frame);
        expect_world(world_of_s(*imported, frame), world);
    }
    // The target turns as well, but a translation moves S only: its turn keeps its own value.
    model::Group* constrained = find_group(imported->artboard()->shapes, QStringLiteral("S"));
    ASSERT_NE(constrained, nullptr);
    EXPECT_TRUE(constrained->transform->position.animated());
    EXPECT_FALSE(constrained->transform->rotation.animated());
    EXPECT_FLOAT_EQ(constrained->transform->rotation.get(), float(0.2 * 180 / M_PI));
}

TEST(RiveConstraintKeys, AConstraintOnItsOwnNodeOrAMissingTargetLeavesThePlaceAlone)
{
    // A target that names the constrained node would need its own world to find it.
    for ( quint64 target : {1, 99} )
    {
        SCOPED_TRACE(target);
        auto imported = test::import_rive(test::rive_file({
            {TypeId::Artboard, {{"name", "board"}, {"width", 200.0}, {"height", 200.0}}},
            node(TypeId::Node, "S", 0, 20, 10, 0.2, 1, 1),
            {TypeId::TransformConstraint, {{"parentId", uint_value(1)}, {"targetId", uint_value(target)}}},
        }));
        ASSERT_TRUE(imported->ok);
        model::Group* constrained = find_group(imported->artboard()->shapes, QStringLiteral("S"));
        ASSERT_NE(constrained, nullptr);
        EXPECT_EQ(constrained->transform->position.get(), QPointF(20, 10));
        EXPECT_FLOAT_EQ(constrained->transform->rotation.get(), float(0.2 * 180 / M_PI));
    }
}

} // namespace
