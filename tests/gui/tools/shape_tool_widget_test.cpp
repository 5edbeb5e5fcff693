// The shape tools' option panels: raw shapes hide fill and stroke without losing them,
// the choice is shared through the settings, and the star's options are stored and bounded.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>

#include "app/settings/settings.hpp"
#include "gui/widgets/enum_combo.hpp"
#include "gui/widgets/shape_tool_widget.hpp"
#include "gui/widgets/star_tool_widget.hpp"
#include "model/shapes/polystar.hpp"
#include "../window/window_fixture.hpp"

using namespace orvanth;

namespace {

// The settings group that holds the panels' keys; the tests write and read the same keys as the
// widgets.
const QString group = QStringLiteral("tools");

// Finds a widget of the form by its object name. It uses EXPECT because GoogleTest's ASSERT
// returns without a value and so cannot stand in a function that returns one.
template<class W>
W* child(QWidget* widget, const char* name)
{
    auto found = widget->findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// The settings outlive a single panel, so all five keys are written again before each test, and
// before any panel is built to read them.
class ShapeToolPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::prepare_window_environment();
        // Every test starts from the form's defaults: a group with fill and stroke.
        app::settings::set(group, QStringLiteral("shape_check_raw_shape"), false);
        app::settings::set(group, QStringLiteral("shape_check_group"), true);
        app::settings::set(group, QStringLiteral("shape_check_layer"), false);
        app::settings::set(group, QStringLiteral("shape_check_fill"), true);
        app::settings::set(group, QStringLiteral("shape_check_stroke"), true);
    }
};

// Unchecks the stroke, goes to raw and then to layer. Under raw both create functions answer
// false, but the fill comes back on and the stroke stays off, so the user's own choice survived.
TEST_F(ShapeToolPanel, RawShapeHidesFillAndStrokeAndGroupBringsThemBack)
{
    gui::ShapeToolWidget widget;
    child<QCheckBox>(&widget, "check_stroke")->click();
    child<QRadioButton>(&widget, "check_raw_shape")->click();
    EXPECT_FALSE(widget.create_fill());
    EXPECT_FALSE(widget.create_stroke());
    EXPECT_FALSE(child<QCheckBox>(&widget, "check_fill")->isEnabled());

    child<QRadioButton>(&widget, "check_layer")->click();
    EXPECT_TRUE(widget.create_layer());
    EXPECT_TRUE(widget.create_fill());
    EXPECT_FALSE(widget.create_stroke());
    EXPECT_TRUE(child<QCheckBox>(&widget, "check_fill")->isEnabled());
}

// Starts from a stored raw shape with fill off and stroke on. Both answer false at first; choosing
// the group must bring back exactly the stored pair, not two checked boxes.
TEST_F(ShapeToolPanel, StoredRawShapeStartsWithTheBoxesOffAndKeepsTheirStoredValues)
{
    app::settings::set(group, QStringLiteral("shape_check_raw_shape"), true);
    app::settings::set(group, QStringLiteral("shape_check_group"), false);
    app::settings::set(group, QStringLiteral("shape_check_fill"), false);

    gui::ShapeToolWidget widget;
    EXPECT_FALSE(child<QCheckBox>(&widget, "check_fill")->isEnabled());
    EXPECT_FALSE(widget.create_stroke());

    child<QRadioButton>(&widget, "check_group")->click();
    EXPECT_FALSE(widget.create_fill());
    EXPECT_TRUE(widget.create_stroke());
}

// Raw turns both boxes off in the panel, and that state must not be written to the settings as the
// user's choice.
TEST_F(ShapeToolPanel, ChoosingRawShapeDoesNotForgetFillAndStrokeForTheNextPanel)
{
    {
        // The block destroys the first panel before the second is built, so only the settings can
        // carry anything over.
        gui::ShapeToolWidget first;
        child<QRadioButton>(&first, "check_raw_shape")->click();
    }
    gui::ShapeToolWidget second;
    child<QRadioButton>(&second, "check_group")->click();
    EXPECT_TRUE(second.create_fill());
    EXPECT_TRUE(second.create_stroke());
}

