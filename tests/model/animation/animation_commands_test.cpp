/*
 * Pushes animation commands onto a Document's undo stack and checks the keyframes, easing and
 * shown value after applying, undoing and redoing them. The fixture keeps a direct reference to
 * the amount property, so state is prepared without undo steps while push sends the edit under
 * test through the stack. Where a segment is split or joined, transitions are copied beforehand
 * and compared after undo. Uncommitted commands are expected to merge with following ones on the
 * same target until one is committed.
 */
#include "model/command/animation_commands.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/animation/animated_object.hpp"
#include "model/document.hpp"

using namespace orvanth::model;
using namespace orvanth::command;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::Point;
using orvanth::model::test::Animated;
using D = KeyframeTransition::Descriptive;

namespace {

class AnimationCommands : public ::testing::Test
{
protected:
    Document document;
    Animated object{&document};
    // Bound to a member of object, so it must be declared after it.
    AnimatedProperty<float>& amount = object.amount;

    void push(QUndoCommand* command) { document.push_command(command); }

    std::vector<double> times() const
    {
        std::vector<double> result;
        for ( int i = 0; i < amount.keyframe_count(); i++ )
            result.push_back(amount.keyframe(i)->time());
        return result;
    }

    // Compares both handles and the hold flag, so a preset and a custom curve with equal handles
    // count as the same.
    static void expect_same(const KeyframeTransition& a, const KeyframeTransition& b)
    {
        EXPECT_EQ(a.before(), b.before());
        EXPECT_EQ(a.after(), b.after());
        EXPECT_EQ(a.hold(), b.hold());
    }

    /// 0 at frame 0 easing (Ease) to 100 at frame 10.
    void eased_stretch()
    {
        amount.set_keyframe(0, 0.f);
        amount.set_keyframe(10, 100.f);
        amount.keyframe(0)->set_transition(KeyframeTransition(D::Ease));
    }

    void undo_all()
    {
        // Runs until nothing is left to undo, however many steps merging has produced.
        while ( document.undo_stack().canUndo() )
            document.undo();
    }
};

} // namespace

// --- SetKeyframe -----------------------------------------------------------------------

TEST_F(AnimationCommands, KeyframeInsideAnEasedStretchKeepsTheCurve)
{
    eased_stretch();
    // A copy, because inserting a keyframe rewrites the easing of the one before it.
    const KeyframeTransition original = amount.keyframe(0)->transition();
    std::vector<float> expected;
    // 0.5 is exact in binary, so the loop reaches 10 without drift and takes 21 samples.
    for ( double t = 0; t <= 10; t += 0.5 )
        expected.push_back(amount.get_at(t));

    // The value is the one already on the curve, so only a wrong split of the easing could change
    // the samples.
    push(new SetKeyframe(&amount, 5, amount.value(5), true));
    ASSERT_EQ(amount.keyframe_count(), 3);
    EXPECT_EQ(document.undo_stack().text(0), "Update amount keyframe at 5");
    // The first pass checks the state after the push, the second the state after undo and redo.
    // Undo must bring back the unsplit easing, not just remove the new keyframe.
    for ( int redo = 0; redo < 2; redo++ )
    {
        int i = 0;
        for ( double t = 0; t <= 10; t += 0.5, i++ )
            EXPECT_NEAR(amount.get_at(t), expected[i], 1e-4) << "at " << t;

        document.undo();
        EXPECT_EQ(times(), std::vector<double>({0, 10}));
        expect_same(amount.keyframe(0)->transition(), original);
        document.redo();
        ASSERT_EQ(amount.keyframe_count(), 3);
    }
}

TEST_F(AnimationCommands, KeyframeAtAnExistingTimeUpdatesIt)
{
    eased_stretch();
    // There is no segment to split at an existing time: the value changes and the Ease leading to
    // it stays.
    push(new SetKeyframe(&amount, 10, 60.f, true));
    EXPECT_EQ(amount.keyframe_count(), 2);
    EXPECT_EQ(amount.keyframe(1)->get(), 60);
    EXPECT_EQ(amount.keyframe(0)->transition().before_descriptive(), D::Ease);
    document.undo();
    EXPECT_EQ(amount.keyframe(1)->get(), 100);
    EXPECT_EQ(amount.keyframe_count(), 2);
}

