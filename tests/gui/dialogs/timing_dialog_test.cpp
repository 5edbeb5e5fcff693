/*
 * Drives the timing dialog through its named widgets and checks what reaches the composition:
 * frame range, frame rate, layers, keyframes and undo stack. Each test first calls open() for a
 * document, adds shapes if it needs them, and then calls show(), which builds the dialog on that
 * composition and looks up its fields. Edits go into the fields, and a press of a dialog button
 * carries them to the model. Where undo matters, the document is serialized before and after, so
 * that a change left behind anywhere in it makes the comparison fail.
 */
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <limits>
#include <ostream>

#include "dialog_support.hpp"
#include "gui/dialogs/timing_dialog.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;
using test::child;

namespace {

struct TimingFixture : ::testing::Test
{
    void open(float last = 60, float fps = 30)
    {
        doc = std::make_unique<test::DialogDocument>(512, 512, last, fps);
    }

    // Needs open() first, because it dereferences doc. It only builds the dialog and does not put
    // it on screen; the typing test does that itself, and the others work on hidden widgets.
    void show()
    {
        dialog = std::make_unique<gui::TimingDialog>(doc->composition, nullptr);
        fps = child<QDoubleSpinBox>(dialog.get(), "spin_fps");
        seconds = child<QDoubleSpinBox>(dialog.get(), "spin_seconds");
        frames = child<QSpinBox>(dialog.get(), "spin_frames");
        buttons = child<QDialogButtonBox>(dialog.get(), "button_box");
    }

    // The list owns the layer after the insert. The returned pointer is a plain reference for
    // later checks and must not be deleted.
    model::Layer* add_layer(model::ShapeListProperty& list, float last)
    {
        auto layer = std::make_unique<model::Layer>(doc->document.get());
        layer->animation->last_frame.set(last);
        return static_cast<model::Layer*>(list.insert(std::move(layer)));
    }

    void press(QDialogButtonBox::StandardButton button)
    {
        buttons->button(button)->click();
    }

    // The order of these two members matters: they are destroyed in reverse, so the dialog goes
    // before the document it was built on.
    std::unique_ptr<test::DialogDocument> doc;
    std::unique_ptr<gui::TimingDialog> dialog;
    // Children of the dialog, looked up in show(). They are null before that call and dangle once
    // the dialog is gone.
    QDoubleSpinBox* fps = nullptr;
    QDoubleSpinBox* seconds = nullptr;
    QSpinBox* frames = nullptr;
    QDialogButtonBox* buttons = nullptr;
};

TEST_F(TimingFixture, FieldsStayConsistent)
{
    open(60, 30);
    show();
    EXPECT_DOUBLE_EQ(seconds->value(), 2);
    EXPECT_EQ(frames->value(), 60);
    // At 30 fps, 90 frames are 3 s, and in the other direction 2.5 s are 75 frames.
    frames->setValue(90);
    EXPECT_DOUBLE_EQ(seconds->value(), 3);
    seconds->setValue(2.5);
    EXPECT_EQ(frames->value(), 75);

    // 1.01 s at 24 fps is 24.24 frames, which becomes 24. As the value is set and not typed, the
    // seconds snap to the whole frame at once: 24 / 24 = 1.
    fps->setValue(24);
    seconds->setValue(1.01);
    EXPECT_EQ(frames->value(), 24);
    EXPECT_DOUBLE_EQ(seconds->value(), 1);
}

struct TypedTiming
{
    const char* name;
    const char* field;
    const char* typed;
    // The seconds shown before Return may lie between two frames; seconds_after is the value once
    // Return has ended the typing. The frame count is the same at both moments, so one field
    // serves for both.
    double seconds_while_typing;
    int frames;
    double seconds_after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const TypedTiming& c, std::ostream* os) { *os << c.name; }

struct TimingTyping : TimingFixture, ::testing::WithParamInterface<TypedTiming>
{
};

// Key by key, as a user types: the other fields follow each key, the field typed in
// keeps the text being typed until the typing is done.
TEST_P(TimingTyping, KeepsTheTextUnderTheCursor)
{
    const auto& c = GetParam();
    open(60, 30);
    show();
    // The common base class lets one lookup serve both the double field and the integer field that
    // the cases name.
    QAbstractSpinBox* field = child<QAbstractSpinBox>(dialog.get(), c.field);
    // On screen and focused, as for a user: a hidden field does not show the values set.
    dialog->show();
    // Key focus needs an active window, so the test stops here if the window does not become
    // active.
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    field->setFocus();
    // The whole text, the seconds sign with it, as Ctrl+A in the field selects it.
    field->findChild<QLineEdit*>()->selectAll();
    // Real key events pass through the field's own line editing, which setValue() would bypass.
    // The first key replaces the selected text.
    QTest::keyClicks(field, QString::fromLatin1(c.typed));
    EXPECT_DOUBLE_EQ(seconds->value(), c.seconds_while_typing);
    EXPECT_EQ(frames->value(), c.frames);

    // Return ends the typing, and only now is the text brought to a whole frame: 1.01 s was 30.3
    // frames, counted as 30, and so becomes 1 s.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(seconds->value(), c.seconds_after);
    EXPECT_EQ(frames->value(), c.frames);
    press(QDialogButtonBox::Ok);
    EXPECT_FLOAT_EQ(doc->composition->animation->last_frame.get(), c.frames);
}

// The frame counts assume the 30 fps the test opens with: 45 frames / 30 = 1.5 s. The names become
// part of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Timing, TimingTyping, ::testing::Values(
    TypedTiming{"HalfSeconds", "spin_seconds", "2.5", 2.5, 75, 2.5},
    TypedTiming{"SecondsBetweenFrames", "spin_seconds", "1.01", 1.01, 30, 1},
    TypedTiming{"Frames", "spin_frames", "45", 1.5, 45, 1.5}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimingFixture, HugeDurationStopsAtTheLargestFrameCount)
{
    open(60, 30);
    show();
    // Seconds times rate is far beyond int here. Converting such a double to int is undefined, so
    // the expected result is the limit itself.
    seconds->setValue(std::numeric_limits<float>::max());
    EXPECT_EQ(frames->value(), std::numeric_limits<int>::max());
}

