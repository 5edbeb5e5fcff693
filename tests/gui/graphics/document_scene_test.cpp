// The scene that mirrors a composition: selection rules, the node tree followed live,
// hit order, and no pointer left behind when nodes go away.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui/graphics/graphics_item_factory.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "canvas_fixture.hpp"

using namespace orvanth;
using gui::graphics::DocumentNodeGraphicsItem;
using gui::graphics::DocumentScene;

namespace {

struct SceneTest : ::testing::Test, test::CanvasScene
{
    bool picks(model::VisualNode* node, QPointF at)
    {
        auto found = scene.nodes(at, QTransform());
        return std::find(found.begin(), found.end(), scene.item_from_node(node)) != found.end();
    }
};

struct SelectCase
{
    const char* name;
    std::vector<int> before;
    std::vector<int> given;
    DocumentScene::SelectMode mode;
    std::vector<int> after;
    /// Nodes reported selected and deselected; no signal at all when both are empty.
    std::vector<int> reported_selected;
    std::vector<int> reported_deselected;
};

class UserSelect : public SceneTest, public ::testing::WithParamInterface<SelectCase>
{
};

TEST_P(UserSelect, ChangesTheSelectionAndReportsOnlyWhatChanged)
{
    const SelectCase& c = GetParam();
    std::vector<model::VisualNode*> nodes{doc.rect, doc.ellipse, doc.star};
    auto pick = [&nodes](const std::vector<int>& indices) {
        std::vector<model::VisualNode*> picked;
        for ( int i : indices )
            picked.push_back(nodes[i]);
        return picked;
    };
    auto sorted = [](std::vector<model::VisualNode*> list) {
        std::sort(list.begin(), list.end());
        return list;
    };

    for ( auto node : pick(c.before) )
        scene.add_selection(node);
    QSignalSpy spy(&scene, &DocumentScene::node_user_selected);

    scene.user_select(pick(c.given), c.mode);

    EXPECT_EQ(sorted(scene.selection()), sorted(pick(c.after)));
    if ( c.reported_selected.empty() && c.reported_deselected.empty() )
    {
        EXPECT_EQ(spy.count(), 0);
    }
    else
    {
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy[0][0].value<std::vector<model::VisualNode*>>(), sorted(pick(c.reported_selected)));
        EXPECT_EQ(spy[0][1].value<std::vector<model::VisualNode*>>(), sorted(pick(c.reported_deselected)));
    }
    for ( auto node : nodes )
        EXPECT_EQ(scene.item_from_node(node)->isSelected(), scene.is_selected(node));
}

