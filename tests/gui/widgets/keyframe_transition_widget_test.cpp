// The easing editor: presets that classify back to themselves, handle drags within the
// reachable range, and the dialog that edits a copy.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

#include "gui/timeline/keyframe_transition_data.hpp"
#include "gui/widgets/keyframe_transition_widget.hpp"

namespace {

using namespace orvanth;
using gui::KeyframeEditorWidget;
using gui::KeyframeTransitionData;
using gui::KeyframeTransitionWidget;
using Transition = model::KeyframeTransition;

// Sends one left-button event straight to the widget, without the window system. A plain move is a
// hover with no button down, while a move with a modifier counts as a drag with the left button
// held.
void send(QWidget* widget, QEvent::Type type, QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    // The line above marks the left button as held for moves too, so a move without modifiers has
    // to clear it to become a hover.
    if ( type == QEvent::MouseMove && modifiers == Qt::NoModifier )
        held = Qt::NoButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// One preset and the handle positions it must produce. The same preset is applied to both sides of
// the transition.
struct PresetCase
{
    const char* name;
    Transition::Descriptive preset;
    // Both points are in unit coordinates, where the curve runs from (0, 0) to (1, 1). Overshoot
    // is the case whose y values leave that range.
    QPointF before;
    QPointF after;
};

class EasingPresets : public ::testing::TestWithParam<PresetCase>
{
};

// Goes round the full circle: a preset chosen in the boxes must set the handles, the handles must
// classify as that preset, and showing the transition again must select the same row.
TEST_P(EasingPresets, ClassifyBackThroughTheEditor)
{
    Transition transition;
    KeyframeEditorWidget editor;
    editor.set_target(&transition);
    auto before = editor.findChild<QComboBox*>(QStringLiteral("combo_before"));
    auto after = editor.findChild<QComboBox*>(QStringLiteral("combo_after"));
    ASSERT_TRUE(before && after);

    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it by hand. The enum value doubles as the row of the box.
    before->setCurrentIndex(int(GetParam().preset));
    Q_EMIT before->activated(int(GetParam().preset));
    after->setCurrentIndex(int(GetParam().preset));
    Q_EMIT after->activated(int(GetParam().preset));
    EXPECT_NEAR(transition.before().x(), GetParam().before.x(), 1e-9);
    EXPECT_NEAR(transition.before().y(), GetParam().before.y(), 1e-9);
    EXPECT_NEAR(transition.after().x(), GetParam().after.x(), 1e-9);
    EXPECT_NEAR(transition.after().y(), GetParam().after.y(), 1e-9);
    EXPECT_EQ(transition.before_descriptive(), GetParam().preset);
    EXPECT_EQ(transition.after_descriptive(), GetParam().preset);

    // Shown again, the combo boxes land on the same preset.
    before->setCurrentIndex(0);
    // With both boxes moved to row 0, a preset with a non-zero value passes below only if
    // set_target works out the row again from the stored handles.
    after->setCurrentIndex(0);
    editor.set_target(&transition);
    EXPECT_EQ(before->currentIndex(), int(GetParam().preset));
    EXPECT_EQ(after->currentIndex(), int(GetParam().preset));
}

// In each row the after handle is the before handle mirrored through the centre, (x, y) to (1 - x,
// 1 - y): Overshoot's (2/3, -1/3) pairs with (1/3, 4/3). The name becomes part of the test name,
// so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Presets, EasingPresets,
    ::testing::Values(PresetCase{"Linear", Transition::Linear, {1 / 3., 1 / 3.}, {2 / 3., 2 / 3.}},
                      PresetCase{"Ease", Transition::Ease, {1 / 3., 0}, {2 / 3., 1}},
                      PresetCase{"Fast", Transition::Fast, {1 / 6., 1 / 3.}, {5 / 6., 2 / 3.}},
                      PresetCase{"Overshoot", Transition::Overshoot, {2 / 3., -1 / 3.}, {1 / 3., 4 / 3.}}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds a transition and a shown widget. The widget has no target until a test calls set_target,
// which lets each test choose its handles first. Members are destroyed in reverse order, so the
// transition outlives the widget that edits it.
class KeyframeTransitionWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixed size gives the pixel positions in the tests their meaning: x = 150 is half the
        // width, and coordinates of 1000 or 5000 lie far outside.
        widget.resize(300, 200);
        widget.show();
    }

    /// Drags the after handle to @p pos.
    void drag_after(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Read afresh from the transition for every drag, because an earlier drag in the same test
        // has already moved the handle.
        QPointF handle = widget.map_from_unit(transition.after());
        // Right on the after handle, so that it is the nearer one.
        send(&widget, QEvent::MouseMove, handle);
        // The hover before this press selects the handle and the press grabs it, so the order of
        // the four events matters.
        send(&widget, QEvent::MouseButtonPress, handle);
        // Built by hand because send() reports no held button for a move without modifiers, and
        // that would be a hover instead of a drag.
        QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&widget, &move);
        send(&widget, QEvent::MouseButtonRelease, pos);
    }

