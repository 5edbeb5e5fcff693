#include "model/shapes/painted_parts.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "model/render/banded_paint.hpp"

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

/// Whether @p a and @p b hold the very same elements with the same fill rule.
bool same_elements(const QPainterPath& a, const QPainterPath& b)
{
    if ( a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule() )
        return false;
    for ( int i = 0; i < a.elementCount(); i++ )
    {
        const QPainterPath::Element ea = a.elementAt(i), eb = b.elementAt(i);
        if ( ea.type != eb.type || ea.x != eb.x || ea.y != eb.y )
            return false;
    }
    return true;
}

struct MoveCase
{
    const char* name;
    /// An offset for each sub-path of moving(5): two rectangles, a ring and its hole.
    std::vector<QPointF> offsets;
    bool kept;
};

// Parts moved sub-path by sub-path are those the moved path separates into, to the last
// bit, unless the move brings shapes together.
TEST(MoveParts, GiveThePartsOfTheMovedPath)
{
    const MoveCase cases[] = {
        {"NoneMoved", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, true},
        {"AllAlike", {{3.3, -1.7}, {3.3, -1.7}, {3.3, -1.7}, {3.3, -1.7}}, true},
        {"EachItsOwnWay", {{15.3, 0.1}, {-0.35, 2}, {1.5, -0.25}, {1.5, -0.25}}, true},
        {"HoleInItsRing", {{0, 0}, {0, 0}, {0, 0}, {2.1, 1.3}}, true},
        {"IntoTheOther", {{47.6, 0}, {0, 0}, {0, 0}, {0, 0}}, false},
    };
    for ( const MoveCase& c : cases )
    {
        SCOPED_TRACE(c.name);
        const QPainterPath path = moving(5);
        std::vector<PathBox> boxes;
        const PartLayout layout = part_layout(path, 1.5, &boxes);
        ASSERT_EQ(layout.ends.size(), c.offsets.size());
        QPainterPath moved = path;
        for ( std::size_t s = 0, first = 0; s < layout.ends.size(); first = std::size_t(layout.ends[s]), s++ )
            for ( int i = int(first); i < layout.ends[s]; i++ )
                moved.setElementPositionAt(i, path.elementAt(i).x + c.offsets[s].x(),
                                           path.elementAt(i).y + c.offsets[s].y());

        std::vector<QPainterPath> parts = separate_parts(path, layout);
        ASSERT_EQ(move_parts(parts, layout, c.offsets, boxes, 1.5), c.kept);
        if ( !c.kept )
            continue;
        std::vector<PathBox> moved_boxes;
        EXPECT_EQ(part_layout(moved, 1.5, &moved_boxes), layout);
        const std::vector<QPainterPath> expected = separate_parts(moved, layout);
        ASSERT_EQ(parts.size(), expected.size());
        for ( std::size_t p = 0; p < parts.size(); p++ )
            EXPECT_TRUE(same_elements(parts[p], expected[p])) << p;
        ASSERT_EQ(boxes.size(), moved_boxes.size());
        for ( std::size_t b = 0; b < boxes.size(); b++ )
        {
            EXPECT_EQ(boxes[b].left, moved_boxes[b].left);
            EXPECT_EQ(boxes[b].top, moved_boxes[b].top);
            EXPECT_EQ(boxes[b].right, moved_boxes[b].right);
            EXPECT_EQ(boxes[b].bottom, moved_boxes[b].bottom);
        }
    }
}

/// Two columns of squares touching from top to bottom, each column one part of many
/// sub-paths, beside squares apart, in strip @p strip of a 600 by 400 image: column @p c
/// moved by @p offset times c + 1, the others still.
QPainterPath columns(int strip, const QPointF& offset)
{
    QPainterPath path;
    for ( int c = 0; c < 2; c++ )
        for ( int row = 0; row < 8; row++ )
            path.addRect(QRectF(QPointF(20 + strip * 150 + c * 70, 4 + row * 49) + offset * (c + 1), QSizeF(9.5, 49.25)));
    for ( int i = 0; i < 40; i++ )
        path.addRect(QRectF(40 + strip * 150 + (i * 37) % 40, 6 + (i * 53) % 380, 3.25, 2.5));
    return path;
}

// A recording shares parts out to the bands their rows fall in: parts of many sub-paths
// that reach through several bands, kept from frame to frame, moved or reshaped, come out
// as painting the paths directly.
TEST(PaintedParts, RecordedInBandsFillLikeThePaths)
{
    constexpr int strips = 4;
    const QSize size(600, 400);
    const QPointF moves[] = {{0, 0}, {0.35, 1.5}, {-2.25, 3.7}, {1.1, -0.6}};
    std::vector<PaintedParts> kept(strips);
    std::vector<QPainterPath> paths(strips);
    auto draw = [&](QPainter* painter, bool parts) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(30, 120, 200, 160));
        for ( int k = 0; k < strips; k++ )
        {
            if ( parts )
                kept[k].fill(painter, paths[k]);
            else
                painter->drawPath(paths[k]);
        }
    };
    for ( std::size_t frame = 0; frame < std::size(moves); frame++ )
    {
        SCOPED_TRACE(frame);
        for ( int k = 0; k < strips; k++ )
        {
            // Every other frame moves each sub-path of the last path and says by how much;
            // the others hand over a new path.
            if ( frame % 2 == 0 )
            {
                paths[k] = columns(k, moves[frame]);
                kept[k].path_changed();
                continue;
            }
            std::vector<QPointF> offsets;
            for ( int c = 0; c < 2; c++ )
                offsets.insert(offsets.end(), 8, moves[frame] * (c + 1));
            offsets.insert(offsets.end(), 40, QPointF());
            QPainterPath& path = paths[k];
            const std::vector<int> ends = sub_path_ends(path);
            ASSERT_EQ(ends.size(), offsets.size());
            for ( std::size_t s = 0, first = 0; s < ends.size(); first = std::size_t(ends[s]), s++ )
                for ( int i = int(first); i < ends[s]; i++ )
                    path.setElementPositionAt(i, path.elementAt(i).x + offsets[s].x(), path.elementAt(i).y + offsets[s].y());
            EXPECT_TRUE(kept[k].moved(path, offsets));
        }

        QImage direct(size, QImage::Format_ARGB32_Premultiplied);
        direct.fill(Qt::transparent);
        {
            QPainter painter(&direct);
            draw(&painter, false);
        }
        QImage banded(size, QImage::Format_ARGB32_Premultiplied);
        BandedPaintOptions options;
        options.still_fills = StillFills::Drawn;
        paint_banded(banded, Qt::transparent, [&](QPainter* painter) { draw(painter, true); }, options);
        EXPECT_EQ(banded, direct);
    }
}

} // namespace
