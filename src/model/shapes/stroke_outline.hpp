#pragma once

#include <optional>
#include <vector>

#include <QPainterPath>
#include <QPointF>

#include "model/shapes/painted_parts.hpp"

namespace orvanth::model {

/// The elements of a path from first to before end.
struct ElementRange
{
    int first = 0;
    int end = 0;
};

/// What the outline of a stroke depends on besides its path.
struct StrokePen
{
    double width = 1;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    double miter_limit = 0;

    bool operator==(const StrokePen& other) const
    {
        return width == other.width && cap == other.cap && join == other.join && miter_limit == other.miter_limit;
    }
    bool operator!=(const StrokePen& other) const { return !(*this == other); }
};

/**
 * The area a pen covers along a path, kept while neither the path nor the pen changes,
 * and moved along with those sub-paths of a path that only moved.
 *
 * Qt strokes a path anew each time it is drawn with a pen, and making the outline costs
 * several times filling it. The outline is made in the path's own coordinates, so it
 * stays valid whatever transform it is drawn under.
 */
class StrokeOutline
{
public:
    /// The outline of @p path stroked with @p pen, made again only when either changed.
    const QPainterPath& outline(const QPainterPath& path, const StrokePen& pen);
    /// Fills that outline with the painter's brush and pen, part by part.
    void fill(QPainter* painter, const QPainterPath& path, const StrokePen& pen);
    void clear();

private:
    /// Where a sub-path lies in the source, and its own outline.
    struct Piece
    {
        ElementRange source;
        QPainterPath outline;
        /// How many sub-paths the outline has.
        int sub_paths = 0;
    };

    /// Brings the pieces and the kept parts to @p path and @p pen.
    void update(const QPainterPath& path, const StrokePen& pen);
    /// Makes outline_ of the pieces.
    void join();
    /// outline_, joined first when the pieces moved since.
    const QPainterPath& joined();

    /// Where the sub-paths of a path end, and how far each moved from the kept source when
    /// that was measured on the way (empty otherwise; nothing for one that did not only move).
    struct Ends
    {
        std::vector<int> ends;
        std::vector<std::optional<QPointF>> moves;
    };

    /// The ends of @p path, found from the kept pieces when it has their layout.
    Ends kept_ends(const QPainterPath& path) const;

    std::vector<Piece> pieces_;
    /// How far each sub-path of the outline moved since the last frame.
    std::vector<QPointF> offsets_;
    PaintedParts parts_;
    bool valid_ = false;
    QPainterPath source_;
    StrokePen pen_;
    /// The pieces joined, unless joined_ is false: then they moved since.
    QPainterPath outline_;
    /// How many elements the pieces hold.
    int elements_ = 0;
    bool joined_ = true;
    /// Whether joining the pieces kept each of their elements.
    bool whole_ = false;
};

/// The offset that moves @p from onto @p to, when @p to is @p from moved as a whole.
std::optional<QPointF> translation_between(const QPainterPath& from, const QPainterPath& to);
/// The same for the elements @p from_range of @p from and @p to_range of @p to.
std::optional<QPointF> translation_between(const QPainterPath& from, ElementRange from_range,
                                           const QPainterPath& to, ElementRange to_range);

} // namespace orvanth::model
