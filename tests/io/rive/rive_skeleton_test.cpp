// Bones of the import: a bone is a node placed at its parent bone's tip, and what it holds
// follows it as it turns, scales and changes length.

#include <gtest/gtest.h>

#include <cmath>

#include "model/shapes/layer.hpp"
#include "rive_records.hpp"

using namespace orvanth;
using io::rive::TypeId;
using test::RiveRecord;
using test::animation;
using test::artboard;
using test::child;
using test::keyed_object;
using test::keyed_property;
using test::keyframe;

namespace {

constexpr quint64 rotation_key = 15;
constexpr quint64 length_key = 89;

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
        keyed_property(length_key),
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
