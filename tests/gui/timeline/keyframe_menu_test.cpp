// The timeline dock's keyframe menu: which easing entries it checks and enables, the
// presets and the easing dialog it pushes as undo steps, and remove, copy and paste.

#include <functional>

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>

#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/animatable_item.hpp"
#include "gui/timeline/keyframe_clipboard.hpp"
#include "gui/timeline/timeline_widget.hpp"
#include "gui/widgets/compound_timeline_widget.hpp"
#include "gui/widgets/keyframe_transition_widget.hpp"
#include "layer_document.hpp"
#include "model/animation/keyframe.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace {

using namespace orvanth;
using gui::CompoundTimelineWidget;
using Transition = model::KeyframeTransition;

// Drives the keyframe menu through a shown timeline and checks what its entries do to the model.
// SetUp gives the layer's opacity three keyframes; mark_point() finds where one is drawn, and
// with_menu() sends a right-click there and runs a callback while the menu is open. The callback
// inspects or triggers entries, after which the test reads the keyframes, the undo stack or the
// clipboard. A keyframe's transition covers the stretch up to the next keyframe: its before side
// is how this one is left, its after side how the next one is reached.
class KeyframeMenuTest : public ::testing::Test, protected test::LayerDocument
{
protected:
    void SetUp() override
    {
        // Times 0, 20 and 40 get the values 0, 0.5 and 1. The divisor is a double, so 20 / 40.0 is
        // not cut down to 0.
        for ( int time : {0, 20, 40} )
            layer->opacity.set_keyframe(time, time / 40.0);
        // Set straight on the keyframes and not through the undo stack, since the tests count undo
        // steps from zero.
        layer->opacity.keyframe(0)->set_transition(Transition(Transition::Linear, Transition::Fast));
        layer->opacity.keyframe(1)->set_transition(Transition(Transition::Overshoot, Transition::Ease));
        widget.resize(1200, 1400);
        widget.show();
        widget.set_document(&document);
        widget.set_composition(composition);
        // The tree accepts only indexes of its own model, so the raw index is mapped first.
        // Opening the layer's row lays out its property rows, opacity among them.
        widget.tree()->expand(tree_index(widget.raw_model()->node_index(layer)));
        // The clipboard is shared by the whole process, and the paste test needs it to hold no
        // keyframe at the start.
        QApplication::clipboard()->clear();
    }

    /// The tree's row for a row of the property model: the tree shows the composition
    /// through a proxy.
    QModelIndex tree_index(const QModelIndex& source)
    {
        // If the tree shows the raw model directly, the cast gives null and the source index is
        // already the right one.
        auto rows = qobject_cast<QAbstractProxyModel*>(widget.tree()->model());
        return rows ? rows->mapFromSource(source) : source;
    }

    // Runs before any member or base is destroyed, so the widget lets go of a document that still
    // exists.
    void TearDown() override { widget.clear_document(); }

    /// Where the mark of opacity's keyframe @p index is drawn, in the widget's coordinates.
    QPoint mark_point(int index)
    {
        gui::TimelineWidget* timeline = widget.timeline();
        for ( QGraphicsItem* item : timeline->scene()->items() )
        {
            // toGraphicsObject() is null for plain items and qobject_cast passes null through, so
            // items that are not property rows drop out here.
            auto line = qobject_cast<gui::timeline::AnimatableItem*>(item->toGraphicsObject());
            if ( line && line->property_item().property == &layer->opacity )
            {
                // Goes from the scene to the view's viewport, then from the viewport to the whole
                // widget, which is the coordinate system with_menu() expects.
                QPoint in_view = timeline->mapFromScene(line->mark(index)->scenePos());
                return timeline->viewport()->mapTo(&widget, in_view);
            }
        }
        ADD_FAILURE() << "no opacity row in the timeline";
        return {};
    }

    /// Right-clicks @p point and hands the menu that opens to @p use; false when none opens.
    bool with_menu(const QPoint& point, const std::function<void(QMenu*)>& use)
    {
        // Read as soon as sendEvent() returns, so it is true only if the callback ran during that
        // call.
        bool shown = false;
        // A zero timer fires once events are processed. It has to be started before the event is
        // sent, because the menu runs its own event loop and the code after sendEvent() waits
        // until the menu has closed.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if ( !menu )
                return;
            shown = true;
            use(menu);
            // Ends the menu's event loop. A callback that triggers no entry would otherwise leave
            // sendEvent() waiting.
            menu->close();
        });
        timer.start(0);
        // The event goes to the innermost child under the point, with the position in that child's
        // coordinates. The point must therefore lie over a child widget.
        QWidget* target = widget.childAt(point);
        QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(&widget, point),
                                widget.mapToGlobal(point));
        QApplication::sendEvent(target, &event);
        return shown;
    }

    static QAction* entry(QMenu* menu, const QString& text, int occurrence = 0)
    {
        for ( QAction* action : menu->actions() )
        {
            // The count drops only when the text matches. For "Hold" with occurrence 1, the first
            // "Hold" lowers it to 0 and the second is returned.
            if ( action->text() == text && occurrence-- == 0 )
                return action;
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }

    /// The checked entry of the section that starts with the separator titled @p title.
    static QString checked_in_section(QMenu* menu, const QString& title)
    {
        bool inside = false;
        for ( QAction* action : menu->actions() )
        {
            // Each separator switches the flag, so a section ends where the next one begins. With
            // nothing checked in the section the result is an empty string.
            if ( action->isSeparator() )
                inside = action->text() == title;
            else if ( inside && action->isChecked() )
                return action->text();
        }
        return {};
    }

    CompoundTimelineWidget widget;
};

