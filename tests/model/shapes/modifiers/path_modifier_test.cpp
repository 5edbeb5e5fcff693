/*
 * Converts a Trim into plain paths with to_path() and checks the shapes and keyframes of the group
 * that comes back. Each test fills the fixture's group with source paths, sets or animates the
 * trim, and then calls converted(), so that the result reflects both.
 */
#include <gtest/gtest.h>

#include "model/document.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/modifiers/geometry_support.hpp"

using namespace orvanth::model;
using namespace orvanth::model::test;
using orvanth::math::bezier::Bezier;

namespace {

std::vector<double> keyframe_times(const AnimatableBase& property)
{
    std::vector<double> times;
    for ( int i = 0; i < property.keyframe_count(); i++ )
        times.push_back(property.keyframe(i)->time());
    return times;
}

/// A group holding a trim above one or more paths.
class TrimToPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Inserted before any path, which puts the trim above the paths it works on. The pointer
        // kept here does not own it.
        trim = static_cast<Trim*>(group.shapes.insert(std::make_unique<Trim>(&document)));
        trim->name.set("Drawing");
    }

    Path* add_path(const Bezier& bezier)
    {
        auto path = std::make_unique<Path>(&document);
        path->shape.set(bezier);
        return static_cast<Path*>(group.shapes.insert(std::move(path)));
    }

    // The fixture keeps the result, so the returned pointer is valid until the next call or the
    // end of the test. It is null if the conversion gives something other than a group.
    Group* converted()
    {
        result = trim->to_path();
        return dynamic_cast<Group*>(result.get());
    }

    Document document;
    Group group{&document};
    Trim* trim = nullptr;
    std::unique_ptr<ShapeElement> result;
};

TEST_F(TrimToPathTest, StaticTrimGivesStaticPaths)
{
    add_path(polygon({{0, 0}, {100, 0}}, false));
    // Half of a length of 100 puts the end at (50, 0).
    trim->end.set(0.5f);
    Group* baked = converted();
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->name.get(), "Drawing");
    ASSERT_EQ(baked->shapes.size(), 1);
    auto* path = dynamic_cast<Path*>(baked->shapes[0]);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->shape.keyframe_count(), 0);
    EXPECT_TRUE(positions_are(path->shape.get(), {{0, 0}, {50, 0}}, 1e-3));
}

TEST_F(TrimToPathTest, KeyframesFollowTheModifierNotTheShape)
{
    // The shape changes at 10 and 20 and the trim at 0 and 30; the converted path must have the
    // trim's times alone.
    Path* source = add_path(polygon({{0, 0}, {100, 0}}, false));
    source->shape.set_keyframe(10, polygon({{0, 0}, {100, 0}}, false));
    source->shape.set_keyframe(20, polygon({{0, 0}, {200, 0}}, false));
    trim->end.set_keyframe(0, 0.f);
    trim->end.set_keyframe(30, 1.f);

    Group* baked = converted();
    ASSERT_NE(baked, nullptr);
    ASSERT_EQ(baked->shapes.size(), 1);
    auto* path = static_cast<Path*>(baked->shapes[0]);
    EXPECT_EQ(keyframe_times(path->shape), (std::vector<double>{0, 30}));
}

TEST_F(TrimToPathTest, LaterSubPathsStartEmpty)
{
    trim->multiple.set(Trim::Simultaneously);
    add_path(polygon({{0, 0}, {100, 0}}, false));
    add_path(polygon({{0, 50}, {100, 50}}, false));
    // Half of the total length is the second path at 10, both at 20.
    trim->end.set_keyframe(10, 0.4f);
    // The total length is 200. At 10 the trim reaches 0.4 * 200 = 80, still inside the first path,
    // so the second one gets no keyframe there; at 20 it reaches 200 and covers both. Each path
    // also starts with a keyframe at 0, although the trim has none at that time.
    trim->end.set_keyframe(20, 1.f);

    Group* baked = converted();
    ASSERT_NE(baked, nullptr);
    ASSERT_EQ(baked->shapes.size(), 2);
    auto* first = static_cast<Path*>(baked->shapes[0]);
    auto* second = static_cast<Path*>(baked->shapes[1]);
    EXPECT_EQ(keyframe_times(first->shape), (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(keyframe_times(second->shape), (std::vector<double>{0, 20}));
    EXPECT_TRUE(first->shape.keyframe(0)->transition().hold());
    EXPECT_TRUE(second->shape.get_at(0).empty());
}

TEST_F(TrimToPathTest, NothingToTrimGivesAnEmptyGroup)
{
    // Without source paths the conversion still returns a group, not null.
    Group* baked = converted();
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->shapes.size(), 0);
}

} // namespace
