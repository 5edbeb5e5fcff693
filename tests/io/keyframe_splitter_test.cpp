/*
 * Checks that io::split_keyframes returns owned copies of a property's keyframes, with one more
 * wherever the easing turns outside the range between two of them. The fixture animates the
 * rotation of a group. Each test adds its keyframes in time order, splits once, and compares the
 * copies with values worked out beforehand or with the property itself.
 */
#include "io/keyframe_splitter.hpp"

#include <gtest/gtest.h>

#include "model/document.hpp"
#include "model/shapes/group.hpp"

using namespace orvanth;

namespace {

class KeyframeSplitterTest : public ::testing::Test
{
protected:
    // Declaration order matters: the group is built with the document's address and the reference
    // binds into the group's transform, so each member needs the ones above it.
    model::Document document{QString{}};
    model::Group group{&document};
    model::AnimatableBase& rotation = group.transform->rotation;

    // The transition set on a keyframe shapes the stretch from it to the next one.
    void add(double time, float value, const model::KeyframeTransition& transition)
    {
        rotation.set_keyframe(time, value)->set_transition(transition);
    }

    std::vector<std::unique_ptr<model::KeyframeBase>> split() { return io::split_keyframes(&rotation); }
};

} // namespace

TEST_F(KeyframeSplitterTest, OneKeyframeGivesOneCopy)
{
    add(5, 10, model::KeyframeTransition(model::KeyframeTransition::Ease));
    auto result = split();
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]->time(), 5);
    EXPECT_EQ(result[0]->value().toFloat(), 10);
    // Compares addresses: the result must be a separate object, not the property's own keyframe.
    EXPECT_NE(result[0].get(), rotation.keyframe(0));
}

TEST_F(KeyframeSplitterTest, EasingWithinRangeIsCopiedUnchanged)
{
    add(0, 0, model::KeyframeTransition(model::KeyframeTransition::Linear));
    add(10, 100, model::KeyframeTransition(model::KeyframeTransition::Ease));
    add(20, 50, model::KeyframeTransition({0, 0}, {1, 1}, true));
    add(30, 80, model::KeyframeTransition(model::KeyframeTransition::Ease));
    auto result = split();
    ASSERT_EQ(result.size(), 4u);
    for ( int i = 0; i < 4; i++ )
    {
        EXPECT_EQ(result[i]->time(), rotation.keyframe(i)->time());
        EXPECT_EQ(result[i]->value(), rotation.keyframe(i)->value());
        EXPECT_EQ(result[i]->transition().before(), rotation.keyframe(i)->transition().before());
        EXPECT_EQ(result[i]->transition().hold(), rotation.keyframe(i)->transition().hold());
    }
}

TEST_F(KeyframeSplitterTest, OneOvershootAddsOneKeyframeAtTheExtreme)
{
    // Progress rises above 1 and comes back.
    add(0, 0, model::KeyframeTransition({0.3, 0}, {0.6, 1.6}));
    // Values run from 0 to 100, so progress 1 is the value 100, and a middle value above 100 shows
    // progress beyond 1.
    add(10, 100, model::KeyframeTransition(model::KeyframeTransition::Linear));
    auto result = split();
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0]->time(), 0);
    EXPECT_GT(result[1]->time(), 0);
    EXPECT_LT(result[1]->time(), 10);
    EXPECT_GT(result[1]->value().toFloat(), 100);
    EXPECT_EQ(result[2]->time(), 10);
    EXPECT_EQ(result[2]->value().toFloat(), 100);

    // The pieces no longer overshoot, and the property is untouched.
    EXPECT_EQ(rotation.keyframe_count(), 2);
    EXPECT_EQ(rotation.keyframe(0)->transition().after(), QPointF(0.6, 1.6));
}

TEST_F(KeyframeSplitterTest, DipAndOvershootAddTwoKeyframesInTimeOrder)
{
    // One handle lies below 0 and the other above 1, so the value first dips under 0, then passes
    // 100: two keyframes plus two extremes make four.
    add(0, 0, model::KeyframeTransition({0.3, -0.8}, {0.7, 1.8}));
    add(10, 100, model::KeyframeTransition(model::KeyframeTransition::Linear));
    auto result = split();
    ASSERT_EQ(result.size(), 4u);
    EXPECT_LT(result[0]->time(), result[1]->time());
    EXPECT_LT(result[1]->time(), result[2]->time());
    EXPECT_LT(result[2]->time(), result[3]->time());
    EXPECT_LT(result[1]->value().toFloat(), 0);
    EXPECT_GT(result[2]->value().toFloat(), 100);
    EXPECT_EQ(result[3]->value().toFloat(), 100);
}

TEST_F(KeyframeSplitterTest, HoldIsNeverSplit)
{
    // The same handles as in the test above, so only the hold flag accounts for the missing extra
    // keyframes.
    add(0, 0, model::KeyframeTransition({0.3, -0.8}, {0.7, 1.8}, true));
    add(10, 100, model::KeyframeTransition(model::KeyframeTransition::Linear));
    auto result = split();
    ASSERT_EQ(result.size(), 2u);
    EXPECT_TRUE(result[0]->transition().hold());
}