TEST_F(KeyframeMenuTest, ChecksTheEasingIntoAndOutOfTheClickedKeyframe)
{
    ASSERT_TRUE(with_menu(mark_point(1), [](QMenu* menu) {
        // Into keyframe 1: the after handle of keyframe 0; out of it: its own before handle.
        EXPECT_EQ(checked_in_section(menu, "Transition From Previous"), "Fast");
        // SetUp stored Overshoot on this side. On the way out of a keyframe the menu calls that
        // easing "Anticipate".
        EXPECT_EQ(checked_in_section(menu, "Transition To Next"), "Anticipate");
        EXPECT_TRUE(entry(menu, "Hold", 0)->isEnabled());
    }));
}

TEST_F(KeyframeMenuTest, FirstKeyframeHasNoTransitionFromPrevious)
{
    ASSERT_TRUE(with_menu(mark_point(0), [](QMenu* menu) {
        // The section for the previous keyframe comes first in the menu, so occurrence 0 is the
        // entry into this keyframe and occurrence 1 the entry out of it.
        EXPECT_FALSE(entry(menu, "Hold", 0)->isEnabled());
        EXPECT_FALSE(entry(menu, "Custom...", 0)->isEnabled());
        EXPECT_TRUE(entry(menu, "Hold", 1)->isEnabled());
        EXPECT_EQ(checked_in_section(menu, "Transition To Next"), "Linear");
    }));
}

// One preset to trigger: the keyframe to click, the entry to pick, and the keyframe whose
// transition should differ afterwards.
struct PresetCase
{
    const char* name;
    int keyframe;
    const char* entry;
    // Counted over the whole menu, not within a section: "Linear" stands in both, so the one under
    // "Transition To Next" is occurrence 1.
    int occurrence;
    /// Keyframe whose transition changes, and the sides it ends with.
    int changed;
    Transition::Descriptive before;
    Transition::Descriptive after;
};

class KeyframeMenuPresetTest : public KeyframeMenuTest, public ::testing::WithParamInterface<PresetCase>
{};

TEST_P(KeyframeMenuPresetTest, PresetIsOneUndoStepOnOneSide)
{
    const PresetCase& preset = GetParam();
    // A copy, not a reference, because triggering the entry changes the keyframe's transition.
    const Transition before = layer->opacity.keyframe(preset.changed)->transition();
    ASSERT_TRUE(with_menu(mark_point(preset.keyframe), [&](QMenu* menu) {
        entry(menu, preset.entry, preset.occurrence)->trigger();
    }));
    const Transition& now = layer->opacity.keyframe(preset.changed)->transition();
    EXPECT_EQ(now.before_descriptive(), preset.before);
    EXPECT_EQ(now.after_descriptive(), preset.after);
    ASSERT_EQ(document.undo_stack().count(), 1);
    document.undo_stack().undo();
    // Compares the sides themselves and not their descriptive names, so undo must bring back the
    // exact values.
    EXPECT_EQ(layer->opacity.keyframe(preset.changed)->transition().before(), before.before());
    EXPECT_EQ(layer->opacity.keyframe(preset.changed)->transition().after(), before.after());
}

