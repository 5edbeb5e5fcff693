// The gradients dock in the window: type buttons, stop lists and presets as undo steps.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolButton>

#include "../window/window_fixture.hpp"
#include "gui/widgets/gradient_list_widget.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

namespace gui = orvanth::gui;
namespace model = orvanth::model;

namespace {

// Exercises the gradients panel inside a full window, from button clicks down to the document and
// its undo stack. The fixture finds the panel by object name, makes the composition 512 by 512 and
// fills it with three fills and three strokes. Tests put stop lists and gradients into the assets,
// choose target styles with set_targets, click a button and then inspect the styles, the asset
// lists and the undo steps. Some compare the serialised document before the clicks and after
// undoing them, so that nothing may be left behind.
class GradientListWidgetTest : public orvanth::test::WindowFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the panel and document are taken from the window it
        // provides.
        WindowFixture::SetUp();
        panel = child<gui::GradientListWidget>("widget_gradients");
        document = window->document();
        auto comp = window->current_composition();
        comp->width.set(512);
        comp->height.set(512);
        for ( int i = 0; i < 3; i++ )
        {
            // The shape list takes ownership; the vectors keep plain pointers that are valid as
            // long as the composition holds the styles.
            fills.push_back(static_cast<model::Fill*>(comp->shapes.insert(std::make_unique<model::Fill>(document))));
            strokes.push_back(
                static_cast<model::Stroke*>(comp->shapes.insert(std::make_unique<model::Stroke>(document))));
        }
        // Clears the steps of the set-up so that tests can count undo steps from zero.
        document->undo_stack().clear();
    }

    QToolButton* button(const char* name) { return panel->findChild<QToolButton*>(name); }
    QTableView* list() { return panel->findChild<QTableView*>("list_view"); }
    model::ObjectListProperty<model::GradientColors>& stop_lists() { return document->assets()->gradient_colors->values; }
    model::ObjectListProperty<model::Gradient>& gradients() { return document->assets()->gradients->values; }
    // The whole document as JSON, so comparing two results covers every saved property and not
    // just the ones a test names.
    QByteArray bytes() { return orvanth::io::orvanth::OrvanthFormat::to_json(document).toJson(); }

    // Writes straight to the model and adds no undo step, so the counts in the tests cover panel
    // actions alone. The new list goes to the end and its row follows insertion order.
    model::GradientColors* add_stops(const char* name)
    {
        auto colors = std::make_unique<model::GradientColors>(document);
        colors->name.set(name);
        colors->colors.set(QGradientStops{{0, Qt::red}, {1, Qt::blue}});
        return stop_lists().insert(std::move(colors));
    }

    // Adds the gradient to the assets without giving it to a style; a test does that through the
    // style's use property.
    model::Gradient* add_gradient(model::GradientColors* colors, model::Gradient::GradientType type)
    {
        auto gradient = std::make_unique<model::Gradient>(document);
        gradient->colors.set_ref(colors);
        gradient->type.set(type);
        return gradients().insert(std::move(gradient));
    }

    gui::GradientListWidget* panel;
    model::Document* document;
    std::vector<model::Fill*> fills;
    std::vector<model::Stroke*> strokes;
};

TEST_F(GradientListWidgetTest, ButtonsShowTheTypesOfTheCurrentStyles)
{
    model::GradientColors* a = add_stops("A");
    model::GradientColors* b = add_stops("B");
    fills[0]->use.set_ref(add_gradient(b, model::Gradient::Radial));
    strokes[0]->use.set_ref(add_gradient(a, model::Gradient::Linear));
    panel->set_targets({fills[0]}, {strokes[0]});
    // The fill and the stroke use different stop lists. The fill's list decides the current row,
    // so row 1, list B, is selected.
    panel->set_current(fills[0], strokes[0]);

    EXPECT_EQ(list()->currentIndex().row(), 1);
    std::vector<const char*> checked;
    auto checked_buttons = [this] {
        QStringList names;
        for ( auto button : panel->findChildren<QToolButton*>() )
            if ( button->isChecked() )
                names.push_back(button->objectName());
        return names;
    };
    // The stroke's linear button stays unchecked because its gradient uses list A, not the
    // selected B.
    EXPECT_EQ(checked_buttons(), QStringList{"btn_fill_radial"});

    list()->setCurrentIndex(list()->model()->index(0, 0));
    // Changing the current index from code does not emit clicked, so the test emits it to stand
    // for the user's click.
    Q_EMIT list()->clicked(list()->model()->index(0, 0));
    EXPECT_EQ(checked_buttons(), QStringList{"btn_stroke_linear"});
}

TEST_F(GradientListWidgetTest, TargetsEnableTheirRowOnly)
{
    panel->set_targets({fills[0]}, {});
    EXPECT_TRUE(button("btn_fill_radial")->isEnabled());
    EXPECT_FALSE(button("btn_stroke_radial")->isEnabled());
}

