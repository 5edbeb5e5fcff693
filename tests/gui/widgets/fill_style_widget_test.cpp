// The fill panel: colour edits as undo steps on the target fills.

#include <gtest/gtest.h>

#include <QComboBox>

#include "gui/widgets/fill_style_widget.hpp"
#include "model/assets/named_color.hpp"
#include "style_panel_fixture.hpp"

using orvanth::gui::FillStyleWidget;
namespace model = orvanth::model;

namespace {

// Sets target fills on a panel and edits them through it, checking the fills and the number of
// undo steps. No test here shows the panel.
class FillStyleWidgetTest : public testing::Test
{
protected:
    orvanth::test::StyledDocument doc;
    FillStyleWidget panel;
};

TEST_F(FillStyleWidgetTest, DragIsOneUndoStepClosedByTheCommit)
{
    panel.set_targets(doc.fills);
    panel.set_current(doc.fills[0]);
    // Showing the current fill pushes nothing.
    EXPECT_EQ(doc.stack().count(), 0);
    // Serialised before the drag, to show later that undo restores the document exactly.
    const QByteArray before = doc.bytes();

    // Uncommitted changes merge into the step already open, so three colours give one step holding
    // the last. The commit closes that step, and the edit after it starts a second one.
    panel.set_current_color(QColor(10, 0, 0));
    panel.set_current_color(QColor(20, 0, 0));
    panel.set_current_color(QColor(30, 0, 0));
    panel.commit_current_color();
    ASSERT_EQ(doc.stack().count(), 1);
    EXPECT_EQ(doc.stack().text(0), "Update Fill Color");
    for ( auto fill : doc.fills )
        EXPECT_EQ(fill->color.get(), QColor(30, 0, 0));
    const QByteArray after = doc.bytes();

    // The next edit is a step of its own.
    panel.set_current_color(QColor(40, 0, 0));
    EXPECT_EQ(doc.stack().count(), 2);
    // Two undos take back both steps. One redo then reapplies only the drag, ending at red 30 and
    // not at 40.
    doc.stack().undo();
    doc.stack().undo();
    EXPECT_EQ(doc.bytes(), before);
    doc.stack().redo();
    EXPECT_EQ(doc.bytes(), after);
}

TEST_F(FillStyleWidgetTest, LockedTargetsAreSkippedAndNothingLeftPushesNothing)
{
    // A locked fill among the targets is passed over while the others still change. When it is the
    // sole target there is nothing to edit, and no empty step is pushed.
    doc.fills[0]->locked.set(true);
    panel.set_targets({doc.fills[0], doc.fills[1]});
    panel.set_current_color(Qt::red);
    EXPECT_EQ(doc.fills[0]->color.get(), QColor(Qt::blue));
    EXPECT_EQ(doc.fills[1]->color.get(), QColor(Qt::red));

    panel.set_targets({doc.fills[0]});
    const int steps = doc.stack().count();
    panel.set_current_color(Qt::green);
    EXPECT_EQ(doc.stack().count(), steps);
}

TEST_F(FillStyleWidgetTest, FlatColourDetachesAGradientAndAStopEditsTheGradient)
{
    model::Gradient* gradient = doc.use_gradient(doc.fills[0]);
    doc.use_gradient(doc.fills[1]);
    panel.set_targets({doc.fills[0], doc.fills[1]});
    panel.set_current(doc.fills[0]);
    panel.set_current_color(Qt::yellow);
    EXPECT_EQ(doc.fills[0]->use.get(), nullptr);
    EXPECT_EQ(doc.fills[0]->color.get(), QColor(Qt::yellow));
    // The flat colour had dropped the link to the gradient; undo restores the link to the same
    // object, which the stop edit below needs.
    doc.stack().undo();
    ASSERT_EQ(doc.fills[0]->use.get(), gradient);

    // A stop past the end edits the last one, and only that fill becomes the target.
    panel.set_gradient_stop(doc.fills[0], 5);
    // The gradient has stops 0 to 2, so index 5 is brought down to 2, the blue one.
    EXPECT_EQ(panel.current_color(), QColor(Qt::blue));
    panel.set_current_color(Qt::white);
    const QGradientStops stops = gradient->colors.get()->colors.get();
    EXPECT_EQ(stops[2].second, QColor(Qt::white));
    EXPECT_EQ(stops[1].second, QColor(Qt::green));
    EXPECT_EQ(doc.fills[0]->use.get(), gradient);
    auto other = qobject_cast<model::Gradient*>(doc.fills[1]->use.get());
    // The second fill was a target until the stop was selected. Its own gradient keeps its blue
    // last stop, so the edit reached the first fill's gradient alone.
    EXPECT_EQ(other->colors.get()->colors.get()[2].second, QColor(Qt::blue));

    // A stroke is not the fill panel's to edit.
    panel.set_gradient_stop(doc.strokes[0], 1);
    // The call with a stroke is ignored, leaving the current fill as it was.
    EXPECT_EQ(panel.current(), doc.fills[0]);
}

TEST_F(FillStyleWidgetTest, NamedColourTargetEditsTheNamedColour)
{
    model::NamedColor* named = doc.document.assets()->add_color(Qt::cyan, "Sea");
    doc.fills[0]->use.set_ref(named);
    // This fill is linked to the same colour but is not a target. It shows the edit as well, since
    // the shared colour changes and both links stay.
    doc.fills[1]->use.set_ref(named);
    panel.set_targets({doc.fills[0]});
    panel.set_current(doc.fills[0]);
    EXPECT_EQ(panel.current_color(), QColor(Qt::cyan));
    panel.set_current_color(Qt::magenta);
    EXPECT_EQ(named->color.get(), QColor(Qt::magenta));
    EXPECT_EQ(doc.fills[1]->use.get(), named);
}

TEST_F(FillStyleWidgetTest, ClearHidesAndAnotherModeShowsAgain)
{
    panel.set_targets(doc.fills);
    panel.set_current(doc.fills[0]);
    auto combo = panel.findChild<QComboBox*>("combo_box");
    // QComboBox emits activated only for a user's choice, so the signal is emitted by hand. Entry
    // 5 clears by hiding the fills, and entry 0 makes them visible again.
    Q_EMIT combo->activated(5);
    ASSERT_EQ(doc.stack().count(), 1);
    EXPECT_EQ(doc.stack().text(0), "Clear Fill Color");
    for ( auto fill : doc.fills )
        EXPECT_FALSE(fill->visible.get());
    Q_EMIT combo->activated(0);
    for ( auto fill : doc.fills )
        EXPECT_TRUE(fill->visible.get());
}

TEST_F(FillStyleWidgetTest, FollowsChangesOfTheCurrentFillWithoutPushing)
{
    panel.set_targets(doc.fills);
    panel.set_current(doc.fills[1]);
    // The one step counted below is pushed by this call. The panel picks up the new colour without
    // adding a step of its own.
    doc.fills[1]->color.set_undoable(QColor(Qt::darkRed));
    EXPECT_EQ(panel.current_color(), QColor(Qt::darkRed));
    EXPECT_EQ(doc.stack().count(), 1);
    // Fills that are not current are not followed.
    doc.fills[2]->color.set(Qt::darkGreen);
    // Still dark red: the panel listens to the current fill, even though all the fills are its
    // targets.
    EXPECT_EQ(panel.current_color(), QColor(Qt::darkRed));
    EXPECT_EQ(doc.fills[0]->color.get(), QColor(Qt::blue));
}

} // namespace
