// Constraints of the import, against world transforms measured in the Rive runtime for the
// same files: a node S under a turned and scaled parent P, constrained towards a node T
// under another turned and scaled node.

#include <gtest/gtest.h>

#include <QTransform>

#include <optional>

#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"
#include "rive_records.hpp"

using namespace orvanth;
using namespace test::rive_records;

namespace {

// Ids are positions in the file counted from the artboard at 0, so the record order in scene()
// fixes these two: Q is 1, T is 2, P is 3 and S is 4. A record put in ahead of S shifts them, and
// the constraint would then aim at or sit on another node.
constexpr quint64 target_id = 2;
constexpr quint64 constrained_id = 4;

// The rotation is in radians, as the file holds it, while the imported model holds degrees: the
// 0.2 given to S is read back as about 11.46.
RiveRecord node(TypeId type, const QString& name, quint64 parent, double x, double y, double rotation,
                double scale_x, double scale_y)
{
    return {type,
            {{"name", name}, {"parentId", uint_value(parent)}, {"x", x}, {"y", y}, {"rotation", rotation},
             {"scaleX", scale_x}, {"scaleY", scale_y}}};
}

/// The scene with @p constraint on S; with @p animated, T moves and turns over 60 frames.
QByteArray scene(TypeId constraint, QVariantMap values, bool animated = false)
{
    // The map arrives by value, so both ids go into a copy and the case's own values stay as they
    // were. The constraint is built without child(), which is why its parent has to be set by
    // hand.
    values["parentId"] = uint_value(constrained_id);
    values["targetId"] = uint_value(target_id);
    // Parents are written as ids into this same list: 3 puts S under P, and the colour's 6 is the
    // fill. The constraint stays last so that it shifts none of them.
    std::vector<RiveRecord> records{
        test::artboard(QStringLiteral("board"), 200, 200),
        node(TypeId::Node, "Q", 0, 120, 130, -0.5, 0.9, 0.9),
        node(TypeId::Node, "T", 1, 10, -20, 0.7, 1.5, 0.6),
        node(TypeId::Node, "P", 0, 60, 50, 0.3, 1.2, 1.2),
        node(TypeId::Shape, "S", 3, 20, 10, 0.2, 1, 1),
        child(TypeId::Rectangle, constrained_id, {{"width", 40.0}, {"height", 16.0}}),
        child(TypeId::Fill, constrained_id),
        child(TypeId::SolidColor, 6, {{"colorValue", QColor(Qt::red)}}),
        {constraint, values},
    };
    if ( animated )
    {
        // Both tracks start from the values T already has, 10 and 0.7, so frame 0 of the animated
        // scene is the pose of the still one.
        for ( const RiveRecord& record :
              {test::animation(60), keyed_object(target_id), keyed_property(x_key), keyframe(0, 10.0),
               keyframe(60, -60.0), keyed_property(rotation_key), keyframe(0, 0.7), keyframe(60, 4.0)} )
            records.push_back(record);
    }
    return test::rive_file(records);
}

/// The groups from the composition down to the one named @p name; empty when there is none.
std::vector<model::Group*> path_to(model::ShapeListProperty& list, const QString& name)
{
    // The search goes depth first and stops at the first match, so a name used twice finds only
    // the earlier group.
    for ( int i = 0; i < list.size(); i++ )
    {
        auto group = qobject_cast<model::Group*>(list[i]);
        if ( !group )
            continue;
        std::vector<model::Group*> path = group->name.get() == name ? std::vector<model::Group*>()
                                                                     : path_to(group->shapes, name);
        // The name is tested again because an empty path is ambiguous: it means either that this
        // group is the match or that nothing below it matched.
        if ( group->name.get() == name || !path.empty() )
        {
            // The path is built while the recursion unwinds. Each ancestor goes in at the front,
            // so the outermost group ends up first, the order world_of() relies on.
            path.insert(path.begin(), group);
            return path;
        }
    }
    return {};
}

model::Group* find_group(const test::RiveImport& imported, const QString& name)
{
    const std::vector<model::Group*> path = path_to(imported.artboard()->shapes, name);
    return path.empty() ? nullptr : path.back();
}

// Looks into nested groups in list order before moving to the next sibling, and gives null when
// the whole tree holds no path.
model::Path* first_path(model::ShapeListProperty& list)
{
    for ( int i = 0; i < list.size(); i++ )
    {
        if ( auto path = qobject_cast<model::Path*>(list[i]) )
            return path;
        if ( auto group = qobject_cast<model::Group*>(list[i]) )
            if ( auto path = first_path(group->shapes) )
                return path;
    }
    return nullptr;
}

/// The world of the group named @p name at @p frame, as the model draws it.
QTransform world_of(const test::RiveImport& imported, const QString& name, double frame)
{
    // With no group of that name the path is empty and this identity is returned, which looks like
    // a valid world. Most callers therefore check find_group() as well.
    QTransform world;
    // QTransform maps row vectors, so the left factor applies first. Walking from the outermost
    // group inwards and putting each local matrix on the left gives S, then P, then the
    // composition; the other order would turn S's offset wrongly.
    for ( model::Group* group : path_to(imported.artboard()->shapes, name) )
        world = group->transform->transform_matrix(frame) * world;
    return world;
}

/// The runtime's world matrix of a node: x' = a x + c y + tx, y' = b x + d y + ty.
struct World
{
    // The letters follow the column form of the formula above, which falls on Qt's m11, m12, m21,
    // m22, dx and dy in this order. Swapping b and c would mirror the turn.
    double a, b, c, d, tx, ty;
};

void expect_world(const QTransform& got, const World& want)
{
    // One absolute tolerance serves both the matrix terms near 1 and the offsets near 100, so it
    // is relatively much stricter on the offsets. It has to stay above the rounding of the
    // reference numbers, some of which have only five decimals.
    constexpr double tolerance = 2e-3;
    EXPECT_NEAR(got.m11(), want.a, tolerance);
    EXPECT_NEAR(got.m12(), want.b, tolerance);
    EXPECT_NEAR(got.m21(), want.c, tolerance);
    EXPECT_NEAR(got.m22(), want.d, tolerance);
    EXPECT_NEAR(got.dx(), want.tx, tolerance);
    EXPECT_NEAR(got.dy(), want.ty, tolerance);
}

// One row of the table below: the constraint's type, the properties that differ from their
// defaults, and the world S must end up with. The parent and target ids are left out because
// scene() adds them.
struct ConstraintCase
{
    const char* name;
    TypeId type;
    QVariantMap values;
    World world;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay in the same one
// as the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ConstraintCase& c, std::ostream* os)
{
    *os << c.name;
}

class RiveConstraint : public ::testing::TestWithParam<ConstraintCase>
{
};

// Each case is solved at frame 0 of a scene without animation. Warnings must be empty too, so a
// constraint that is dropped with a message cannot pass by landing near the expected place.
TEST_P(RiveConstraint, PlacesTheNodeAsTheRuntime)
{
    const ConstraintCase& c = GetParam();
    auto imported = test::import_rive(scene(c.type, c.values));
    ASSERT_TRUE(imported->ok);
    EXPECT_TRUE(imported->warnings.empty()) << imported->warnings.join('\n').toStdString();
    // Checked first because world_of() answers a missing group with the identity, and the mismatch
    // that follows would hide the real cause.
    ASSERT_NE(find_group(*imported, QStringLiteral("S")), nullptr);
    expect_world(world_of(*imported, QStringLiteral("S"), 0), c.world);
}

constexpr quint64 local_space = 1;

// Unconstrained, S lies at (79.382, 68.557) and T at (119.269, 109.889), 57.44 apart. Half
// strength therefore gives x = 99.325, and the exact distance of 30 puts S on the line between
// them at x = 98.436. The plain copyFactor acts on x only: in the local offset case (10 * 0.5,
// -20) plus S's own (20, 10) is (25, -10) under P, or (92.206, 47.402) in the world. Negative
// strength moves away from the target: 0.5 - 0.7 * (0.2 - 0.5) = 0.71 radians.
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
    // Frames 15 and 30 lie between T's two keys, so the keys written for S have to be right along
    // the way and not just at the ends.
    for ( const auto& [frame, world] : frames )
    {
        SCOPED_TRACE(frame);
        expect_world(world_of(*imported, QStringLiteral("S"), frame), world);
    }
    // The target turns as well, but a translation moves S only: its turn keeps its own value.
    model::Group* constrained = find_group(*imported, QStringLiteral("S"));
    ASSERT_NE(constrained, nullptr);
    // Only the position may become animated. The rotation has to stay one plain value, still equal
    // to what the file gave, converted to degrees.
    EXPECT_TRUE(constrained->transform->position.animated());
    EXPECT_FALSE(constrained->transform->rotation.animated());
    EXPECT_FLOAT_EQ(constrained->transform->rotation.get(), float(0.2 * 180 / M_PI));
}

TEST(RiveConstraintKeys, TooManyPosesAreTakenAtTheStartWithAWarning)
{
    // Ten thousand frames of four hundred and one constrained nodes would be millions of poses.
    constexpr int nodes = 401;
    // The artboard is 0 and T is 1, the id each constraint below aims at.
    std::vector<RiveRecord> records{test::artboard(QStringLiteral("board"), 200, 200), node(TypeId::Node, "T", 0, 10, 20, 0, 1, 1)};
    for ( int i = 0; i < nodes; i++ )
    {
        // The size before the push is the id the node is about to take. Each pass adds two
        // records, so N0 is 2, its constraint 3 and N1 is 4.
        const quint64 id = records.size();
        records.push_back(node(TypeId::Node, QStringLiteral("N%1").arg(i), 0, 0, 0, 0, 1, 1));
        records.push_back(child(TypeId::TranslationConstraint, id, {{"targetId", uint_value(1)}}));
    }
    for ( const RiveRecord& record : {test::animation(10000), keyed_object(1), keyed_property(x_key), keyframe(0, 10.0),
                                      keyframe(10000, 90.0)} )
        records.push_back(record);
    auto imported = test::import_rive(test::rive_file(records));
    ASSERT_TRUE(imported->ok);
    // One warning stands for the whole file, not one for each of the 401 nodes.
    EXPECT_EQ(imported->warnings.size(), 1);
    model::Group* last = find_group(*imported, QStringLiteral("N%1").arg(nodes - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->transform->position.animated());
    // At frame 0 T is at (10, 20). The nodes and T both hang directly from the artboard, so at
    // full strength that point is also the node's own position. The last node is looked at to show
    // that the fallback reaches the end of the list.
    EXPECT_EQ(last->transform->position.get(), QPointF(10, 20));
}

TEST(RiveConstraintKeys, AConstraintOnItsOwnNodeOrAMissingTargetLeavesThePlaceAlone)
{
    // A target that names the constrained node would need its own world to find it.
    for ( quint64 target : {1, 99} )
    {
        SCOPED_TRACE(target);
        // S takes id 1, so the target 1 is S itself, while 99 lies beyond the three records. In
        // both cases the import must succeed and leave position and rotation as the file states
        // them.
        auto imported = test::import_rive(test::rive_file({
            test::artboard(QStringLiteral("board"), 200, 200),
            node(TypeId::Node, "S", 0, 20, 10, 0.2, 1, 1),
            child(TypeId::TransformConstraint, 1, {{"targetId", uint_value(target)}}),
        }));
        ASSERT_TRUE(imported->ok);
        model::Group* constrained = find_group(*imported, QStringLiteral("S"));
        ASSERT_NE(constrained, nullptr);
        EXPECT_EQ(constrained->transform->position.get(), QPointF(20, 10));
        EXPECT_FLOAT_EQ(constrained->transform->rotation.get(), float(0.2 * 180 / M_PI));
    }
}

} // namespace

namespace {

/// Three bones from a root bone under a turned and squeezed node, an IK constraint of
/// @p values on the last one, aimed at T, which moves across in 60 frames; S hangs from the
/// last bone and M from the middle one.
QByteArray bone_scene(QVariantMap values, std::optional<QVariantMap> distance = {}, bool skin = false)
{
    values["targetId"] = uint_value(1);
    // The ids in the calls follow from this order: T is 1, N is 2, the bones are 3, 4 and 5, S is
    // 7 and M is 11. The IK record sits under bone 5, and its target is T.
    std::vector<RiveRecord> records{
        test::artboard(QStringLiteral("board"), 400, 400),
        node(TypeId::Node, "T", 0, 300, 120, 0, 1, 1),
        node(TypeId::Node, "N", 0, 40, 30, 0.2, 1.1, 0.9),
        child(TypeId::RootBone, 2, {{"name", "b0"}, {"x", 60.0}, {"y", 300.0}, {"rotation", -1.2}, {"length", 90.0}}),
        child(TypeId::Bone, 3, {{"name", "b1"}, {"rotation", 0.5}, {"length", 80.0}}),
        child(TypeId::Bone, 4, {{"name", "b2"}, {"rotation", -0.4}, {"length", 90.0}}),
        child(TypeId::IKConstraint, 5, values),
        child(TypeId::Shape, 5, {{"name", "S"}, {"x", 10.0}}),
        child(TypeId::Rectangle, 7, {{"width", 20.0}, {"height", 10.0}}),
        child(TypeId::Fill, 7),
        child(TypeId::SolidColor, 9, {{"colorValue", QColor(Qt::red)}}),
        child(TypeId::Shape, 4, {{"name", "M"}, {"x", 5.0}}),
        child(TypeId::Rectangle, 11, {{"width", 20.0}, {"height", 10.0}}),
        child(TypeId::Fill, 11),
        child(TypeId::SolidColor, 13, {{"colorValue", QColor(Qt::blue)}}),
    };
    // The ids 15 to 25 used below hold only if K comes straight after the fourteen records that
    // follow the artboard. That is why the skin is added before the optional distance constraint,
    // whose own id nothing refers to.
    if ( skin )
    {
        // K: a triangle whose vertices weigh on the last bone alone, bound where the artboard is.
        for ( const RiveRecord& record :
              {child(TypeId::Shape, 0, {{"name", "K"}}), child(TypeId::PointsPath, 15, {{"isClosed", true}}),
               child(TypeId::StraightVertex, 16, {{"x", 30.0}, {"y", 0.0}}), child(TypeId::Weight, 17),
               child(TypeId::StraightVertex, 16, {{"x", 0.0}, {"y", 10.0}}), child(TypeId::Weight, 19),
               child(TypeId::StraightVertex, 16, {{"x", 0.0}, {"y", -10.0}}), child(TypeId::Weight, 21),
               child(TypeId::Skin, 16), child(TypeId::Tendon, 23, {{"boneId", uint_value(5)}}),
               child(TypeId::Fill, 15), child(TypeId::SolidColor, 25, {{"colorValue", QColor(Qt::green)}})} )
            records.push_back(record);
    }
    if ( distance )
    {
        (*distance)["targetId"] = uint_value(1);
        // This one sits on the root bone and comes later in the file than the IK, yet it has to
        // act first: moved afterwards, the root would carry the tip off T again.
        records.push_back(child(TypeId::DistanceConstraint, 3, *distance));
    }
    // T runs from (300, 120) to (20, 380), so at frame 30, the second frame compared, it is at
    // (160, 250).
    for ( const RiveRecord& record :
          {test::animation(60), keyed_object(1), keyed_property(x_key), keyframe(0, 300.0), keyframe(60, 20.0),
           keyed_property(y_key), keyframe(0, 120.0), keyframe(60, 380.0)} )
        records.push_back(record);
    return test::rive_file(records);
}

// A row for the bone tests. An empty map leaves the IK at its defaults, and an empty optional
// leaves the distance constraint out of the scene.
struct BoneCase
{
    const char* name;
    QVariantMap ik;
    std::optional<QVariantMap> distance;
    /// S and M at frames 0 and 30.
    World s[2];
    // M hangs from the middle bone, so it shows whether that bone was turned too, which S alone
    // could not tell apart from a turn of the last bone.
    World m[2];
};

void PrintTo(const BoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class RiveBoneConstraint : public ::testing::TestWithParam<BoneCase>
{
};

TEST_P(RiveBoneConstraint, PosesTheBonesAsTheRuntime)
{
    const BoneCase& c = GetParam();
    auto imported = test::import_rive(bone_scene(c.ik, c.distance));
    ASSERT_TRUE(imported->ok);
    ASSERT_NE(find_group(*imported, QStringLiteral("S")), nullptr);
    ASSERT_NE(find_group(*imported, QStringLiteral("M")), nullptr);
    // The index picks the expected pair and, times 30, the frame: 0 and 30.
    for ( int i = 0; i < 2; i++ )
    {
        SCOPED_TRACE(i * 30);
        expect_world(world_of(*imported, QStringLiteral("S"), i * 30), c.s[i]);
        expect_world(world_of(*imported, QStringLiteral("M"), i * 30), c.m[i]);
    }
}

// parentBoneCount adds bones above the constrained one. With none, M has the same world at both
// frames. With one, T is out of reach at frame 0, so both bones lie straight towards it and S and
// M share their linear part; at frame 30 the tip meets T, x being 110.388 + 80 * 0.62015 = 160.
// With the distance constraint the root comes close enough for the tip to meet T at frame 0 as
// well.
INSTANTIATE_TEST_SUITE_P(Cases, RiveBoneConstraint, ::testing::Values(
    BoneCase{"one_bone", {}, {},
             {{0.7942703, -0.5704163, 0.7505644, 0.707399, 184.3228, 203.0752},
              {-0.334099, 0.8407637, -1.040476, -0.344825, 173.0391, 217.187}},
             {{0.9397435, -0.4010929, 0.5577583, 0.8154216, 105.8993, 238.8614},
              {0.9397435, -0.4010929, 0.5577583, 0.8154216, 105.8993, 238.8614}}},
    BoneCase{"two_bones", {{"parentBoneCount", uint_value(1)}}, {},
             {{0.8483174, -0.5157636, 0.6888902, 0.7481818, 177.5492, 194.4481},
              {0.6201453, -0.7054847, 0.8997959, 0.5727819, 110.3884, 306.4388}},
             {{0.8483176, -0.5157634, 0.68889, 0.7481818, 105.4422, 238.288},
              {0.03732941, 0.9078354, -1.092163, -0.04028219, 101.3872, 245.406}}},
    BoneCase{"three_bones_inverted_mixed",
             {{"parentBoneCount", uint_value(2)}, {"invertDirection", true}, {"strength", 0.7}}, {},
             {{0.7404453, -0.6179857, 0.803712, 0.6662445, 189.3953, 201.4553},
              {1.072041, -0.1058259, 0.2119931, 0.9025459, 103.4371, 209.8055}},
             {{0.8313345, -0.5337842, 0.7092919, 0.7354335, 119.6408, 247.6689},
              {1.024574, -0.2482648, 0.3800793, 0.8741581, 15.87364, 229.4836}}},
    BoneCase{"distance_on_the_root_then_two_bones", {{"parentBoneCount", uint_value(1)}},
             QVariantMap{{"distance", 150.0}, {"modeValue", uint_value(2)}, {"strength", 0.8}},
             {{0.1838571, -0.8810253, 1.077223, 0.2226711, 285.2914, 190.482},
              {0.490422, -0.7775948, 0.9765749, 0.4702489, 120.7662, 312.2076}},
             {{0.9862469, 0.4545043, -0.4706688, 0.7869014, 209.4843, 165.2045},
              {0.419148, 0.8639784, -1.009221, 0.2816541, 84.42591, 255.1852}}}
), [](const ::testing::TestParamInfo<BoneCase>& info) { return std::string(info.param.name); });

// Uses the same IK as the two_bones case, so the bone's world agrees with the S expected there:
// 169.066 + 10 * 0.84832 = 177.549.
TEST(RiveBoneConstraint, ASkinFollowsTheBonesAsTheIkTurnsThem)
{
    auto imported = test::import_rive(bone_scene({{"parentBoneCount", uint_value(1)}}, {}, true));
    ASSERT_TRUE(imported->ok);
    model::Group* shape = find_group(*imported, QStringLiteral("K"));
    ASSERT_NE(shape, nullptr);
    model::Path* path = first_path(shape->shapes);
    ASSERT_NE(path, nullptr);
    // The last bone's world in the runtime at frames 0 and 30: it carries the vertex (30, 0).
    const World bone[] = {{0.8483174, -0.5157636, 0.6888902, 0.7481818, 169.066, 199.6058},
                          {0.6201453, -0.7054847, 0.8997959, 0.5727819, 104.187, 313.4937}};
    for ( int i = 0; i < 2; i++ )
    {
        SCOPED_TRACE(i * 30);
        // The deformation is read from the path's own shape at that frame, so the bones' motion
        // must have been written into its keys.
        const math::bezier::Bezier deformed = path->shape.get_at(i * 30);
        ASSERT_EQ(deformed.size(), 3);
        const QPointF tip = path->transform_matrix(i * 30).map(deformed.points()[0].pos);
        // The vertex (30, 0) has no y part, so only the bone's x column and offset count: at frame
        // 0, x is 0.84832 * 30 + 169.066 = 194.516.
        EXPECT_NEAR(tip.x(), bone[i].a * 30 + bone[i].tx, 2e-3);
        EXPECT_NEAR(tip.y(), bone[i].b * 30 + bone[i].ty, 2e-3);
    }
}

} // namespace
