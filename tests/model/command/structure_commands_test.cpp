/*
 * Checks that commands which add, remove, move, reorder, group, ungroup and duplicate shapes leave
 * the right order in each list and, where they are undone, bring the old order back. The fixture
 * holds one document and one composition, fills shape lists with named groups and reads them back
 * as lists of names for comparison. Commands are mostly driven through the document's undo stack,
 * while the removal tests call redo and undo on the command itself. Index 0 is the bottom of a
 * list and the last index is its top.
 */
#include <gtest/gtest.h>

#include "model/assets/composition.hpp"
#include "model/command/structure_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

using namespace orvanth;
using namespace orvanth::model;

namespace {

class StructureTest : public ::testing::Test
{
protected:
    // The list owns the group after the insert, and the caller gets a plain pointer for later
    // checks. The downcast holds because this helper builds nothing but groups and layers.
    Group* add(ShapeListProperty& list, const QString& name, bool layer = false)
    {
        std::unique_ptr<Group> group = layer ? std::make_unique<Layer>(&document) : std::make_unique<Group>(&document);
        group->name.set(name);
        return static_cast<Group*>(list.insert(std::move(group)));
    }

    // Reduces a list to its names in list order, so one comparison checks both which shapes are
    // present and how they are ordered.
    static QStringList names(const ShapeListProperty& list)
    {
        QStringList result;
        for ( const auto& shape : list )
            result.push_back(shape->name.get());
        return result;
    }

    void fill(ShapeListProperty& list, const QStringList& shape_names)
    {
        for ( const QString& name : shape_names )
            add(list, name);
    }