INSTANTIATE_TEST_SUITE_P(Modes, UserSelect, ::testing::Values(
    SelectCase{"ReplaceWithNothingClears", {0}, {}, DocumentScene::Replace, {}, {}, {0}},
    SelectCase{"AppendNothingChangesNothing", {0}, {}, DocumentScene::Append, {0}, {}, {}},
    SelectCase{"ToggleNothingChangesNothing", {0}, {}, DocumentScene::Toggle, {0}, {}, {}},
    SelectCase{"ReplaceSwapsAndKeepsTheCommon", {0, 1}, {1, 2}, DocumentScene::Replace, {1, 2}, {2}, {0}},
    SelectCase{"AppendOfSelectedIsSilent", {0, 1}, {1, 0}, DocumentScene::Append, {0, 1}, {}, {}},
    SelectCase{"ToggleFlipsBothWays", {0}, {0, 1}, DocumentScene::Toggle, {1}, {1}, {0}},
    SelectCase{"RemoveOnlyWhatIsSelected", {0, 1}, {1, 2}, DocumentScene::Remove, {0}, {}, {1}},
    SelectCase{"UnknownModeDoesNothing", {0}, {1}, DocumentScene::SelectMode(7), {0}, {}, {}}
), [](const ::testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

// Both orders are tried, so one of them runs against the nodes' addresses: the user's
// order must survive (the panels and the current node follow it).
TEST_F(SceneTest, ASelectionIsKeptAndReportedInTheOrderGiven)
{
    std::vector<model::VisualNode*> forward{doc.rect, doc.ellipse, doc.star};
    std::vector<model::VisualNode*> backward(forward.rbegin(), forward.rend());
    for ( const auto& order : {forward, backward} )
    {
        QSignalSpy spy(&scene, &DocumentScene::node_user_selected);
        scene.user_select(order, DocumentScene::Replace);
        EXPECT_EQ(scene.selection(), order);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy[0][0].value<std::vector<model::VisualNode*>>(), order);

        scene.user_select({}, DocumentScene::Replace);
        ASSERT_EQ(spy.count(), 2);
        EXPECT_EQ(spy[1][1].value<std::vector<model::VisualNode*>>(), order);
    }
}

// A few nodes selected among many take a shorter way than the walk through the whole
// tree; the answer must be the same: outer nodes only, in tree order.
TEST_F(SceneTest, CleanedSelectionAmongManyNodesKeepsTheTreeOrder)
{
    std::vector<model::Rect*> extra;
    for ( int i = 0; i < 300; i++ )
        extra.push_back(test::add_shape<model::Rect>(doc.layer->shapes, &doc.document));
    for ( model::VisualNode* node : std::vector<model::VisualNode*>{
              doc.path, extra[50], doc.group, doc.star, doc.ellipse, extra[3], doc.rect, doc.text} )
        scene.add_selection(node);

    EXPECT_EQ(scene.cleaned_selection(), (std::vector<model::VisualNode*>{
        doc.rect, doc.ellipse, extra[3], extra[50], doc.group, doc.text}));

    // Selecting the whole layer leaves only it of what lies inside.
    scene.add_selection(doc.layer);
    EXPECT_EQ(scene.cleaned_selection(), (std::vector<model::VisualNode*>{doc.layer, doc.group, doc.text}));
}

// Outlines are kept between clicks; a move, an undo or a time change must not leave a
// stale one behind, for the shape nor for the group that holds it.
TEST_F(SceneTest, APickFollowsTheOutlineWhenItChanges)
{
    auto hit = [this](model::VisualNode* node, QPointF at) { return picks(node, at); };
    QPointF old_place(140, 330);
    QPointF new_place(60, 200);
    ASSERT_TRUE(hit(doc.star, old_place));
    ASSERT_TRUE(hit(doc.group, old_place));
    ASSERT_FALSE(hit(doc.group, new_place));

    doc.star->position.set_undoable(QVariant::fromValue(new_place));
    EXPECT_FALSE(hit(doc.star, old_place));
    EXPECT_FALSE(hit(doc.group, old_place));
    EXPECT_TRUE(hit(doc.star, new_place));
    EXPECT_TRUE(hit(doc.group, new_place));

    doc.document.undo_stack().undo();
    EXPECT_TRUE(hit(doc.group, old_place));
    EXPECT_FALSE(hit(doc.group, new_place));

    doc.star->position.set_keyframe(0, old_place);
    doc.star->position.set_keyframe(10, new_place);
    doc.document.set_current_time(10);
    EXPECT_TRUE(hit(doc.group, new_place));
    EXPECT_FALSE(hit(doc.group, old_place));
}

// Rounding the corners keeps the extent but not the outline: a pick where a corner was
// cut away finds the rectangle no more, and finds it again once undone.
TEST_F(SceneTest, APickFollowsAnOutlineThatKeepsItsExtent)
{
    const QPointF corner(43, 63);
    ASSERT_TRUE(picks(doc.rect, corner));
    const QRectF extent = scene.item_from_node(doc.rect)->boundingRect();

    doc.rect->rounded.set_undoable(QVariant::fromValue(30.f));
    EXPECT_EQ(scene.item_from_node(doc.rect)->boundingRect(), extent);
    EXPECT_FALSE(picks(doc.rect, corner));

    doc.document.undo_stack().undo();
    EXPECT_TRUE(picks(doc.rect, corner));
}

// A fill's item is measured anew once the shapes it fills moved on a change of time.
TEST_F(SceneTest, AFillsExtentFollowsTheShapesItFillsThroughAChangeOfTime)
{
    auto fill = static_cast<model::Fill*>(doc.group->shapes[0]);
    DocumentNodeGraphicsItem* item = scene.item_from_node(fill);
    ASSERT_TRUE(item);
    doc.star->position.set_keyframe(0, QPointF(140, 330));
    doc.star->position.set_keyframe(10, QPointF(40, 330));
    const QRectF before = item->boundingRect();

    doc.document.set_current_time(10);

    EXPECT_EQ(item->boundingRect(), fill->local_bounding_rect(10));
    EXPECT_NEAR(item->boundingRect().left(), before.left() - 100, 1e-9);
}

// A shape that reaches past the group's outline widens it, wherever it goes in the
// list: the scene's own lookup and the pick both find the group there, and lose it
// there again once the shape is taken out.
TEST_F(SceneTest, AGroupTakesInTheExtentOfAShapeInsertedAnywhereAmongItsChildren)
{
    const QPointF outside(460, 460);
    const QPointF inside(140, 330);
    for ( int index : {1, 2, -1} )
    {
        SCOPED_TRACE(index);
        auto group_item = scene.item_from_node(doc.group);
        auto scene_finds_group = [&] {
            const auto found = scene.items(outside);
            return std::find(found.begin(), found.end(), group_item) != found.end();
        };
        ASSERT_FALSE(picks(doc.group, outside));
        ASSERT_FALSE(scene_finds_group());

        auto made = std::make_unique<model::Rect>(&doc.document);
        made->position.set(outside);
        made->size.set(QSizeF(40, 40));
        auto rect = doc.group->shapes.insert(std::move(made), index);

        EXPECT_TRUE(scene_finds_group());
        EXPECT_TRUE(picks(doc.group, outside));
        EXPECT_TRUE(picks(rect, outside));
        EXPECT_TRUE(picks(doc.group, inside));
        EXPECT_EQ(group_item->boundingRect(), doc.group->local_bounding_rect(0));

        doc.group->shapes.remove(doc.group->shapes.position_of(rect));
        EXPECT_FALSE(scene_finds_group());
        EXPECT_FALSE(picks(doc.group, outside));
    }
}

TEST_F(SceneTest, AddingANodeTwiceSelectsItOnce)
{
    scene.add_selection(doc.rect);
    scene.add_selection(doc.rect);
    EXPECT_EQ(scene.selection(), std::vector<model::VisualNode*>{doc.rect});
    EXPECT_EQ(tool.selected, 1);
}

TEST_F(SceneTest, CleanedSelectionKeepsTheOuterNodeAndLockingDropsBothSilently)
{
    scene.add_selection(doc.star);
    scene.add_selection(doc.group);
    scene.add_selection(doc.rect);
    EXPECT_EQ(scene.cleaned_selection(), (std::vector<model::VisualNode*>{doc.rect, doc.group}));
    ASSERT_TRUE(scene.has_editors(doc.group));

    QSignalSpy spy(&scene, &DocumentScene::node_user_selected);
    tool.deselected.clear();
    doc.group->locked.set(true);
    EXPECT_EQ(scene.selection(), std::vector<model::VisualNode*>{doc.rect});
    EXPECT_FALSE(scene.has_editors(doc.group));
    EXPECT_FALSE(scene.is_descendant_of_selection(doc.star));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(tool.deselected.empty());
}

TEST_F(SceneTest, SiblingsAreHitTopmostFirstInsideTheirParents)
{
    auto container = doc.group;
    std::vector<model::Rect*> rects;
    for ( int i = 0; i < 3; i++ )
    {
        auto r = test::add_shape<model::Rect>(container->shapes, &doc.document);
        r->position.set(QPointF(250, 250));
        r->size.set(QSizeF(20, 20));
        rects.push_back(r);
    }
    std::vector<model::VisualNode*> hit;
    for ( auto item : scene.nodes(QPointF(250, 250), QTransform()) )
        hit.push_back(item->node());
    // The group's fill, child 0 below all three, is hit by its box.
    auto fill = doc.group->shapes[0];
    std::vector<model::VisualNode*> expected{doc.comp, doc.group, rects[2], rects[1], rects[0], fill};
    EXPECT_EQ(hit, expected);

    // Moving a child restacks its siblings.
    container->shapes.move(container->shapes.position_of(rects[0]), container->shapes.size() - 1);
    hit.clear();
    for ( auto item : scene.nodes(QPointF(250, 250), QTransform()) )
        hit.push_back(item->node());
    expected = {doc.comp, doc.group, rects[0], rects[2], rects[1], fill};
    EXPECT_EQ(hit, expected);
}

// A scene built from a document that already holds the shapes stacks them as the tree
// does, and a shape inserted between two of them later stands between them.
TEST_F(SceneTest, ABuiltSceneStacksSiblingsInTheTreesOrder)
{
    auto stacked_rect = [this](int index) {
        auto r = static_cast<model::Rect*>(doc.group->shapes.insert(std::make_unique<model::Rect>(&doc.document), index));
        r->position.set(QPointF(250, 250));
        r->size.set(QSizeF(20, 20));
        return r;
    };
    DocumentScene built;
    std::vector<model::Rect*> rects;
    for ( int i = 0; i < 3; i++ )
        rects.push_back(stacked_rect(-1));
    built.set_document(&doc.document);
    built.set_composition(doc.comp);
    auto hits = [&built] {
        std::vector<model::VisualNode*> hit;
        for ( auto item : built.nodes(QPointF(250, 250), QTransform()) )
            hit.push_back(item->node());
        return hit;
    };
    auto fill = doc.group->shapes[0];
    EXPECT_EQ(hits(), (std::vector<model::VisualNode*>{doc.comp, doc.group, rects[2], rects[1], rects[0], fill}));

    auto between = stacked_rect(doc.group->shapes.position_of(rects[1]));
    std::vector<model::VisualNode*> rects_hit;
    for ( auto node : hits() )
        if ( qobject_cast<model::Rect*>(node) )
            rects_hit.push_back(node);
    EXPECT_EQ(rects_hit, (std::vector<model::VisualNode*>{rects[2], rects[1], between, rects[0]}));
}

TEST_F(SceneTest, ALayerIsShownOnlyInsideItsTimeRange)
{
    doc.layer->animation->first_frame.set(10);
    doc.layer->animation->last_frame.set(20);
    doc.document.set_current_time(5);
    EXPECT_FALSE(scene.item_from_node(doc.layer)->isVisible());
    doc.document.set_current_time(15);
    EXPECT_TRUE(scene.item_from_node(doc.layer)->isVisible());
    doc.layer->visible.set(false);
    EXPECT_FALSE(scene.item_from_node(doc.layer)->isVisible());
}

TEST_F(SceneTest, ItemsFollowTheKindOfNode)
{
    auto offset = test::add_shape<model::OffsetPath>(doc.group->shapes, &doc.document);
    struct Expected { model::VisualNode* node; DocumentNodeGraphicsItem::SelectionMode mode; bool selectable; bool editor; };
    std::vector<Expected> table{
        {doc.comp, DocumentNodeGraphicsItem::Layer, false, true},
        {doc.layer, DocumentNodeGraphicsItem::Layer, true, true},
        {doc.group, DocumentNodeGraphicsItem::Group, true, true},
        {doc.rect, DocumentNodeGraphicsItem::Shape, true, true},
        {doc.layer->shapes[0], DocumentNodeGraphicsItem::Shape, false, true},
        {doc.precomp, DocumentNodeGraphicsItem::Shape, true, true},
        {offset, DocumentNodeGraphicsItem::Shape, true, false},
    };
    for ( const auto& row : table )
    {
        SCOPED_TRACE(row.node->type_name().toStdString());
        auto item = scene.item_from_node(row.node);
        ASSERT_TRUE(item);
        EXPECT_EQ(scene.item_to_node(item), row.node);
        EXPECT_EQ(item->selection_mode(), row.mode);
        EXPECT_EQ(bool(item->flags() & QGraphicsItem::ItemIsSelectable), row.selectable);
        scene.show_editors(row.node);
        EXPECT_EQ(scene.has_editors(row.node), row.editor);
        if ( row.editor )
        {
            EXPECT_EQ(scene.get_editor(row.node)->zValue(), 1000);
        }
    }
    // Only a plain group is picked by its outline; a layer by its whole box.
    EXPECT_TRUE(dynamic_cast<gui::graphics::ShapeGraphicsItem*>(scene.item_from_node(doc.group)));
    EXPECT_FALSE(dynamic_cast<gui::graphics::ShapeGraphicsItem*>(scene.item_from_node(doc.layer)));
}

TEST_F(SceneTest, ANodeRemovedOrUndoneAwayLeavesNoPointerBehind)
{
    auto added = std::make_unique<model::Group>(&doc.document);
    auto child = test::add_shape<model::Rect>(added->shapes, &doc.document);
    model::Group* group = added.get();
    doc.document.push_command(new command::AddObject<model::ShapeElement>(&doc.comp->shapes, std::move(added), doc.comp->shapes.size()));
    ASSERT_TRUE(scene.item_from_node(group));
    scene.user_select({group, child}, DocumentScene::Replace);
    ASSERT_TRUE(scene.has_editors(group));
    tool.deselected.clear();

    doc.document.undo_stack().undo();
    EXPECT_TRUE(scene.selection().empty());
    EXPECT_FALSE(scene.item_from_node(group));
    EXPECT_FALSE(scene.item_from_node(child));
    EXPECT_FALSE(scene.has_editors(group));
    // The tool hears of it, so it can drop what it kept of the node.
    EXPECT_EQ(std::set<model::VisualNode*>(tool.deselected.begin(), tool.deselected.end()),
              (std::set<model::VisualNode*>{group, child}));

    // A new push deletes the undone command and the nodes with it; nothing may reach them.
    doc.rect->size.set_undoable(QSizeF(10, 10));
    scene.user_select({doc.rect}, DocumentScene::Replace);
    for ( auto item : scene.items() )
        scene.item_to_node(item);
    EXPECT_EQ(scene.cleaned_selection(), std::vector<model::VisualNode*>{doc.rect});
}

TEST_F(SceneTest, ClosingOrDestroyingTheDocumentEmptiesTheScene)
{
    scene.user_select({doc.group}, DocumentScene::Replace);
    QSignalSpy changed(&scene, &DocumentScene::document_changed);
    scene.set_document(nullptr);
    EXPECT_TRUE(scene.items().empty());
    EXPECT_TRUE(scene.selection().empty());
    EXPECT_FALSE(scene.has_editors(doc.group));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][1].value<model::Document*>(), &doc.document);

    auto other = std::make_unique<test::CanvasDocument>();
    scene.set_document(&other->document);
    scene.set_composition(other->comp);
    scene.user_select({other->group}, DocumentScene::Replace);
    other.reset();
    EXPECT_TRUE(scene.items().empty());
    EXPECT_TRUE(scene.selection().empty());
    EXPECT_EQ(scene.document(), nullptr);
}

} // namespace