    Transition transition;
    KeyframeTransitionWidget widget;
};

// With an overshooting handle, drags may go a third past the unit square vertically, but never
// sideways. Control brings the vertical limit back to the square.
TEST_F(KeyframeTransitionWidgetTest, OvershootLeavesRoomAboveAndBelow)
{
    transition.set_after_descriptive(Transition::Overshoot);
    widget.set_target(&transition);
    // The reachable range from -1/3 to 4/3 is 5/3 tall, and the third on either side is (1/3) /
    // (5/3) = 0.2 of it.
    EXPECT_NEAR(widget.y_margin(), 0.2, 1e-9);

    // Pixel y grows downwards, so -1000 is far above the widget and the value stops at the upper
    // limit of 4/3.
    drag_after(QPointF(150, -1000));
    EXPECT_NEAR(transition.after().y(), 4 / 3., 1e-9);
    drag_after(QPointF(150, 1000));
    EXPECT_NEAR(transition.after().y(), -1 / 3., 1e-9);
    // The handle starts at -1/3 from the drag before. The same upward drag that gave 4/3 now ends
    // at 1, so the modifier alone makes the difference.
    drag_after(QPointF(150, -1000), Qt::ControlModifier);
    EXPECT_NEAR(transition.after().y(), 1, 1e-9);
    // Horizontally the limits stay 0 and 1 even here, so the handle cannot move before the start
    // or past the end of the transition.
    drag_after(QPointF(5000, 100));
    EXPECT_NEAR(transition.after().x(), 1, 1e-9);
    drag_after(QPointF(-5000, 100));
    EXPECT_NEAR(transition.after().x(), 0, 1e-9);
}

// Repeats the vertical drags of the overshoot test with two Linear handles. The limits are now 1
// and 0 instead of 4/3 and -1/3.
TEST_F(KeyframeTransitionWidgetTest, WithoutOvershootDragsStayInTheSquare)
{
    // Both sides are set explicitly, so that neither handle lies outside the square and the margin
    // is exactly 0.
    transition.set_before_descriptive(Transition::Linear);
    transition.set_after_descriptive(Transition::Linear);
    widget.set_target(&transition);
    EXPECT_EQ(widget.y_margin(), 0);
    drag_after(QPointF(150, -1000));
    EXPECT_NEAR(transition.after().y(), 1, 1e-9);
    drag_after(QPointF(150, 1000));
    EXPECT_NEAR(transition.after().y(), 0, 1e-9);
}

