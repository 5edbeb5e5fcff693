// The two-dimensional slider picks the colour under the pointer from the two components
// it shows, the harmony wheel gives the colours a fixed hue turn away, and the colour
// list adds, edits and removes rows through its own buttons.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "huebench/color_2d_slider.hpp"
#include "huebench/color_list_widget.hpp"
#include "huebench/harmony_color_wheel.hpp"

using namespace huebench;

namespace {

/// Points are never (0, 0): QTest takes a null point for the widget's centre.
struct SliderCase
{
    const char* name;
    Color2DSlider::Component x;
    Color2DSlider::Component y;
    QPoint point;
    // Worked out with hue 120, saturation 1 and value 1 held wherever the slider does not show
    // that component.
    QColor expected;
};

class SliderClick : public ::testing::TestWithParam<SliderCase>
{
};

TEST_P(SliderClick, PicksTheColourUnderThePointerKeepingTheHeldComponent)
{
    Color2DSlider slider;
    // 121 pixels give 120 steps from the first to the last, so the cases land on round fractions:
    // x 60 is one half, x 80 is two thirds. Another size would shift every expected colour.
    slider.resize(121, 121);
    slider.setComponentX(GetParam().x);
    slider.setComponentY(GetParam().y);
    // Hue 120 (green), saturation 1, value 1 before the click; the held one stays.
    slider.setColor(QColor(0, 255, 0));
    QSignalSpy picked(&slider, &Color2DSlider::colorSelected);
    QSignalSpy finished(&slider, &Color2DSlider::editingFinished);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, GetParam().point);
    ASSERT_EQ(picked.size(), 2); // press and release
    // The colour is reported on press and again on release, but the edit ends only once.
    EXPECT_EQ(finished.size(), 1);
    const QColor got = slider.color();
    // The margin of 3 absorbs the points that sit one pixel off an edge: y 1 gives a value of
    // 119/120, which is 253 where the case expects 255.
    EXPECT_NEAR(got.red(), GetParam().expected.red(), 3) << got.name().toStdString();
    EXPECT_NEAR(got.green(), GetParam().expected.green(), 3) << got.name().toStdString();
    EXPECT_NEAR(got.blue(), GetParam().expected.blue(), 3) << got.name().toStdString();
    // What is drawn there is what the click picked.
    EXPECT_NEAR(slider.grab().toImage().pixelColor(0, 0).red(), slider.colorAt({0, 0}).red(), 3);
}

