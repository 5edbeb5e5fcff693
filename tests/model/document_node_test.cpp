/*
 * Covers what document nodes have in common: names, unique ids, parent links, searches and visitor
 * walks. The fixture builds trees of bare test nodes and owns the added ones separately, because
 * the children list takes plain pointers. The last two tests use real groups and layers in a
 * composition, where the shape lists own their contents. Node names are counted by the document,
 * so renaming a node changes the names the document offers next.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>

#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/support/test_objects.hpp"
#include "model/visitor.hpp"

using namespace orvanth::model;
using orvanth::model::test::Node;
using orvanth::model::test::Sample;
using orvanth::model::test::User;

namespace {

class DocumentNodeTest : public ::testing::Test
{
protected:
    // Links both directions by hand: the parent's list gets the pointer, and added_to_list sets
    // the parent that docnode_parent reports. Without either step the tree could be walked in one
    // direction only.
    Node* add(Node* parent, const QString& name)
    {
        owned.push_back(std::make_unique<Node>(&document));
        Node* node = owned.back().get();
        node->name.set(name);
        parent->children.push_back(node);
        node->added_to_list(parent);
        return node;
    }

    Document document;
    Node root{&document};
    // Declared last, so the added nodes are destroyed before the root and the document they were
    // built with.
    std::vector<std::unique_ptr<Node>> owned;
};

TEST_F(DocumentNodeTest, NewNodeState)
{
    Node other(&document);
    EXPECT_TRUE(root.name.get().isEmpty());
    // object_name still gives a text while the name itself is empty, so an unnamed node does not
    // show up as a blank.
    EXPECT_EQ(root.object_name(), "Test Node");
    EXPECT_FALSE(root.uuid.get().isNull());
    EXPECT_NE(root.uuid.get(), other.uuid.get());
    EXPECT_EQ(root.docnode_parent(), nullptr);
    EXPECT_TRUE(root.uuid.traits().has(PropertyTraits::ReadOnly));
}

TEST_F(DocumentNodeTest, UuidsAreDistinctRandomOnes)
{
    std::vector<std::unique_ptr<Node>> nodes;
    QSet<QUuid> seen;
    for ( int i = 0; i < 1000; i++ )
    {
        nodes.push_back(std::make_unique<Node>(&document));
        // Odd nodes get a second id, so the loop checks 500 ids from construction and 500 from
        // refresh_uuid.
        if ( i % 2 )
            nodes.back()->refresh_uuid();
        const QUuid uuid = nodes.back()->uuid.get();
        EXPECT_EQ(uuid.version(), QUuid::Random);
        EXPECT_EQ(uuid.variant(), QUuid::DCE);
        seen.insert(uuid);
    }
    // A set drops duplicates, so 1000 entries mean that no two ids were equal.
    EXPECT_EQ(seen.size(), 1000);
}

TEST_F(DocumentNodeTest, NameChangesKeepTheIndexAndSkipEqualNames)
{
    Node probe(&document);
    root.name.set("Shape 3");
    // Attached after the first name is set, so it counts just the later changes; setting an equal
    // name must not emit.
    QSignalSpy renamed(&root, &DocumentNode::name_changed);
    root.name.set("Shape 3");
    EXPECT_EQ(renamed.count(), 0);

    root.name.set("Shape 7");
    EXPECT_EQ(renamed.count(), 1);
    // The rename raised the highest number counted for "Shape" from 3 to 7, so the next one is 8.
    EXPECT_EQ(document.get_best_name(&probe, "Shape"), "Shape 8");
    root.name.set("Other");
    // Giving up "Shape 7" lowers the highest number by one, to 6, so 7 is offered again. It does
    // not fall back to the earlier 3.
    EXPECT_EQ(document.get_best_name(&probe, "Shape"), "Shape 7");
}

TEST_F(DocumentNodeTest, ParentsAndDescendants)
{
    Node* child = add(&root, "child");
    Node* grandchild = add(child, "grandchild");
    EXPECT_EQ(grandchild->docnode_parent(), child);
    EXPECT_TRUE(grandchild->is_descendant_of(&root));
    // A node counts as its own descendant, so callers that mean strictly below must also compare
    // the pointers.
    EXPECT_TRUE(root.is_descendant_of(&root));
    EXPECT_FALSE(root.is_descendant_of(child));
    EXPECT_FALSE(root.is_descendant_of(nullptr));

    QSignalSpy removed(grandchild, &Object::removed);
    // Calls the hook alone, without erasing the entry from the parent's children, so this checks
    // the parent link and the signal but not the list.
    grandchild->removed_from_list();
    EXPECT_EQ(grandchild->docnode_parent(), nullptr);
    EXPECT_EQ(removed.count(), 1);
}

struct InstanceCase
{
    const char* name;
    const char* type_name;
    bool expected;
};

void PrintTo(const InstanceCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentNodeInstanceTest : public DocumentNodeTest, public ::testing::WithParamInterface<InstanceCase>
{
};

TEST_P(DocumentNodeInstanceTest, MatchesTheClassAndItsBasesByNakedName)
{
    EXPECT_EQ(root.docnode_is_instance(GetParam().type_name), GetParam().expected);
}

// An empty type name matches. The qualified name refers to the same class as the Base case, so its
// refusal shows that names are compared without their namespace.
INSTANTIATE_TEST_SUITE_P(
    Values, DocumentNodeInstanceTest,
    ::testing::Values(
        InstanceCase{"Empty", "", true},
        InstanceCase{"OwnClass", "Node", true},
        InstanceCase{"Base", "DocumentNode", true},
        InstanceCase{"Root", "QObject", true},
        InstanceCase{"Qualified", "orvanth::model::DocumentNode", false},
        InstanceCase{"Unrelated", "Sample", false}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

TEST_F(DocumentNodeTest, SearchesArePreOrder)
{
    Node* a = add(&root, "twin");
    Node* a_child = add(a, "deep");
    Node* b = add(&root, "twin");
    // Both twins match, so the visiting order decides: "a" was added first and wins.
    EXPECT_EQ(root.find_by_name("twin"), a);
    EXPECT_EQ(root.find_by_name("missing"), nullptr);
    EXPECT_EQ(root.find_by_uuid(b->uuid.get()), b);
    EXPECT_EQ(root.find_by_uuid(QUuid::createUuid()), nullptr);

    // The subtree of "a" is finished before its sibling "b" is reached, and the node the search
    // starts from is part of the result, which makes four.
    const QVariantList all = root.find_by_type_name("Node");
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].value<DocumentNode*>(), &root);
    EXPECT_EQ(all[1].value<DocumentNode*>(), a);
    EXPECT_EQ(all[2].value<DocumentNode*>(), a_child);
    EXPECT_EQ(all[3].value<DocumentNode*>(), b);
}

TEST_F(DocumentNodeTest, RecursiveRenameMakesCopiesUnique)
{
    Node* a = add(&root, "Item");
    Node* b = add(&root, "Item");
    root.name.set("Root");
    root.recursive_rename();
    // The node's own current name already counts as taken, so "Root" gets a number although no
    // other node uses it.
    EXPECT_EQ(root.name.get(), "Root 1");
    EXPECT_NE(a->name.get(), b->name.get());
}

/// Records the hooks in order.
class Recorder : public Visitor
{
public:
    QStringList log;

protected:
    // Logging both the start and the end of a node shows nesting as well as order: a node ends
    // after its children have ended.
    void on_visit(DocumentNode* node) override { log.push_back("visit " + node->name.get()); }
    void on_visit_end(DocumentNode* node) override { log.push_back("end " + node->name.get()); }
    void on_visit(Document*, Composition*) override { log.push_back("document"); }
    void on_visit_end(Document*, Composition*) override { log.push_back("document end"); }
};

TEST_F(DocumentNodeTest, VisitorWalksDepthFirst)
{
    root.name.set("root");
    // The inner call runs first and returns "a", which then becomes the parent of "a1".
    add(add(&root, "a"), "a1");
    add(&root, "b");
    Recorder recorder;
    recorder.visit(&root);
    EXPECT_EQ(recorder.log, (QStringList{
        "visit root", "visit a", "visit a1", "end a1", "end a", "visit b", "end b", "end root"
    }));

    Recorder whole;
    whole.visit(&document, nullptr);
    // Just the two ends are compared, since the entries between them depend on the nodes that a
    // fresh document contains.
    EXPECT_EQ(whole.log.first(), "document");
    EXPECT_EQ(whole.log.last(), "document end");
}

TEST(DocumentNodeTree, RefreshUuidRenewsOwnedNodesOnly)
{
    Document document;
    Composition composition(&document);
    auto* group = static_cast<Group*>(composition.shapes.insert(std::make_unique<Group>(&document)));
    auto* inner = group->shapes.insert(std::make_unique<Layer>(&document));
    // Shares the document but is never put into the composition's lists, so the refresh must pass
    // it by.
    User outside(&document);
    const QUuid before[] = {composition.uuid.get(), group->uuid.get(), inner->uuid.get(), outside.uuid.get()};

    composition.refresh_uuid();
    EXPECT_NE(composition.uuid.get(), before[0]);
    EXPECT_NE(group->uuid.get(), before[1]);
    EXPECT_NE(inner->uuid.get(), before[2]);
    EXPECT_EQ(outside.uuid.get(), before[3]);
}

TEST(DocumentNodeTree, TypeSearchIncludesSubclassesOuterFirst)
{
    Document document;
    Composition composition(&document);
    auto* group = static_cast<Group*>(composition.shapes.insert(std::make_unique<Group>(&document)));
    auto* layer = group->shapes.insert(std::make_unique<Layer>(&document));
    std::vector<Group*> found;
    // The layer matches "Group" through its base class, so both shapes are found, the outer one
    // first.
    composition.docnode_find_impl<Group>("Group", found);
    EXPECT_EQ(found, (std::vector<Group*>{group, static_cast<Group*>(layer)}));
    found.clear();
    // The text selects the nodes and the template argument sets the pointer type, so searching for
    // "Layer" leaves the plain group out.
    composition.docnode_find_impl<Group>("Layer", found);
    EXPECT_EQ(found, (std::vector<Group*>{static_cast<Group*>(layer)}));
}

} // namespace
