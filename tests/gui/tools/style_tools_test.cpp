// The colour picker and the fill tool: where a picked colour goes, and "Apply Style"
// on the list of the shape under the pointer.

#include <gtest/gtest.h>

#include <QRadioButton>

#include "gui/tools/color_picker_tool.hpp"
#include "gui/tools/fill_tool.hpp"
#include "gui/tools/select_tool.hpp"
#include "model/shapes/stroke.hpp"
#include "tool_fixture.hpp"

using namespace orvanth;

namespace {

// Finds the radio button by its object name inside the tool's settings widget, so the same helper
// serves the fill tool and the picker. ASSERT_TRUE returns from this function only: with a wrong
// name the failure is recorded, but the calling test still runs on with the old choice.
void check(gui::tools::Tool& tool, const char* button)
{
    auto found = tool.get_settings_widget()->findChild<QRadioButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(found) << button;
    found->setChecked(true);
}

/// A group of its own holding one rectangle, in an empty part of the canvas.
struct FillCanvas : test::ToolCanvas<gui::tools::FillTool>
{
    // The group and the rectangle are put in without leaving anything on the undo stack, so the
    // tests can compare its count with absolute numbers. The rectangle's position, (260, 200), is
    // the point the tests aim at.
    FillCanvas()
    {
        target_group = test::add_shape<model::Group>(comp->shapes, &document);
        target_group->name.set(QStringLiteral("Target"));
        target = test::add_shape<model::Rect>(target_group->shapes, &document);
        target->name.set(QStringLiteral("Box"));
        target->position.set(QPointF(260, 200));
        target->size.set(QSizeF(40, 40));
    }

    // The move has to come first, because moving is what gives the tool its target; a press and
    // release alone apply nothing. The release event reports the left button as its cause but no
    // button as still held.
    void point_and_release(const QPointF& at)
    {
        QPoint pos = view.view_pos(at);
        view.send(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
        view.send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
        view.send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }

    // Names come in list order, so a style listed ahead of "Box" sits at a lower index than the
    // shape.
    QStringList names()
    {
        QStringList list;
        for ( const auto& shape : target_group->shapes )
            list.push_back(shape->name.get());
        return list;
    }

    model::Group* target_group = nullptr;
    model::Rect* target = nullptr;
};

// One choice in the panel and the complete list of names expected in the group after the release.
struct ApplyCase
{
    const char* name;
    const char* button;
    QStringList names;
};

class ApplyStyle : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyStyle, AddsWhatTheListLacksBeforeTheShapeInOneStep)
{
    FillCanvas canvas;
    check(canvas.tool, GetParam().button);
    // Taken before the pointer moves, so the comparison at the end covers everything the tool did
    // to the document.
    QByteArray before = canvas.saved();
    canvas.point_and_release(QPointF(260, 200));

    EXPECT_EQ(canvas.names(), GetParam().names);
    // The count is one even for "Both", where two styles are added: they have to share a single
    // undo step.
    ASSERT_EQ(canvas.document.undo_stack().count(), 1);
    EXPECT_EQ(canvas.document.undo_stack().undoText(), "Apply Style");
    EXPECT_EQ(canvas.window.current_document_node(), canvas.target_group);
    // Each case adds only some of the styles, so a missing one is skipped here; the list of names
    // above has already shown which must exist.
    if ( auto fill = canvas.target_group->docnode_find_by_name<model::Fill>("Box Fill") )
    {
        EXPECT_EQ(fill->color.get(), canvas.window.primary);
    }
    if ( auto stroke = canvas.target_group->docnode_find_by_name<model::Stroke>("Box Stroke") )
    {
        EXPECT_EQ(stroke->color.get(), canvas.window.pen.color());
        EXPECT_FLOAT_EQ(stroke->width.get(), 6);
    }

