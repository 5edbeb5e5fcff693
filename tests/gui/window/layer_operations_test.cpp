// Layer, group and shape operations of the window: where new elements go, reordering,
// duplicating, grouping and precomposing, each with its undo step.

#include <QTreeView>

#include "model/shapes/path.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/text_shape.hpp"
#include "editing_fixture.hpp"

using namespace orvanth;

namespace {

// Triggers the window's layer and shape actions by name, then checks the shape tree, the selection
// and the undo stack. Every test starts from four red squares, each in a group with its own fill,
// and from an empty undo stack. expect_one_step wraps an action that must leave one undo entry
// with the given text; the other tests look at the stack or the result directly. Index 0 of a
// shape list is the bottom, so raising a shape means a larger index.
class LayerOperations : public test::EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // Odd sizes put the centre on half pixels, 513 / 2 = 256.5 and 301 / 2 = 150.5, so the
        // tests can tell whether a command keeps the fraction.
        comp->width.set(513);
        comp->height.set(301);
        comp->animation->last_frame.set(90);
        // The squares start at x = 10, 50, 90 and 130 and are 30 wide, which leaves gaps of 10.
        // None covers another, so each one counts in a picture comparison.
        for ( int i = 0; i < 4; i++ )
            groups.push_back(group_of(add_rect(comp->shapes, {10.0 + 40 * i, 10, 30, 30}, Qt::red,
                                               QStringLiteral("G%1").arg(i))));
        // Comes last, so the counts in the tests start at 0 whatever the setup pushed.
        document->undo_stack().clear();
    }

    void trigger(const char* name) { action(name)->trigger(); }

    // Borrowed pointers. groups[i] sits at position i of the composition until a test changes the
    // list.
    std::vector<model::Group*> groups;
};

TEST_F(LayerOperations, NewLayerGoesAboveTheCurrentGroupCentredWithTheCompositionsFrames)
{
    window->set_current_document_node(groups[1]);
    model::VisualNode* current = nullptr;
    expect_one_step(QStringLiteral("Create Layer 1"), [&] {
        trigger("action_new_layer");
        // Read inside the callback, directly after the trigger, so it is the node the action
        // itself made current.
        current = window->current_document_node();
    });

    // The current group is at 1, so the layer directly above it lands at 2.
    auto layer = qobject_cast<model::Layer*>(comp->shapes[2]);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->transform->position.get(), QPointF(256.5, 150.5));
    // Anchor and position are the same point and cancel each other out, so the new layer does not
    // shift what is put into it.
    EXPECT_EQ(layer->transform->anchor_point.get(), QPointF(256.5, 150.5));
    EXPECT_EQ(layer->animation->last_frame.get(), 90);
    EXPECT_EQ(current, layer);
}

TEST_F(LayerOperations, NewLayerGoesInsideACurrentLayerAtItsTop)
{
    auto outer = static_cast<model::Layer*>(comp->shapes.insert(std::make_unique<model::Layer>(document)));
    outer->shapes.insert(std::make_unique<model::Group>(document));
    window->set_current_document_node(outer);
    trigger("action_new_layer");
    // The existing group stays at 0 and the new layer lands at 1, inside the outer layer and not
    // beside it.
    ASSERT_EQ(outer->shapes.size(), 2);
    EXPECT_TRUE(qobject_cast<model::Layer*>(outer->shapes[1]));
}

TEST_F(LayerOperations, NewFillGoesBelowTheCurrentShapeSoItStylesIt)
{
    auto rect = rect_in(groups[0]);
    window->set_current_document_node(rect);
    trigger("action_new_fill");
    // The group held its fill at 0 and the rectangle at 1. The new fill goes in at 1 and pushes
    // the rectangle up to 2, so both fills lie below the shape they paint.
    ASSERT_EQ(groups[0]->shapes.size(), 3);
    EXPECT_TRUE(qobject_cast<model::Fill*>(groups[0]->shapes[1]));
    EXPECT_EQ(groups[0]->shapes[2], rect);
}

// from and to are positions in the composition's shape list, which are also indexes into groups.
struct ReorderCase
{
    const char* name;
    int from;
    const char* action;
    int to; ///< -1: nothing pushed
};

void PrintTo(const ReorderCase& c, std::ostream* os) { *os << c.name; }

class Reorder : public LayerOperations, public ::testing::WithParamInterface<ReorderCase> {};

TEST_P(Reorder, MovesTheCurrentShapeInOneStepOrNotAtAll)
{
    const auto& c = GetParam();
    auto shape = groups[c.from];
    window->set_current_document_node(shape);
    // A shape already at the end it should move towards must stay put and leave no entry. This is
    // checked apart because expect_one_step would demand one.
    if ( c.to < 0 )
    {
        trigger(c.action);
        EXPECT_EQ(document->undo_stack().count(), 0);
        EXPECT_EQ(comp->shapes.position_of(shape), c.from);
        return;
    }
    expect_one_step(QStringLiteral("Move %1").arg(shape->name.get()), [&] { trigger(c.action); });
    EXPECT_EQ(comp->shapes.position_of(shape), c.to);
}