TEST_F(GradientListWidgetTest, NewGradientSpansTheCompositionAndSkipsLockedTargets)
{
    add_stops("A");
    window->set_current_color(Qt::red);
    // A locked style among the targets must be passed over without blocking the others.
    fills[2]->locked.set(true);
    panel->set_targets(fills, {});
    const QByteArray before = bytes();

    button("btn_fill_linear")->click();
    // One click is one undo step, although it creates a gradient and assigns it to two fills.
    ASSERT_EQ(document->undo_stack().count(), 1);
    EXPECT_EQ(document->undo_stack().text(0), "Set Linear Gradient");
    auto gradient = qobject_cast<model::Gradient*>(fills[0]->use.get());
    ASSERT_TRUE(gradient);
    // Both unlocked fills share a single gradient object.
    EXPECT_EQ(fills[1]->use.get(), gradient);
    EXPECT_EQ(fills[2]->use.get(), nullptr);
    EXPECT_EQ(gradient->colors.get(), stop_lists()[0]);
    // With a 512 by 512 composition the line runs from the left edge to the right edge at half
    // height, 256.
    EXPECT_EQ(gradient->start_point.get(), QPointF(0, 256));
    EXPECT_EQ(gradient->end_point.get(), QPointF(512, 256));

    // Radial over the same targets changes their gradient in place.
    button("btn_fill_radial")->click();
    EXPECT_FALSE(button("btn_fill_linear")->isChecked());
    EXPECT_EQ(fills[0]->use.get(), gradient);
    EXPECT_EQ(gradient->type.get(), model::Gradient::Radial);
    EXPECT_EQ(gradients().size(), 1);

    // Unchecking takes the gradients off and drops the one left without users.
    button("btn_fill_radial")->click();
    EXPECT_EQ(document->undo_stack().text(document->undo_stack().count() - 1), "Remove Gradient");
    EXPECT_EQ(fills[0]->use.get(), nullptr);
    EXPECT_EQ(gradients().size(), 0);

    // Undoes all three clicks. The bytes were taken after the stop list was added, so that list
    // has to survive.
    while ( document->undo_stack().canUndo() )
        document->undo_stack().undo();
    EXPECT_EQ(bytes(), before);
}

TEST_F(GradientListWidgetTest, TheTypeStaysCheckedWhenItsStopListIsCreatedOnTheWay)
{
    ASSERT_EQ(stop_lists().size(), 0);
    panel->set_targets({fills[0]}, {});
    // With no stop list in the document, the click has to create one first. The list view changes
    // in the middle of the action, and this must not reset the button just pressed.
    button("btn_fill_linear")->click();
    ASSERT_EQ(stop_lists().size(), 1);
    auto gradient = qobject_cast<model::Gradient*>(fills[0]->use.get());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->type.get(), model::Gradient::Linear);
    EXPECT_TRUE(button("btn_fill_linear")->isChecked());
    EXPECT_FALSE(button("btn_stroke_linear")->isChecked());
}

TEST_F(GradientListWidgetTest, GradientBoxFollowsTheCurrentShape)
{
    add_stops("A");
    auto rect = std::make_unique<model::Rect>(document);
    // The position is the centre of the rectangle: with a width of 100 it spans x from 10 to 110,
    // where the linear gradient starts and ends.
    rect->position.set(QPointF(60, 45));
    rect->size.set(QSizeF(100, 50));
    auto shape = window->current_composition()->shapes.insert(std::move(rect));
    window->set_current_document_node(shape);
    panel->set_targets({fills[0]}, {strokes[0]});

    button("btn_fill_linear")->click();
    auto linear = qobject_cast<model::Gradient*>(fills[0]->use.get());
    ASSERT_TRUE(linear);
    EXPECT_EQ(linear->start_point.get(), QPointF(10, 45));
    EXPECT_EQ(linear->end_point.get(), QPointF(110, 45));
    button("btn_stroke_radial")->click();
    auto radial = qobject_cast<model::Gradient*>(strokes[0]->use.get());
    ASSERT_TRUE(radial);
    // A radial gradient starts at the centre of the box, with its highlight on the same point.
    EXPECT_EQ(radial->start_point.get(), QPointF(60, 45));
    EXPECT_EQ(radial->highlight.get(), QPointF(60, 45));
}

