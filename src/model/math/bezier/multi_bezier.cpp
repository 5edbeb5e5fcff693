/*
 * Builds a list of sub-paths from drawing commands or from a painter path. The commands share
 * at_end_, which tells whether the next segment must open a new sub-path: move_to() and
 * handle_end() clear it, close() sets it. Segments are added to the last sub-path, so line_to()
 * and cubic_to() call handle_end() first to make sure there is one.
 */
#include "model/math/bezier/multi_bezier.hpp"

#include <array>

namespace orvanth::math::bezier {

void MultiBezier::move_to(const QPointF& p)
{
    beziers_.emplace_back();
    beziers_.back().points().emplace_back(p);
    // The sub-path is already open with its start point, so the next segment extends it.
    at_end_ = false;
}

void MultiBezier::handle_end()
{
    if ( !at_end_ )
        return;

    beziers_.emplace_back();
    // A new sub-path continues from where the previous one ended.
    if ( beziers_.size() >= 2 )
    {
        const Bezier& previous = beziers_[beziers_.size() - 2];
        if ( !previous.empty() )
            beziers_.back().points().emplace_back(previous.back().pos);
    }
    at_end_ = false;
}

void MultiBezier::line_to(const QPointF& p)
{
    handle_end();
    beziers_.back().line_to(p);
}

void MultiBezier::cubic_to(const QPointF& h1, const QPointF& h2, const QPointF& p)
{
    handle_end();
    beziers_.back().cubic_to(h1, h2, p);
}

void MultiBezier::close()
{
    if ( !beziers_.empty() )
        beziers_.back().close();
    at_end_ = true;
}

void MultiBezier::append(const QPainterPath& path)
{
    constexpr int curve_points = 3;
    std::array<QPointF, curve_points> pending;
    // Index of the last filled slot in pending, or -1 while no curve is being collected.
    int counter = -1;

    for ( int i = 0; i < path.elementCount(); i++ )
    {
        const QPainterPath::Element& element = path.elementAt(i);
        QPointF p = element;
        switch ( element.type )
        {
            case QPainterPath::MoveToElement:
                // A painter path closes a sub-path by returning to its start.
                if ( !beziers_.empty() && !beziers_.back().empty()
                     && beziers_.back().front().pos == beziers_.back().back().pos )
                {
                    beziers_.back().close();
                    at_end_ = true;
                }
                move_to(p);
                break;
            case QPainterPath::LineToElement:
                line_to(p);
                break;
            case QPainterPath::CurveToElement:
                // Qt spreads a cubic over three elements: this one holds the first handle, the two
                // data elements after it the second handle and the end point.
                pending[0] = p;
                counter = 0;
                break;
            case QPainterPath::CurveToDataElement:
                // Data elements without a curve start before them are ignored, which also keeps
                // the index inside pending.
                if ( counter < 0 || counter >= curve_points - 1 )
                    break;
                counter++;
                pending[counter] = p;
                if ( counter == curve_points - 1 )
                {
                    cubic_to(pending[0], pending[1], pending[2]);
                    counter = -1;
                }
                break;
        }
    }
}

MultiBezier MultiBezier::from_painter_path(const QPainterPath& path)
{
    MultiBezier result;
    result.append(path);
    return result;
}

void MultiBezier::transform(const QTransform& t)
{
    for ( Bezier& bezier : beziers_ )
        bezier.transform(t);
}

QRectF MultiBezier::bounding_box() const
{
    QRectF rect;
    // Uniting with a null rectangle returns the other one, so the initial empty rect does not pull
    // the origin into the box.
    for ( const Bezier& bezier : beziers_ )
        rect |= bezier.bounding_box();
    return rect;
}

} // namespace orvanth::math::bezier