TEST_F(AnimationCommands, KeyframeOutsideTheAnimationHasTheDefaultEasing)
{
    eased_stretch();
    // Frames 20 and -5 lie outside the stretch, so no easing is split. The new keyframes get
    // straight handles, and Ease moves along with its keyframe to index 1.
    push(new SetKeyframe(&amount, 20, 5.f, true));
    push(new SetKeyframe(&amount, -5, 7.f, true));
    EXPECT_EQ(times(), std::vector<double>({-5, 0, 10, 20}));
    EXPECT_EQ(amount.keyframe(0)->transition().before(), QPointF(0, 0));
    EXPECT_EQ(amount.keyframe(1)->transition().before_descriptive(), D::Ease);
    EXPECT_EQ(amount.keyframe(3)->transition().after(), QPointF(1, 1));
    undo_all();
    EXPECT_EQ(times(), std::vector<double>({0, 10}));
}

TEST_F(AnimationCommands, EditsOfOneKeyframeMergeButOtherTimesDoNot)
{
    // The last argument leaves the edit open. The two edits at 5 merge; the one at 8 starts a new
    // step although the previous one is still open, and the committed edit joins it, making two
    // steps.
    push(new SetKeyframe(&amount, 5, 1.f, false));
    push(new SetKeyframe(&amount, 5, 2.f, false));
    push(new SetKeyframe(&amount, 8, 3.f, false));
    push(new SetKeyframe(&amount, 8, 4.f, true));
    EXPECT_EQ(document.undo_stack().count(), 2);
    EXPECT_EQ(times(), std::vector<double>({5, 8}));
    EXPECT_EQ(amount.keyframe(1)->get(), 4);

    undo_all();
    EXPECT_EQ(amount.keyframe_count(), 0);
}

TEST_F(AnimationCommands, UndoingAForcedKeyframeRemovesThatOne)
{
    amount.set_keyframe(0, 0.f);
    amount.set_keyframe(10, 100.f);
    // The final true forces a second keyframe at 10. Undo has to remove that one, not the first it
    // finds at this time, so the value 100 must survive.
    push(new SetKeyframe(&amount, 10, 55.f, true, true));
    EXPECT_EQ(times(), std::vector<double>({0, 10, 10}));

    document.undo();
    ASSERT_EQ(amount.keyframe_count(), 2);
    EXPECT_EQ(amount.keyframe(1)->get(), 100);
}

TEST_F(AnimationCommands, RefusedKeyframeValueChangesNothingEitherWay)
{
    amount.set_keyframe(0, 0.f);
    amount.set_keyframe(10, 100.f);
    // Applying inserts nothing, so undo must not remove the keyframe that already stood at 10.
    push(new SetKeyframe(&amount, 10, QStringLiteral("not a number"), true, true));
    EXPECT_EQ(amount.keyframe_count(), 2);
    document.undo();
    EXPECT_EQ(times(), std::vector<double>({0, 10}));
}

// --- Removing keyframes -------------------------------------------------------------------

