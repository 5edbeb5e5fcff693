/*
 * Drives a composition of layers through inserts, moves, removals, parent changes and undos, and
 * compares the group tree after each one with a string written out by hand. The steps form a table
 * that runs in order on one shared LayerTree, so a step starts from the layers and the undo stack
 * that the earlier ones left. Adding or dropping a step in the middle can therefore shift the
 * strings and undo counts after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/command/object_list_commands.hpp"
#include "model/command/structure_commands.hpp"
#include "model/shapes/shape_scene.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/// Layers A to D at the top of a composition, and what changes and reads their tree.
class LayerTree
{
public:
    LayerTree()
    {
        // The order matters: the expected strings list parents and children in the order of the
        // composition.
        for ( const char* name : {"A", "B", "C", "D"} )
            layer(name);
    }

    Layer* layer(const QString& name)
    {
        Layer* made = scene.add_layer(scene.composition->shapes);
        made->name.set(name);
        return made;
    }

    // Searches the composition's own list first, then the list inside A. The second search fetches
    // A through this same method, so A has to stay in the composition's list.
    Layer* find(const QString& name) const
    {
        for ( const auto& element : scene.composition->shapes )
            if ( element->name.get() == name )
                return qobject_cast<Layer*>(element.get());
        for ( const auto& element : find("A")->shapes )
            if ( element->name.get() == name )
                return qobject_cast<Layer*>(element.get());
        return nullptr;
    }

    // A null parent clears the link. The assertion returns from this helper alone, so after a
    // failure the step goes on and the tree is still compared.
    void set_parent(const char* child, const char* parent)
    {
        ASSERT_TRUE(find(child)->set_parent(parent ? find(parent) : nullptr));
    }

    void push(QUndoCommand* command) { scene.document.push_command(command); }
    // Takes back one command. A set_parent() counts as one too, so changing D's parent and
    // clearing E's need two undos.
    void undo() { scene.document.undo_stack().undo(); }

    /// "A:B,C B:D": each layer of the composition with group children, and those in order,
    /// as docnode_group_child() gives them; a child that names another parent shows "!".
    std::string tree() const
    {
        std::string out;
        for ( const auto& element : scene.composition->shapes )
        {
            const int count = element->docnode_group_child_count();
            if ( count == 0 )
                continue;
            out += (out.empty() ? "" : " ") + element->name.get().toStdString() + ":";
            for ( int i = 0; i < count; i++ )
            {
                VisualNode* child = element->docnode_group_child(i);
                // A missing child is written out instead of being dereferenced, so it shows up as
                // a difference in the string.
                out += (i ? "," : "") + (child ? child->name.get().toStdString() : std::string("null"));
                if ( child && child->docnode_group_parent() != element.get() )
                    out += "!";
            }
        }
        return out;
    }

    ShapeScene scene;
};

struct Step
{
    std::string what;
    std::function<void(LayerTree&)> act;
    std::string tree;
};

// The tree is read after every step, so that what an earlier reading gathered must
// follow the layers as they come, go, move and change parent, and as that is undone.
TEST(LayerGroupTree, FollowsEveryChangeAndItsUndo)
{
    using orvanth::command::AddObject;
    using orvanth::command::MoveObject;
    using orvanth::command::RemoveObject;
    using T = LayerTree;
    const std::vector<Step> steps = {
        {"no parents", [](T&) {}, ""},
        {"parents set", [](auto& t) { t.set_parent("B", "A"); t.set_parent("C", "A"); t.set_parent("D", "B"); },
         "A:B,C B:D"},
        {"a layer inserted first", [](auto& t) {
             auto made = std::make_unique<Layer>(&t.scene.document);
             made->name.set("E");
             t.push(new AddObject<ShapeElement, ShapeListProperty>(&t.scene.composition->shapes, std::move(made), 0));
             // Has to follow the push, because find() looks the new layer up by name in the
             // composition.
             t.set_parent("E", "A");
         }, "A:E,B,C B:D"},
        {"a child moved to the top", [](auto& t) {
             auto& list = t.scene.composition->shapes;
             t.push(new MoveObject(t.find("C"), &list, &list, 0));
         }, "A:C,E,B B:D"},
        {"a parent moved below its children", [](auto& t) {
             auto& list = t.scene.composition->shapes;
             // A move within one list keeps its length, so size() - 1 is the last place: C, E, A,
             // B, D becomes C, E, B, D, A, and A's entry now follows B's.
             t.push(new MoveObject(t.find("A"), &list, &list, list.size() - 1));
         }, "B:D A:C,E,B"},
        {"the move undone", [](auto& t) { t.undo(); }, "A:C,E,B B:D"},
        {"a parent removed", [](auto& t) {
             // D still has B as its parent, but with B out of the composition neither appears in
             // the tree until the undo.
             t.push(new RemoveObject<ShapeElement, ShapeListProperty>(t.find("B"), &t.scene.composition->shapes));
         }, "A:C,E"},
        {"the removal undone", [](auto& t) { t.undo(); }, "A:C,E,B B:D"},
        {"a parent changed", [](auto& t) { t.set_parent("D", "C"); }, "C:D A:C,E,B"},
        {"a parent cleared", [](auto& t) { t.set_parent("E", nullptr); }, "C:D A:C,B"},
        {"both undone", [](auto& t) { t.undo(); t.undo(); }, "A:C,E,B B:D"},
        {"a child moved into another list", [](auto& t) {
             t.push(new MoveObject(t.find("E"), &t.scene.composition->shapes, &t.find("A")->shapes, 0));
         }, "A:C,B B:D"},
        {"that move undone", [](auto& t) { t.undo(); }, "A:C,E,B B:D"},
        {"the insertion undone", [](auto& t) { t.undo(); t.undo(); t.undo(); }, "A:B,C B:D"},
    };
    // When the last step starts, the newest command left is the move of C, so its three undos take
    // back that move, E's parent and E's insertion.
    LayerTree layers;
    for ( const Step& step : steps )
    {
        step.act(layers);
        EXPECT_EQ(layers.tree(), step.tree) << "after " << step.what;
    }
}

} // namespace
