/*
 * Checks how commands behave on a document's undo stack: when edits merge into one step, how a
 * macro guard groups them, and in which order composite commands run their parts. Property tests
 * push commands on the document, count the steps, then undo everything to see whether the values
 * return to where the sample started, 512 for width and 60 for fps. The composite tests use
 * Recorder, which writes each run to a log.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/command/base.hpp"
#include "model/command/property_commands.hpp"
#include "model/document.hpp"
#include "model/support/test_objects.hpp"

using namespace orvanth;
using namespace orvanth::model;
using orvanth::model::test::Sample;

namespace {

// The sample is built on the document's address, so the document has to be declared first; it is
// then also destroyed last.
class CommandTest : public ::testing::Test
{
protected:
    QUndoStack& stack() { return document.undo_stack(); }

    Document document;
    Sample sample{&document};
};

struct MergeCase
{
    const char* name;
    // A committed edit is closed: later edits of the same property start a new step.
    bool first_commit;
    bool same_property;
    // Undo steps expected after both edits were pushed.
    int steps;
};

void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

// CommandTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SetPropertyValueMergeTest : public CommandTest, public ::testing::WithParamInterface<MergeCase>
{
};

TEST_P(SetPropertyValueMergeTest, MergesOnlyUncommittedEditsOfOneProperty)
{
    const MergeCase& c = GetParam();
    document.push_command(new command::SetPropertyValue(&sample.width, 600, c.first_commit));
    // The cast gives both branches of the conditional a common pointer type.
    BaseProperty* second = c.same_property ? static_cast<BaseProperty*>(&sample.width) : &sample.fps;
    // The second edit is left uncommitted in each case, so the outcome depends only on the first
    // edit and on the property.
    document.push_command(new command::SetPropertyValue(second, 30, false));
    EXPECT_EQ(stack().count(), c.steps);

    // A merged step has to keep the oldest value: after 512 to 600 to 30 in one step, a single
    // undo must give 512, not 600.
    while ( stack().canUndo() )
        stack().undo();
    EXPECT_EQ(sample.width.get(), 512);
    EXPECT_FLOAT_EQ(sample.fps.get(), 60);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SetPropertyValueMergeTest,
    ::testing::Values(
        MergeCase{"UncommittedSameProperty", false, true, 1},
        MergeCase{"CommittedSameProperty", true, true, 2},
        MergeCase{"UncommittedOtherProperty", false, false, 2}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

TEST_F(CommandTest, NamedCommandKeepsItsText)
{
    // Neither command is pushed; only the text is of interest. Without a name it is built from the
    // property's name.
    command::SetPropertyValue named(&sample.width, 1, 2, true, "Resize");
    EXPECT_EQ(named.text(), "Resize");
    command::SetPropertyValue unnamed(&sample.width, 2, true);
    EXPECT_EQ(unnamed.text(), "Update width");
}

/// Another class with the same merge id never merges with SetPropertyValue.
class Impostor : public command::MergeableCommand<command::SetPropertyValueId, Impostor>
{
public:
    Impostor() : MergeableCommand("Impostor", false) {}
    bool merge_with(const Impostor&) { return true; }
};

TEST_F(CommandTest, CommandsOfAnotherClassNeverMerge)
{
    // The first edit is uncommitted and the ids match, so the class alone keeps the two apart.
    // QUndoStack asks the older command to take in the newer one, so SetPropertyValue has to
    // recognise that it was handed something else.
    document.push_command(new command::SetPropertyValue(&sample.width, 600, false));
    document.push_command(new Impostor());
    EXPECT_EQ(stack().count(), 2);
}

TEST_F(CommandTest, SetMultiplePropertiesRecordsBeforeAndMergesOnTheSameList)
{
    QList<BaseProperty*> props{&sample.width, &sample.fps};
    // Values are matched to the properties by position: 100 goes to width, 24 to fps.
    document.push_command(new command::SetMultipleProperties("Both", false, props, 100, 24));
    EXPECT_EQ(sample.width.get(), 100);
    EXPECT_FLOAT_EQ(sample.fps.get(), 24);
    // Merges into the open step and, being committed, closes it.
    document.push_command(new command::SetMultipleProperties("Both", true, props, 200, 25));
    EXPECT_EQ(stack().count(), 1);
    QList<BaseProperty*> reversed{&sample.fps, &sample.width};
    document.push_command(new command::SetMultipleProperties("Both", false, reversed, 26, 300));
    // The step before this one is uncommitted and covers the same two properties, but in the other
    // order, which is enough to prevent merging: three steps in all.
    document.push_command(new command::SetMultipleProperties("Both", false, props, 1, 2));
    EXPECT_EQ(stack().count(), 3);

    while ( stack().canUndo() )
        stack().undo();
    EXPECT_EQ(sample.width.get(), 512);
    EXPECT_FLOAT_EQ(sample.fps.get(), 60);
}

TEST_F(CommandTest, MacroGuardClosesOnceAlsoOnException)
{
    try
    {
        // Leaving by exception still runs the guard's destructor, which closes the macro, so both
        // edits end up in one step named after the guard.
        command::UndoMacroGuard guard("Group", &document);
        sample.width.set_undoable(1, true);
        sample.width.set_undoable(2, true);
        throw std::runtime_error("leaving");
    }
    catch ( const std::runtime_error& )
    {
    }
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().text(0), "Group");

    {
        command::UndoMacroGuard guard("Finished", &document);
        sample.width.set_undoable(3, true);
        // Closing early puts the next edit outside the macro: one earlier step, the macro and that
        // edit make 3. The destructor must not close the macro a second time.
        guard.finish();
        EXPECT_FALSE(guard.started());
        sample.width.set_undoable(4, true);
    }
    EXPECT_EQ(stack().count(), 3);

    // Passing false opens no macro, so finish has nothing to close and the count stays at 3.
    command::UndoMacroGuard idle("Idle", &document, false);
    EXPECT_FALSE(idle.started());
    idle.finish();
    EXPECT_EQ(stack().count(), 3);
}

/// Records the order in which it is run.
class Recorder : public QUndoCommand
{
public:
    // The log is kept by reference and must outlive the command.
    Recorder(QString tag, QStringList& log, QUndoCommand* parent = nullptr)
        : QUndoCommand(parent), tag(std::move(tag)), log(log) {}
    void redo() override { log.push_back("redo " + tag); }
    void undo() override { log.push_back("undo " + tag); }

private:
    QString tag;
    QStringList& log;
};

TEST(CompositeCommands, ReorderedRunsInTheGivenOrders)
{
    QStringList log;
    command::ReorderedUndoCommand cmd("Reordered");
    // The two numbers are the positions in redo and in undo: A runs first on redo and second on
    // undo, B the other way round.
    cmd.add_command(std::make_unique<Recorder>("A", log), 0, 1);
    cmd.add_command(std::make_unique<Recorder>("B", log), 1, 0);
    cmd.redo();
    cmd.undo();
    EXPECT_EQ(log, (QStringList{"redo A", "redo B", "undo B", "undo A"}));
}

TEST(CompositeCommands, DeferredWithoutActionDoesNothing)
{
    // The test passes if both calls return without an action to run.
    command::DeferredCommandBase cmd("Nothing");
    EXPECT_FALSE(cmd.has_action());
    cmd.redo();
    cmd.undo();
}

/// Does its work through a child command in its constructor.
class InCtor : public command::detail::RedoInCtor
{
public:
    // Making the recorder a child hands its ownership to this command and lets later undo and redo
    // reach it; its first redo is run by hand here.
    explicit InCtor(QStringList& log) : RedoInCtor("InCtor")
    {
        (new Recorder("child", log, this))->redo();
    }
};

TEST(CompositeCommands, RedoInCtorSkipsOnlyTheFirstRedo)
{
    // Declared before the document, so the log outlives the commands on its undo stack.
    QStringList log;
    Document document;
    // Pushing calls redo at once. The work was already done in the constructor, so that first redo
    // is skipped, or the log would hold "redo child" twice.
    document.push_command(new InCtor(log));
    EXPECT_EQ(log, (QStringList{"redo child"}));
    document.undo();
    document.redo();
    EXPECT_EQ(log, (QStringList{"redo child", "undo child", "redo child"}));
}

} // namespace
