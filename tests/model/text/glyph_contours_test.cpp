#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QRawFont>
#include <QTransform>

#include "model/text/glyph_contours.hpp"
#include "model/text/font_files.hpp"

using namespace orvanth::model;

namespace {

/// A closed square contour; counter-clockwise on screen when @p reversed.
void add_square(QPainterPath& path, const QRectF& box, bool reversed = false)
{
    path.moveTo(box.topLeft());
    if ( reversed )
    {
        path.lineTo(box.bottomLeft());
        path.lineTo(box.bottomRight());
        path.lineTo(box.topRight());
    }
    else
    {
        path.lineTo(box.topRight());
        path.lineTo(box.bottomRight());
        path.lineTo(box.bottomLeft());
    }
    path.closeSubpath();
}

/// An outline as fonts hand them over: even-odd, whatever the contours mean.
QPainterPath glyph_like(const std::function<void(QPainterPath&)>& build)
{
    QPainterPath path;
    build(path);
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

struct Square
{
    QRectF box;
    bool reversed = false;
};

/// An outline of the contours of @p squares, as a font would hand it over.
std::function<QPainterPath()> squares(const std::vector<Square>& squares)
{
    return [squares] {
        return glyph_like([&squares](QPainterPath& p) {
            for ( const Square& square : squares )
                add_square(p, square.box, square.reversed);
        });
    };
}

/// A ring made of curves, a hole turning the other way, at the size outlines are taken at.
QPainterPath curved_ring()
{
    QPainterPath path;
    path.addEllipse(QPointF(2000, 2000), 1600, 1600);
    QPainterPath hole;
    hole.addEllipse(QPointF(2000, 2000), 800, 800);
    path.addPath(hole.toReversed());
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

struct ContourCase
{
    const char* name;
    std::function<QPainterPath()> outline;
    /// Whether the outline comes back as it is.
    bool unchanged;
    /// Points the glyph covers, and points it leaves empty.
    std::vector<QPointF> inside;
    std::vector<QPointF> outside;
};

void PrintTo(const ContourCase& c, std::ostream* os)
{
    *os << c.name;
}

class GlyphContours : public ::testing::TestWithParam<ContourCase> {};

} // namespace

// Whatever comes back fills the glyph as the non-zero rule fills the font's contours, at
// the size of a small glyph and at the enlarged size outlines are taken at.
TEST_P(GlyphContours, MergesOnlyWhatOverlaps)
{
    const ContourCase& c = GetParam();
    for ( const double scale : {1.0, 200.0} )
    {
        SCOPED_TRACE(scale);
        const QTransform scaling = QTransform::fromScale(scale, scale);
        const QPainterPath outline = scaling.map(c.outline());
        const QPainterPath merged = merge_overlapping_contours(outline);
        if ( c.unchanged )
            EXPECT_EQ(merged, outline);
        else
            EXPECT_NE(merged, outline);
        for ( const QPointF& point : c.inside )
            EXPECT_TRUE(merged.contains(scaling.map(point))) << point.x() << "," << point.y();
        for ( const QPointF& point : c.outside )
            EXPECT_FALSE(merged.contains(scaling.map(point))) << point.x() << "," << point.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Outlines, GlyphContours, ::testing::Values(
    ContourCase{"ApartSquares",
                squares({{QRectF(0, 0, 10, 10)}, {QRectF(20, 0, 10, 10)}}),
                true, {{5, 5}, {25, 5}}, {{15, 5}}},
    // An accent drawn over the letter: the part both cover stays filled.
    ContourCase{"OverlappingSquares",
                squares({{QRectF(0, 0, 20, 20)}, {QRectF(10, 10, 20, 20)}}),
                false, {{5, 5}, {15, 15}, {25, 25}}, {{25, 5}}},
    ContourCase{"HoleTurningBack",
                squares({{QRectF(0, 0, 30, 30)}, {QRectF(10, 10, 10, 10), true}}),
                true, {{5, 5}}, {{15, 15}}},
    // Turning the same way as what holds it, the inner contour fills rather than cuts.
    ContourCase{"HoleTurningAlike",
                squares({{QRectF(0, 0, 30, 30)}, {QRectF(10, 10, 10, 10)}}),
                false, {{5, 5}, {15, 15}}, {{35, 15}}},
    ContourCase{"CurvedRing", curved_ring, true, {{2000, 600}}, {{2000, 2000}, {100, 100}}},
    // Filled alike by both rules, yet merging makes one contour of two that share a side.
    ContourCase{"SquaresSharingASide",
                squares({{QRectF(0, 0, 10, 10)}, {QRectF(10, 0, 10, 10)}}),
                false, {{5, 5}, {15, 5}}, {{25, 5}}},
    ContourCase{"ApartTurningEachWay",
                squares({{QRectF(0, 0, 10, 10)}, {QRectF(20, 0, 10, 10), true}}),
                true, {{5, 5}, {25, 5}}, {{15, 5}}},
    ContourCase{"IslandInAHole",
                squares({{QRectF(0, 0, 50, 50)}, {QRectF(10, 10, 30, 30), true}, {QRectF(20, 20, 10, 10)}}),
                true, {{5, 5}, {25, 25}}, {{15, 15}}},
    ContourCase{"SelfCrossing",
                [] { return glyph_like([](QPainterPath& p) {
                        // A bow tie: one contour through its own middle.
                        p.moveTo(0, 0);
                        p.lineTo(20, 20);
                        p.lineTo(20, 0);
                        p.lineTo(0, 20);
                        p.closeSubpath();
                    }); },
                false, {{3, 10}, {17, 10}}, {{10, 2}}}
), [](const auto& info) { return std::string(info.param.name); });

// Kept as it is, an outline keeps its curves: a flattened one has many times the elements.
TEST(GlyphContoursOfAFont, GlyphWithoutOverlapsKeepsItsCurves)
{
    const QByteArray bytes = orvanth::test::read_font_bytes("DejaVuSans.ttf");
    ORVANTH_REQUIRE_FONT(bytes, "DejaVuSans.ttf");
    // At the enlarged size texts take their outlines at.
    const QRawFont font(bytes, 5000);
    ASSERT_TRUE(font.isValid());
    const QList<quint32> glyphs = font.glyphIndexesForString(QStringLiteral("o8"));
    ASSERT_EQ(glyphs.size(), 2);
    for ( quint32 glyph : glyphs )
    {
        const QPainterPath outline = font.pathForGlyph(glyph);
        ASSERT_FALSE(outline.isEmpty());
        const QPainterPath merged = merge_overlapping_contours(outline);
        EXPECT_EQ(merged.elementCount(), outline.elementCount());
        EXPECT_EQ(merged, outline);
    }
}

// An outline given back as it is must fill under its own even-odd rule what the font's
// non-zero rule fills, for real glyphs with holes, accents and crossing strokes.
TEST(GlyphContoursOfAFont, GlyphKeptAsItIsFillsAsTheNonZeroRule)
{
    for ( const char* file : {"DejaVuSans.ttf", "DejaVuSerif-BoldItalic.ttf"} )
    {
        const QByteArray bytes = orvanth::test::read_font_bytes(file);
        ORVANTH_REQUIRE_FONT(bytes, file);
        const QRawFont font(bytes, 5000);
        ASSERT_TRUE(font.isValid());
        const QList<quint32> glyphs = font.glyphIndexesForString(
            QStringLiteral("aegkoqABOQR048&@%$\u00a7\u00b6\u00c5\u00d8\u00df\u00e6\u00e7\u00f5\u0153\u01fe\u2030"));
        int kept = 0;
        for ( quint32 glyph : glyphs )
        {
            const QPainterPath outline = font.pathForGlyph(glyph);
            if ( merge_overlapping_contours(outline) != outline )
                continue;
            kept++;
            QPainterPath non_zero = outline;
            non_zero.setFillRule(Qt::WindingFill);
            const QRectF box = outline.boundingRect();
            for ( int i = 0; i < 40; i++ )
                for ( int j = 0; j < 40; j++ )
                {
                    const QPointF point(box.left() + box.width() * (i + 0.5) / 40, box.top() + box.height() * (j + 0.5) / 40);
                    ASSERT_EQ(outline.contains(point), non_zero.contains(point)) << file << " glyph " << glyph;
                }
        }
        // Most of these glyphs have no overlaps: the check must not pass by keeping none.
        EXPECT_GT(kept, 0) << file;
    }
}

TEST(ContourArea, ComesFromTheCurvesThemselves)
{
    QPainterPath square;
    add_square(square, QRectF(1, 2, 30, 40));
    EXPECT_DOUBLE_EQ(contour_area(square), 1200);

    // Straight sides drawn as curves: the exact area, where a flattening also gets it.
    QPainterPath curved;
    curved.moveTo(0, 0);
    curved.cubicTo(QPointF(10, 0), QPointF(20, 0), QPointF(30, 0));
    curved.cubicTo(QPointF(30, 10), QPointF(30, 20), QPointF(30, 30));
    curved.cubicTo(QPointF(20, 30), QPointF(10, 30), QPointF(0, 30));
    curved.closeSubpath();
    EXPECT_NEAR(contour_area(curved), 900, 1e-9);

    // A bulging side: a parabola's cap of width 30 and height 12 adds two thirds of 30 × 12.
    QPainterPath bulge;
    bulge.moveTo(0, 0);
    bulge.lineTo(30, 0);
    bulge.lineTo(30, 30);
    bulge.cubicTo(QPointF(20, 46), QPointF(10, 46), QPointF(0, 30));
    bulge.closeSubpath();
    EXPECT_NEAR(contour_area(bulge), 900 + 2.0 / 3 * 30 * 12, 1e-9);

    // A hole turning the other way is taken away.
    add_square(square, QRectF(6, 7, 10, 10), true);
    EXPECT_DOUBLE_EQ(contour_area(square), 1100);
}
