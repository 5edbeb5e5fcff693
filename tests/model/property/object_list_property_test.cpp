/*
 * Checks lists that own child objects: inserting, removing, moving and cloning elements, and what
 * the owner, the elements and listeners are told meanwhile. An Owner that logs its hooks shows the
 * order of calls for a simple list; later tests use shapes in a composition, which learn their
 * positions by signal and can look up their list, parent and composition. Ownership enters a list
 * as a unique_ptr and comes back out of remove(), while raw pointers merely point at elements
 * owned elsewhere.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QSignalSpy>

#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/property/object_list_property.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/support/test_objects.hpp"

using namespace orvanth::model;
using orvanth::model::test::Node;
using orvanth::model::test::Owner;
using orvanth::model::test::Sample;

namespace {

class ObjectListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for ( const char* name : {"p", "q", "r"} )
            owner.add(name);
        // Filling the list ran the same hooks, so their entries are cleared and a test sees those
        // of its own edits.
        owner.log.clear();
    }

    Document document;
    Owner owner{&document};
};

TEST_F(ObjectListTest, InsertNormalisesTheIndexAndRunsHooksInOrder)
{
    owner.set_time(4);
    // Index 7 is past the end of three elements and is brought back to 3; -1 below also means the
    // end. The number after "changed" is the size of the list once the edit is done. The new
    // element takes over the owner's time, 4.
    Node* added = owner.add("s", 7);
    EXPECT_EQ(owner.log, (QStringList{"before_insert 3", "after_insert s 3", "changed 4"}));
    EXPECT_EQ(added->docnode_parent(), &owner);
    EXPECT_EQ(added->time(), 4);
    owner.add("first", 0);
    owner.add("last", -1);
    EXPECT_EQ(owner.names(), (QStringList{"first", "p", "q", "r", "s", "last"}));
}

TEST_F(ObjectListTest, RemoveHandsTheElementToTheCaller)
{
    QSignalSpy changed(&owner, &Object::property_changed);
    // Both indices are out of range for three elements: the caller gets null, and neither hooks
    // nor signals run.
    EXPECT_EQ(owner.items.remove(-1), nullptr);
    EXPECT_EQ(owner.items.remove(3), nullptr);
    EXPECT_TRUE(owner.log.isEmpty());
    EXPECT_EQ(changed.count(), 0);

    Node* p = owner.items[0];
    QSignalSpy removed(p, &Object::removed);
    std::unique_ptr<Node> taken = owner.items.remove(0);
    EXPECT_EQ(taken.get(), p);
    EXPECT_EQ(taken->docnode_parent(), nullptr);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(owner.log, (QStringList{"before_remove 0", "after_remove p 0", "changed 2"}));
    EXPECT_EQ(owner.names(), (QStringList{"q", "r"}));
}

struct MoveCase
{
    const char* name;
    int from;
    int to;
    QStringList order;
    QStringList log;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

// ObjectListTest already derives from ::testing::Test, so the parameter comes in through the
// interface class; TestWithParam would add a second Test base.
class ObjectListMoveTest : public ObjectListTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(ObjectListMoveTest, MovesOrIgnoresInvalidIndices)
{
    const MoveCase& c = GetParam();
    owner.items.move(c.from, c.to);
    EXPECT_EQ(owner.names(), c.order);
    EXPECT_EQ(owner.log, c.log);
}

// A target past the end is clamped, here 10 to 2, while a negative one is refused, unlike in
// insert, where -1 means the end. Refused moves and a move onto the same index run no hooks.
INSTANTIATE_TEST_SUITE_P(
    Values, ObjectListMoveTest,
    ::testing::Values(
        MoveCase{"Same", 1, 1, {"p", "q", "r"}, {}},
        MoveCase{"NegativeSource", -1, 0, {"p", "q", "r"}, {}},
        MoveCase{"SourcePastEnd", 3, 0, {"p", "q", "r"}, {}},
        MoveCase{"NegativeTarget", 0, -2, {"p", "q", "r"}, {}},
        MoveCase{"TargetPastEndMeansLast", 0, 10, {"q", "r", "p"},
                 {"before_move 0 2", "after_move p 0 2", "changed 3"}},
        MoveCase{"Down", 2, 0, {"r", "p", "q"}, {"before_move 2 0", "after_move r 2 0", "changed 3"}}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

QStringList reported_names(const Group& group)
{
    QStringList names;
    // The value holds the elements as Object pointers, and the cast result is used directly, so
    // the items have to be ShapeElements.
    for ( const QVariant& item : group.shapes.value().toList() )
        names.push_back(qobject_cast<ShapeElement*>(item.value<Object*>())->name.get());
    return names;
}

void add_shape(Group& group, const QString& name, int index = -1)
{
    auto shape = std::make_unique<Group>(group.document());
    shape->name.set(name);
    group.shapes.insert(std::move(shape), index);
}

// The value lists the elements in order, whether it is read after every edit, and kept in
// step since, or only once the edits are done.
TEST(ObjectListValueTest, ListsTheElementsInOrder)
{
    // An entry pairs an edit with the order expected after it, and the edits build on one another:
    // move(3, 1) takes r from the end of s, p, q, r to index 1, and remove(2) then drops p.
    const std::vector<std::pair<std::function<void(Group&)>, QStringList>> edits = {
        {[](Group& g) { for ( const char* name : {"p", "q", "r"} ) add_shape(g, name); }, {"p", "q", "r"}},
        {[](Group& g) { add_shape(g, "s", 0); }, {"s", "p", "q", "r"}},
        {[](Group& g) { g.shapes.move(3, 1); }, {"s", "r", "p", "q"}},
        {[](Group& g) { g.shapes.remove(2); }, {"s", "r", "q"}},
        {[](Group& g) { add_shape(g, "t"); }, {"s", "r", "q", "t"}},
    };
    Document document;
    Group read(&document);
    Group unread(&document);
    for ( const auto& [edit, expected] : edits )
    {
        edit(read);
        EXPECT_EQ(reported_names(read), expected);
        edit(unread);
    }
    EXPECT_EQ(reported_names(unread), edits.back().second);
}

TEST_F(ObjectListTest, ClonesOnlyObjectsOfTheElementClass)
{
    Sample other(&document);
    // A Sample is not a Node and null is no object, so neither is cloned and no hook runs.
    EXPECT_EQ(owner.items.insert_clone(&other), nullptr);
    EXPECT_EQ(owner.items.insert_clone(nullptr), nullptr);
    EXPECT_TRUE(owner.log.isEmpty());

    Node outside(&document);
    outside.name.set("outside");
    DocumentNode* clone = owner.items.insert_clone(&outside, 1);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &outside);
    EXPECT_EQ(outside.docnode_parent(), nullptr);
    EXPECT_EQ(owner.names(), (QStringList{"p", "outside", "q", "r"}));
}

TEST_F(ObjectListTest, SettingAListAppendsClones)
{
    Owner source(&document);
    source.add("x");
    source.add("y");
    // Setting a value adds to what is there instead of replacing it: 3 + 2 gives 5, and the source
    // keeps its own two.
    EXPECT_TRUE(owner.items.set_value(source.items.value()));
    EXPECT_EQ(owner.names(), (QStringList{"p", "q", "r", "x", "y"}));
    EXPECT_EQ(source.items.size(), 2);

    EXPECT_FALSE(owner.items.set_value(3));
    EXPECT_EQ(owner.items.size(), 5);
    EXPECT_TRUE(owner.items.valid_value(QVariantList{}));
}

TEST_F(ObjectListTest, ReferenceCandidates)
{
    Owner empty(&document);
    EXPECT_EQ(empty.items.valid_reference_values(true), std::vector<DocumentNode*>{nullptr});
    EXPECT_TRUE(empty.items.valid_reference_values(false).empty());
    EXPECT_EQ(owner.items.valid_reference_values(false).size(), 3u);

    EXPECT_FALSE(owner.items.is_valid_reference_value(nullptr, false));
    EXPECT_TRUE(owner.items.is_valid_reference_value(nullptr, true));
    EXPECT_TRUE(owner.items.is_valid_reference_value(owner.items[1], false));
    Node stranger(&document);
    // Allowing null does not let in an object from outside the list.
    EXPECT_FALSE(owner.items.is_valid_reference_value(&stranger, true));
}

TEST_F(ObjectListTest, TraitsAndNamesOfElements)
{
    EXPECT_EQ(owner.items.traits(),
              PropertyTraits(PropertyTraits::Object, PropertyTraits::List | PropertyTraits::Visual));
    // Elements entering a list count their names in the document.
    Node probe(&document);
    // The list already holds a "p", so the name suggested for the probe gets a number.
    EXPECT_EQ(document.get_best_name(&probe, "p"), "p 1");
}

/// Records how the shapes of a list learn their positions.
class ShapeListTest : public ::testing::Test
{
protected:
    void fill(int count)
    {
        for ( int i = 0; i < count; i++ )
            insert(i);
        log.clear();
    }

    Group* insert(int index)
    {
        auto group = std::make_unique<Group>(&document);
        // The raw pointer is taken before ownership moves into the list. The lambdas read
        // position() when the signal arrives, so the log shows the index after the change.
        Group* raw = group.get();
        QObject::connect(raw, &ShapeElement::position_updated, [this, raw] {
            log.push_back(QString("position %1").arg(raw->position()));
        });
        QObject::connect(raw, &ShapeElement::siblings_changed, [this, raw] {
            log.push_back(QString("siblings %1").arg(raw->position()));
        });
        composition.shapes.insert(std::move(group), index);
        return raw;
    }

    Document document;
    Composition composition{&document};
    QStringList log;
};

TEST_F(ShapeListTest, InsertRenumbersDownwardsThenTellsEarlierSiblings)
{
    // Renumbering runs from the back to the inserted shape: old 3 becomes 4, old 2 becomes 3, and
    // the new one is 2. Shapes 1 and 0 keep their positions and are told about their siblings
    // instead.
    fill(4);
    insert(2);
    EXPECT_EQ(log, (QStringList{"position 4", "position 3", "position 2", "siblings 1", "siblings 0"}));
}

TEST_F(ShapeListTest, InsertAtTheFrontRenumbersEverything)
{
    fill(3);
    insert(0);
    EXPECT_EQ(log, (QStringList{"position 3", "position 2", "position 1", "position 0"}));
}

TEST_F(ShapeListTest, MoveRenumbersUpwardsThenTellsSiblings)
{
    fill(5);
    // Just the positions from target to source, 1 to 3, are renumbered. The siblings signal then
    // goes to 0 through 3, and the shape at 4 hears nothing.
    composition.shapes.move(3, 1);
    EXPECT_EQ(log, (QStringList{
        "position 1", "position 2", "position 3", "siblings 0", "siblings 1", "siblings 2", "siblings 3"
    }));
}

TEST_F(ShapeListTest, RemovedShapeKeepsItsListAndOwnerComposition)
{
    fill(3);
    ShapeElement* middle = composition.shapes[1];
    auto taken = composition.shapes.remove(1);
    EXPECT_EQ(log, (QStringList{"position 1", "siblings 0"}));
    EXPECT_EQ(taken->owner(), &composition.shapes);
    EXPECT_EQ(taken.get(), middle);
    EXPECT_EQ(composition.shapes[1]->position(), 1);
}

TEST_F(ShapeListTest, NestedShapesFindTheirComposition)
{
    Group* outer = insert(-1);
    auto inner = std::make_unique<Layer>(&document);
    auto layer = static_cast<Layer*>(outer->shapes.insert(std::move(inner)));
    EXPECT_EQ(outer->owner_composition(), &composition);
    // The direct owner is the group's own list and the parent is the group, while the composition
    // is found one level further up.
    EXPECT_EQ(layer->owner_composition(), &composition);
    EXPECT_EQ(layer->owner(), &outer->shapes);
    EXPECT_EQ(layer->docnode_parent(), outer);
}

TEST_F(ShapeListTest, ListenerConnectedLaterHearsItsSiblings)
{
    // Groups nobody listens to are skipped by the renumbering; one that gains a
    // listener after it entered the list must still hear about its siblings.
    for ( int i = 0; i < 3; i++ )
        composition.shapes.insert(std::make_unique<Group>(&document));
    ShapeElement* first = composition.shapes[0];
    int heard = 0;
    QObject::connect(first, &ShapeElement::siblings_changed, [&heard] { heard++; });
    // This insert at the end, the move from 3 to 1 and the removal of 2 all happen behind the
    // first shape, which hears of its siblings once for each: three in all.
    composition.shapes.insert(std::make_unique<Group>(&document));
    composition.shapes.move(3, 1);
    composition.shapes.remove(2);
    EXPECT_EQ(heard, 3);
}

TEST_F(ShapeListTest, ShapeTakenOutAndPutBackFindsItsComposition)
{
    fill(3);
    auto taken = composition.shapes.remove(1);
    ShapeElement* raw = composition.shapes.insert(std::move(taken), 1);
    EXPECT_EQ(raw->owner_composition(), &composition);
    EXPECT_EQ(raw->position(), 1);
}

TEST_F(ShapeListTest, PositionsFollowMovesAndRemovals)
{
    fill(4);
    ShapeElement* a = composition.shapes[0];
    ShapeElement* d = composition.shapes[3];
    // The order a, b, c, d becomes d, a, b, c; removing index 0 takes d out, and a is back at 0.
    // Looking up positions between the edits would expose a stale index. The unique_ptr keeps d
    // alive, so its pointer can still be looked up and gives -1.
    composition.shapes.move(3, 0);
    EXPECT_EQ(composition.shapes.position_of(d), 0);
    EXPECT_EQ(composition.shapes.position_of(a), 1);
    auto taken = composition.shapes.remove(0);
    EXPECT_EQ(composition.shapes.position_of(d), -1);
    EXPECT_EQ(composition.shapes.position_of(a), 0);
    EXPECT_EQ(composition.shapes.position_of(nullptr), -1);

    // Appending to and removing from the end after a lookup.
    ShapeElement* appended = composition.shapes.insert(std::make_unique<Group>(&document));
    EXPECT_EQ(composition.shapes.position_of(appended), 3);
    EXPECT_EQ(composition.shapes.position_of(a), 0);
    auto last = composition.shapes.remove(3);
    EXPECT_EQ(composition.shapes.position_of(appended), -1);
    ShapeElement* front = composition.shapes.insert(std::make_unique<Group>(&document), 0);
    EXPECT_EQ(composition.shapes.position_of(front), 0);
    EXPECT_EQ(composition.shapes.position_of(a), 1);
}

} // namespace
