// Markers drawn at the vertices of paths, lines and polylines.

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "svg_import_support.hpp"

using namespace orvanth;

namespace {

// One point to look at in the 100 x 100 picture. The picture is as large as the viewBox, so
// coordinates in the markup and pixel positions are the same numbers.
struct Sample
{
    QPoint pixel;
    // False accepts whatever is not strong blue, an empty pixel and a half-covered edge alike.
    bool blue;
};

struct MarkerCase
{
    const char* name;
    // Goes inside defs, ahead of the shape. It has to declare the id m, which the shapes refer to.
    const char* marker;
    const char* shape;
    std::vector<Sample> samples;
};

// GoogleTest finds this by argument lookup and shows the case name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class SvgMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(SvgMarker, PaintsTheMarkerContentAtTheVertices)
{
    const MarkerCase& c = GetParam();
    // The chain starts from a QByteArray because two plain C strings cannot be joined with +.
    auto svg = test::import_svg(test::svg_doc(QByteArray("<defs>") + c.marker + "</defs>" + c.shape));
    // Stop on a failed import, since composition() indexes the first composition without a check.
    ASSERT_TRUE(svg->ok);
    const QImage image = svg->composition()->render_image(0, QSize(100, 100));
    for ( const Sample& sample : c.samples )
    {
        const QColor color = image.pixelColor(sample.pixel);
        // The margins forgive small rounding but not blending: opaque 0, 0, 255 passes, while a
        // pixel half covered by the marker has an alpha near 128 and fails.
        const bool blue = color.alpha() > 200 && color.blue() > 200 && color.red() < 50 && color.green() < 50;
        EXPECT_EQ(blue, sample.blue) << "at " << sample.pixel.x() << ", " << sample.pixel.y();
    }
}

// A 4 x 4 square centred on its reference point; stroke-width 1 keeps it 4 units wide.
const char* square = R"svg(<marker id="m" refX="2" refY="2" markerWidth="4" markerHeight="4">)svg"
                     R"svg(<rect width="4" height="4" fill="#0000ff"/></marker>)svg";

// The false samples sit where a wrong rule would paint. With stroke-width 5 the 4-unit square
// grows to 20 and covers 40 to 60 around the vertex at 50, 50, so 58 is blue and 62 is not; in
// user space units it stays at 48 to 52, so 55 is empty. The arc peaks at 50, 20, where a marker
// would appear if its inner pieces counted as vertices. The turned bar runs down from 50, 20 to
// 50, 30, so 50, 25 is blue, while 55, 20 would be blue only if it had not turned.
INSTANTIATE_TEST_SUITE_P(Cases, SvgMarker, ::testing::Values(
    MarkerCase{"StartMidAndEndOfAPath", square,
               R"svg(<path d="M 20 20 L 80 20 L 80 80" fill="none" marker-start="url(#m)" marker-mid="url(#m)" marker-end="url(#m)"/>)svg",
               {{{20, 20}, true}, {{80, 20}, true}, {{80, 80}, true}, {{50, 20}, false}, {{80, 50}, false}}},
    MarkerCase{"OnlyTheEnd", square,
               R"svg(<path d="M 20 20 L 80 20 L 80 80" fill="none" marker-end="url(#m)"/>)svg",
               {{{20, 20}, false}, {{80, 20}, false}, {{80, 80}, true}}},
    MarkerCase{"ArcIsOneSegment", square,
               R"svg(<path d="M 20 50 A 30 30 0 0 1 80 50" fill="none" marker-mid="url(#m)"/>)svg",
               {{{50, 20}, false}, {{50, 80}, false}, {{30, 29}, false}, {{70, 29}, false}}},
    MarkerCase{"LineAndPolyline", square,
               R"svg(<line x1="10" y1="90" x2="40" y2="90" marker-end="url(#m)"/>)svg"
               R"svg(<polyline points="60,90 90,90" fill="none" marker-start="url(#m)"/>)svg",
               {{{40, 90}, true}, {{60, 90}, true}, {{10, 90}, false}, {{90, 90}, false}}},
    MarkerCase{"ScaledByTheStrokeWidth", square,
               R"svg(<path d="M 50 50 L 90 50" stroke-width="5" fill="none" marker-start="url(#m)"/>)svg",
               {{{50, 50}, true}, {{58, 50}, true}, {{42, 57}, true}, {{50, 62}, false}}},
    MarkerCase{"UserSpaceUnitsIgnoreTheStroke",
               R"svg(<marker id="m" refX="2" refY="2" markerWidth="4" markerHeight="4" markerUnits="userSpaceOnUse">)svg"
               R"svg(<rect width="4" height="4" fill="#0000ff"/></marker>)svg",
               R"svg(<path d="M 50 50 L 90 50" stroke-width="5" fill="none" marker-start="url(#m)"/>)svg",
               {{{50, 50}, true}, {{55, 50}, false}}},
    // Content past the marker's box is cut away unless its overflow shows.
    MarkerCase{"ClippedToItsBox",
               R"svg(<marker id="m" refX="2" refY="2" markerWidth="4" markerHeight="4">)svg"
               R"svg(<rect x="-20" y="-20" width="40" height="40" fill="#0000ff"/></marker>)svg",
               R"svg(<path d="M 50 50 L 90 50" fill="none" marker-start="url(#m)"/>)svg",
               {{{50, 50}, true}, {{60, 50}, false}}},
    MarkerCase{"OverflowVisible",
               R"svg(<marker id="m" refX="2" refY="2" markerWidth="4" markerHeight="4" overflow="visible">)svg"
               R"svg(<rect x="-20" y="-20" width="40" height="40" fill="#0000ff"/></marker>)svg",
               R"svg(<path d="M 50 50 L 90 50" fill="none" marker-start="url(#m)"/>)svg",
               {{{50, 50}, true}, {{60, 50}, true}}},
    // With no parent to inherit from, the initial "visible" holds.
    MarkerCase{"OverflowInheritedFromNowhereShows",
               R"svg(<marker id="m" refX="2" refY="2" markerWidth="4" markerHeight="4" overflow="inherit">)svg"
               R"svg(<rect x="-20" y="-20" width="40" height="40" fill="#0000ff"/></marker>)svg",
               R"svg(<path d="M 50 50 L 90 50" fill="none" marker-start="url(#m)"/>)svg",
               {{{50, 50}, true}, {{60, 50}, true}}},
    // A bar pointing along +x from its reference point turns with the path.
    MarkerCase{"OrientAutoFollowsThePath",
               R"svg(<marker id="m" refX="0" refY="1" markerWidth="10" markerHeight="2" orient="auto">)svg"
               R"svg(<rect width="10" height="2" fill="#0000ff"/></marker>)svg",
               R"svg(<path d="M 50 20 L 50 80" fill="none" marker-start="url(#m)"/>)svg",
               {{{50, 25}, true}, {{55, 20}, false}}},
    MarkerCase{"FixedOrientInDegrees",
               R"svg(<marker id="m" refX="0" refY="1" markerWidth="10" markerHeight="2" orient="90">)svg"
               R"svg(<rect width="10" height="2" fill="#0000ff"/></marker>)svg",
               R"svg(<path d="M 50 20 L 90 20" fill="none" marker-start="url(#m)"/>)svg",
               {{{50, 25}, true}, {{55, 20}, false}}}
), [](const auto& info) { return std::string(info.param.name); });

// The marker's content asks for the same marker at its own start, so following the reference
// without a stop would never end. Returning from the import with success is what is checked here;
// no pixels are looked at.
TEST(SvgMarker, MarkerInsideItsOwnContentIsDrawnOnce)
{
    auto svg = test::import_svg(test::svg_doc(
        R"svg(<defs><marker id="m" markerWidth="4" markerHeight="4">)svg"
        R"svg(<path d="M 0 0 L 4 4" marker-start="url(#m)"/></marker></defs>)svg"
        R"svg(<path d="M 10 10 L 50 50" marker-start="url(#m)"/>)svg"));
    EXPECT_TRUE(svg->ok);
}

} // namespace