TEST_F(TimingFixture, TrimIsOneUndoStepThatRestoresEverything)
{
    open(60, 30);
    model::Layer* free_layer = add_layer(doc->composition->shapes, 60);
    auto group = static_cast<model::Group*>(doc->composition->shapes.insert(std::make_unique<model::Group>(doc->document.get())));
    // The lock is set on the group and not on the layer, so the layer inside has to be spared
    // because of its parent.
    group->locked.set(true);
    model::Layer* locked_layer = add_layer(group->shapes, 60);
    QByteArray before = doc->native();
    show();

    // The frame count is set after the rate, so the result is 40 whatever the change of rate does
    // to the fields. No radio button is touched: trimming is the mode the dialog opens with.
    fps->setValue(25);
    frames->setValue(40);
    press(QDialogButtonBox::Ok);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(doc->composition->animation->last_frame.get(), 40);
    EXPECT_EQ(doc->composition->fps.get(), 25);
    EXPECT_EQ(free_layer->animation->last_frame.get(), 40);
    EXPECT_EQ(locked_layer->animation->last_frame.get(), 60);
    // Rate, composition end and layer end have all changed, yet they must form a single command;
    // otherwise the one undo() below would restore only part of them.
    ASSERT_EQ(doc->document->undo_stack().count(), 1);
    EXPECT_EQ(doc->document->undo_stack().text(0), "Change Animation Properties");

    QByteArray after = doc->native();
    doc->document->undo_stack().undo();
    EXPECT_EQ(doc->native(), before);
    EXPECT_EQ(doc->composition->fps.get(), 30);
    doc->document->undo_stack().redo();
    EXPECT_EQ(doc->native(), after);
}

TEST_F(TimingFixture, KeepLeavesLayersAlone)
{
    open(60, 30);
    model::Layer* layer = add_layer(doc->composition->shapes, 60);
    show();
    child<QRadioButton>(dialog.get(), "check_layer_keep")->setChecked(true);
    // The layer now ends at 60, past the composition's end at 40, and stays that way in this mode.
    frames->setValue(40);
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(doc->composition->animation->last_frame.get(), 40);
    EXPECT_EQ(layer->animation->last_frame.get(), 60);
}