// With four groups the positions run from 0 to 3: raising from 1 gives 2, and raising to the top
// from 0 gives 3. The last two rows have nowhere to go.
INSTANTIATE_TEST_SUITE_P(Cases, Reorder, ::testing::Values(
    ReorderCase{"bottom_from_3", 3, "action_lower_to_bottom", 0},
    ReorderCase{"top_from_0", 0, "action_raise_to_top", 3},
    ReorderCase{"raise_from_1", 1, "action_raise", 2},
    ReorderCase{"lower_from_2", 2, "action_lower", 1},
    ReorderCase{"raise_the_top_one", 3, "action_raise", -1},
    ReorderCase{"lower_the_bottom_one", 0, "action_lower", -1}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerOperations, DuplicatingASelectionIsOneStepPerCopyAndSelectsTheCopies)
{
    window->set_selection({groups[0], groups[1], groups[2]});
    trigger("action_duplicate");
    // Each copy is an entry of its own: 4 + 3 = 7 shapes after the action, and the single undo
    // below takes back one copy and leaves 6.
    EXPECT_EQ(document->undo_stack().count(), 3);
    EXPECT_EQ(comp->shapes.size(), 7);
    ASSERT_EQ(scene->selection().size(), 3u);
    // No selected node may be one of the first four groups. With the size check above, the
    // selection is three new nodes.
    for ( auto node : scene->selection() )
        EXPECT_EQ(std::find(groups.begin(), groups.end(), node), groups.end());
    document->undo_stack().undo();
    EXPECT_EQ(comp->shapes.size(), 6);
}

TEST_F(LayerOperations, GroupingWithCtrlGKeepsThePictureAndUndoes)
{
    window->set_selection({groups[1], groups[2]});
    QImage before = picture();
    // Two blank pictures would also be equal, so the comparison means something only if the first
    // one shows anything.
    ASSERT_TRUE(shows_something(before));
    expect_one_step(QStringLiteral("Group Shapes"), [this] { trigger("action_group"); });
    // Two groups went into one new group: 4 - 2 + 1 = 3.
    EXPECT_EQ(comp->shapes.size(), 3);
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(action("action_group")->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
}

TEST_F(LayerOperations, UngroupingTheCurrentGroupLiftsItsChildren)
{
    window->set_current_document_node(groups[0]);
    expect_one_step(QStringLiteral("Ungroup Shapes"), [this] { trigger("action_ungroup"); });
    // The group gives way to its fill and its rectangle: 4 - 1 + 2 = 5.
    EXPECT_EQ(comp->shapes.size(), 5);
}

TEST_F(LayerOperations, DeletingTheCurrentShapeInsideAGroupMakesTheGroupCurrent)
{
    auto rect = rect_in(groups[2]);
    window->set_current_document_node(rect);
    // invokeMethod returns false if the window has no slot of this name, so a renamed slot fails
    // here.
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "layer_delete"));
    EXPECT_EQ(groups[2]->shapes.size(), 1);
    EXPECT_EQ(window->current_document_node(), groups[2]);
    EXPECT_EQ(document->undo_stack().undoText(), QStringLiteral("Delete %1").arg(rect->object_name()));
}

TEST_F(LayerOperations, PrecomposingOneNamedShapeKeepsItsNameAndPlaceInOneStep)
{
    window->set_selection({groups[1]});
    QImage before = picture();
    ASSERT_TRUE(shows_something(before));
    expect_one_step(QStringLiteral("New Composition from Selection"), [this] { trigger("action_new_precomp_selection"); });

    ASSERT_EQ(document->assets()->compositions->values.size(), 2);
    // values[0] is the composition the fixture started with, so the new one is at 1.
    auto made = document->assets()->compositions->values[1];
    EXPECT_EQ(made->name.get(), QStringLiteral("G1"));
    EXPECT_EQ(made->shapes.size(), 1);
    // Still four: one group moved out and one layer came in for it.
    ASSERT_EQ(comp->shapes.size(), 4);
    auto layer = qobject_cast<model::PreCompLayer*>(comp->shapes[3]);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->composition.get(), made);
    // Rendered from comp itself, because the window has switched to the new composition by now.
    EXPECT_EQ(comp->render_image(0, QSize(513, 301), Qt::white), before);
}

TEST_F(LayerOperations, PrecomposedSelectionIsShownAndSwitchingBackSelectsTheLayer)
{
    window->set_selection({groups[1], groups[2]});
    trigger("action_new_precomp_selection");
    auto made = document->assets()->compositions->values[1];
    EXPECT_EQ(window->current_composition(), made);
    EXPECT_EQ(scene->selection().size(), 2u);

    window->set_current_composition(comp);
    ASSERT_EQ(window->current_composition(), comp);
    ASSERT_EQ(scene->selection().size(), 1u);
    EXPECT_TRUE(qobject_cast<model::PreCompLayer*>(scene->selection()[0]));
}