// Each case changes one side and keeps the other from SetUp. In the last one, clicking keyframe 2
// sets keyframe 1's after side from Ease to Overshoot, while its before side was Overshoot
// already.
INSTANTIATE_TEST_SUITE_P(
    KeyframeMenu, KeyframeMenuPresetTest,
    ::testing::Values(
        // "Transition To Next" of keyframe 1 sets its before handle.
        PresetCase{"ToNextEaseIn", 1, "Ease In", 0, 1, Transition::Ease, Transition::Ease},
        PresetCase{"ToNextLinear", 1, "Linear", 1, 1, Transition::Linear, Transition::Ease},
        // "Transition From Previous" of keyframe 1 sets keyframe 0's after handle.
        PresetCase{"FromPreviousEaseOut", 1, "Ease Out", 0, 0, Transition::Linear, Transition::Ease},
        PresetCase{"FromPreviousOvershoot", 2, "Overshoot", 0, 1, Transition::Overshoot, Transition::Overshoot}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

TEST_F(KeyframeMenuTest, CustomOpensTheEasingDialog)
{
    // The rejected round has to come first: it leaves the keyframe and the undo stack as SetUp
    // made them, so the accepted round can expect exactly one step.
    for ( bool accept : {false, true} )
    {
        bool dialog_seen = false;
        ASSERT_TRUE(with_menu(mark_point(1), [&](QMenu* menu) {
            // Queued before the entry is triggered, because the dialog blocks in its own event
            // loop and this timer is what answers it from inside.
            QTimer::singleShot(0, [&] {
                auto dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                // A failed assertion leaves only this lambda, so dialog_seen is checked again
                // outside.
                ASSERT_NE(dialog, nullptr);
                dialog_seen = true;
                auto editor = static_cast<gui::KeyframeEditorDialog*>(dialog);
                editor->transition.set_before_descriptive(Transition::Ease);
                editor->transition.set_after_descriptive(Transition::Linear);
                accept ? dialog->accept() : dialog->reject();
            });
            entry(menu, "Custom...", 1)->trigger();
        }));
        EXPECT_TRUE(dialog_seen);
        // A cancelled dialog pushes nothing; an accepted one the whole edited transition.
        EXPECT_EQ(document.undo_stack().count(), accept ? 1 : 0);
        const Transition& now = layer->opacity.keyframe(1)->transition();
        EXPECT_EQ(now.before_descriptive(), accept ? Transition::Ease : Transition::Overshoot);
        EXPECT_EQ(now.after_descriptive(), accept ? Transition::Linear : Transition::Ease);
    }
}

TEST_F(KeyframeMenuTest, RemoveKeyframeRemovesTheClickedOne)
{
    ASSERT_TRUE(with_menu(mark_point(1), [](QMenu* menu) { entry(menu, "Remove Keyframe")->trigger(); }));
    ASSERT_EQ(layer->opacity.keyframe_count(), 2);
    // With the keyframe at 20 gone, the one at 40 moves down to index 1.
    EXPECT_EQ(layer->opacity.keyframe(1)->time(), 40);
    EXPECT_EQ(document.undo_stack().count(), 1);
    document.undo_stack().undo();
    EXPECT_EQ(layer->opacity.keyframe_count(), 3);
}

TEST_F(KeyframeMenuTest, CopiedKeyframePastesOnlyIntoItsType)
{
    ASSERT_TRUE(with_menu(mark_point(2), [](QMenu* menu) {
        EXPECT_FALSE(entry(menu, "Paste Keyframe")->isEnabled());
        entry(menu, "Copy Keyframe")->trigger();
    }));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(gui::keyframe_mime_type()));
    // Keyframe 2 holds 40 / 40.0 = 1, read back as a float. The same data gives no value for the
    // position, which is of another type.
    EXPECT_EQ(gui::read_keyframe_value(data, &layer->opacity), QVariant(1.f));
    EXPECT_FALSE(gui::read_keyframe_value(data, &layer->transform->position).has_value());

    // Pasted at the property's current time, not at the clicked keyframe's.
    document.set_current_time(10);
    ASSERT_TRUE(with_menu(mark_point(0), [](QMenu* menu) {
        QAction* paste = entry(menu, "Paste Keyframe");
        EXPECT_TRUE(paste->isEnabled());
        paste->trigger();
    }));
    ASSERT_EQ(layer->opacity.keyframe_count(), 4);
    EXPECT_EQ(layer->opacity.keyframe(1)->time(), 10);
    // The easing from 0 to 0.5 would not give 1 at frame 10, so this value can only come from the
    // clipboard.
    EXPECT_EQ(layer->opacity.keyframe(1)->value(), QVariant(1.f));
}

TEST_F(KeyframeMenuTest, TreeRowsNeverOpenTheKeyframeMenu)
{
    QModelIndex row = widget.raw_model()->object_index(layer);
    QModelIndex opacity;
    for ( int i = 0; i < widget.raw_model()->rowCount(row); i++ )
    {
        QModelIndex index = widget.raw_model()->index(i, 0, row);
        if ( widget.raw_model()->item(index).property == &layer->opacity )
            opacity = index;
    }
    ASSERT_TRUE(opacity.isValid());
    // visualRect() answers in viewport coordinates, hence the mapping to the widget on the next
    // line.
    QRect cell = widget.tree()->visualRect(tree_index(opacity));
    QPoint point = widget.tree()->viewport()->mapTo(&widget, cell.center());
    // Some menu must still open on the row; it just may not be the keyframe menu.
    ASSERT_TRUE(with_menu(point, [&](QMenu* menu) { EXPECT_NE(menu, widget.keyframe_menu()); }));
}

} // namespace
