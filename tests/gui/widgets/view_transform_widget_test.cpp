// The status bar's view controls: requests go out in the canvas's units and what the
// canvas reports comes back without being echoed.

#include <gtest/gtest.h>

#include <cmath>

#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QToolButton>

#include "../graphics/canvas_fixture.hpp"
#include "gui/widgets/view_transform_widget.hpp"

using namespace orvanth;
using gui::ViewTransformWidget;

namespace {

// Joins widget and canvas both ways, as a window would: a request goes to the canvas, and the
// canvas's report comes back to the field. If a report were sent out again as a request, the two
// would answer each other, which is why the tests count signals. The widget is declared last, so
// it and its connections go before the canvas does.
struct ViewTransformTest : ::testing::Test
{
    ViewTransformTest()
    {
        QObject::connect(&widget, &ViewTransformWidget::zoom_changed, &view.canvas, &gui::Canvas::set_zoom);
        QObject::connect(&widget, &ViewTransformWidget::angle_changed, &view.canvas, &gui::Canvas::set_rotation);
        QObject::connect(&view.canvas, &gui::Canvas::zoomed, &widget, &ViewTransformWidget::set_zoom);
        QObject::connect(&view.canvas, &gui::Canvas::rotated, &widget, &ViewTransformWidget::set_angle);
    }

    // An unknown object name gives null, so the names used in the tests must match those in the
    // widget.
    QDoubleSpinBox* spin(const char* name) const { return widget.findChild<QDoubleSpinBox*>(QString::fromLatin1(name)); }
    QToolButton* button(const char* name) const { return widget.findChild<QToolButton*>(QString::fromLatin1(name)); }

    test::CanvasDocument doc;
    test::CanvasView view{doc.comp};
    ViewTransformWidget widget;
};

TEST_F(ViewTransformTest, TheZoomFieldAsksOnceAndShowsTheAnswer)
{
    QSignalSpy asked(&widget, &ViewTransformWidget::zoom_changed);
    // The field holds percent and the canvas a factor: 50 goes out as 0.5. The canvas's answer
    // then comes back through set_zoom() and must not raise the count to 2.
    spin("spin_zoom")->setValue(50);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_DOUBLE_EQ(asked[0][0].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(view.canvas.get_zoom_factor(), 0.5);
    EXPECT_EQ(spin("spin_zoom")->value(), 50);

    asked.clear();
    // This edit sends a request of its own, so the spy is cleared again before the reset button is
    // tried. At 100 percent the reset has nothing to change and must stay silent.
    spin("spin_zoom")->setValue(100);
    asked.clear();
    button("btn_zoom_reset")->click();
    EXPECT_EQ(asked.count(), 0);
}

TEST_F(ViewTransformTest, FieldsClampWhatTheCanvasReports)
{
    struct Case { double zoom; double expected_percent; };
    // The factor 0.01 is 1 percent, 101 would be 10100 and stops at 10000, and 1.234 is 123.4,
    // shown as 123.
    for ( Case c : {Case{0.01, 1}, Case{101, 10000}, Case{1.234, 123}} )
    {
        widget.set_zoom(c.zoom);
        EXPECT_EQ(spin("spin_zoom")->value(), c.expected_percent) << c.zoom;
    }
    QSignalSpy asked(&widget, &ViewTransformWidget::angle_changed);
    // A report of -90 degrees is shown as the same direction in the range from 0 up to 360: -90 +
    // 360 = 270.
    view.canvas.set_rotation(-M_PI / 2);
    EXPECT_EQ(spin("spin_angle")->value(), 270);
    // This is about 359.99994 degrees. Rounding to the nearest whole degree would show 360, so 359
    // is the expected value.
    widget.set_angle(2 * M_PI - 1e-6);
    EXPECT_EQ(spin("spin_angle")->value(), 359);
    // Neither the canvas's own turn nor the direct set_angle() call may come out as a request.
    EXPECT_EQ(asked.count(), 0);
}

TEST_F(ViewTransformTest, ButtonsSendTheirRequests)
{
    QSignalSpy in(&widget, &ViewTransformWidget::zoom_in);
    QSignalSpy out(&widget, &ViewTransformWidget::zoom_out);
    QSignalSpy fit(&widget, &ViewTransformWidget::view_fit);
    QSignalSpy flip(&widget, &ViewTransformWidget::flip_view);
    QSignalSpy angle(&widget, &ViewTransformWidget::angle_changed);
    button("btn_zoom_in")->click();
    button("btn_zoom_out")->click();
    button("btn_view_fit")->click();
    button("btn_flip_view")->click();
    // Turning away from 0 first gives the reset something to undo. The two requests are then 90
    // degrees as pi / 2 and 0, in that order.
    spin("spin_angle")->setValue(90);
    button("btn_angle_reset")->click();
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(out.count(), 1);
    EXPECT_EQ(fit.count(), 1);
    EXPECT_EQ(flip.count(), 1);
    ASSERT_EQ(angle.count(), 2);
    EXPECT_DOUBLE_EQ(angle[0][0].toDouble(), M_PI / 2);
    EXPECT_DOUBLE_EQ(angle[1][0].toDouble(), 0);
    // The button asks for a flip on each click and keeps no pressed state of its own.
    EXPECT_FALSE(button("btn_flip_view")->isCheckable());
}

} // namespace
