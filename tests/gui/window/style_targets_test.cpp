// The style panels follow the window's selection and current object.

#include <gtest/gtest.h>

#include "gui/widgets/fill_style_widget.hpp"
#include "gui/widgets/stroke_style_widget.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/stroke.hpp"
#include "window_fixture.hpp"

namespace gui = orvanth::gui;
namespace model = orvanth::model;

namespace {

// Builds two groups, each with one fill and one stroke. The three vectors run in parallel:
// groups[i] holds fills[i] and strokes[i]. They store borrowed pointers, since the shape lists
// take over the nodes on insertion.
class StyleTargetsTest : public orvanth::test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        auto document = window->document();
        auto comp = window->current_composition();
        for ( int i = 0; i < 2; i++ )
        {
            auto group = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(document)));
            fills.push_back(static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(document))));
            strokes.push_back(
                static_cast<model::Stroke*>(group->shapes.insert(std::make_unique<model::Stroke>(document))));
            groups.push_back(group);
        }
        // Empties the history so that a later count of 0 proves that showing a style adds no undo
        // step.
        document->undo_stack().clear();
        fill_panel = child<gui::FillStyleWidget>("fill_style_widget");
        stroke_panel = child<gui::StrokeStyleWidget>("stroke_style_widget");
    }

    std::vector<model::Group*> groups;
    std::vector<model::Fill*> fills;
    std::vector<model::Stroke*> strokes;
    /// What the layer view does when its current row changes.
    void make_current(model::VisualNode* node)
    {
        // The slot is looked up by its name and argument type at run time. A renamed slot or a
        // differently spelled type still compiles, but the call returns false and the assertion
        // reports it.
        ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "document_treeview_current_changed",
                                              Q_ARG(orvanth::model::VisualNode*, node)));
    }

    gui::FillStyleWidget* fill_panel;
    gui::StrokeStyleWidget* stroke_panel;
};

TEST_F(StyleTargetsTest, SelectedGroupsGiveTheirStylesToThePanels)
{
    window->update_selection({groups[0], groups[1]}, {});
    EXPECT_EQ(fill_panel->targets(), (std::vector<model::Styler*>{fills[0], fills[1]}));
    EXPECT_EQ(stroke_panel->targets(), (std::vector<model::Styler*>{strokes[0], strokes[1]}));

    // Removing groups[0] from the two selected leaves only fills[1] as a target.
    window->update_selection({}, {groups[0]});
    EXPECT_EQ(fill_panel->targets(), (std::vector<model::Styler*>{fills[1]}));
}

TEST_F(StyleTargetsTest, CurrentGroupShowsItsOnlyFillAndStroke)
{
    fills[1]->color.set(Qt::darkCyan);
    make_current(groups[1]);
    EXPECT_EQ(fill_panel->current(), fills[1]);
    EXPECT_EQ(stroke_panel->current(), strokes[1]);
    EXPECT_EQ(fill_panel->current_color(), QColor(Qt::darkCyan));
    // Loading a colour into the panel must not be taken for an edit of the fill.
    EXPECT_EQ(window->document()->undo_stack().count(), 0);

    // A second fill in the group leaves no single fill to show.
    groups[1]->shapes.insert(std::make_unique<model::Fill>(window->document()));
    // Moves to another node first, so that returning to the group is a real change of the current
    // object and not a repeat of the same one.
    make_current(strokes[1]);
    EXPECT_EQ(stroke_panel->current(), strokes[1]);
    make_current(groups[1]);
    // With two fills to choose from, the panel must show none rather than pick one or keep the
    // earlier fill.
    EXPECT_EQ(fill_panel->current(), nullptr);
}

} // namespace
