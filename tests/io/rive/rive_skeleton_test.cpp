// Bones of the import: a bone is a node placed at its parent bone's tip, and what it holds
// follows it as it turns, scales and changes length.

#include <gtest/gtest.h>

#include <cmath>

#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "rive_records.hpp"

using namespace orvanth;
using namespace test::rive_records;

namespace {

/// A root bone at (20, 50), 60 long, and a bone from its tip, turned a quarter down, 30 long,
/// holding a red square 10 along; the root bone holds a blue circle 5 along. Ids 1 to 9.
std::vector<RiveRecord> bone_chain()
{
    return {
        test::artboard(QStringLiteral("board"), 100, 100),
        child(TypeId::RootBone, 0, {{"x", 20}, {"y", 50}, {"length", 60}}),
        child(TypeId::Bone, 1, {{"rotation", M_PI / 2}, {"length", 30}}),
        child(TypeId::Shape, 2, {{"x", 10}}),
        child(TypeId::Rectangle, 3, {{"width", 10}, {"height", 10}}),
        child(TypeId::Fill, 3),
        child(TypeId::SolidColor, 5, {{"colorValue", QColor(Qt::red)}}),
        child(TypeId::Shape, 1, {{"x", 5}}),
        child(TypeId::Ellipse, 7, {{"width", 6}, {"height", 6}}),
        child(TypeId::Fill, 7),
        child(TypeId::SolidColor, 9, {{"colorValue", QColor(Qt::blue)}}),
    };
}

/// The first bone of a skinned bar of @p vertices vertices; the second one comes next.
constexpr quint64 bar_bone(int vertices = 6)
{
    // After the artboard, the shape and the path: a vertex and its weight each, a fill and its colour.
    return 3 + 2 * quint64(vertices) + 2;
}

/**
 * A red bar from (10, 45) to (90, 55) on two bones end to end along it, from (10, 50) and (50, 50):
 * the left end on the first, the right end on the second, the middle half on each. The path lies
 * under a shape and has a place of its own, which a skinned path does not take; its skin turns
 * it a quarter and moves it, so its vertices are given where that puts them in place. Past its
 * six corners, @p vertices adds vertices along its left end, on the first bone.
 * Ids: the shape 1, the path 2, the bones bar_bone() and the next (17 and 18 for six vertices).
 */
std::vector<RiveRecord> skinned_bar(int vertices = 6)
{
    // The skin's matrix: x axis (xx, xy), y axis (yx, yy), then the offset.
    const QTransform skin(0, 1, -1, 0, 50, 0);
    std::vector<RiveRecord> records = {
        test::artboard(QStringLiteral("board"), 100, 100),
        child(TypeId::Shape, 0, {{"x", 30}}),
        child(TypeId::PointsPath, 1, {{"isClosed", true}, {"x", 7}}),
    };
    struct Corner
    {
        QPointF at;
        QVariantMap weight;
    };
    const QVariantMap left;  // All on the first tendon: what a weight holds when it says nothing.
    const QVariantMap middle = {{"values", test::uint_value(128 | 127 << 8)}, {"indices", test::uint_value(1 | 2 << 8)}};
    const QVariantMap right = {{"values", test::uint_value(255)}, {"indices", test::uint_value(2)}};
    std::vector<Corner> corners = {{{10, 45}, left}, {{50, 45}, middle}, {{90, 45}, right},
                                   {{90, 55}, right}, {{50, 55}, middle}, {{10, 55}, left}};
    const int more = vertices - int(corners.size());
    for ( int i = 0; i < more; i++ )
        corners.push_back({{10, 55 - 10.0 * (i + 1) / (more + 1)}, left});
    for ( const Corner& corner : corners )
    {
        const QPointF local = skin.inverted().map(corner.at);
        const quint64 vertex = records.size();
        records.push_back(child(TypeId::StraightVertex, 2, {{"x", local.x()}, {"y", local.y()}}));
        records.push_back(child(TypeId::Weight, vertex, corner.weight));
    }
    const quint64 fill = records.size();
    const quint64 bone = bar_bone(vertices);
    records.insert(records.end(), {
        child(TypeId::Fill, 1),
        child(TypeId::SolidColor, fill, {{"colorValue", QColor(Qt::red)}}),
        child(TypeId::RootBone, 0, {{"x", 10}, {"y", 50}, {"length", 40}}),
        child(TypeId::Bone, bone, {{"length", 40}}),
        child(TypeId::Skin, 2, {{"xx", skin.m11()}, {"xy", skin.m12()}, {"yx", skin.m21()}, {"yy", skin.m22()},
                                {"tx", skin.dx()}, {"ty", skin.dy()}}),
        // Each bone bound where it is.
        child(TypeId::Tendon, bone + 2, {{"boneId", test::uint_value(bone)}, {"tx", 10}, {"ty", 50}}),
        child(TypeId::Tendon, bone + 2, {{"boneId", test::uint_value(bone + 1)}, {"tx", 50}, {"ty", 50}}),
    });
    return records;
}

/// An animation turning the bar's second bone a quarter down over its first 10 frames, of 20.
void add_bending(std::vector<RiveRecord>& records)
{
    records.insert(records.end(), {
        animation(20),
        keyed_object(18),
        keyed_property(rotation_key),
        keyframe(0, 0.0),
        keyframe(10, M_PI / 2),
    });
}

model::Path* skinned_bar_path(const test::RiveImport& imported)
{
    // Drawables come last first, paints first: the shape is second, the path's group after its fill.
    auto shape = qobject_cast<model::Layer*>(imported.artboard()->shapes[1]);
    if ( !shape || shape->shapes.size() != 2 )
        return nullptr;
    auto group = qobject_cast<model::Group*>(shape->shapes[1]);
    return group && group->shapes.size() ? qobject_cast<model::Path*>(group->shapes[0]) : nullptr;
}

QColor pixel(const test::RiveImport& imported, float frame, QPointF at)
{
    const QImage image = imported.main()->render_image(frame, imported.main()->size());
    return image.pixelColor(at.toPoint());
}

} // namespace

