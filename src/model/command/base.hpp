#pragma once

#include <map>
#include <memory>

#include <QString>
#include <QUndoCommand>

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::command {

/// Merge ids: a pushed command merges only into one of the same id and class.
enum Id
{
    SetPropertyValueId = 0,
    SetMultiplePropertiesId = 1,
    SetKeyframeId = 2,
    SetMultipleAnimatedId = 3,
};

/**
 * Base of the commands that collapse a run of edits into one undo step.
 * Derived must provide `bool merge_with(const Derived& other)`, which takes
 * the later command's new values when it accepts.
 */
template<Id id_value, class Derived>
class MergeableCommand : public QUndoCommand
{
public:
    explicit MergeableCommand(const QString& name, bool commit, QUndoCommand* parent = nullptr)
        : QUndoCommand(name, parent), commit(commit)
    {}

    int id() const override
    {
        return id_value;
    }

    bool mergeWith(const QUndoCommand* other) override
    {
        if ( commit )
            return false;
        // Classes may share an id: a command never merges with another class.
        auto later = dynamic_cast<const Derived*>(other);
        if ( !later )
            return false;
        if ( !static_cast<Derived*>(this)->merge_with(*later) )
            return false;
        commit = later->commit;
        return true;
    }

    bool committed() const { return commit; }

protected:
    bool commit;
};

/// Groups the commands pushed during its lifetime into one undo step.
class UndoMacroGuard
{
public:
    UndoMacroGuard(const QString& name, model::Document* document, bool start = true);
    UndoMacroGuard(const UndoMacroGuard&) = delete;
    UndoMacroGuard& operator=(const UndoMacroGuard&) = delete;
    ~UndoMacroGuard();

    void start();
    void finish();
    bool started() const { return started_; }

private:
    QString name;
    model::Document* document;
    bool started_ = false;
};

/// A composite command that may find nothing to do: push it only when has_action().
class DeferredCommandBase : public QUndoCommand
{
public:
    explicit DeferredCommandBase(const QString& name);
    ~DeferredCommandBase() override;

    bool has_action() const { return bool(action); }
    void undo() override;
    void redo() override;

protected:
    std::unique_ptr<QUndoCommand> action;
};

/// Runs its commands in a redo order and an undo order chosen by the caller.
class ReorderedUndoCommand : public QUndoCommand
{
public:
    explicit ReorderedUndoCommand(const QString& name);
    ~ReorderedUndoCommand() override;

    void add_command(std::unique_ptr<QUndoCommand> command, int redo_order, int undo_order);
    void undo() override;
    void redo() override;

private:
    std::multimap<int, std::unique_ptr<QUndoCommand>> redo_commands;
    std::multimap<int, QUndoCommand*> undo_commands;
};

namespace detail {

/**
 * A composite command whose constructor already did the work through child
 * commands, so the redo that comes with the push must not do it again.
 */
class RedoInCtor : public QUndoCommand
{
public:
    explicit RedoInCtor(const QString& name);

    void undo() override;
    void redo() override;

private:
    bool did = true;
};

} // namespace detail

} // namespace orvanth::command
