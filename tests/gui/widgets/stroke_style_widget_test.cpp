// The stroke panel: width, cap, join and colour edits on the target strokes.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QToolButton>

#include "gui/widgets/color_selector.hpp"
#include "gui/widgets/stroke_style_widget.hpp"
#include "style_panel_fixture.hpp"

using orvanth::gui::StrokeStyleWidget;
namespace model = orvanth::model;

namespace {

// The document is declared before the panel because its constructor resets the "tools" settings,
// which have to be in place when the panel is built. The panel is also destroyed first, while the
// strokes it points to still exist.
class StrokeStyleWidgetTest : public testing::Test
{
protected:
    // These lookups go by object name and give null for an unknown one, so renaming a widget in
    // the panel breaks the tests here.
    QDoubleSpinBox* width() { return panel.findChild<QDoubleSpinBox*>("spin_stroke_width"); }
    QDoubleSpinBox* miter() { return panel.findChild<QDoubleSpinBox*>("spin_miter"); }
    QToolButton* button(const char* name) { return panel.findChild<QToolButton*>(name); }

    orvanth::test::StyledDocument doc;
    StrokeStyleWidget panel;
};

TEST_F(StrokeStyleWidgetTest, ShowingAStrokePushesNothing)
{
    // These edits go straight to the properties and leave the undo stack empty, so an entry found
    // later could only come from the panel showing the stroke.
    doc.strokes[0]->width.set(10);
    doc.strokes[0]->join.set(model::Stroke::BevelJoin);
    panel.set_targets(doc.strokes);
    panel.set_current(doc.strokes[0]);
    EXPECT_DOUBLE_EQ(width()->value(), 10);
    EXPECT_TRUE(button("button_join_bevel")->isChecked());
    EXPECT_EQ(doc.stack().count(), 0);
}

TEST_F(StrokeStyleWidgetTest, WidthArrowsThenFocusOutAreOneStep)
{
    panel.set_targets(doc.strokes);
    panel.set_current(doc.strokes[0]);
    const QByteArray before = doc.bytes();
    // Three steps of 1 from the starting width of 1 end at 4.
    for ( int i = 0; i < 3; i++ )
        width()->stepBy(1);
    // stepBy() does not emit editingFinished, so the test sends the signal that leaving the field
    // would give. The three steps and this signal must end up as one undo entry.
    Q_EMIT width()->editingFinished();
    ASSERT_EQ(doc.stack().count(), 1);
    EXPECT_EQ(doc.stack().text(0), "Set Line Width");
    for ( auto stroke : doc.strokes )
        EXPECT_FLOAT_EQ(stroke->width.get(), 4);
    doc.stack().undo();
    // Comparing the whole serialised document shows that undo restored all three strokes, not just
    // the current one.
    EXPECT_EQ(doc.bytes(), before);
}

TEST_F(StrokeStyleWidgetTest, CapAndJoinButtons)
{
    panel.set_targets(doc.strokes);
    panel.set_current(doc.strokes[0]);
    button("button_cap_butt")->click();
    // One click changes three strokes but leaves a single entry on the stack.
    ASSERT_EQ(doc.stack().count(), 1);
    EXPECT_EQ(doc.stack().text(0), "Set Line Cap");
    for ( auto stroke : doc.strokes )
        EXPECT_EQ(stroke->cap.get(), model::Stroke::ButtCap);
    EXPECT_EQ(panel.pen_style().capStyle(), Qt::FlatCap);

    button("button_join_bevel")->click();
    EXPECT_EQ(doc.strokes[2]->join.get(), model::Stroke::BevelJoin);
    // The miter limit matters to a miter join alone, so its field follows the chosen join.
    EXPECT_FALSE(miter()->isEnabled());
    button("button_join_miter")->click();
    EXPECT_TRUE(miter()->isEnabled());
    EXPECT_EQ(doc.strokes[2]->join.get(), model::Stroke::MiterJoin);
}

TEST_F(StrokeStyleWidgetTest, WithoutACurrentStrokeOnlyTheColourApplies)
{
    panel.set_targets(doc.strokes);
    // Targets are set but no current stroke is, so the width edit reaches no stroke: the width
    // stays 1 and nothing is pushed.
    width()->setValue(7);
    Q_EMIT width()->editingFinished();
    EXPECT_EQ(doc.stack().count(), 0);
    EXPECT_FLOAT_EQ(doc.strokes[0]->width.get(), 1);

    panel.color_selector()->set_current_color(Qt::red);
    // The commit is what closes the edit; setting and committing together leave one entry for all
    // three strokes.
    panel.color_selector()->commit_current_color();
    EXPECT_EQ(doc.stack().count(), 1);
    EXPECT_EQ(doc.stack().text(0), "Update Stroke Color");
    for ( auto stroke : doc.strokes )
        EXPECT_EQ(stroke->color.get(), QColor(Qt::red));
}

TEST_F(StrokeStyleWidgetTest, ClearHidesTheStrokes)
{
    panel.set_targets(doc.strokes);
    panel.clear_color();
    ASSERT_EQ(doc.stack().count(), 1);
    EXPECT_EQ(doc.stack().text(0), "Clear Line Color");
    // Clearing works through the visible flag, so this is what has to be checked rather than the
    // colour.
    EXPECT_FALSE(doc.strokes[1]->visible.get());
}

TEST_F(StrokeStyleWidgetTest, SettingsRoundTrip)
{
    panel.set_stroke_width(3.5);
    button("button_cap_square")->click();
    panel.save_settings();
    // A second panel has no link to the first except the shared settings, so the values it shows
    // must have gone through them. The next fixture's document resets the width and cap, which
    // keeps 3.5 out of later tests.
    StrokeStyleWidget restarted;
    EXPECT_DOUBLE_EQ(restarted.pen_style().widthF(), 3.5);
    EXPECT_EQ(restarted.pen_style().capStyle(), Qt::SquareCap);
}

} // namespace
