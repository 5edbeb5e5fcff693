#pragma once

#include <memory>

#include <QObject>
#include <QUndoCommand>

#include "model/property/object_list_property.hpp"

namespace orvanth::command {

/// Inserts an object into a list; owns it while undone.
template<class T, class L = model::ObjectListProperty<T>>
class AddObject : public QUndoCommand
{
public:
    AddObject(L* property, std::unique_ptr<T> object, int position = -1,
              QUndoCommand* parent = nullptr, const QString& name = {})
        : QUndoCommand(name.isEmpty() ? QObject::tr("Create %1").arg(object->object_name()) : name, parent),
          property(property), object(std::move(object)), position(position)
    {
        // An index past the end would be appended by the list and then not found by undo.
        if ( this->position < 0 || this->position > property->size() )
            this->position = property->size();
    }

    void undo() override
    {
        if ( auto removed = property->remove(position) )
            object = std::move(removed);
    }

    void redo() override
    {
        if ( object )
            property->insert(std::move(object), position);
    }

    T* object_ptr() const { return object ? object.get() : (*property)[position]; }

private:
    L* property;
    std::unique_ptr<T> object;
    int position;
};

/// Takes an object out of a list; owns it while done.
template<class T, class L = model::ObjectListProperty<T>>
class RemoveObject : public QUndoCommand
{
public:
    RemoveObject(T* object, L* property, QUndoCommand* parent = nullptr)
        : QUndoCommand(QObject::tr("Remove %1").arg(object->object_name()), parent),
          property(property), position(property->position_of(object))
    {}

    /// Removes the element at @p index; an index out of range gives a command that does nothing.
    RemoveObject(int index, L* property, QUndoCommand* parent = nullptr)
        : QUndoCommand(parent), property(property), position(index)
    {
        T* target = (*property)[index];
        if ( !target )
            position = -1;
        setText(QObject::tr("Remove %1").arg(target ? target->object_name() : QString()));
    }

    void undo() override
    {
        if ( object )
            property->insert(std::move(object), position);
    }

    void redo() override
    {
        if ( position < 0 )
            return;
        if ( auto removed = property->remove(position) )
            object = std::move(removed);
    }

private:
    L* property;
    std::unique_ptr<T> object;
    int position;
};

} // namespace orvanth::command