TEST_F(KeyframeTransitionWidgetTest, EqualDistanceHighlightsTheAfterHandle)
{
    // Linear puts the handles at (1/3, 1/3) and (2/3, 2/3), so (0.5, 0.5) is equally far from both
    // and only the tie rule can decide.
    transition.set_before_descriptive(Transition::Linear);
    transition.set_after_descriptive(Transition::Linear);
    widget.set_target(&transition);
    // Half way between the handles: a press there takes the after handle.
    QPointF middle = widget.map_from_unit({0.5, 0.5});
    send(&widget, QEvent::MouseMove, middle);
    send(&widget, QEvent::MouseButtonPress, middle);
    // Twenty pixels up means a larger unit y. The after handle must rise above its 2/3 while the
    // before handle stays at 1/3, which shows which one was taken.
    QPointF up = middle + QPointF(0, -20);
    QMouseEvent move(QEvent::MouseMove, up, widget.mapToGlobal(up), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    EXPECT_NEAR(transition.before().y(), 1 / 3., 1e-9);
    EXPECT_GT(transition.after().y(), 2 / 3.);
}

TEST_F(KeyframeTransitionWidgetTest, TinyWidgetsMapToFiniteValues)
{
    widget.set_target(&transition);
    // Ten pixels leave hardly any room to draw in. A division by a zero extent in the mapping
    // would give infinity or NaN, which the checks below reject.
    widget.resize(10, 10);
    QPointF point = widget.map_to_unit(QPointF(5, 5));
    EXPECT_TRUE(std::isfinite(point.x()));
    EXPECT_TRUE(std::isfinite(point.y()));
}

TEST(KeyframeEditorWidget, CustomLeavesTheHandleWhereItIs)
{
    // These points match none of the presets, so the box has to show Custom.
    Transition transition(QPointF(0.2, 0.1), QPointF(0.7, 0.9));
    KeyframeEditorWidget editor;
    editor.set_target(&transition);
    auto after = editor.findChild<QComboBox*>(QStringLiteral("combo_after"));
    EXPECT_EQ(after->currentIndex(), int(Transition::Custom));
    // Custom stands for no position of its own. Choosing it must keep (0.7, 0.9) instead of moving
    // the handle to some default.
    Q_EMIT after->activated(int(Transition::Custom));
    EXPECT_EQ(transition.after(), QPointF(0.7, 0.9));
}

// The dialog works on its own transition member, so rejecting it needs no rollback: the caller's
// object was never touched.
TEST(KeyframeEditorDialog, EditsACopy)
{
    Transition original(Transition::Linear);
    gui::KeyframeEditorDialog dialog(original);
    auto before = dialog.findChild<QComboBox*>(QStringLiteral("combo_before"));
    // The box's row is not changed here, so the edit comes from the index that the signal carries.
    Q_EMIT before->activated(int(Transition::Ease));
    EXPECT_EQ(dialog.transition.before_descriptive(), Transition::Ease);
    dialog.reject();
    EXPECT_EQ(original.before_descriptive(), Transition::Linear);
}

// A preset, the side it is shown for and the label expected there.
struct LabelCase
{
    const char* name;
    Transition::Descriptive value;
    KeyframeTransitionData::Side side;
    const char* label;
};

class TransitionLabels : public ::testing::TestWithParam<LabelCase>
{
};

// The same preset can read differently by side: Ease is "Ease In" at the start, "Ease Out" at the
// finish and plain "Ease" for the whole.
TEST_P(TransitionLabels, DependOnTheSide)
{
    auto data = KeyframeTransitionData::from_descriptive(GetParam().value, GetParam().side);
    EXPECT_EQ(data.label, QString::fromLatin1(GetParam().label));
}

// The last case casts 7, which is past the known presets, and expects the lookup to fall back to
// "Custom" for it.
INSTANTIATE_TEST_SUITE_P(Labels, TransitionLabels,
    ::testing::Values(LabelCase{"EaseStart", Transition::Ease, KeyframeTransitionData::Start, "Ease In"},
                      LabelCase{"EaseFinish", Transition::Ease, KeyframeTransitionData::Finish, "Ease Out"},
                      LabelCase{"EaseFull", Transition::Ease, KeyframeTransitionData::Full, "Ease"},
                      LabelCase{"OvershootStart", Transition::Overshoot, KeyframeTransitionData::Start, "Anticipate"},
                      LabelCase{"OvershootFinish", Transition::Overshoot, KeyframeTransitionData::Finish, "Overshoot"},
                      LabelCase{"PastTheKnownOnes", Transition::Descriptive(7), KeyframeTransitionData::Full,
                                "Custom"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