// What a bone holds is placed from the bone's start; a child bone starts at its parent's tip.
TEST(RiveSkeleton, ChildBoneStartsAtItsParentsTip)
{
    auto imported = test::import_rive(test::rive_file(bone_chain()));
    ASSERT_TRUE(imported->ok);
    EXPECT_TRUE(imported->warnings.isEmpty()) << imported->warnings.join(QStringLiteral("; ")).toStdString();
    // The square: the tip at (80, 50), then 10 down the turned bone.
    EXPECT_EQ(pixel(*imported, 0, {80, 60}), QColor(Qt::red));
    EXPECT_EQ(pixel(*imported, 0, {90, 50}).alpha(), 0);
    EXPECT_EQ(pixel(*imported, 0, {30, 60}).alpha(), 0);
    EXPECT_EQ(pixel(*imported, 0, {25, 50}), QColor(Qt::blue));
}

// Keys of a bone's turn and length move the bones after it and what they hold.
TEST(RiveSkeleton, KeyedBoneMovesItsChildren)
{
    std::vector<RiveRecord> records = bone_chain();
    records.insert(records.end(), {
        // Longer than the keys: the last frame played is before the end.
        animation(20),
        keyed_object(1),
        keyed_property(rotation_key),
        keyframe(0, 0.0),
        keyframe(10, M_PI / 2),
        keyed_property(bone_length_key),
        keyframe(0, 60.0),
        keyframe(10, 20.0),
    });
    auto imported = test::import_rive(test::rive_file(records));
    ASSERT_TRUE(imported->ok);
    // The child bone's place follows its parent's length; drawables come last first.
    auto root = qobject_cast<model::Layer*>(imported->artboard()->shapes[0]);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->shapes.size(), 2);
    auto bone = qobject_cast<model::Layer*>(root->shapes[1]);
    ASSERT_TRUE(bone);
    EXPECT_EQ(bone->transform->position.keyframe_count(), 2);
    EXPECT_EQ(bone->transform->position.get_at(10), QPointF(20, 0));
    // At the middle: turned an eighth, 40 long, then the square a quarter further round, 10 along.
    const double half = M_SQRT1_2;
    const QPointF middle(20 + 40 * half - 10 * half, 50 + 40 * half + 10 * half);
    EXPECT_EQ(pixel(*imported, 5, middle), QColor(Qt::red));
    // At the end: pointing down 20 long, the square 10 to the left of the tip.
    EXPECT_EQ(pixel(*imported, 10, {10, 70}), QColor(Qt::red));
    EXPECT_EQ(pixel(*imported, 10, {80, 60}).alpha(), 0);
    EXPECT_EQ(pixel(*imported, 10, {20, 55}), QColor(Qt::blue));
}

// Bound where its bones are, a skinned path shows its vertices where the skin puts them.
TEST(RiveSkeleton, SkinAtRestIsAStaticShape)
{
    auto imported = test::import_rive(test::rive_file(skinned_bar()));
    ASSERT_TRUE(imported->ok);
    EXPECT_TRUE(imported->warnings.isEmpty()) << imported->warnings.join(QStringLiteral("; ")).toStdString();
    model::Path* path = skinned_bar_path(*imported);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->shape.keyframe_count(), 0);
    for ( QPointF at : {QPointF(12, 50), QPointF(50, 47), QPointF(88, 53)} )
        EXPECT_EQ(pixel(*imported, 0, at), QColor(Qt::red)) << at.x() << "," << at.y();
    EXPECT_EQ(pixel(*imported, 0, {50, 40}).alpha(), 0);
}