    canvas.document.undo_stack().undo();
    EXPECT_EQ(canvas.saved(), before);
}

// With "Both" the stroke goes ahead of the fill, and both ahead of the shape. The lambda turns the
// name field into the test's suffix, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Panel, ApplyStyle, ::testing::Values(
    ApplyCase{"Fill", "check_fill", {"Box Fill", "Box"}},
    ApplyCase{"Stroke", "check_stroke", {"Box Stroke", "Box"}},
    ApplyCase{"Both", "check_both", {"Box Stroke", "Box Fill", "Box"}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(FillTool, OnlyTheFirstFillIsRecolouredAndUnlinked)
{
    FillCanvas canvas;
    // The list takes ownership of the fill and hands back a plain pointer, valid while the list
    // holds the fill. With inserts at 0 and 1 the order is first, second, Box.
    auto first = static_cast<model::Fill*>(canvas.target_group->shapes.insert(std::make_unique<model::Fill>(&canvas.document), 0));
    first->use.set_ref(canvas.gradient);
    auto second = static_cast<model::Fill*>(canvas.target_group->shapes.insert(std::make_unique<model::Fill>(&canvas.document), 1));
    second->color.set(QColor(1, 2, 3));

    canvas.point_and_release(QPointF(260, 200));

    EXPECT_EQ(first->color.get(), canvas.window.primary);
    EXPECT_EQ(first->use.get(), nullptr);
    EXPECT_EQ(second->color.get(), QColor(1, 2, 3));
    // Still the two fills and the box: an existing fill is reused, so none is added. The new
    // colour and the removed link together make one step.
    EXPECT_EQ(canvas.target_group->shapes.size(), 3);
    EXPECT_EQ(canvas.document.undo_stack().count(), 1);
}

TEST(FillTool, AShapeShowingItsEditorsIsNoTarget)
{
    FillCanvas canvas;
    // Has to precede the move, since the target is chosen while the pointer moves.
    canvas.view.scene()->show_editors(canvas.target);
    canvas.point_and_release(QPointF(260, 200));
    EXPECT_EQ(canvas.document.undo_stack().count(), 0);
}

TEST(FillTool, TheTargetIsForgottenAfterApplyingAndOnASwitch)
{
    FillCanvas canvas;
    canvas.point_and_release(QPointF(260, 200));
    QPoint pos = canvas.view.view_pos(QPointF(260, 200));
    // No move precedes this press, so a second application could only come from a target kept
    // after the first one.
    canvas.view.send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    canvas.view.send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas.document.undo_stack().count(), 1);

    // Destroyed before the canvas, being declared later, so it must not be left as the active
    // tool; the switch back below sees to that.
    gui::tools::SelectTool other;
    // Gives the tool a target again. Switching away and back must drop it, even though the pointer
    // has not left the shape.
    canvas.view.send(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    canvas.view.canvas.set_active_tool(&other);
    canvas.view.canvas.set_active_tool(&canvas.tool);
    canvas.view.send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    canvas.view.send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas.document.undo_stack().count(), 1);
}

TEST(FillTool, ATargetDeletedByUndoIsDropped)
{
    FillCanvas canvas;
    auto added = canvas.add_by_command<model::Ellipse>(canvas.comp->shapes);
    added->position.set(QPointF(260, 30));
    added->size.set(QSizeF(30, 30));

    QPoint pos = canvas.view.view_pos(QPointF(260, 30));
    canvas.view.send(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    // Takes the ellipse away while it is the target and the pointer rests on it. No further move
    // follows, so the tool gets no chance to pick a new target.
    canvas.delete_by_undo();
    // Rendering the widget runs the paint code once with the ellipse gone, before the release is
    // tried.
    canvas.view.canvas.grab();
    canvas.view.send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas.document.undo_stack().count(), 1);
}

TEST(FillTool, ShiftSwapsFillAndStrokeButNotBoth)
{
    FillCanvas canvas;
    auto widget = canvas.tool.get_settings_widget();
    canvas.key(QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_TRUE(widget->findChild<QRadioButton*>("check_stroke")->isChecked());
    // The release still carries the Shift modifier, so the tool has to go by the key itself;
    // waiting for the modifier to clear would leave the stroke checked.
    canvas.key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(widget->findChild<QRadioButton*>("check_fill")->isChecked());

    // "Both" has no opposite to swap with, so Shift must leave it alone.
    check(canvas.tool, "check_both");
    canvas.key(QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_TRUE(widget->findChild<QRadioButton*>("check_both")->isChecked());
}

/// Reads a fixed colour instead of the screen.
class FixedPicker : public gui::tools::ColorPickerTool
{
protected:
    QColor screen_color(const QPoint&) const override { return QColor(11, 22, 33); }
};

// The primary flag names the colour expected to change; the test also requires the other one to
// keep its value.
struct PickCase
{
    const char* name;
    const char* button;
    bool shift;
    Qt::MouseButton mouse;
    bool primary;
};

class ColorPicker : public ::testing::TestWithParam<PickCase> {};

TEST_P(ColorPicker, ReleaseSetsTheChosenColour)
{
    const auto& param = GetParam();
    test::ToolCanvas<FixedPicker> canvas;
    check(canvas.tool, param.button);
    QColor primary = canvas.window.primary;
    QColor secondary = canvas.window.secondary;
    QPoint pos = canvas.view.view_pos(QPointF(250, 180));

    canvas.view.send(QEvent::MouseButtonPress, pos, param.mouse, param.mouse);
    // A press alone changes nothing. Shift goes down only after it, so the choice between the two
    // colours is made at the release: with check_stroke and Shift, the primary becomes (11, 22,
    // 33) and the secondary stays.
    EXPECT_EQ(canvas.window.primary, primary);
    if ( param.shift )
        canvas.key(QEvent::KeyPress, Qt::Key_Shift);
    canvas.view.send(QEvent::MouseButtonRelease, pos, param.mouse, Qt::NoButton);

    EXPECT_EQ(canvas.window.primary, param.primary ? QColor(11, 22, 33) : primary);
    EXPECT_EQ(canvas.window.secondary, param.primary ? secondary : QColor(11, 22, 33));
}

INSTANTIATE_TEST_SUITE_P(Picks, ColorPicker, ::testing::Values(
    PickCase{"FillTakesThePrimary", "check_fill", false, Qt::LeftButton, true},
    PickCase{"StrokeTakesTheSecondary", "check_stroke", false, Qt::LeftButton, false},
    PickCase{"ShiftHeldTurnsStrokeIntoFill", "check_stroke", true, Qt::LeftButton, true},
    PickCase{"ShiftHeldTurnsFillIntoStroke", "check_fill", true, Qt::LeftButton, false},
    PickCase{"RightButtonPicksToo", "check_fill", false, Qt::RightButton, true}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
