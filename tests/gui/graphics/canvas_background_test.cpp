// The view paints every pixel itself, around the composition and on it, at any zoom,
// pan or turn: nothing is filled for it first.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include <QImage>

#include "canvas_fixture.hpp"

using namespace orvanth;

namespace {

struct ViewCase
{
    const char* name;
    double zoom;
    double rotation;
    QPointF pan;
};

void PrintTo(const ViewCase& view, std::ostream* os)
{
    *os << view.name;
}

class CanvasBackground : public ::testing::TestWithParam<ViewCase>
{
protected:
    test::CanvasDocument doc;
    test::CanvasView view{doc.comp, QSize(400, 300)};
};

TEST_P(CanvasBackground, CoversEveryPixelOfTheView)
{
    view.canvas.set_zoom(GetParam().zoom);
    view.canvas.set_rotation(GetParam().rotation);
    view.canvas.translate_view(GetParam().pan);
    QImage image(view.canvas.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // A colour the view never shows: whatever it leaves unpainted keeps it.
    image.fill(Qt::magenta);
    view.canvas.viewport()->render(&image);
    int left = 0;
    for ( int y = 0; y < image.height(); y++ )
        for ( int x = 0; x < image.width(); x++ )
            if ( image.pixelColor(x, y) == QColor(Qt::magenta) )
                left++;
    EXPECT_EQ(left, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, CanvasBackground, ::testing::Values(
    ViewCase{"AtZoomOne", 1, 0, {}},
    ViewCase{"ZoomedOutOnParts", 0.37, 0, {13.3, 7.7}},
    ViewCase{"ZoomedIn", 3.1, 0, {-41.6, 22.2}},
    ViewCase{"Turned", 0.8, M_PI / 7, {5.5, 0}}
), [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

} // namespace