namespace {

struct RemovalCase
{
    const char* name;
    // Chooses between removal by time and by index; both must give the same easing and undo.
    bool by_time;
    int index;
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class KeyframeRemoval : public AnimationCommands, public ::testing::WithParamInterface<RemovalCase> {};

} // namespace

TEST_P(KeyframeRemoval, BridgesTheEasingAndRestoresEverything)
{
    const auto& p = GetParam();
    amount.set_keyframe(0, 0.f);
    amount.set_keyframe(10, 100.f);
    amount.set_keyframe(20, 40.f);
    amount.keyframe(0)->set_transition(KeyframeTransition(D::Ease, D::Fast));
    amount.keyframe(1)->set_transition(KeyframeTransition(D::Overshoot, D::Ease));
    amount.keyframe(2)->set_transition(KeyframeTransition(D::Fast));
    std::vector<KeyframeTransition> original;
    for ( int i = 0; i < 3; i++ )
        original.push_back(amount.keyframe(i)->transition());
    // Places the time 5 frames after the keyframe to be removed: 5, 15 or 25. Removing the first
    // or middle one therefore changes the segment on display.
    object.set_time(p.index * 10 + 5);

    // Read before the push, as the index means another keyframe, or none, afterwards.
    double time = amount.keyframe(p.index)->time();
    if ( p.by_time )
        push(new RemoveKeyframeTime(&amount, time));
    else
        push(new RemoveKeyframeIndex(&amount, p.index));

    ASSERT_EQ(amount.keyframe_count(), 2);
    // The value on screen follows the keyframes at once.
    EXPECT_FLOAT_EQ(amount.get(), amount.get_at_impl(amount.time()).second);
    if ( p.index > 0 )
    {
        // The easing leaves the previous keyframe as before and arrives as the removed one's did.
        EXPECT_EQ(amount.keyframe(p.index - 1)->transition().before(), original[p.index - 1].before());
        // For index 1, frame 0 leaves with its own Ease and arrives with the Ease of the removed
        // keyframe, so its former Fast arrival is dropped.
        EXPECT_EQ(amount.keyframe(p.index - 1)->transition().after(), original[p.index].after());
    }
    else
    {
        // No segment leads to the first keyframe, so the next one keeps its own transition
        // unchanged.
        expect_same(amount.keyframe(0)->transition(), original[1]);
    }

    document.undo();
    ASSERT_EQ(times(), std::vector<double>({0, 10, 20}));
    for ( int i = 0; i < 3; i++ )
        expect_same(amount.keyframe(i)->transition(), original[i]);
    EXPECT_FLOAT_EQ(amount.get(), amount.get_at_impl(amount.time()).second);
}

INSTANTIATE_TEST_SUITE_P(Removals, KeyframeRemoval, ::testing::Values(
    RemovalCase{"MiddleByTime", true, 1},
    RemovalCase{"MiddleByIndex", false, 1},
    RemovalCase{"FirstByIndex", false, 0},
    RemovalCase{"LastByTime", true, 2}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationCommands, RemovalTexts)
{
    amount.set_keyframe(2.5, 1.f);
    amount.set_keyframe(7, 2.f);
    push(new RemoveKeyframeTime(&amount, 2.5));
    // After the first removal the keyframe at 7 has index 0. The text names an index here, where
    // the other command names a time.
    push(new RemoveKeyframeIndex(&amount, 0));
    EXPECT_EQ(document.undo_stack().text(0), "Remove amount keyframe at 2.5");
    EXPECT_EQ(document.undo_stack().text(1), "Remove amount keyframe 0");
}

TEST_F(AnimationCommands, RemovingATimeWithoutKeyframeTouchesNoNeighbour)
{
    amount.set_keyframe(0, 1.f);
    amount.set_keyframe(10, 2.f);
    // No keyframe stands at 4, so neither applying nor undoing may change the neighbours.
    push(new RemoveKeyframeTime(&amount, 4));
    EXPECT_EQ(times(), std::vector<double>({0, 10}));
    document.undo();
    EXPECT_EQ(times(), std::vector<double>({0, 10}));
}

// --- SetMultipleAnimated and recording ----------------------------------------------------

TEST_F(AnimationCommands, RecordingStartsTheAnimationFromTheOldValue)
{
    document.set_record_to_keyframe(true);
    object.set_time(10);
    // With no keyframes yet, this is the static value that recording has to preserve.
    amount.set_value(3);
    // The name depends on the state at the time of the call: it announces a new keyframe here and
    // an update once frame 10 has one.
    EXPECT_EQ(SetMultipleAnimated::auto_name(&amount), "Add keyframe for amount at 10");

    push(new SetMultipleAnimated(&amount, 8.f, true));
    // A lone keyframe at 10 would spread 8 over the whole timeline. The extra one at 0 keeps the
    // old 3 there, and undo removes both.
    EXPECT_EQ(times(), std::vector<double>({0, 10}));
    EXPECT_EQ(amount.keyframe(0)->get(), 3);
    EXPECT_EQ(amount.keyframe(1)->get(), 8);
    EXPECT_EQ(amount.get(), 8);
    EXPECT_EQ(SetMultipleAnimated::auto_name(&amount), "Update amount at 10");

    document.undo();
    EXPECT_EQ(amount.keyframe_count(), 0);
    EXPECT_EQ(amount.get(), 3);
    document.redo();
    EXPECT_EQ(times(), std::vector<double>({0, 10}));
}

TEST_F(AnimationCommands, RecordingAtFrameZeroMakesOneKeyframe)
{
    document.set_record_to_keyframe(true);
    push(new SetMultipleAnimated(&amount, 8.f, true));
    // Frame 0 is also where the old value would be kept, so there is only the keyframe with the
    // new value.
    EXPECT_EQ(times(), std::vector<double>({0}));
    document.undo();
    EXPECT_EQ(amount.keyframe_count(), 0);
    EXPECT_EQ(amount.get(), 0);
}

TEST_F(AnimationCommands, RecordingAnExistingKeyframeRestoresItsValue)
{
    document.set_record_to_keyframe(true);
    amount.set_keyframe(0, 1.f);
    amount.set_keyframe(10, 2.f);
    object.set_time(10);
    // A keyframe exists at the current time, so undo puts back its value 2 instead of removing it.
    push(new SetMultipleAnimated(&amount, 9.f, true));
    EXPECT_EQ(amount.keyframe(1)->get(), 9);
    document.undo();
    EXPECT_EQ(times(), std::vector<double>({0, 10}));
    EXPECT_EQ(amount.keyframe(1)->get(), 2);
}

TEST_F(AnimationCommands, WithoutRecordingValuesAreSetDirectly)
{
    EXPECT_EQ(SetMultipleAnimated::auto_name(&amount), "Update amount");
    push(new SetMultipleAnimated(&amount, 8.f, true));
    EXPECT_EQ(amount.keyframe_count(), 0);
    EXPECT_EQ(amount.get(), 8);

    // An animated property showing another time than the command's is left alone.
    object.count.set_keyframe(0, 1);
    object.count.set_keyframe(10, 2);
    // The command belongs to the time the property has now, not the one it has when pushed.
    auto command = new SetMultipleAnimated(&object.count, 5, true);
    // Moves this property alone, away from the command's time, so the push below must leave its
    // value as it is.
    object.count.set_time(3);
    int before = object.count.get();
    push(command);
    EXPECT_EQ(object.count.get(), before);
    EXPECT_FALSE(object.count.value_mismatch());

    // At its own time it shows the value as not matching the keyframes.
    push(new SetMultipleAnimated(&object.count, 5, true));
    EXPECT_EQ(object.count.get(), 5);
    EXPECT_TRUE(object.count.value_mismatch());
}

TEST_F(AnimationCommands, SeveralPropertiesInOneStep)
{
    document.set_record_to_keyframe(true);
    object.set_time(4);
    auto command = new SetMultipleAnimated(QStringLiteral("Move"), true);
    EXPECT_TRUE(command->empty());
    // Properties are added before the push, since pushing is what applies them. Each one stores
    // its old value at frame 0 and its new one at frame 4, hence two keyframes for position.
    command->push_property(&object.position, QPointF(5, 6));
    command->push_property(&object.amount, 7.f);
    EXPECT_FALSE(command->empty());
    push(command);

    EXPECT_EQ(object.position.keyframe_count(), 2);
    EXPECT_EQ(object.position.get(), QPointF(5, 6));
    EXPECT_EQ(amount.get(), 7);
    document.undo();
    EXPECT_EQ(object.position.keyframe_count(), 0);
    EXPECT_EQ(amount.keyframe_count(), 0);
    EXPECT_EQ(object.position.get(), QPointF());
}

TEST_F(AnimationCommands, UncommittedEditsOfTheSamePropertiesMerge)
{
    std::vector<AnimatableBase*> both = {&object.amount, &object.count};
    // The trailing values match the list in order: the float goes to amount, the integer to count.
    push(new SetMultipleAnimated(QStringLiteral("Drag"), false, both, 1.f, 1));
    push(new SetMultipleAnimated(QStringLiteral("Drag"), false, both, 2.f, 2));
    push(new SetMultipleAnimated(QStringLiteral("Drag"), true, both, 3.f, 3));
    // Another list of properties is another step.
    push(new SetMultipleAnimated(QStringLiteral("Drag"), false, {&object.amount}, 4.f));
    // The first three edits share one list and close with the third. The fourth names amount alone
    // and is a step of its own, so undoing it returns to 3, and the next undo to 0.
    EXPECT_EQ(document.undo_stack().count(), 2);
    document.undo();
    EXPECT_EQ(amount.get(), 3);
    document.undo();
    EXPECT_EQ(amount.get(), 0);
    EXPECT_EQ(object.count.get(), 0);
}

// --- Transitions, moves and clearing ------------------------------------------------------

TEST_F(AnimationCommands, TransitionEditsOneSideAndRefreshesTheValue)
{
    amount.set_keyframe(0, 0.f);
    amount.set_keyframe(10, 100.f);
    object.set_time(2.5);

    // The last argument picks the side: true the one leaving the keyframe, false the one arriving
    // at the next. A preset needs no point; Custom takes the one given.
    push(new SetKeyframeTransition(&amount, 0, D::Ease, {}, true));
    EXPECT_EQ(amount.keyframe(0)->transition().before_descriptive(), D::Ease);
    EXPECT_EQ(amount.keyframe(0)->transition().after_descriptive(), D::Linear);
    // The time is inside the edited segment, so the shown value must be evaluated again.
    EXPECT_FLOAT_EQ(amount.get(), amount.get_at_impl(2.5).second);

    push(new SetKeyframeTransition(&amount, 0, D::Custom, QPointF(0.9, 0.2), false));
    EXPECT_EQ(amount.keyframe(0)->transition().after(), QPointF(0.9, 0.2));

    document.undo();
    document.undo();
    expect_same(amount.keyframe(0)->transition(), KeyframeTransition());
    EXPECT_NEAR(amount.get(), 25, 1e-4);
    // An undone command stays on the stack for redo, so its text can still be read.
    EXPECT_EQ(document.undo_stack().text(0), "Update keyframe transition");
}

TEST_F(AnimationCommands, MoveKeyframePastANeighbourAndBack)
{
    amount.set_keyframe(0, 0.f);
    amount.set_keyframe(10, 100.f);
    amount.set_keyframe(20, 50.f);
    amount.keyframe(0)->set_transition(KeyframeTransition(D::Ease, D::Fast));
    amount.keyframe(1)->set_transition(KeyframeTransition(D::Fast, D::Overshoot));
    std::vector<KeyframeTransition> original;
    for ( int i = 0; i < 3; i++ )
        original.push_back(amount.keyframe(i)->transition());

    // The pointer is kept to ask for the resulting index, which is known only after the push has
    // moved the keyframe.
    auto move = new MoveKeyframe(&amount, 1, 25);
    push(move);
    EXPECT_EQ(move->redo_index(), 2);
    EXPECT_EQ(times(), std::vector<double>({0, 20, 25}));
    EXPECT_EQ(amount.keyframe(2)->get(), 100);

    // Passing the keyframe at 20 exchanged the arriving sides of two segments. Undo therefore has
    // to restore the transitions as well as the time.
    document.undo();
    EXPECT_EQ(times(), std::vector<double>({0, 10, 20}));
    EXPECT_EQ(amount.keyframe(1)->get(), 100);
    for ( int i = 0; i < 3; i++ )
        expect_same(amount.keyframe(i)->transition(), original[i]);
}

TEST_F(AnimationCommands, RemoveAllKeyframesAndBringThemBack)
{
    eased_stretch();
    amount.set_keyframe(20, 30.f);
    object.set_time(5);
    float shown = amount.get();

    // The second argument is the static value left behind. Undo must return to the 50 shown at
    // frame 5, not stay at 12.
    push(new RemoveAllKeyframes(&amount, 12.f));
    EXPECT_EQ(amount.keyframe_count(), 0);
    EXPECT_EQ(amount.get(), 12);
    EXPECT_EQ(document.undo_stack().text(0), "Remove animations from amount");

    document.undo();
    EXPECT_EQ(times(), std::vector<double>({0, 10, 20}));
    EXPECT_EQ(amount.keyframe(0)->transition().before_descriptive(), D::Ease);
    EXPECT_EQ(amount.keyframe(2)->get(), 30);
    EXPECT_EQ(amount.get(), shown);
}

TEST_F(AnimationCommands, UndoableHelpersOfTheProperty)
{
    eased_stretch();
    object.set_time(5);
    // A null variant stands for the value the animation has at that time, here 50, halfway along
    // the symmetric Ease.
    amount.add_smooth_keyframe_undoable(5, QVariant());
    EXPECT_EQ(times(), std::vector<double>({0, 5, 10}));
    EXPECT_NEAR(amount.keyframe(1)->get(), 50, 1e-4);

    amount.clear_keyframes_undoable();
    EXPECT_EQ(amount.keyframe_count(), 0);
    // Clearing without a given value keeps the one being shown.
    EXPECT_NEAR(amount.get(), 50, 1e-4);

    document.undo();
    document.undo();
    EXPECT_EQ(times(), std::vector<double>({0, 10}));
}

// --- Motion paths -----------------------------------------------------------------------------

TEST_F(AnimationCommands, MotionPathEditsOfADragAreOneStep)
{
    auto& position = object.position;
    position.set_keyframe(0, QPointF(0, 0));
    position.set_keyframe(10, QPointF(100, 0));
    Bezier original = position.bezier();

    Bezier last;
    for ( int i = 1; i <= 4; i++ )
    {
        // Starts from the original path on each round, as a drag does, so tangents do not add up:
        // they are 10, 20, 30 and finally 40 long.
        Bezier path = original;
        path[0].tan_out = QPointF(0, 10 * i);
        last = path;
        // Only the fourth edit is committed. The three before it merge into it, so one undo skips
        // the intermediate paths and restores the original.
        push(new SetPositionBezier(&position, path, i == 4));
    }
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), "Update animation path");
    EXPECT_EQ(position.bezier(), last);
    document.undo();
    EXPECT_EQ(position.bezier(), original);
    document.redo();
    EXPECT_EQ(position.bezier(), last);
}
