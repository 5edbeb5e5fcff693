#pragma once

#include <memory>
#include <vector>

#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/shapes/shape_element.hpp"

namespace orvanth::model {
class Group;
} // namespace orvanth::model

namespace orvanth::command {

/// Moves a shape inside its list or into another shape list.
class MoveObject : public QUndoCommand
{
public:
    using List = model::ShapeListProperty;

    MoveObject(model::ShapeElement* shape, List* parent_before, List* parent_after, int position_after,
               QUndoCommand* parent = nullptr);

    void undo() override;
    void redo() override;

private:
    List* parent_before;
    int position_before;
    List* parent_after;
    int position_after;
};

/// Moves a shape within its own list; pushed only when has_action().
class ReorderCommand : public DeferredCommandBase
{
public:
    enum SpecialPosition
    {
        MoveUp = -1,
        MoveDown = -2,
        MoveTop = -3,
        MoveBottom = -4,
    };

    ReorderCommand(model::ShapeElement* shape, int position);

    static QString name(model::DocumentNode* node);
    static bool resolve_position(model::ShapeElement* shape, int& position);
};

std::unique_ptr<QUndoCommand> reorder_shape(model::ShapeElement* shape, int position);

/// Wraps shapes into a new group.
class GroupShapes : public detail::RedoInCtor
{
public:
    struct Data
    {
        std::vector<model::ShapeElement*> elements;
        model::ShapeListProperty* parent = nullptr;
    };

    explicit GroupShapes(const Data& data);

    static Data collect_shapes(const std::vector<model::VisualNode*>& nodes);

    model::Group* created_group() const { return group; }

private:
    model::Group* group = nullptr;
};

/// Replaces a group by its children.
class UngroupShapes : public detail::RedoInCtor
{
public:
    explicit UngroupShapes(model::Group* group);
};

/// A command that inserts a copy of @p shape just above it; not pushed.
std::unique_ptr<AddObject<model::ShapeElement>> duplicate_shape(model::ShapeElement* shape);

} // namespace orvanth::command
