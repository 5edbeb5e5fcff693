// The menu of one animated property: each entry is one undo step at the property's time.

#include <gtest/gtest.h>

#include <QAction>

#include "gui/timeline/keyframe_clipboard.hpp"
#include "gui/widgets/animated_property_menu.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"

namespace {

using namespace orvanth;
using gui::AnimatedPropertyMenu;

// Drives the property menu against a real document: the tests find an entry by its label, trigger
// it, then read the keyframes and the undo stack. The fixture binds the menu to a layer's position
// in a composition that ends at frame 60. Enabled states are a snapshot, so a test that changes
// the time, the keyframes or the clipboard calls refresh_actions() before it relies on them.
class AnimatedPropertyMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set-up leaves the undo stack empty, so the tests can compare its count with plain
        // numbers.
        composition = document.assets()->add_comp_no_undo();
        composition->animation->last_frame.set(60);
        // The shape list takes ownership; layer is only a borrowed pointer into it.
        layer = static_cast<model::Layer*>(composition->shapes.insert(std::make_unique<model::Layer>(&document)));
        menu.set_property(&position());
    }

    model::AnimatableBase& position() { return layer->transform->position; }

    // Matches the whole label, so the literals in the tests must change together with the menu's
    // texts. Gives nullptr when no entry matches.
    QAction* action(const char* text)
    {
        for ( QAction* entry : menu.actions() )
            if ( entry->text() == QLatin1String(text) )
                return entry;
        return nullptr;
    }

    // Declared before the menu and so destroyed after it: the menu refers to a property inside
    // this document.
    model::Document document;
    model::Composition* composition = nullptr;
    model::Layer* layer = nullptr;
    AnimatedPropertyMenu menu;
};

TEST_F(AnimatedPropertyMenuTest, EntriesFollowTheKeyframes)
{
    EXPECT_EQ(menu.title(), QStringLiteral("position"));
    EXPECT_TRUE(action("Add Keyframe")->isEnabled());
    EXPECT_FALSE(action("Remove Keyframe")->isEnabled());
    EXPECT_FALSE(action("Clear Animations")->isEnabled());
    EXPECT_FALSE(action("Loop Animation")->isEnabled());

    document.set_current_time(10);
    action("Add Keyframe")->trigger();
    ASSERT_EQ(position().keyframe_count(), 1);
    EXPECT_EQ(position().keyframe(0)->time(), 10);
    menu.refresh_actions();
    EXPECT_TRUE(action("Remove Keyframe")->isEnabled());
    EXPECT_TRUE(action("Loop Animation")->isEnabled());

    // The keyframe at 10 still exists, but removal applies only to one at the current time.
    document.set_current_time(12);
    menu.refresh_actions();
    EXPECT_FALSE(action("Remove Keyframe")->isEnabled());
    document.set_current_time(10);
    // Needed before the trigger: a disabled QAction ignores trigger().
    menu.refresh_actions();
    action("Remove Keyframe")->trigger();
    EXPECT_EQ(position().keyframe_count(), 0);
    // One step for adding and one for removing; changing the time adds none.
    EXPECT_EQ(document.undo_stack().count(), 2);
}

TEST_F(AnimatedPropertyMenuTest, LoopEndsOnTheFirstValue)
{
    // A property of the layer itself, so that the menu finds the composition's end.
    menu.set_property(&layer->opacity);
    // Keyframes at 0 and 20 become 0, 20 and 60: the loop repeats the first value, 0.25, at the
    // composition's last frame.
    layer->opacity.set_keyframe(0, 0.25);
    layer->opacity.set_keyframe(20, 0.75);
    // As before the menu shows.
    menu.refresh_actions();
    action("Loop Animation")->trigger();
    ASSERT_EQ(layer->opacity.keyframe_count(), 3);
    EXPECT_EQ(layer->opacity.keyframe(2)->time(), 60);
    EXPECT_FLOAT_EQ(layer->opacity.keyframe(2)->value().toFloat(), 0.25f);

    action("Clear Animations")->trigger();
    EXPECT_EQ(layer->opacity.keyframe_count(), 0);
    // A single undo brings back all three keyframes, so clearing is one step however many it
    // removes.
    document.undo_stack().undo();
    EXPECT_EQ(layer->opacity.keyframe_count(), 3);
}

TEST_F(AnimatedPropertyMenuTest, PastesOnlyAValueOfItsType)
{
    document.set_current_time(30);
    auto fill = static_cast<model::Fill*>(composition->shapes.insert(std::make_unique<model::Fill>(&document)));
    // The clipboard now holds a colour, which a position cannot take.
    gui::copy_keyframe_value(&fill->color, QColor(255, 0, 0));
    EXPECT_FALSE(menu.can_paste());
    // Called directly, past the disabled entry, so the method has to refuse the type by itself.
    menu.paste_keyframe();
    EXPECT_EQ(position().keyframe_count(), 0);

    gui::copy_keyframe_value(&position(), QPointF(7, 8));
    menu.refresh_actions();
    EXPECT_TRUE(action("Paste Keyframe")->isEnabled());
    action("Paste Keyframe")->trigger();
    ASSERT_EQ(position().keyframe_count(), 1);
    // The pasted keyframe lands at the document's current time.
    EXPECT_EQ(position().keyframe(0)->time(), 30);
    EXPECT_EQ(position().keyframe(0)->value().toPointF(), QPointF(7, 8));
}

TEST_F(AnimatedPropertyMenuTest, WithoutAPropertyNothingHappens)
{
    // Never given a property, so each call below has to return without touching anything.
    AnimatedPropertyMenu empty;
    EXPECT_FALSE(empty.can_paste());
    empty.add_keyframe();
    empty.remove_keyframe();
    empty.loop_keyframes();
    empty.remove_all_keyframes();
    empty.paste_keyframe();
    EXPECT_EQ(document.undo_stack().count(), 0);
}

// Only a point can follow a path: the entry shows for positions and nothing else.
TEST_F(AnimatedPropertyMenuTest, FollowPathShowsOnlyForPoints)
{
    ASSERT_TRUE(action("Follow Path..."));
    EXPECT_TRUE(action("Follow Path...")->isVisible());
    // The entry's visibility follows set_property() at once, with no refresh_actions() in between.
    menu.set_property(&layer->transform->rotation);
    EXPECT_FALSE(action("Follow Path...")->isVisible());
    menu.set_property(&position());
    EXPECT_TRUE(action("Follow Path...")->isVisible());
    // Without a window to pick the path from, nothing opens and nothing changes.
    action("Follow Path...")->trigger();
    EXPECT_EQ(position().keyframe_count(), 0);
}

} // namespace
