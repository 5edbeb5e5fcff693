// Point tests on an outline split into its parts agree with the whole outline's own test.

#include <gtest/gtest.h>

#include <functional>

#include "gui/graphics/hit_area.hpp"

using orvanth::gui::graphics::HitArea;

namespace {

// One outline to test. The path is built inside the test body by calling make, so each run gets
// its own.
struct OutlineCase
{
    const char* name;
    std::function<QPainterPath()> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the object's raw bytes.
void PrintTo(const OutlineCase& outline, std::ostream* os)
{
    *os << outline.name;
}

class HitAreaOutline : public ::testing::TestWithParam<OutlineCase>
{
};

TEST_P(HitAreaOutline, AgreesWithTheWholeOutlineEverywhere)
{
    QPainterPath outline = GetParam().make();
    HitArea area(outline);
    int inside = 0;
    // Steps of a third of a unit reach the edges, the holes and the gaps between parts.
    for ( double y = -20; y <= 140; y += 1 / 3.0 )
        for ( double x = -20; x <= 140; x += 1 / 3.0 )
        {
            QPointF p(x, y);
            // ASSERT ends the test at the first differing point, so a broken outline doesn't
            // report thousands of failures.
            ASSERT_EQ(area.contains(p), outline.contains(p)) << "at " << x << ", " << y;
            inside += outline.contains(p);
        }
    // Two tests that both answer false everywhere would agree, so a non-empty outline must also
    // contain some grid point.
    if ( !outline.isEmpty() )
    {
        EXPECT_GT(inside, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Outlines, HitAreaOutline, ::testing::Values(
    OutlineCase{"OneRectangle", [] {
        QPainterPath path;
        path.addRect(10, 10, 50, 30);
        return path;
    }},
    OutlineCase{"OverlappingPartsLeaveAHole", [] {
        QPainterPath path;
        path.addRect(0, 0, 60, 60);
        // Under the default odd-even rule (50, 50) lies in both shapes, counts two and is outside.
        path.addEllipse(QRectF(30, 30, 60, 60));
        path.addRect(100, 0, 20, 120);
        return path;
    }},
    OutlineCase{"APartInsideAnother", [] {
        QPainterPath path;
        path.addEllipse(QRectF(0, 0, 120, 120));
        // Rings alternate: (60, 35) lies in two ellipses and is outside, (60, 60) in three and is
        // inside.
        path.addEllipse(QRectF(30, 30, 60, 60));
        path.addEllipse(QRectF(50, 50, 20, 20));
        return path;
    }},
    OutlineCase{"OpenCurvesCloseThemselves", [] {
        QPainterPath path;
        path.moveTo(0, 0);
        path.cubicTo(100, 0, 0, 100, 100, 100);
        // Starts a second subpath; containment treats both as closed by a straight line back to
        // their start.
        path.moveTo(110, 10);
        path.lineTo(130, 90);
        path.lineTo(90, 120);
        return path;
    }},
    OutlineCase{"WindingRuleOverlaps", [] {
        QPainterPath path;
        // Here (50, 35), in both rectangles, has winding two and stays inside, where odd-even
        // would leave a hole.
        path.setFillRule(Qt::WindingFill);
        path.addRect(0, 0, 60, 60);
        path.addRect(30, 30, 60, 60);
        path.addEllipse(QRectF(40, 40, 10, 10));
        return path;
    }},
    OutlineCase{"Empty", [] { return QPainterPath(); }}
), [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

} // namespace
