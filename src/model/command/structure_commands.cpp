/*
 * Moves, reorders, groups, ungroups and duplicates shapes as undoable steps. Moving rests on
 * MoveObject, which works by index, so its positions hold only for the state of the lists it was
 * built in. Grouping and ungrouping therefore run each child command as soon as it is created,
 * before the next one reads its indexes, and undo needs them in reverse. reorder_shape and
 * duplicate_shape only build a command, and return null when there is nothing to do.
 */
#include "model/command/structure_commands.hpp"

#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::command {

namespace {

/// Whether @p list is owned by @p shape or by one of its descendants.
bool list_inside(const model::ShapeListProperty* list, const model::ShapeElement* shape)
{
    auto owner = qobject_cast<const model::DocumentNode*>(list->object());
    return owner && owner->is_descendant_of(shape);
}

/// Groups from a node upward, nearest first, and the composition at the top.
struct PathToLayer
{
    explicit PathToLayer(model::DocumentNode* node)
    {
        while ( node )
        {
            if ( auto comp = qobject_cast<model::Composition*>(node) )
            {
                composition = comp;
                return;
            }
            auto group = qobject_cast<model::Group*>(node);
            // A chain that ends before a composition, as with a detached group, leaves composition
            // null, which collect_shapes answers with empty Data.
            if ( !group || !group->owner() )
                return;
            steps.push_back(group);
            node = qobject_cast<model::DocumentNode*>(group->owner()->object());
        }
    }

    std::vector<model::Group*> steps;
    model::Composition* composition = nullptr;
};

model::DocumentNode* list_owner(model::ShapeElement* shape)
{
    if ( !shape->owner() )
        return nullptr;
    return qobject_cast<model::DocumentNode*>(shape->owner()->object());
}

} // namespace

MoveObject::MoveObject(model::ShapeElement* shape, List* parent_before, List* parent_after, int position_after,
                       QUndoCommand* parent)
    : QUndoCommand(QObject::tr("Move Object"), parent),
      parent_before(parent_before),
      position_before(parent_before->position_of(shape)),
      parent_after(parent_after),
      position_after(position_after)
{
    // A shape moved into its own subtree would leave the tree with it.
    if ( parent_after != parent_before && list_inside(parent_after, shape) )
        position_before = -1;
}

void MoveObject::redo()
{
    // Negative after a refused move; undo makes the same test, so it does not take out a shape
    // that redo left in place.
    if ( position_before < 0 )
        return;
    if ( parent_before == parent_after )
    {
        parent_before->move(position_before, position_after);
        return;
    }
    if ( auto shape = parent_before->remove(position_before) )
        parent_after->insert(std::move(shape), position_after);
}

void MoveObject::undo()
{
    if ( position_before < 0 )
        return;
    if ( parent_before == parent_after )
    {
        // A target past the end is taken as the last place: with 3 shapes, position 5 becomes 2.
        int from = position_after;
        if ( from >= parent_before->size() )
            from = parent_before->size() - 1;
        parent_before->move(from, position_before);
        return;
    }
    // The list still contains the moved shape, so a negative or too large target maps to its last
    // index: -1 with 3 shapes gives 2.
    int from = position_after;
    if ( from < 0 || from >= parent_after->size() )
        from = parent_after->size() - 1;
    if ( auto shape = parent_after->remove(from) )
        parent_before->insert(std::move(shape), position_before);
}

QString ReorderCommand::name(model::DocumentNode* node)
{
    return QObject::tr("Move %1").arg(node->object_name());
}

bool ReorderCommand::resolve_position(model::ShapeElement* shape, int& position)
{
    if ( !shape->owner() )
        return false;
    const int current = shape->position();
    const int size = shape->owner()->size();
    switch ( position )
    {
        case MoveUp: position = current + 1; break;
        case MoveDown: position = current - 1; break;
        case MoveTop: position = size - 1; break;
        case MoveBottom: position = 0; break;
        default: break;
    }
    // Checked after the switch because a result can equal a special value: MoveDown from 0 gives
    // -1, the value of MoveUp, and is refused here. MoveUp from the last of 3 shapes gives 3 and
    // is refused too.
    return position != current && position >= 0 && position < size;
}

std::unique_ptr<QUndoCommand> reorder_shape(model::ShapeElement* shape, int position)
{
    if ( !ReorderCommand::resolve_position(shape, position) )
        return {};
    return std::make_unique<MoveObject>(shape, shape->owner(), shape->owner(), position);
}