// A bone turning bends the path: each vertex goes by the bones it weighs, a key on each frame they move.
TEST(RiveSkeleton, SkinFollowsItsBonesFrameByFrame)
{
    std::vector<RiveRecord> records = skinned_bar();
    add_bending(records);
    auto imported = test::import_rive(test::rive_file(records));
    ASSERT_TRUE(imported->ok);
    model::Path* path = skinned_bar_path(*imported);
    ASSERT_TRUE(path);
    // The frames the bone turns through, and no more.
    EXPECT_EQ(path->shape.keyframe_count(), 11);
    EXPECT_EQ(pixel(*imported, 0, {80, 50}), QColor(Qt::red));
    EXPECT_EQ(pixel(*imported, 0, {50, 80}).alpha(), 0);
    // Turned a quarter down about (50, 50): the right end hangs down, the left end stays.
    EXPECT_EQ(pixel(*imported, 15, {50, 80}), QColor(Qt::red));
    EXPECT_EQ(pixel(*imported, 15, {80, 50}).alpha(), 0);
    EXPECT_EQ(pixel(*imported, 15, {20, 50}), QColor(Qt::red));
    // The middle vertices go half way: the inner corner (50, 55) to (47.5, 52.5).
    const math::bezier::Bezier bent = path->shape.get_at(10);
    ASSERT_EQ(bent.size(), 6);
    const QPointF inner = path->transform_matrix(10).map(bent.points()[4].pos);
    EXPECT_NEAR(inner.x(), 47.5, 0.1);
    EXPECT_NEAR(inner.y(), 52.5, 0.1);
}

// Bones sliding straight move the path straight: the keys at the ends of the slide are enough.
TEST(RiveSkeleton, SlidingSkinNeedsNoKeysBetween)
{
    constexpr quint64 root_bone_x_key = 90;
    std::vector<RiveRecord> records = skinned_bar();
    records.insert(records.end(), {
        animation(20),
        keyed_object(17),
        keyed_property(root_bone_x_key),
        keyframe(0, 10.0),
        keyframe(10, 0.0),
    });
    auto imported = test::import_rive(test::rive_file(records));
    ASSERT_TRUE(imported->ok);
    model::Path* path = skinned_bar_path(*imported);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->shape.keyframe_count(), 2);
    EXPECT_EQ(pixel(*imported, 10, {2, 50}), QColor(Qt::red));
    EXPECT_EQ(pixel(*imported, 10, {85, 50}).alpha(), 0);
}

// File input must not decide how long the import takes: skins past a budget of vertices moved
// frame by frame take keys where their bones have keys only, with a warning.
TEST(RiveSkeleton, SkinsPastTheBudgetTakeKeysAtTheirKeyTimes)
{
    // 2,100 vertices moving over 10,000 frames.
    constexpr int vertices = 2100;
    std::vector<RiveRecord> records = skinned_bar(vertices);
    records.insert(records.end(), {
        animation(10000),
        keyed_object(bar_bone(vertices) + 1),
        keyed_property(rotation_key),
        keyframe(0, 0.0),
        keyframe(9999, M_PI / 2),
    });
    auto imported = test::import_rive(test::rive_file(records));
    ASSERT_TRUE(imported->ok);
    EXPECT_TRUE(imported->warnings.contains("Too many skinned vertices move: the rest follow their bones at their keys only"))
        << imported->warnings.join('\n').toStdString();
    model::Path* path = skinned_bar_path(*imported);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->shape.keyframe_count(), 2);
}

// A skinned path clips what it clips where its bones put it, frame by frame.
TEST(RiveSkeleton, SkinnedClipSourceFollowsItsBones)
{
    std::vector<RiveRecord> records = skinned_bar();
    // The bar is not drawn itself: it only clips a blue square covering the artboard.
    records[1].values["drawableFlags"] = test::uint_value(1);
    records.insert(records.end(), {
        child(TypeId::Shape, 0, {{"x", 50}, {"y", 50}}),
        child(TypeId::Rectangle, 22, {{"width", 100}, {"height", 100}}),
        child(TypeId::Fill, 22),
        child(TypeId::SolidColor, 24, {{"colorValue", QColor(Qt::blue)}}),
        child(TypeId::ClippingShape, 22, {{"sourceId", test::uint_value(1)}}),
    });
    add_bending(records);
    auto imported = test::import_rive(test::rive_file(records));
    ASSERT_TRUE(imported->ok);
    EXPECT_EQ(pixel(*imported, 0, {80, 50}), QColor(Qt::blue));
    EXPECT_EQ(pixel(*imported, 0, {50, 80}).alpha(), 0);
    EXPECT_EQ(pixel(*imported, 15, {50, 80}), QColor(Qt::blue));
    EXPECT_EQ(pixel(*imported, 15, {80, 50}).alpha(), 0);
}