    Document document;
    // Declared after the document because it is built with the document's address; members are
    // destroyed in reverse order, so the composition goes first.
    Composition composition{&document};
};

TEST_F(StructureTest, AddObjectAppendsAndUndoHoldsTheObject)
{
    fill(composition.shapes, {"a", "b", "c"});
    auto added = std::make_unique<Group>(&document);
    // The name must be set before the object is moved into the command, since the undo text
    // "Create new" is made from it.
    added->name.set("new");
    document.push_command(new command::AddObject<ShapeElement>(&composition.shapes, std::move(added)));
    EXPECT_EQ(names(composition.shapes), (QStringList{"a", "b", "c", "new"}));
    EXPECT_EQ(document.undo_stack().text(0), "Create new");
    document.undo();
    EXPECT_EQ(names(composition.shapes), (QStringList{"a", "b", "c"}));
    document.redo();
    // Redo brings back a shape still called "new", so the undone command has to hold on to the
    // object instead of freeing it.
    EXPECT_EQ(composition.shapes[3]->name.get(), "new");
}

TEST_F(StructureTest, AddObjectPastTheEndIsUndoneCleanly)
{
    fill(composition.shapes, {"a", "b", "c"});
    // Position 10 does not exist in a list of three, yet the shape is still inserted. Undo must
    // take out that shape and not look for one at index 10.
    document.push_command(new command::AddObject<ShapeElement>(&composition.shapes, std::make_unique<Group>(&document), 10));
    EXPECT_EQ(composition.shapes.size(), 4);
    document.undo();
    EXPECT_EQ(names(composition.shapes), (QStringList{"a", "b", "c"}));
    document.redo();
    EXPECT_EQ(composition.shapes.size(), 4);
}

TEST_F(StructureTest, RemoveObjectKeepsTheShapeWhileDone)
{
    fill(composition.shapes, {"a", "b", "c"});
    ShapeElement* middle = composition.shapes[1];
    {
        // Lives in an inner scope so that it is destroyed right after the last redo, while "b" is
        // out of the list. The pointer to "b" must not be used past that point.
        command::RemoveObject<ShapeElement> remove(middle, &composition.shapes);
        EXPECT_EQ(remove.text(), "Remove b");
        remove.redo();
        EXPECT_EQ(names(composition.shapes), (QStringList{"a", "c"}));
        remove.undo();
        EXPECT_EQ(names(composition.shapes), (QStringList{"a", "b", "c"}));
        remove.redo();
    }
    // The command freed the shape it held.
    EXPECT_EQ(names(composition.shapes), (QStringList{"a", "c"}));
}

TEST_F(StructureTest, RemoveObjectByIndexOutOfRangeDoesNothing)
{
    fill(composition.shapes, {"a"});
    // Building the command by index looks up the name for the text but removes nothing; this one
    // is never redone, so "a" is still there at the end.
    command::RemoveObject<ShapeElement> named(0, &composition.shapes);
    EXPECT_EQ(named.text(), "Remove a");
    // Index 3 is past the single entry, so there is no shape to take and both redo and undo must
    // leave the list alone.
    command::RemoveObject<ShapeElement> missing(3, &composition.shapes);
    missing.redo();
    missing.undo();
    EXPECT_EQ(names(composition.shapes), QStringList{"a"});
}

TEST_F(StructureTest, MoveWithinAListAndBack)
{
    fill(composition.shapes, {"a", "b", "c", "d", "e"});
    // The position counts in the list without the moved shape: taking out "a" leaves b, c, d, e,
    // and index 3 then puts it between "d" and "e".
    document.push_command(new command::MoveObject(composition.shapes[0], &composition.shapes, &composition.shapes, 3));
    EXPECT_EQ(names(composition.shapes), (QStringList{"b", "c", "d", "a", "e"}));
    document.undo();
    EXPECT_EQ(names(composition.shapes), (QStringList{"a", "b", "c", "d", "e"}));
}

TEST_F(StructureTest, MoveBetweenListsAndBack)
{
    Group* group = add(composition.shapes, "group");
    Group* layer = add(composition.shapes, "layer", true);
    fill(group->shapes, {"g0", "g1", "g2"});
    fill(layer->shapes, {"l0", "l1"});
    document.push_command(new command::MoveObject(group->shapes[1], &group->shapes, &layer->shapes, 1));
    EXPECT_EQ(names(layer->shapes), (QStringList{"l0", "g1", "l1"}));
    // The parent link must follow the move, or the shape would sit in one list while naming the
    // owner of another.
    EXPECT_EQ(layer->shapes[1]->docnode_parent(), layer);
    document.undo();
    EXPECT_EQ(names(group->shapes), (QStringList{"g0", "g1", "g2"}));
    EXPECT_EQ(names(layer->shapes), (QStringList{"l0", "l1"}));
}

TEST_F(StructureTest, MoveIntoItsOwnSubtreeIsRefused)
{
    Group* outer = add(composition.shapes, "outer");
    Group* inner = add(outer->shapes, "inner");
    // The target list lies inside the shape being moved. Carrying this out would make "outer" its
    // own descendant and cut both groups off from the composition.
    document.push_command(new command::MoveObject(outer, &composition.shapes, &inner->shapes, 0));
    EXPECT_EQ(names(composition.shapes), QStringList{"outer"});
    EXPECT_EQ(inner->shapes.size(), 0);
}

// One reorder of the list a, b, c: the shape at index goes to position, which is either a plain
// index or one of the ReorderCommand constants, and after is the expected order.
struct ReorderCase
{
    const char* name;
    int index;
    int position;
    bool has_action;
    QStringList after;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const ReorderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReorderTest : public StructureTest, public ::testing::WithParamInterface<ReorderCase>
{
};

TEST_P(ReorderTest, ResolvesRelativePositions)
{
    fill(composition.shapes, {"a", "b", "c"});
    const ReorderCase& c = GetParam();
    // Owned here until it is pushed, so a command with nothing to do is freed at the end of the
    // test.
    auto cmd = std::make_unique<command::ReorderCommand>(composition.shapes[c.index], c.position);
    EXPECT_EQ(cmd->has_action(), c.has_action);
    EXPECT_EQ(cmd->text(), "Move " + composition.shapes[c.index]->name.get());
    if ( cmd->has_action() )
        document.push_command(cmd.release());
    EXPECT_EQ(names(composition.shapes), c.after);
}

// Up means a higher index, so in a list of three, up from 2 and down from 0 have nowhere to go.
// Position 7 is refused and not clamped to 2, unlike AddObject, which accepts a position past the
// end.
INSTANTIATE_TEST_SUITE_P(
    Values, ReorderTest,
    ::testing::Values(
        ReorderCase{"UpFromTheTop", 2, command::ReorderCommand::MoveUp, false, {"a", "b", "c"}},
        ReorderCase{"DownFromTheBottom", 0, command::ReorderCommand::MoveDown, false, {"a", "b", "c"}},
        ReorderCase{"TopWhenAlreadyTop", 2, command::ReorderCommand::MoveTop, false, {"a", "b", "c"}},
        ReorderCase{"PastTheEnd", 0, 7, false, {"a", "b", "c"}},
        ReorderCase{"Up", 0, command::ReorderCommand::MoveUp, true, {"b", "a", "c"}},
        ReorderCase{"Top", 0, command::ReorderCommand::MoveTop, true, {"b", "c", "a"}},
        ReorderCase{"Bottom", 2, command::ReorderCommand::MoveBottom, true, {"c", "a", "b"}}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

TEST_F(StructureTest, GroupingShapesOfOneParentGroupsInsideIt)
{
    Group* layer = add(composition.shapes, "layer", true);
    fill(layer->shapes, {"s0", "s1", "s2"});
    // The selection skips "s1", so the command has to gather shapes that are not neighbours and
    // keep their relative order.
    auto data = command::GroupShapes::collect_shapes({layer->shapes[0], layer->shapes[2]});
    EXPECT_EQ(data.parent, &layer->shapes);
    document.push_command(new command::GroupShapes(data));
    // Grouping changes several places at once but must count as a single undo step.
    ASSERT_EQ(document.undo_stack().count(), 1);
    ASSERT_EQ(layer->shapes.size(), 2);
    EXPECT_EQ(layer->shapes[0]->name.get(), "s1");
    // Of the three shapes only "s1" stays in the layer, and the new group sits above it at index
    // 1.
    auto group = qobject_cast<Group*>(layer->shapes[1]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name.get(), "Group");
    EXPECT_EQ(names(group->shapes), (QStringList{"s0", "s2"}));

    document.undo();
    EXPECT_EQ(names(layer->shapes), (QStringList{"s0", "s1", "s2"}));
    document.redo();
    EXPECT_EQ(layer->shapes.size(), 2);
}

TEST_F(StructureTest, GroupingAcrossParentsUsesTheCompositionTopLevel)
{
    Group* layer = add(composition.shapes, "layer", true);
    Group* inner = add(layer->shapes, "inner");
    fill(inner->shapes, {"deep"});
    fill(layer->shapes, {"shallow"});
    // The two shapes have different parents. Although "layer" contains both, the group is to go
    // into the composition's own list and not into the nearest common group.
    auto data = command::GroupShapes::collect_shapes({inner->shapes[0], layer->shapes[1]});
    EXPECT_EQ(data.parent, &composition.shapes);

    Composition other(&document);
    fill(other.shapes, {"elsewhere"});
    // Shapes from two compositions have no list in common, so the parent comes back null. A
    // command built from that result has no group and no child commands.
    auto none = command::GroupShapes::collect_shapes({layer->shapes[1], other.shapes[0]});
    EXPECT_EQ(none.parent, nullptr);
    command::GroupShapes nothing(none);
    EXPECT_EQ(nothing.created_group(), nullptr);
    EXPECT_EQ(nothing.childCount(), 0);

    EXPECT_EQ(command::GroupShapes::collect_shapes({}).parent, nullptr);
}

TEST_F(StructureTest, UngroupPutsChildrenInTheGroupsPlace)
{
    Group* layer = add(composition.shapes, "layer", true);
    fill(layer->shapes, {"before"});
    Group* group = add(layer->shapes, "group");
    fill(group->shapes, {"c0", "c1"});
    // Added once the group is in place, so the children must land between "before" and "after", at
    // indices 1 and 2, and not at the end.
    fill(layer->shapes, {"after"});

    document.push_command(new command::UngroupShapes(group));
    EXPECT_EQ(names(layer->shapes), (QStringList{"before", "c0", "c1", "after"}));
    EXPECT_EQ(document.undo_stack().count(), 1);
    document.undo();
    EXPECT_EQ(names(layer->shapes), (QStringList{"before", "group", "after"}));
    // Reads through the pointer taken before ungrouping, which needs undo to put back the very
    // same group with its children inside.
    EXPECT_EQ(names(group->shapes), (QStringList{"c0", "c1"}));
}

TEST_F(StructureTest, DuplicateInsertsAFreshCopyAbove)
{
    fill(composition.shapes, {"a", "b", "c", "d"});
    Group* source = static_cast<Group*>(composition.shapes[2]);
    fill(source->shapes, {"child"});
    auto cmd = command::duplicate_shape(source);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->text(), "Duplicate c");
    document.push_command(cmd.release());

    // The source stays at index 2 and the copy goes directly above it, which moves "d" from 3 to
    // 4.
    auto copy = qobject_cast<Group*>(composition.shapes[3]);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_NE(copy->uuid.get(), source->uuid.get());
    EXPECT_NE(copy->name.get(), source->name.get());
    ASSERT_EQ(copy->shapes.size(), 1);
    // Nested shapes need new ids too, or a search by uuid could not tell the copied child from its
    // source.
    EXPECT_NE(copy->shapes[0]->uuid.get(), source->shapes[0]->uuid.get());
    EXPECT_EQ(source->name.get(), "c");
    EXPECT_EQ(names(composition.shapes).size(), 5);
}

} // namespace
