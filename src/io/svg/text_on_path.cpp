/*
 * Builds the outline a text path refers to and lays characters along it. One method turns inline
 * path data, or the element a link names, into a painter path in the text's coordinates. The other
 * takes characters already laid out on a straight line, reads x as distance along the outline and
 * y as distance across it, and wraps each one that fits in a group that carries its place and
 * turn. It also uses up the rotations recorded for single characters in rotated_characters.
 */
#include <QPainterPath>

#include <cmath>

#include "io/svg/detail/path_d_parser.hpp"
#include "io/svg/detail/svg_transform.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/transform.hpp"

namespace orvanth::io::svg {

QPainterPath SvgParser::Private::text_path_outline(const QDomElement& text_path)
{
    QString d;
    QTransform transform;
    // A path of its own wins over the element it links to.
    if ( text_path.hasAttribute(QStringLiteral("path")) )
    {
        d = text_path.attribute(QStringLiteral("path"));
    }
    else
    {
        const QString href = use_reference(text_path);
        // mid(1) drops the first character of the reference, the "#" in "#curve".
        const QDomElement target = href.isEmpty() ? QDomElement() : element_by_id(href.mid(1));
        if ( target.isNull() )
            return {};
        if ( target.tagName() == QLatin1String("rect") )
        {
            const double x = len_attr(target, QStringLiteral("x")), y = len_attr(target, QStringLiteral("y"));
            const double w = len_attr(target, QStringLiteral("width")), h = len_attr(target, QStringLiteral("height"));
            // x 10, y 20, width 100 and height 50 give "M 10 20 h 100 v 50 h -100 Z". Seventeen
            // significant digits bring each double back unchanged from the text.
            if ( w > 0 && h > 0 )
                d = QStringLiteral("M %1 %2 h %3 v %4 h %5 Z").arg(x, 0, 'g', 17).arg(y, 0, 'g', 17).arg(w, 0, 'g', 17)
                        .arg(h, 0, 'g', 17).arg(-w, 0, 'g', 17);
        }
        else
        {
            d = marker_path_data(target);
        }
        // The path is drawn in its own coordinates, under its own transform.
        transform = detail::svg_transform(target.attribute(QStringLiteral("transform")), QTransform(), on_warning).matrix;
    }

    math::bezier::MultiBezier bezier = detail::PathDParser(d).parse();
    // Still the identity for inline path data, which has no element to take a transform from.
    bezier.transform(transform);
    QPainterPath outline;
    for ( const auto& piece : bezier.beziers() )
        piece.add_to_painter_path(outline);
    return outline;
}

QPointF SvgParser::Private::place_on_path(std::list<TextRun>& runs, std::size_t first_shape,
                                          const QPainterPath& outline, double start_offset)
{
    const double length = outline.length();
    auto point_at = [&](double distance) {
        return outline.pointAtPercent(outline.percentAtLength(std::clamp(distance, 0.0, length)));
    };

    double end = start_offset;
    // Counts across all runs, so first_shape is a position in the whole text and not within one
    // run.
    std::size_t index = 0;
    for ( TextRun& run : runs )
    {
        std::vector<std::unique_ptr<model::TextShape>> kept;
        for ( auto& shape : run.shapes )
        {
            if ( index++ < first_shape )
            {
                kept.push_back(std::move(shape));
                continue;
            }

            // Each character sits on the path at the middle of its advance, turned with it;
            // its offset across the line ("dy") moves it off the path.
            const QPointF on_line = shape->position.get();
            const double advance = shape->offset_to_next_character().x();
            const double middle = start_offset + on_line.x() + advance / 2;
            // Set before the range check, so characters that fall off the path still move the end
            // on; point_at() then clamps it to the outline. With start 10, x 20 and advance 8, the
            // middle is 34 and the end 38.
            end = start_offset + on_line.x() + advance;
            auto rotated = rotated_characters.find(shape.get());
            double rotation = 0;
            if ( rotated != rotated_characters.end() )
            {
                rotation = rotated->second;
                // The map is keyed by the shape's address, so the entry goes even when the shape
                // is dropped just below.
                rotated_characters.erase(rotated);
            }
            // Written as a negation so that a NaN middle is dropped too. A shape skipped here is
            // in neither list and is destroyed when run.shapes is replaced.
            if ( !(middle >= 0 && middle <= length) )
                continue;

            const double percent = outline.percentAtLength(middle);
            auto placed = std::make_unique<model::Group>(document);
            placed->transform->position.set(outline.pointAtPercent(percent));
            // Qt counts path angles anticlockwise, the drawing turns clockwise.
            placed->transform->rotation.set(float(rotation - outline.angleAtPercent(percent)));
            // Now relative to the group, whose origin is the point on the path: an advance of 8
            // starts at -4, which centres the character there.
            shape->position.set(QPointF(-advance / 2, on_line.y()));
            placed->shapes.insert(std::move(shape));
            run.placed.push_back(std::move(placed));
        }
        run.shapes = std::move(kept);
    }
    return point_at(end);
}

} // namespace orvanth::io::svg