TEST_F(ShapeToolPanel, AChoiceInOnePanelShowsInAnotherWhenItIsShown)
{
    gui::ShapeToolWidget rectangle_panel;
    gui::ShapeToolWidget ellipse_panel;
    child<QRadioButton>(&rectangle_panel, "check_layer")->click();
    child<QCheckBox>(&rectangle_panel, "check_fill")->click();
    // The open panel is not updated at once; it takes over the settings when it is shown.
    EXPECT_FALSE(ellipse_panel.create_layer());

    ellipse_panel.show();
    EXPECT_TRUE(ellipse_panel.create_layer());
    EXPECT_FALSE(ellipse_panel.create_fill());
    EXPECT_TRUE(ellipse_panel.create_stroke());
}

// The other panel is shown twice while raw is chosen, with a switch to group and back between. Its
// boxes are already off the second time, and it must not take that for the user's choice and
// forget that both were on.
TEST_F(ShapeToolPanel, ShownAgainWhileRawShapeWasChosenElsewhereKeepsTheBoxesOff)
{
    gui::ShapeToolWidget one;
    gui::ShapeToolWidget other;
    child<QRadioButton>(&one, "check_raw_shape")->click();
    other.show();
    other.hide();
    child<QRadioButton>(&one, "check_group")->click();
    child<QRadioButton>(&one, "check_raw_shape")->click();
    other.show();
    EXPECT_FALSE(other.create_fill());
    EXPECT_FALSE(other.create_stroke());
    child<QRadioButton>(&other, "check_group")->click();
    EXPECT_TRUE(other.create_fill());
    EXPECT_TRUE(other.create_stroke());
}

TEST_F(ShapeToolPanel, StarOptionsAreSavedWhenEditingFinishes)
{
    gui::StarToolWidget widget;
    auto points = widget.findChild<QSpinBox*>();
    points->setValue(9);
    // setValue() does not emit editingFinished(), which Qt sends when the user leaves the field or
    // presses Enter, so the test emits it itself.
    Q_EMIT points->editingFinished();
    EXPECT_EQ(app::settings::get<int>(group, QStringLiteral("star_points"), 0), 9);

    auto ratio = widget.findChild<QDoubleSpinBox*>();
    ratio->setValue(0);
    Q_EMIT ratio->editingFinished();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(app::settings::get<double>(group, QStringLiteral("star_ratio"), -1), 0);

    gui::StarToolWidget next;
    EXPECT_EQ(next.points(), 9);
    EXPECT_EQ(next.spoke_ratio(), 0);
}

// One row: the three stored values and what the panel must make of them.
struct StoredStar
{
    const char* name;
    int type;
    double ratio;
    int points;
    int expected_type;
    double expected_ratio;
    int expected_points;
};

class StoredStarOptions : public ::testing::TestWithParam<StoredStar> {};

// The values are stored before the widget is built, since it reads them at construction.
TEST_P(StoredStarOptions, AreBoundedWhenRead)
{
    const auto& param = GetParam();
    test::prepare_window_environment();
    app::settings::set(group, QStringLiteral("star_type"), param.type);
    app::settings::set(group, QStringLiteral("star_ratio"), param.ratio);
    app::settings::set(group, QStringLiteral("star_points"), param.points);
    gui::StarToolWidget widget;
    EXPECT_EQ(widget.star_type(), param.expected_type);
    EXPECT_EQ(widget.spoke_ratio(), param.expected_ratio);
    EXPECT_EQ(widget.points(), param.expected_points);
}

// Corners are held between 3 and 16: 2147483647 becomes 16 and -5 becomes 3. A ratio of 1e300
// becomes 1. Not-a-number compares false with every bound, so limits alone would not catch it; it
// falls back to 0.5. Type 7 is neither star nor polygon and gives the star.
INSTANTIATE_TEST_SUITE_P(Values, StoredStarOptions, ::testing::Values(
    StoredStar{"Kept", model::PolyStar::Polygon, 0.25, 8, model::PolyStar::Polygon, 0.25, 8},
    StoredStar{"TooManyCorners", model::PolyStar::Star, 0.5, 2147483647, model::PolyStar::Star, 0.5, 16},
    StoredStar{"TooFewCorners", model::PolyStar::Star, 0.5, -5, model::PolyStar::Star, 0.5, 3},
    StoredStar{"RatioAboveOne", model::PolyStar::Star, 1e300, 5, model::PolyStar::Star, 1, 5},
    StoredStar{"RatioNotANumber", model::PolyStar::Star, std::numeric_limits<double>::quiet_NaN(), 5,
               model::PolyStar::Star, 0.5, 5},
    StoredStar{"UnknownTypeKeepsTheStar", 7, 0.5, 5, model::PolyStar::Star, 0.5, 5}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
