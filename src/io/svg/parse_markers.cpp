/*
 * Draws SVG markers as copies of their content placed on the vertices of a shape. parse_markers
 * resolves the three marker properties, gets the outline as path data from marker_path_data, and
 * has marker_vertices list the points with their arriving and leaving directions. place_marker
 * then parses the content anew for each placement, and scales, turns and moves it to its vertex.
 * paint_contexts and active_markers hold state for the content being parsed, so each addition must
 * be taken back once that is done.
 */
#include <QtMath>

#include <cmath>
#include <optional>

#include "io/svg/detail/path_d_parser.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::io::svg {

namespace {

/// Markers placed in one document at most: each is a copy of its content.
constexpr int max_marker_instances = 10000;

using MarkerVertex = SvgParser::Private::MarkerVertex;

bool same(const QPointF& a, const QPointF& b) { return a == b; }

/// The direction along the segment leaving point @p k of @p bezier, if there is one.
std::optional<QPointF> leaving(const math::bezier::Bezier& bezier, int k)
{
    // A closed path wraps from its last point to its first, and -1 stands for no segment. A closed
    // path of one point wraps onto itself, which the next test rules out.
    const int next = k + 1 < bezier.size() ? k + 1 : (bezier.closed() ? 0 : -1);
    if ( next < 0 || (next == k) )
        return {};
    const math::bezier::Point& here = bezier[k];
    const math::bezier::Point& there = bezier[next];
    // A control point that lies on its vertex gives no direction, so the next point along the
    // segment is tried. A segment with all its points in one place has none.
    for ( const QPointF& toward : {here.tan_out, there.tan_in, there.pos} )
        if ( !same(toward, here.pos) )
            return toward - here.pos;
    return {};
}

/// The direction along the segment arriving at point @p k of @p bezier, if there is one.
std::optional<QPointF> arriving(const math::bezier::Bezier& bezier, int k)
{
    const int previous = k > 0 ? k - 1 : (bezier.closed() ? bezier.size() - 1 : -1);
    if ( previous < 0 || previous == k )
        return {};
    const math::bezier::Point& here = bezier[k];
    const math::bezier::Point& there = bezier[previous];
    // The mirror of leaving: the nearest point before the vertex that differs from it decides the
    // direction.
    for ( const QPointF& from : {here.tan_in, there.tan_out, there.pos} )
        if ( !same(from, here.pos) )
            return here.pos - from;
    return {};
}

/**
 * The vertices of path data in the order markers go on them: the end of each command,
 * and the start point again where a sub-path closes. Segments a command is made of (arcs
 * become several cubics) are no vertices.
 */
std::vector<MarkerVertex> marker_vertices(const QString& d)
{
    // Works in two passes. The first notes after each command which point it ended on; the second
    // reads positions and directions once all segments are there, since a leaving direction
    // depends on the segment that follows.
    detail::PathDParser parser(d);
    struct Node { int sub; int point; bool closing; };
    std::vector<Node> nodes;
    while ( parser.index < int(parser.tokens.size()) )
    {
        const int before = parser.index;
        // A number where a letter could stand repeats a command, so the parser's implicit letter
        // applies and no token is consumed here.
        ushort letter = parser.implicit;
        if ( !std::holds_alternative<double>(parser.tokens[std::size_t(parser.index)]) )
        {
            letter = std::get<ushort>(parser.tokens[std::size_t(parser.index)]);
            parser.index++;
        }
        parser.parse_command(letter);
        // Numbers no command takes are skipped rather than read for ever.
        if ( parser.index == before )
            parser.index++;
        if ( parser.bez.beziers().empty() )
            continue;

        const math::bezier::Bezier& last = parser.bez.beziers().back();
        const int sub = int(parser.bez.beziers().size()) - 1;
        if ( letter == 'Z' || letter == 'z' )
        {
            // Closing goes back to point 0 of the sub-path, so "M 0 0 L 10 0 L 10 10 Z" notes the
            // points 0, 1, 2 and 0 again.
            if ( !last.empty() )
                nodes.push_back({sub, 0, true});
        }
        else if ( !last.empty() && (nodes.empty() || nodes.back().sub != sub || nodes.back().point != last.size() - 1 ||
                                    nodes.back().closing) )
        {
            nodes.push_back({sub, last.size() - 1, false});
        }
    }

    std::vector<MarkerVertex> vertices;
    vertices.reserve(nodes.size());
    for ( const Node& node : nodes )
    {
        const math::bezier::Bezier& bezier = parser.bez.beziers()[std::size_t(node.sub)];
        // The index was noted while the path was still growing, so it is checked against the
        // finished sub-path.
        if ( node.point >= bezier.size() )
            continue;
        MarkerVertex vertex{bezier[node.point].pos, {}, {}};
        if ( node.closing )
        {
            // The closing segment arrives at the start, and the path goes on as it first left it.
            vertex.in = arriving(bezier, 0);
            vertex.out = leaving(bezier, 0);
        }
        else
        {
            // The first point of a sub-path has no segment before it.
            if ( node.point > 0 )
                vertex.in = arriving(bezier, node.point);
            vertex.out = node.point + 1 < bezier.size() ? leaving(bezier, node.point) : std::nullopt;
        }
        vertices.push_back(vertex);
    }
    return vertices;
}

// In degrees from the x axis. SVG's y axis points down, so the direction 0,1 gives 90 and points
// down the page.
double angle_of(const QPointF& direction) { return qRadiansToDegrees(std::atan2(direction.y(), direction.x())); }

/// The angle "auto" gives: halfway between the arriving and the leaving direction.
double auto_angle(const MarkerVertex& vertex)
{
    if ( vertex.in && vertex.out )
    {
        const double a = angle_of(*vertex.in);
        const double b = angle_of(*vertex.out);
        double half = (a + b) / 2;
        // The plain mean points the wrong way when the angles lie on either side of 180: 170 and
        // -170 average to 0, and the added 180 gives the true middle.
        if ( std::abs(a - b) > 180 )
            half += 180;
        return half;
    }
    if ( vertex.in )
        return angle_of(*vertex.in);
    if ( vertex.out )
        return angle_of(*vertex.out);
    return 0;
}

/// An "orient" angle in degrees; zero when it is not one.
double fixed_angle(const QString& text)
{
    // "grad" must come before "rad", as it ends with the same letters and the first match is
    // taken. 100grad gives 90 degrees, and so does 0.25turn.
    static const std::pair<const char*, double> units[] = {
        {"deg", 1}, {"grad", 0.9}, {"rad", 180 / M_PI}, {"turn", 360},
    };
    const QString value = text.trimmed();
    for ( const auto& [unit, factor] : units )
    {
        if ( value.endsWith(QLatin1String(unit)) )
        {
            bool ok = false;
            const double number = value.chopped(int(qstrlen(unit))).toDouble(&ok);
            return ok ? number * factor : 0;
        }
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

} // namespace

// Rewrites the shape as path data, so that marker_vertices has one format to read. Other elements
// give an empty string, and parse_markers then places nothing.
QString SvgParser::Private::marker_path_data(const QDomElement& element) const
{
    const QString tag = element.tagName();
    if ( tag == QLatin1String("path") )
        return element.attribute(QStringLiteral("d"));
    if ( tag == QLatin1String("polyline") || tag == QLatin1String("polygon") )
    {
        const QString points = element.attribute(QStringLiteral("points")).trimmed();
        if ( points.isEmpty() )
            return {};
        // Further coordinate pairs after a move count as line commands in path data, so the point
        // list needs no letters between its pairs.
        return QStringLiteral("M ") + points + (tag == QLatin1String("polygon") ? QStringLiteral(" Z") : QString());
    }
    if ( tag == QLatin1String("line") )
        return QStringLiteral("M %1 %2 L %3 %4")
            .arg(len_attr(element, QStringLiteral("x1"), 0), 0, 'g', 17)
            .arg(len_attr(element, QStringLiteral("y1"), 0), 0, 'g', 17)
            .arg(len_attr(element, QStringLiteral("x2"), 0), 0, 'g', 17)
            .arg(len_attr(element, QStringLiteral("y2"), 0), 0, 'g', 17);
    return {};
}

// Returns a group with the placed markers, or null when no property leads to a marker element, the
// shape has no vertices or nothing was drawn.
std::unique_ptr<model::Group> SvgParser::Private::parse_markers(const QDomElement& element, const Style& style)
{
    const QString properties[] = {QStringLiteral("marker-start"), QStringLiteral("marker-mid"), QStringLiteral("marker-end")};
    QDomElement markers[3];
    bool any = false;
    for ( int i = 0; i < 3; i++ )
    {
        auto match = match_url(style.get(properties[i]));
        if ( !match.found )
            continue;
        // mid(1) drops the leading "#". A reference to anything but a marker counts as none.
        QDomElement target = element_by_id(match.reference.mid(1));
        if ( target.tagName() == QLatin1String("marker") )
        {
            markers[i] = target;
            any = true;
        }
    }
    if ( !any )
        return {};

    const QString d = marker_path_data(element);
    if ( d.isEmpty() )
        return {};
    const std::vector<MarkerVertex> vertices = marker_vertices(d);
    if ( vertices.empty() )
        return {};

    auto group = std::make_unique<model::Group>(document);
    const double stroke_width = parse_length(style.get(QStringLiteral("stroke-width"), QStringLiteral("1")),
                                             LengthAxis::Diagonal);
    // Marker content takes "context-fill" and "context-stroke" from the element it marks.
    paint_contexts.emplace_back(style.get(QStringLiteral("fill")), style.get(QStringLiteral("stroke")));
    // With a single vertex, first and last are the same, so it can take both the start and the end
    // marker but no middle one.
    const int last = int(vertices.size()) - 1;
    for ( int i = 0; i <= last; i++ )
    {
        if ( i == 0 && !markers[0].isNull() )
            place_marker(markers[0], vertices[std::size_t(i)], true, stroke_width, group.get());
        if ( i > 0 && i < last && !markers[1].isNull() )
            place_marker(markers[1], vertices[std::size_t(i)], false, stroke_width, group.get());
        if ( i == last && !markers[2].isNull() )
            place_marker(markers[2], vertices[std::size_t(i)], false, stroke_width, group.get());
    }
    // Must match the emplace_back above, or content parsed later would take its context paints
    // from this element.
    paint_contexts.pop_back();
    if ( group->shapes.empty() )
        return {};
    return group;
}

void SvgParser::Private::place_marker(const QDomElement& marker, const MarkerVertex& vertex, bool at_start,
                                      double stroke_width, model::Group* parent)
{
    const QString id = marker.attribute(QStringLiteral("id"));
    // A marker drawn inside its own content would repeat for ever.
    if ( active_markers.contains(id) )
        return;
    if ( marker_instances >= max_marker_instances )
    {
        // The count goes one past the limit, so the warning appears once: the first marker too
        // many meets 10000, and those after it meet 10001.
        if ( marker_instances == max_marker_instances )
            warning(QStringLiteral("Too many markers, the rest are skipped"));
        marker_instances++;
        return;
    }
    marker_instances++;

    const QString orient = marker.attribute(QStringLiteral("orient")).trimmed();
    double angle = 0;
    if ( orient == QLatin1String("auto") )
        angle = auto_angle(vertex);
    else if ( orient == QLatin1String("auto-start-reverse") )
        angle = auto_angle(vertex) + (at_start ? 180 : 0);
    else
        angle = fixed_angle(orient);

    // By default a marker is measured in stroke widths: with a stroke of 2, a marker 3 units wide
    // covers 6.
    const double scale = marker.attribute(QStringLiteral("markerUnits")) == QLatin1String("userSpaceOnUse") ? 1 : stroke_width;
    const QString width = marker.attribute(QStringLiteral("markerWidth"), QStringLiteral("3"));
    const QString height = marker.attribute(QStringLiteral("markerHeight"), QStringLiteral("3"));

    // The content inherits from where the marker is written, not from the element it marks.
    Style inherited(Style::Map{{QStringLiteral("fill"), QStringLiteral("black")}}, Qt::black);
    std::vector<QDomElement> ancestors;
    for ( QDomNode up = marker.parentNode(); up.isElement(); up = up.parentNode() )
        ancestors.push_back(up.toElement());
    // Walked from the root inwards, so that the nearest ancestor has the last word.
    for ( auto it = ancestors.rbegin(); it != ancestors.rend(); ++it )
        inherited = parse_style(*it, inherited);

    // The id is set only while the content is parsed, which may itself ask for markers. It is
    // removed before the null check, so a marker that draws nothing is not left blocked.
    active_markers.insert(id);
    QTransform content;
    model::Group* placed = parse_viewport({marker, &parent->shapes, inherited, true}, width, height, &content);
    active_markers.remove(id);
    if ( !placed )
        return;

    // refX and refY are in the content's coordinates, so they take the same mapping that
    // parse_viewport gave the content.
    const QPointF ref = content.map(QPointF(len_attr(marker, QStringLiteral("refX"), 0), len_attr(marker, QStringLiteral("refY"), 0)));
    // Applied from left to right: reference point to the origin, scale, turn, then move to the
    // vertex. With the reference at 5,5, scale 2, angle 90 and vertex 100,50, the point 8,5
    // becomes 3,0, then 6,0, then 0,6, and lands on 100,56.
    const QTransform matrix = QTransform::fromTranslate(-ref.x(), -ref.y()) * QTransform::fromScale(scale, scale) *
                              QTransform().rotate(angle) * QTransform::fromTranslate(vertex.pos.x(), vertex.pos.y());
    set_group_matrix(placed, placed->transform.get(), matrix, QPointF());
}

} // namespace orvanth::io::svg