// The vertical component is 1 at the top and 0 at the bottom. With hue across, x 80 gives 80/120
// of 360 degrees, which is 240, blue; y 120 gives saturation 0, and the held value of 1 turns that
// white.
INSTANTIATE_TEST_SUITE_P(
    Color2DSlider, SliderClick,
    ::testing::Values(
        SliderCase{"TopRightIsTheFullHue", Color2DSlider::Saturation, Color2DSlider::Value, {120, 0}, QColor(0, 255, 0)},
        SliderCase{"TopLeftIsWhite", Color2DSlider::Saturation, Color2DSlider::Value, {0, 1}, QColor(255, 255, 255)},
        SliderCase{"BottomIsBlack", Color2DSlider::Saturation, Color2DSlider::Value, {70, 120}, QColor(0, 0, 0)},
        SliderCase{"HalfValue", Color2DSlider::Saturation, Color2DSlider::Value, {120, 60}, QColor(0, 128, 0)},
        SliderCase{"HueAcrossAtTheStart", Color2DSlider::Hue, Color2DSlider::Saturation, {0, 1}, QColor(255, 0, 0)},
        SliderCase{"HueAcrossAtTwoThirds", Color2DSlider::Hue, Color2DSlider::Saturation, {80, 0}, QColor(0, 0, 255)},
        SliderCase{"HueAcrossUnsaturated", Color2DSlider::Hue, Color2DSlider::Saturation, {30, 120}, QColor(255, 255, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

// A grey has no hue of its own, so the slider has to remember the last one. The click asks for
// full saturation and value, and blue comes back only if hue 240 outlived the grey.
TEST(Color2DSlider, AGreyKeepsTheHueShown)
{
    Color2DSlider slider;
    slider.resize(121, 121);
    slider.setColor(QColor(0, 0, 255));
    slider.setColor(QColor(128, 128, 128));
    QTest::mouseClick(&slider, Qt::LeftButton, {}, {120, 0});
    EXPECT_EQ(slider.color(), QColor(0, 0, 255));
}

struct HarmonyCase
{
    const char* name;
    HarmonyColorWheel::Harmony harmony;
    // In degrees, in the order the wheel returns them, with the chosen colour first.
    std::vector<int> hues;
};

class Harmonies : public ::testing::TestWithParam<HarmonyCase>
{
};

TEST_P(Harmonies, GiveTheChosenColourAndTheOthersAtTheirHues)
{
    HarmonyColorWheel wheel;
    wheel.setColor(QColor::fromHsv(10, 200, 180));
    // Attached after setColor, so that only signals caused by setHarmony are counted.
    QSignalSpy changed(&wheel, &HarmonyColorWheel::harmonyColorsChanged);
    wheel.setHarmony(GetParam().harmony);
    const QList<QColor> colors = wheel.harmonyColors();
    // Stops the test here on a wrong count, because the loop indexes the expected hues by the
    // wheel's own list.
    ASSERT_EQ(size_t(colors.size()), GetParam().hues.size());
    for ( int i = 0; i < colors.size(); i++ )
    {
        EXPECT_NEAR(colors[i].hsvHue(), GetParam().hues[size_t(i)], 1) << i;
        EXPECT_NEAR(colors[i].hsvSaturation(), 200, 1) << i;
        EXPECT_NEAR(colors[i].value(), 180, 1) << i;
    }
    // Nothing sets a harmony beforehand, so no signal for Complementary means the wheel already
    // starts with it; setting the same harmony again stays silent.
    EXPECT_EQ(changed.size(), GetParam().harmony == HarmonyColorWheel::Complementary ? 0 : 1);
}

// The turns are added to hue 10 and wrapped at 360: the analogous pair is 10 - 30 = -20, hence
// 340, and 10 + 30 = 40. The order within a harmony is checked too, so 340 has to come before 40.
INSTANTIATE_TEST_SUITE_P(
    HarmonyColorWheel, Harmonies,
    ::testing::Values(HarmonyCase{"None", HarmonyColorWheel::NoHarmony, {10}},
                      HarmonyCase{"Complementary", HarmonyColorWheel::Complementary, {10, 190}},
                      HarmonyCase{"Triadic", HarmonyColorWheel::Triadic, {10, 130, 250}},
                      HarmonyCase{"SplitComplementary", HarmonyColorWheel::SplitComplementary, {10, 160, 220}},
                      HarmonyCase{"AnalogousWrapsRound", HarmonyColorWheel::Analogous, {10, 340, 40}},
                      HarmonyCase{"Tetradic", HarmonyColorWheel::Tetradic, {10, 100, 190, 280}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorListWidget, ButtonsAddAfterTheCurrentRowAndRemoveIt)
{
    ColorListWidget list;
    list.setColors({Qt::red, Qt::green, Qt::blue});
    QSignalSpy changed(&list, &ColorListWidget::colorsChanged);
    // The buttons are told apart only by the order in which findChildren returns them, add first
    // and remove second. A third tool button or a swapped order in the widget breaks this test.
    auto buttons = list.findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    QToolButton* add = buttons[0];
    QToolButton* remove = buttons[1];

    list.setCurrentRow(0);
    // The new row copies the current colour, goes in right below it and becomes current: red at
    // row 0 gives a second red at row 1.
    add->click();
    EXPECT_EQ(list.colors(), (QList<QColor>{Qt::red, Qt::red, Qt::green, Qt::blue}));
    EXPECT_EQ(list.currentRow(), 1);
    list.setCurrentRow(3);
    remove->click();
    EXPECT_EQ(list.colors(), (QList<QColor>{Qt::red, Qt::red, Qt::green}));
    // One signal for each button press; moving the current row adds none.
    EXPECT_EQ(changed.size(), 2);

    // An edit of a row, as the colour delegate commits it, is a change too.
    list.list()->item(2)->setData(Qt::EditRole, QColor(Qt::yellow));
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.last()[0].value<QList<QColor>>(), (QList<QColor>{Qt::red, Qt::red, Qt::yellow}));

    // Replacing the whole list from code is not reported as a change, and removing from an empty
    // list does nothing, so the count stays at 3.
    list.setColors({});
    remove->click();
    EXPECT_TRUE(list.colors().isEmpty());
    EXPECT_EQ(changed.size(), 3);
}

} // namespace