ReorderCommand::ReorderCommand(model::ShapeElement* shape, int position)
    : DeferredCommandBase(name(shape))
{
    // Stays null when the shape is already in place or has no list.
    action = reorder_shape(shape, position);
}

GroupShapes::Data GroupShapes::collect_shapes(const std::vector<model::VisualNode*>& nodes)
{
    Data data;
    if ( nodes.empty() )
        return data;

    auto path_of = [](model::VisualNode* node) {
        auto shape = qobject_cast<model::ShapeElement*>(node);
        // A node that is not a shape, or is in no list, gets a path without a composition, and one
        // such node makes the whole result empty.
        return PathToLayer(shape ? list_owner(shape) : nullptr);
    };

    PathToLayer first = path_of(nodes[0]);
    std::vector<model::Group*> run = first.steps;
    for ( std::size_t i = 1; i < nodes.size(); i++ )
    {
        PathToLayer path = path_of(nodes[i]);
        if ( path.composition != first.composition )
            return {};
        // Compare from the nearest group outward and keep what matches; shapes
        // under different direct parents so end up at the composition's top level.
        std::size_t same = 0;
        // Paths [A, B] and [B] share B but differ at the first step, so nothing is kept and the
        // composition becomes the parent.
        while ( same < run.size() && same < path.steps.size() && run[same] == path.steps[same] )
            same++;
        run.resize(same);
    }

    if ( !first.composition )
        return {};

    for ( model::VisualNode* node : nodes )
    {
        // Only shapes can be moved into a group.
        if ( auto shape = qobject_cast<model::ShapeElement*>(node) )
            data.elements.push_back(shape);
    }
    data.parent = run.empty() ? &first.composition->shapes : &run.front()->shapes;
    return data;
}

GroupShapes::GroupShapes(const Data& data)
    : RedoInCtor(QObject::tr("Group Shapes"))
{
    if ( !data.parent )
        return;

    model::Document* document = data.parent->object()->document();
    auto new_group = std::make_unique<model::Group>(document);
    group = new_group.get();
    if ( document )
        document->set_best_name(group);

    (new AddObject<model::ShapeElement>(data.parent, std::move(new_group), data.parent->size(), this))->redo();
    for ( std::size_t i = 0; i < data.elements.size(); i++ )
    {
        // Index i keeps the order of elements. MoveObject looks up the element's present index, so
        // the earlier moves must already be done.
        model::ShapeElement* element = data.elements[i];
        if ( !element->owner() )
            continue;
        (new MoveObject(element, element->owner(), &group->shapes, int(i), this))->redo();
    }
}

UngroupShapes::UngroupShapes(model::Group* group)
    : RedoInCtor(QObject::tr("Ungroup Shapes"))
{
    model::ShapeListProperty* list = group->owner();
    if ( !list )
        return;
    // Read before the group is removed, since its children take over this index.
    const int position = list->position_of(group);
    if ( position < 0 )
        return;

    (new RemoveObject<model::ShapeElement>(group, list, this))->redo();
    // Fixed before the loop, as each move shortens the list and makes the next child shapes[0]. A
    // group at 2 with three children puts them at 2, 3 and 4. The RemoveObject child now owns the
    // group, so the pointer is still valid.
    const int count = group->shapes.size();
    for ( int i = 0; i < count; i++ )
        (new MoveObject(group->shapes[0], &group->shapes, list, position + i, this))->redo();
}

std::unique_ptr<AddObject<model::ShapeElement>> duplicate_shape(model::ShapeElement* shape)
{
    model::ShapeListProperty* list = shape->owner();
    if ( !list )
        return {};

    std::unique_ptr<model::Object> clone = shape->clone();
    auto copy = std::unique_ptr<model::ShapeElement>(qobject_cast<model::ShapeElement*>(clone.get()));
    if ( !copy )
        return {};
    // Both pointers hold the same object until here; releasing only after the cast has succeeded
    // lets clone delete it otherwise.
    clone.release();

    copy->refresh_uuid();
    copy->recursive_rename();
    if ( model::Object* parent = list->object() )
        copy->set_time(parent->time());

    const int index = list->position_of(shape);
    // A shape at 2 gets its copy at 3.
    const int position = index == -1 ? 0 : index + 1;
    const QString text = QObject::tr("Duplicate %1").arg(shape->object_name());
    return std::make_unique<AddObject<model::ShapeElement>>(list, std::move(copy), position, nullptr, text);
}

} // namespace orvanth::command