TEST_F(GradientListWidgetTest, NewAndRemoveStopLists)
{
    window->set_current_color(Qt::red);
    window->set_secondary_color(Qt::blue);
    button("btn_new")->click();
    ASSERT_EQ(stop_lists().size(), 1);
    EXPECT_EQ(stop_lists()[0]->name.get(), "Gradient");
    // The current colour becomes the first stop and the secondary colour the last.
    EXPECT_EQ(stop_lists()[0]->colors.get(), (QGradientStops{{0, Qt::red}, {1, Qt::blue}}));
    EXPECT_EQ(list()->currentIndex().row(), 0);

    add_stops("B");
    // With no current row the button still removes a list, here the last one, B.
    list()->setCurrentIndex({});
    button("btn_remove")->click();
    ASSERT_EQ(stop_lists().size(), 1);
    EXPECT_EQ(stop_lists()[0]->name.get(), "Gradient");
}

TEST_F(GradientListWidgetTest, RemovingStopsInUseTakesTheirGradientsAlong)
{
    model::GradientColors* a = add_stops("A");
    model::Gradient* gradient = add_gradient(a, model::Gradient::Linear);
    fills[0]->use.set_ref(gradient);
    const QByteArray before = bytes();
    list()->setCurrentIndex(list()->model()->index(0, 0));
    button("btn_remove")->click();
    EXPECT_EQ(stop_lists().size(), 0);
    EXPECT_EQ(gradients().size(), 0);
    EXPECT_EQ(fills[0]->use.get(), nullptr);
    // The stop list, its gradient and the fill's reference go in one step, so a single undo brings
    // all of them back.
    ASSERT_EQ(document->undo_stack().count(), 1);
    document->undo_stack().undo();
    // Compared by pointer: undo has to put back the same gradient object, not an equal copy.
    EXPECT_EQ(fills[0]->use.get(), gradient);
    EXPECT_EQ(bytes(), before);
}

TEST_F(GradientListWidgetTest, PresetsListQtsGradientsWithSpacedNames)
{
    int presets = 0;
    QString first;
    // The handler works on the open dialog and closes it itself. What it reads is copied into
    // locals so it can be checked after the dialog has gone.
    orvanth::test::with_dialogs([this] { button("btn_preset")->click(); },
                                {[&](QWidget* modal) {
                                    auto combo = modal->findChild<QComboBox*>();
                                    presets = combo->count();
                                    first = combo->itemText(0);
                                    combo->setCurrentIndex(0);
                                    // Accepting is what creates the stop list, in one undo step.
                                    static_cast<QDialog*>(modal)->accept();
                                }});
    EXPECT_EQ(presets, 168);
    // The name is the enum name WarmFlame split at its capital letters, and the stop list created
    // below carries the same text.
    EXPECT_EQ(first, "Warm Flame");
    ASSERT_EQ(stop_lists().size(), 1);
    EXPECT_EQ(stop_lists()[0]->name.get(), "Warm Flame");
    EXPECT_EQ(stop_lists()[0]->colors.get(), QGradient(QGradient::WarmFlame).stops());
    EXPECT_EQ(document->undo_stack().count(), 1);
}

TEST_F(GradientListWidgetTest, ThePresetDialogShowsWholeNamesAndFullSwatches)
{
    QSize icon;
    int room = 0;
    int longest = 0;
    orvanth::test::with_dialogs([this] { button("btn_preset")->click(); },
                                {[&](QWidget* modal) {
                                    auto combo = modal->findChild<QComboBox*>();
                                    icon = combo->iconSize();
                                    // What the closed combo box leaves for its text.
                                    QStyleOptionComboBox option;
                                    // Takes the combo's rectangle, font and state, so that the
                                    // style computes the edit field for the widget as it is shown.
                                    option.initFrom(combo);
                                    option.editable = true;
                                    // The icon shares the field with the text, so its width is
                                    // taken off before comparing with the widest entry.
                                    room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                          QStyle::SC_ComboBoxEditField, combo)
                                               .width() - icon.width();
                                    for ( int i = 0; i < combo->count(); i++ )
                                        longest = std::max(longest,
                                                           combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
                                    // Rejecting leaves the document as it was; only measurements
                                    // are needed.
                                    static_cast<QDialog*>(modal)->reject();
                                }});
    // The swatches as the preset list draws them.
    EXPECT_EQ(icon, QSize(48, 16));
    EXPECT_GE(room, longest);
}

TEST_F(GradientListWidgetTest, NoDocumentEmptiesTheList)
{
    add_stops("A");
    // Checked by hand, without a click, so there is a state for the null document to reset and no
    // gradient is made.
    button("btn_fill_linear")->setChecked(true);
    panel->set_document(nullptr);
    EXPECT_EQ(list()->model()->rowCount(), 0);
    EXPECT_FALSE(button("btn_fill_linear")->isChecked());
    // Nothing is asserted about this call; it just has to return when there is no document to add
    // to.
    panel->add_gradient({{0, Qt::red}}, "X");
    // Attaches the document again, so the fixture ends with the panel as it found it.
    panel->set_document(document);
}

} // namespace
