// The context menu of a node: its entries by node type, and what they do to the document.

#include "gui/window/node_menu.hpp"
#include "model/assets/bitmap.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/text_shape.hpp"
#include "editing_fixture.hpp"

using namespace orvanth;

namespace {

// Each test builds nodes in the document, opens a NodeMenu for one of them, triggers an entry
// found by its text and then looks at the document. expect_one_step() wraps the trigger where the
// change has to be a single undo step, and picture() is compared before and after where the
// drawing must not change.
class NodeMenuTest : public test::EditingFixture
{
protected:
    /// The texts of the menu's entries in order, "-" for a separator, "[text]" for a section.
    static QStringList entries(QMenu& menu)
    {
        QStringList texts;
        for ( QAction* action : menu.actions() )
            texts.push_back(action->isSeparator() && action->text().isEmpty() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // Looks at the top level only and needs the exact text; entries of a submenu are reached
    // through menu(). Disabled entries are found as well, so whether an entry exists and whether
    // it is enabled are separate checks. Null means that the menu does not have it.
    static QAction* entry(QMenu& menu, const QString& text)
    {
        for ( QAction* action : menu.actions() )
            if ( action->text() == text )
                return action;
        return nullptr;
    }
};

TEST_F(NodeMenuTest, CompositionOffersVisibilityLockNewLayersAndSpeed)
{
    gui::NodeMenu menu(comp, window.get(), window.get());
    QStringList texts = entries(menu);
    ASSERT_EQ(texts.size(), 7);
    // The first entry is skipped and only counted in the size above. The title of the layer menu
    // is taken from the window, so the two cannot drift apart.
    EXPECT_EQ(texts.mid(1), (QStringList{"Visible", "Locked", "-", window->create_layer_menu()->title(), "-", "Change speed"}));
}

TEST_F(NodeMenuTest, ReorderEntriesOfTheTopShapeAreDisabled)
{
    // A later shape lies above an earlier one: index 0 is the bottom of the list, and the last
    // index is the top.
    auto bottom = group_of(add_rect(comp->shapes, {0, 0, 10, 10}));
    auto top = group_of(add_rect(comp->shapes, {20, 0, 10, 10}));
    gui::NodeMenu menu(top, window.get(), window.get());
    EXPECT_FALSE(entry(menu, "Move to Top")->isEnabled());
    EXPECT_FALSE(entry(menu, "Raise")->isEnabled());
    EXPECT_TRUE(entry(menu, "Lower")->isEnabled());
    EXPECT_TRUE(entry(menu, "Move to Bottom")->isEnabled());
    // A plain group converts to a layer or a mask and has no parent to pick.
    EXPECT_TRUE(entry(menu, "Convert to Layer"));
    EXPECT_TRUE(entry(menu, "Convert to Mask"));
    EXPECT_FALSE(entry(menu, "Parent"));

    entry(menu, "Move to Bottom")->trigger();
    // The former top shape is now at index 0 and has pushed the other one up to 1.
    EXPECT_EQ(comp->shapes[0], top);
    EXPECT_EQ(comp->shapes[1], bottom);
}

TEST_F(NodeMenuTest, DeleteRespectsLocksAndLeavesNothingCurrentOnTheShape)
{
    auto group = group_of(add_rect(comp->shapes, {0, 0, 10, 10}));
    auto rect = rect_in(group);
    // The shape is made current first, so its deletion forces the window to pick another node,
    // here the parent group.
    window->set_current_document_node(rect);
    {
        // The block ends the menu's life right after the deletion, before the test goes on without
        // the node it was opened for.
        gui::NodeMenu menu(rect, window.get(), window.get());
        entry(menu, "Delete")->trigger();
    }
    // The group held a rectangle and its fill; the fill remains.
    EXPECT_EQ(group->shapes.size(), 1);
    EXPECT_EQ(window->current_document_node(), group);

    group->locked.set(true);
    gui::NodeMenu menu(group, window.get(), window.get());
    entry(menu, "Delete")->trigger();
    // The locked group is still there, although its entry was triggered.
    EXPECT_EQ(comp->shapes.size(), 1);
}

TEST_F(NodeMenuTest, ConvertingAGroupToALayerKeepsItsPlaceChildrenAndUsersInOneStep)
{
    // A shape below the group puts the group at index 1, so a layer placed at either default end
    // of a longer or shorter list could not be mistaken for one that kept its place.
    add_rect(comp->shapes, {0, 0, 10, 10});
    auto group = group_of(add_rect(comp->shapes, {20, 0, 10, 10}));
    group->name.set(QStringLiteral("Holder"));
    auto text = static_cast<model::TextShape*>(comp->shapes.insert(std::make_unique<model::TextShape>(document)));
    // A reference from outside the group, which the conversion has to hand on to the new layer.
    text->path.set_ref(group);
    document->undo_stack().clear();
    QImage before = picture();
    // Two blank images would be equal too, so the comparison at the end means something only if
    // the picture shows content.
    ASSERT_TRUE(shows_something(before));

    gui::NodeMenu menu(group, window.get(), window.get());
    // The undo text contains the name of the group, which is why it was set above.
    expect_one_step(QStringLiteral("Convert Holder to Layer"), [&] { entry(menu, "Convert to Layer")->trigger(); });

    // The cast gives null if the shape at index 1 is still a group.
    auto layer = qobject_cast<model::Layer*>(comp->shapes[1]);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->shapes.size(), 2);
    EXPECT_EQ(layer->name.get(), QStringLiteral("Holder"));
    // The text that followed the group follows the layer now.
    EXPECT_EQ(text->path.get(), layer);
    EXPECT_EQ(picture(), before);
}

TEST_F(NodeMenuTest, AddFillPutsItAtTheBottomOfTheGroup)
{
    auto group = group_of(add_rect(comp->shapes, {0, 0, 10, 10}));
    gui::NodeMenu menu(group, window.get(), window.get());
    QMenu* add = entry(menu, "Add")->menu();
    ASSERT_TRUE(add);
    // The first entry of the submenu is the fill, as the undo text confirms.
    expect_one_step(QStringLiteral("Create Fill"), [&] { add->actions()[0]->trigger(); });
    // The group already had a fill and a rectangle, so index 0 shows that the new one went below
    // both.
    EXPECT_TRUE(qobject_cast<model::Fill*>(group->shapes[0]));
}

TEST_F(NodeMenuTest, DecomposeKeepsThePictureAndRemovesTheUnusedComposition)
{
    auto inner = document->assets()->add_comp_no_undo();
    inner->width.set(200);
    inner->height.set(100);
    add_rect(inner->shapes, {10, 10, 30, 30}, Qt::blue);
    add_rect(inner->shapes, {60, 20, 30, 30}, Qt::green);
    auto owned = std::make_unique<model::PreCompLayer>(document);
    owned->composition.set_ref(inner);
    owned->size.set(QSizeF(200, 100));
    // The position and the opacity belong to the layer that is about to go, so the picture stays
    // the same only if both are carried over to its content.
    owned->transform->position.set(QPointF(50, 20));
    owned->opacity.set(0.5);
    auto layer = comp->shapes.insert(std::move(owned));
    document->undo_stack().clear();
    QImage before = picture();
    ASSERT_TRUE(shows_something(before));

    gui::NodeMenu menu(layer, window.get(), window.get());
    expect_one_step(QStringLiteral("Decompose"), [&] { entry(menu, "Decompose")->trigger(); });

    // There were two compositions, the main one and the inner one. Nothing uses the inner one once
    // its only layer is decomposed.
    EXPECT_EQ(document->assets()->compositions->values.size(), 1);
    ASSERT_EQ(comp->shapes.size(), 1);
    EXPECT_EQ(picture(), before);
}

TEST_F(NodeMenuTest, DecomposePlaysTheContentAtTheFramesTheStretchAndStartTimeShowedIt)
{
    // Long enough for the stretched content, which runs from frame 10 to 10 + 60 * 2 = 130.
    comp->animation->last_frame.set(200);
    auto inner = document->assets()->add_comp_no_undo();
    inner->width.set(200);
    inner->height.set(100);
    inner->animation->last_frame.set(60);
    // A layer shown for its own first 60 frames, with a square that crosses it and fades.
    auto timed = static_cast<model::Layer*>(inner->shapes.insert(std::make_unique<model::Layer>(document)));
    timed->animation->last_frame.set(60);
    auto rect = add_rect(timed->shapes, {10, 40, 20, 20}, Qt::blue);
    rect->position.set_keyframe(0, QPointF(20, 50));
    rect->position.set_keyframe(60, QPointF(180, 50));
    // And a precomposition inside it, with a timing of its own that maps through the outer one.
    auto deep = document->assets()->add_comp_no_undo();
    deep->width.set(200);
    deep->height.set(100);
    auto lower = add_rect(deep->shapes, {10, 70, 20, 20}, Qt::green);
    lower->position.set_keyframe(0, QPointF(20, 80));
    lower->position.set_keyframe(40, QPointF(180, 80));
    auto nested = static_cast<model::PreCompLayer*>(inner->shapes.insert(std::make_unique<model::PreCompLayer>(document)));
    nested->composition.set_ref(deep);
    nested->size.set(QSizeF(200, 100));
    // Seen from outside, the two timings cancel out: the start is 10 + (-5) * 2 = 0 and the
    // stretch 0.5 * 2 = 1. Frame 10 outside is frame 0 of the inner composition and (0 + 5) / 0.5
    // = 10 of the deep one.
    nested->timing->start_time.set(-5);
    nested->timing->stretch.set(0.5);

    auto owned = std::make_unique<model::PreCompLayer>(document);
    owned->composition.set_ref(inner);
    owned->size.set(QSizeF(200, 100));
    // Outer frame t shows inner frame (t - 10) / 2, so 10 shows 0, 70 shows 30, and 129 and 131
    // show 59.5 and 60.5, either side of the timed layer's end at 60.
    owned->timing->start_time.set(10);
    owned->timing->stretch.set(2);
    // The precomposition's opacity follows its own time.
    owned->opacity.set_keyframe(0, 1.f);
    owned->opacity.set_keyframe(60, 0.2f);
    auto layer = comp->shapes.insert(std::move(owned));
    document->undo_stack().clear();

    // The start, the middle, the timed layer's last frame shown and one past it.
    const std::vector<model::FrameTime> frames{10, 70, 129, 131};
    auto render = [&](model::FrameTime t) { return comp->render_image(t, QSize(200, 100), Qt::white); };
    std::vector<QImage> before;
    for ( model::FrameTime t : frames )
        before.push_back(render(t));
    // These checks prove that the chosen frames can reveal a mistake: something is visible, it
    // changes over time, and the end of the timed layer makes a difference.
    ASSERT_TRUE(shows_something(before[0]));
    ASSERT_NE(before[0], before[1]);
    ASSERT_NE(before[2], before[3]);

    gui::NodeMenu menu(layer, window.get(), window.get());
    expect_one_step(QStringLiteral("Decompose"), [&] { entry(menu, "Decompose")->trigger(); });

    ASSERT_EQ(comp->shapes.size(), 1);
    for ( std::size_t i = 0; i < frames.size(); i++ )
        EXPECT_EQ(render(frames[i]), before[i]) << "frame " << frames[i];
    // The nested precomposition stays, its timing mapped through the removed one's.
    EXPECT_EQ(document->assets()->compositions->values.size(), 2);
}

// Copies take a start time and stretch; a remapped time would be lost, so it is not offered.
TEST_F(NodeMenuTest, DecomposeIsNotOfferedForALayerRemappingTime)
{
    auto inner = document->assets()->add_comp_no_undo();
    add_rect(inner->shapes, {10, 10, 30, 30}, Qt::blue);
    auto owned = std::make_unique<model::PreCompLayer>(document);
    owned->composition.set_ref(inner);
    owned->remaps_time.set(true);
    auto layer = comp->shapes.insert(std::move(owned));

    gui::NodeMenu menu(layer, window.get(), window.get());
    // The entry stays in the menu and is only disabled, so its presence is checked before its
    // state.
    ASSERT_TRUE(entry(menu, "Decompose"));
    EXPECT_FALSE(entry(menu, "Decompose")->isEnabled());
}

TEST_F(NodeMenuTest, OpenWithExternalApplicationRefusesAFileThatIsNoImage)
{
    // A linked file named like a program: it must not be handed to the desktop.
    QString script = folder.filePath(QStringLiteral("run.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Neither the name nor the content is that of an image.
    file.write("#!/bin/sh\necho ran\n");
    file.close();
    auto bitmap = document->assets()->images->values.insert(std::make_unique<model::Bitmap>(document));
    bitmap->filename.set(script);

    gui::NodeMenu menu(bitmap, window.get(), window.get());
    QAction* open = entry(menu, "Open with External Application");
    ASSERT_TRUE(open);
    open->trigger();
    // The refusal reaches the user as a message in the window.
    EXPECT_EQ(message_text(), QStringLiteral("Could not find suitable application, check your system settings."));
}

} // namespace
