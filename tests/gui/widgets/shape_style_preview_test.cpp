// The status bar's style preview: the stroke square, the fill square inset by a fifth
// of the width, the checkerboard behind transparent colours, and which references a
// change of tool drops.

#include <gtest/gtest.h>

#include "gui/widgets/shape_style_preview_widget.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/named_color.hpp"
#include "model/document.hpp"

namespace {

using namespace orvanth;

// Paints the widget into an image without showing it, so the tests can read single pixels.
QImage picture(gui::ShapeStylePreviewWidget& preview)
{
    return preview.grab().toImage();
}

class ShapeStylePreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With a width of 20 the inset is 20 / 5 = 4 pixels. The stroke covers 0 to 3 and 16 to
        // 19, the fill 4 to 15.
        preview.setFixedSize(20, 20);
        preview.set_stroke_color(QColor(0, 0, 255));
        preview.set_fill_color(QColor(255, 0, 0));
    }

    gui::ShapeStylePreviewWidget preview;
};

TEST_F(ShapeStylePreview, FillSquareIsInsetByAFifthOfTheWidth)
{
    QImage image = picture(preview);
    // The points (3, 3) and (16, 16) are the last stroke pixels beside the fill, and (4, 4) and
    // (15, 15) below are the first and last of the fill.
    for ( QPoint stroke : {QPoint(0, 0), QPoint(3, 3), QPoint(19, 10), QPoint(16, 16)} )
        EXPECT_EQ(image.pixelColor(stroke), QColor(0, 0, 255)) << stroke.x() << "," << stroke.y();
    for ( QPoint fill : {QPoint(4, 4), QPoint(10, 10), QPoint(15, 15)} )
        EXPECT_EQ(image.pixelColor(fill), QColor(255, 0, 0)) << fill.x() << "," << fill.y();
}

TEST_F(ShapeStylePreview, ATransparentFillShowsTheCheckerboard)
{
    preview.set_fill_color(Qt::transparent);
    QImage image = picture(preview);
    QColor inside = image.pixelColor(10, 10);
    // The stroke's blue must not show through either, and the full alpha shows that the
    // checkerboard itself is opaque.
    EXPECT_NE(inside, QColor(255, 0, 0));
    EXPECT_NE(inside, QColor(0, 0, 255));
    EXPECT_EQ(inside.alpha(), 255);
}

TEST_F(ShapeStylePreview, ChangingToolDropsGradientsAndKeepsNamedColours)
{
    model::Document document;
    auto named = document.assets()->add_color(QColor(0, 255, 0));
    auto gradient = document.assets()->add_gradient();
    preview.set_fill_ref(named);
    preview.set_stroke_ref(gradient);
    // The reference to the green colour wins over the plain red set in SetUp.
    EXPECT_EQ(picture(preview).pixelColor(10, 10), QColor(0, 255, 0));

    preview.clear_gradients();
    QImage image = picture(preview);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 255, 0));
    // With the gradient dropped, the stroke falls back to the plain blue set in SetUp, while the
    // fill keeps its named colour.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 0, 255));
}

} // namespace