// Undoing a precompose shows the first composition again without the layer the undo
// took out of it: the command keeps that layer alive, so only its place in the tree tells.
TEST_F(LayerOperations, UndoingAPrecomposeNeitherSelectsNorShowsTheLayerItTookOut)
{
    window->set_selection({groups[1], groups[2]});
    trigger("action_new_precomp_selection");
    // Going back to comp selects the new layer, which is how the test gets hold of its pointer.
    window->set_current_composition(comp);
    auto layer = qobject_cast<model::PreCompLayer*>(scene->selection().at(0));
    ASSERT_TRUE(layer);
    // The undo must run while the new composition is on display: it takes that composition away
    // and forces the window back to comp.
    window->set_current_composition(document->assets()->compositions->values[1]);

    document->undo_stack().undo();

    ASSERT_EQ(window->current_composition(), comp);
    // The pointer can still be used, but a null parent shows that the layer is out of the tree.
    EXPECT_EQ(layer->docnode_parent(), nullptr);
    for ( auto node : scene->selection() )
        EXPECT_NE(node, layer);
    EXPECT_NE(window->current_document_node(), layer);
    auto properties = child<QTreeView>("view_properties");
    ASSERT_TRUE(properties && properties->model());
    // With nothing to show, the view may have no rows and index(0, 0) would be invalid, so the
    // name is compared only when there is a row.
    if ( properties->model()->rowCount() > 0 )
    {
        EXPECT_NE(properties->model()->index(0, 0).data().toString(), layer->object_name());
    }
}

TEST_F(LayerOperations, NodesRemovedWhileAnotherCompositionIsShownAreNotSelectedOnReturn)
{
    // The new composition takes over the display while groups 0 and 3 are selected. Position 3,
    // removed below, is groups[3], so half of the selection no longer exists on return.
    window->set_selection({groups[0], groups[3]});
    trigger("action_new_precomp");
    auto other = window->current_composition();
    ASSERT_NE(other, comp);
    // Removed and freed while the other composition is shown.
    comp->shapes.remove(3);
    window->set_current_composition(comp);
    // The selection comes back without the freed node: only groups[0] is left.
    EXPECT_EQ(scene->selection(), std::vector<model::VisualNode*>{groups[0]});
}

TEST_F(LayerOperations, NewCompositionCopiesTheShownOnesSizeAndFramesAndIsShown)
{
    comp->fps.set(30);
    model::Composition* shown = nullptr;
    expect_one_step(QStringLiteral("Create Composition 1"), [&] {
        trigger("action_new_precomp");
        shown = window->current_composition();
    });
    auto made = document->assets()->compositions->values[1];
    EXPECT_EQ(shown, made);
    EXPECT_EQ(made->width.get(), 513);
    EXPECT_EQ(made->fps.get(), 30);
    EXPECT_EQ(made->animation->last_frame.get(), 90);
    auto layer = qobject_cast<model::Layer*>(made->shapes[0]);
    ASSERT_TRUE(layer);
    // The centre is in whole numbers here, 513 / 2 = 256 and 301 / 2 = 150, unlike the 256.5 and
    // 150.5 of a layer added by action_new_layer.
    EXPECT_EQ(layer->transform->position.get(), QPointF(256, 150));
}

TEST_F(LayerOperations, ConvertingARectangleToAPathKeepsItsPlaceAndWhatFollowsIt)
{
    auto rect = rect_in(groups[1]);
    rect->name.set(QStringLiteral("Box"));
    auto text = static_cast<model::TextShape*>(comp->shapes.insert(std::make_unique<model::TextShape>(document)));
    // The text refers to the rectangle, so the conversion has to point it to the new path and undo
    // has to point it back.
    text->path.set_ref(rect);
    document->undo_stack().clear();
    window->set_selection({rect});
    QImage before = picture();
    ASSERT_TRUE(shows_something(before));

    expect_one_step(QStringLiteral("Convert Box to path"), [this] { trigger("action_object_to_path"); });

    // The rectangle was at 1, above the fill at 0, and the path has to take exactly that position
    // to be painted the same way.
    auto path = qobject_cast<model::Path*>(groups[1]->shapes[1]);
    ASSERT_TRUE(path);
    EXPECT_EQ(text->path.get(), path);
    EXPECT_EQ(picture(), before);
    document->undo_stack().undo();
    EXPECT_EQ(text->path.get(), rect);
}

TEST_F(LayerOperations, ConvertingOnlyStylesLeavesNoStep)
{
    window->set_selection({fill_in(groups[0])});
    trigger("action_object_to_path");
    // A fill has no outline to convert, and not even an empty entry may be left behind.
    EXPECT_EQ(document->undo_stack().count(), 0);
}

} // namespace
