/*
 * Groups and forwards undo commands: a guard brackets pushes in a macro on the document's undo
 * stack, while composite commands pass undo and redo on to the commands they hold. The guard's
 * flag keeps the begin and end of a macro paired, even when finish is called before destruction.
 */
#include "model/command/base.hpp"

#include <QUndoStack>

#include "model/document.hpp"

namespace orvanth::command {

UndoMacroGuard::UndoMacroGuard(const QString& name, model::Document* document, bool start)
    : name(name), document(document)
{
    if ( start )
        this->start();
}

UndoMacroGuard::~UndoMacroGuard()
{
    finish();
}

void UndoMacroGuard::start()
{
    if ( started_ || !document )
        return;
    started_ = true;
    document->undo_stack().beginMacro(name);
}

void UndoMacroGuard::finish()
{
    if ( !started_ )
        return;
    started_ = false;
    document->undo_stack().endMacro();
}

DeferredCommandBase::DeferredCommandBase(const QString& name)
    : QUndoCommand(name)
{
}

DeferredCommandBase::~DeferredCommandBase() = default;

void DeferredCommandBase::undo()
{
    if ( action )
        action->undo();
}

void DeferredCommandBase::redo()
{
    if ( action )
        action->redo();
}

ReorderedUndoCommand::ReorderedUndoCommand(const QString& name)
    : QUndoCommand(name)
{
}

ReorderedUndoCommand::~ReorderedUndoCommand() = default;

void ReorderedUndoCommand::add_command(std::unique_ptr<QUndoCommand> command, int redo_order, int undo_order)
{
    // The raw pointer must be taken before the move empties the owner; the redo map then owns the
    // command. Equal orders run in the order added, on undo as well.
    undo_commands.emplace(undo_order, command.get());
    redo_commands.emplace(redo_order, std::move(command));
}

void ReorderedUndoCommand::undo()
{
    for ( const auto& entry : undo_commands )
        entry.second->undo();
}

void ReorderedUndoCommand::redo()
{
    for ( const auto& entry : redo_commands )
        entry.second->redo();
}

namespace detail {

RedoInCtor::RedoInCtor(const QString& name)
    : QUndoCommand(name)
{
}

void RedoInCtor::undo()
{
    QUndoCommand::undo();
    did = false;
}

void RedoInCtor::redo()
{
    // The flag starts out true, so the push's redo does nothing until an undo clears it.
    if ( did )
        return;
    QUndoCommand::redo();
    did = true;
}

} // namespace detail

} // namespace orvanth::command
