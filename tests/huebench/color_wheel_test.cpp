// The wheel's inner selector: a click inside the square or the triangle picks the
// colour under it, with the triangle's corners the pure hue, white and black; the
// rotating triangle follows the hue round the ring.

#include <gtest/gtest.h>

#include <cmath>

#include <QSignalSpy>
#include <QTest>

#include "huebench/color_wheel.hpp"

using huebench::ColorWheel;

namespace {

struct CornerCase
{
    const char* name;
    bool rotating;
    double angle_degrees;
    QColor expected;
};

class WheelTriangle : public ::testing::TestWithParam<CornerCase>
{
};

/// A point just inside the triangle's corner at @p degrees on a 200 pixel wheel.
QPoint near_corner(double degrees)
{
    // The triangle is inscribed in the ring's inner edge; 12 pixels in from the corner.
    const double radius = (200 / 2.0 - 1) * (1 - 0.18) - 1 - 12;
    const double a = degrees * M_PI / 180;
    return QPoint(int(std::lround(100 + std::cos(a) * radius)), int(std::lround(100 - std::sin(a) * radius)));
}

TEST_P(WheelTriangle, CornersPickHueWhiteAndBlack)
{
    ColorWheel wheel;
    wheel.resize(200, 200);
    wheel.setSelectorShape(ColorWheel::ShapeTriangle);
    wheel.setRotatingSelector(GetParam().rotating);
    wheel.setColor(QColor(255, 0, 0));
    ASSERT_EQ(wheel.selectorShape(), ColorWheel::ShapeTriangle);

    const QPoint corner = near_corner(GetParam().angle_degrees);
    const QColor expected = GetParam().expected;
    auto expect_close = [&expected](const QColor& color, const char* what) {
        EXPECT_NEAR(color.red(), expected.red(), 40) << what << " " << color.name().toStdString();
        EXPECT_NEAR(color.green(), expected.green(), 40) << what << " " << color.name().toStdString();
        EXPECT_NEAR(color.blue(), expected.blue(), 40) << what << " " << color.name().toStdString();
    };
    // What is drawn there is what a click there picks.
    expect_close(wheel.grab().toImage().pixelColor(corner), "painted");

    QSignalSpy picked(&wheel, &ColorWheel::colorSelected);
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, corner);
    ASSERT_FALSE(picked.isEmpty());
    expect_close(picked.last().at(0).value<QColor>(), "picked");
}

INSTANTIATE_TEST_SUITE_P(Corners, WheelTriangle, ::testing::Values(
    CornerCase{"fixed_hue_at_the_top", false, 90, QColor(255, 0, 0)},
    CornerCase{"fixed_white_lower_left", false, 210, QColor(255, 255, 255)},
    CornerCase{"fixed_black_lower_right", false, -30, QColor(0, 0, 0)},
    CornerCase{"rotating_hue_towards_red", true, 0, QColor(255, 0, 0)},
    CornerCase{"rotating_white", true, 120, QColor(255, 255, 255)}
), [](const auto& info) { return std::string(info.param.name); });

TEST(WheelTriangleOutside, AClickBesideTheTriangleInsideTheRingPicksNothing)
{
    ColorWheel wheel;
    wheel.resize(200, 200);
    wheel.setSelectorShape(ColorWheel::ShapeTriangle);
    QSignalSpy picked(&wheel, &ColorWheel::colorSelected);
    // Straight below the centre, past the triangle's lower edge, short of the ring.
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, QPoint(100, 170));
    EXPECT_TRUE(picked.isEmpty());
}

TEST(WheelSquare, ACornerOfTheSquarePicksFullSaturationAndValue)
{
    ColorWheel wheel;
    wheel.resize(200, 200);
    wheel.setColor(QColor(0, 0, 255));
    QSignalSpy picked(&wheel, &ColorWheel::colorSelected);
    // The square's upper right corner, a few pixels in.
    const double half = (200 / 2.0 - 1) * (1 - 0.18) / std::sqrt(2.0) - 1;
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, QPoint(int(100 + half) - 2, int(100 - half) + 2));
    ASSERT_FALSE(picked.isEmpty());
    const QColor color = picked.last().at(0).value<QColor>();
    EXPECT_GT(color.blue(), 240);
    EXPECT_LT(color.red(), 20);
}

} // namespace
