#include "model/shapes/painted_parts.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include <QImage>
#include <QPainter>

using namespace orvanth::model;

namespace {

QImage fill(const std::function<void(QPainter&)>& draw)
{
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 120, 200, 160));
    draw(painter);
    painter.end();
    return image;
}

/// A sub-path of as many elements as a rectangle's, but made of a curve.
void add_curve_ring(QPainterPath& path, const QPointF& at)
{
    path.moveTo(at);
    path.cubicTo(at + QPointF(12, -6), at + QPointF(18, 14), at + QPointF(4, 12));
    path.lineTo(at);
}

struct Frame
{
    const char* name;
    std::function<QPainterPath()> path;
};

/// Two rectangles and a ring with a hole, the first rectangle @p x along.
QPainterPath moving(double x, Qt::FillRule rule = Qt::OddEvenFill)
{
    QPainterPath path;
    path.setFillRule(rule);
    path.addRect(QRectF(x, 5, 14, 10));
    path.addRect(QRectF(60, 8, 14, 10));
    path.addEllipse(QPointF(95, 30), 15, 15);
    path.addEllipse(QPointF(95, 30), 6, 6);
    return path;
}

/// Frames one after the other, each drawn by the same parts after the path changed.
const Frame frames[] = {
    {"Apart", [] { return moving(5); }},
    {"MovedApart", [] { return moving(20.3); }},
    {"MovedIntoTheOther", [] { return moving(52.6); }},
    {"MovedOutAgain", [] { return moving(30.1); }},
    {"WindingRule", [] { return moving(30.1, Qt::WindingFill); }},
    {"SubPathAdded", [] {
         QPainterPath path = moving(30.1);
         path.addRect(QRectF(2, 40, 10, 10));
         return path;
     }},
    {"LineTurnedCurve", [] {
         QPainterPath path = moving(30.1);
         add_curve_ring(path, QPointF(2, 40));
         return path;
     }},
    {"OnePartLeft", [] {
         QPainterPath path;
         path.addRect(QRectF(10, 10, 30, 30));
         path.addRect(QRectF(20, 20, 10, 10));
         return path;
     }},
    {"ApartOnceMore", [] { return moving(7.7); }},
};

class PaintedPartsFrames : public ::testing::TestWithParam<std::size_t> {};

// However the path of the next frame moved or changed its sub-paths, the kept parts
// fill exactly what new parts and the whole path fill.
TEST_P(PaintedPartsFrames, KeptPartsFillLikeNewOnes)
{
    PaintedParts kept;
    for ( std::size_t i = 0; i <= GetParam(); i++ )
    {
        const QPainterPath path = frames[i].path();
        kept.path_changed();
        const QImage drawn = fill([&](QPainter& painter) { kept.fill(&painter, path); });
        if ( i < GetParam() )
            continue;
        PaintedParts fresh;
        EXPECT_EQ(drawn, fill([&](QPainter& painter) { fresh.fill(&painter, path); }));
        EXPECT_EQ(drawn, fill([&](QPainter& painter) { painter.drawPath(path); }));
        // Drawn again unchanged, as a still frame is.
        EXPECT_EQ(drawn, fill([&](QPainter& painter) { kept.fill(&painter, path); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PaintedPartsFrames, ::testing::Range(std::size_t(0), std::size(frames)),
                         [](const auto& info) { return std::string(frames[info.param].name); });

TEST(PartLayout, MovedShapesKeepTheirLayoutUntilTheyMeet)
{
    const PartLayout apart = part_layout(moving(5), 1.5);
    EXPECT_EQ(apart.part_count, 3);
    EXPECT_EQ(part_layout(moving(20.3), 1.5), apart);
    const PartLayout met = part_layout(moving(52.6), 1.5);
    EXPECT_EQ(met.part_count, 2);
    EXPECT_EQ(met.ends, apart.ends);

    std::vector<QPainterPath> parts = separate_parts(moving(5), apart);
    ASSERT_TRUE(reshape_parts(parts, moving(20.3), apart, 1.5));
    EXPECT_EQ(parts, separate_parts(moving(20.3), 1.5));
    std::vector<QPainterPath> merging = separate_parts(moving(5), apart);
    EXPECT_FALSE(reshape_parts(merging, moving(52.6), apart, 1.5));

    QPainterPath with_rect = moving(5);
    with_rect.addRect(QRectF(2, 40, 10, 10));
    QPainterPath with_curve = moving(5);
    add_curve_ring(with_curve, QPointF(2, 40));
    const PartLayout four = part_layout(with_rect, 1.5);
    ASSERT_EQ(part_layout(with_curve, 1.5), four);
    std::vector<QPainterPath> four_parts = separate_parts(with_rect, four);
    EXPECT_FALSE(reshape_parts(four_parts, with_curve, four, 1.5));
}

} // namespace
