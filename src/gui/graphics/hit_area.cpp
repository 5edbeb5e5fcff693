#include "gui/graphics/hit_area.hpp"

namespace orvanth::gui::graphics {

HitArea::HitArea(const QPainterPath& outline) : whole(outline), bounds(outline.controlPointRect())
{
    // With the odd-even rule a point is inside when the crossings of all parts add up to an
    // odd count; a part whose control points all lie on one side of the point adds an even one.
    // The winding rule needs the crossings' signs, which only the whole path can tell.
    if ( outline.fillRule() != Qt::OddEvenFill || outline.elementCount() == 0 )
        return;

    QPainterPath part;
    part.setFillRule(Qt::OddEvenFill);
    auto close_part = [this, &part] {
        if ( !part.isEmpty() )
            parts.push_back(Part{part, part.controlPointRect()});
        part = QPainterPath();
        part.setFillRule(Qt::OddEvenFill);
    };
    for ( int i = 0; i < outline.elementCount(); i++ )
    {
        QPainterPath::Element element = outline.elementAt(i);
        switch ( element.type )
        {
            case QPainterPath::MoveToElement:
                close_part();
                part.moveTo(element);
                break;
            case QPainterPath::LineToElement:
                part.lineTo(element);
                break;
            case QPainterPath::CurveToElement:
                part.cubicTo(element, outline.elementAt(i + 1), outline.elementAt(i + 2));
                i += 2;
                break;
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
    close_part();
}

bool HitArea::contains(const QPointF& point) const
{
    if ( !bounds.contains(point) )
        return false;
    if ( parts.empty() )
        return whole.contains(point);
    bool inside = false;
    for ( const Part& part : parts )
        if ( part.bounds.contains(point) && part.path.contains(point) )
            inside = !inside;
    return inside;
}

} // namespace orvanth::gui::graphics