TEST_F(TimingFixture, ScaleStretchesKeyframes)
{
    open(60, 30);
    auto rect = static_cast<model::Rect*>(doc->composition->shapes.insert(std::make_unique<model::Rect>(doc->document.get())));
    rect->position.set_keyframe(0, QPointF(0, 0));
    rect->position.set_keyframe(30, QPointF(10, 0));
    rect->position.set_keyframe(60, QPointF(20, 0));
    QByteArray before = doc->native();
    show();
    child<QRadioButton>(dialog.get(), "check_layer_scale")->setChecked(true);
    // The length goes from 60 to 120, a factor of 2, so the keyframes at 30 and 60 move to 60 and
    // 120 while the one at 0 stays.
    frames->setValue(120);
    press(QDialogButtonBox::Ok);

    EXPECT_EQ(doc->composition->animation->last_frame.get(), 120);
    ASSERT_EQ(rect->position.keyframe_count(), 3);
    EXPECT_DOUBLE_EQ(rect->position.keyframe(1)->time(), 60);
    EXPECT_DOUBLE_EQ(rect->position.keyframe(2)->time(), 120);
    doc->document->undo_stack().undo();
    EXPECT_EQ(doc->native(), before);
}

TEST_F(TimingFixture, ScaleStretchesAboutTheFirstFrame)
{
    open(90, 30);
    // The range has to start at 30 before show(), so that the dialog opens on a length of 90 - 30
    // = 60 frames.
    doc->composition->animation->first_frame.set(30);
    model::Layer* layer = add_layer(doc->composition->shapes, 90);
    layer->animation->first_frame.set(30);
    auto rect = static_cast<model::Rect*>(layer->shapes.insert(std::make_unique<model::Rect>(doc->document.get())));
    rect->position.set_keyframe(30, QPointF(0, 0));
    rect->position.set_keyframe(60, QPointF(10, 0));
    rect->position.set_keyframe(90, QPointF(20, 0));
    QByteArray before = doc->native();
    show();
    child<QRadioButton>(dialog.get(), "check_layer_scale")->setChecked(true);
    // The field holds a length and not an end frame: the new end is 30 + 120 = 150. The factor is
    // 120 / 60 = 2, measured from frame 30, so a keyframe at 60 moves to 30 + (60 - 30) * 2 = 90.
    // Scaling about 0 would have moved the start as well.
    frames->setValue(120);
    press(QDialogButtonBox::Ok);

    EXPECT_EQ(doc->composition->animation->first_frame.get(), 30);
    EXPECT_EQ(doc->composition->animation->last_frame.get(), 150);
    EXPECT_EQ(layer->animation->first_frame.get(), 30);
    EXPECT_EQ(layer->animation->last_frame.get(), 150);
    ASSERT_EQ(rect->position.keyframe_count(), 3);
    EXPECT_DOUBLE_EQ(rect->position.keyframe(0)->time(), 30);
    EXPECT_DOUBLE_EQ(rect->position.keyframe(1)->time(), 90);
    EXPECT_DOUBLE_EQ(rect->position.keyframe(2)->time(), 150);
    ASSERT_EQ(doc->document->undo_stack().count(), 1);
    doc->document->undo_stack().undo();
    EXPECT_EQ(doc->native(), before);
}

TEST_F(TimingFixture, ScaleOfAnEmptyRangeSetsTheEndWithoutDividingByZero)
{
    // With a length of 0 the factor would be 30 / 0, so there is nothing to scale by; the new end
    // must still be stored.
    open(0, 30);
    show();
    child<QRadioButton>(dialog.get(), "check_layer_scale")->setChecked(true);
    frames->setValue(30);
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(doc->composition->animation->last_frame.get(), 30);
}

TEST_F(TimingFixture, WithoutEditsOkAddsNoStepAndCancelKeepsWhatApplyDid)
{
    open(60, 30);
    show();
    // The fields still equal the model here, so nothing may be pushed, not even an empty command.
    press(QDialogButtonBox::Apply);
    EXPECT_EQ(doc->document->undo_stack().count(), 0);

    frames->setValue(90);
    press(QDialogButtonBox::Apply);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(doc->composition->animation->last_frame.get(), 90);
    // Cancel gives up only what has not been applied. The applied step stays in the document and
    // on the undo stack.
    press(QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(doc->composition->animation->last_frame.get(), 90);
    EXPECT_EQ(doc->document->undo_stack().count(), 1);
}

} // namespace
