#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include <QLineF>

#include "io/svg/detail/number_list.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/math/bezier/bezier_piece.hpp"
#include "model/math/bezier/length_data.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::io::svg {

namespace {

using math::bezier::Bezier;
using math::bezier::LengthData;
using math::bezier::MultiBezier;

/// Chords per segment when measuring where dashes fall.
constexpr int length_samples = 20;
/// The length given to a dash of none, so that it shows its caps.
constexpr double dot_length = 0.01;
/// More dashes than this leave the stroke solid rather than fill the document with paths.
constexpr int max_dashes = 10000;

struct Cut
{
    int segment = 0;
    double t = 0;
};

Cut locate(const Bezier& bezier, const LengthData& table, double length)
{
    LengthData::SplitInfo outer = table.at_length(length);
    return {outer.index, LengthData::segment_parameter(math::bezier::CubicBezierSolver<QPointF>(bezier.segment(outer.index)), outer)};
}

/**
 * The dashes of @p outline, each sub-path dashed on its own from the pattern's start moved by
 * @p offset; false when there are too many of them.
 */
bool dash_outline(const MultiBezier& outline, const std::vector<double>& pattern, double offset, bool keep_dots,
                  MultiBezier& dashes)
{
    const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    for ( const Bezier& bezier : outline.beziers() )
    {
        if ( bezier.size() < 2 || bezier.segment_count() < 1 )
            continue;
        const LengthData table(bezier, length_samples);
        const double length = table.length();
        if ( length <= 0 )
            continue;

        // Where in the pattern the sub-path starts.
        double phase = std::fmod(offset, period);
        if ( phase < 0 )
            phase += period;
        std::size_t index = 0;
        while ( phase >= pattern[index] && phase > 0 )
        {
            phase -= pattern[index];
            index = (index + 1) % pattern.size();
        }
        double remaining = pattern[index] - phase;

        for ( double position = 0; position < length; )
        {
            const double end = std::min(length, position + remaining);
            // Even entries are dashes; a dash of no length still shows its caps.
            if ( index % 2 == 0 && (end > position || keep_dots) )
            {
                if ( int(dashes.beziers().size()) >= max_dashes )
                    return false;
                // Painters draw no caps on a piece of no length: a dot is given a trace of one
                // along the path, so that square caps also turn with it.
                const double dot = end > position ? 0 : std::min(dot_length, length - position);
                const Cut from = locate(bezier, table, end + dot > length ? position - dot : position);
                const Cut to = locate(bezier, table, end + dot);
                dashes.beziers().push_back(math::bezier::piece(bezier, from.segment, from.t, to.segment, to.t));
            }
            position = end;
            index = (index + 1) % pattern.size();
            remaining = pattern[index];
        }
    }
    return true;
}

/// Where SVG starts to draw a basic shape, which its dashes count from; none for other shapes.
std::optional<QPointF> drawing_start(const model::ShapeElement* shape)
{
    if ( auto ellipse = qobject_cast<const model::Ellipse*>(shape) )
        return ellipse->position.get() + QPointF(ellipse->size.get().width() / 2, 0);
    if ( auto rect = qobject_cast<const model::Rect*>(shape) )
    {
        const QSizeF size = rect->size.get();
        const QPointF corner = rect->position.get() - QPointF(size.width() / 2, size.height() / 2);
        return corner + QPointF(std::min<double>(rect->rounded.get(), size.width() / 2), 0);
    }
    return {};
}

/// Makes a closed @p bezier run clockwise on screen from its point nearest @p start, as SVG draws.
void start_at(Bezier& bezier, const QPointF& start)
{
    if ( !bezier.closed() || bezier.size() < 2 )
        return;
    auto& points = bezier.points();
    double area = 0;
    for ( std::size_t i = 0; i < points.size(); i++ )
    {
        const QPointF& a = points[i].pos;
        const QPointF& b = points[(i + 1) % points.size()].pos;
        area += a.x() * b.y() - b.x() * a.y();
    }
    if ( area < 0 )
        bezier.reverse();
    auto nearest = std::min_element(points.begin(), points.end(), [&start](const auto& a, const auto& b) {
        return QLineF(a.pos, start).length() < QLineF(b.pos, start).length();
    });
    std::rotate(points.begin(), nearest, points.end());
}

} // namespace

std::vector<double> SvgParser::Private::dash_pattern(const Style& style) const
{
    const QString text = style.get(QStringLiteral("stroke-dasharray"), QStringLiteral("none")).trimmed();
    if ( text.isEmpty() || text == QLatin1String("none") )
        return {};

    std::vector<double> pattern;
    for ( const QString& item : text.split(detail::number_separator(), Qt::SkipEmptyParts) )
    {
        const double value = parse_length(item, LengthAxis::Diagonal);
        // A negative length makes the whole pattern invalid: the line is drawn solid.
        if ( !std::isfinite(value) || value < 0 )
            return {};
        pattern.push_back(value);
    }
    if ( std::accumulate(pattern.begin(), pattern.end(), 0.0) <= 0 )
        return {};
    // An odd list repeats to give dashes and gaps their turns.
    if ( pattern.size() % 2 )
        pattern.insert(pattern.end(), pattern.begin(), pattern.end());
    return pattern;
}

void SvgParser::Private::dash_stroke(model::Group* group, const Style& style)
{
    const std::vector<double> pattern = dash_pattern(style);
    if ( pattern.empty() )
        return;

    int stroke_index = -1;
    MultiBezier outline;
    for ( int i = 0; i < group->shapes.size(); i++ )
    {
        model::ShapeElement* child = group->shapes[i];
        if ( qobject_cast<model::Stroke*>(child) )
            stroke_index = i;
        else if ( qobject_cast<model::Styler*>(child) )
            continue;
        // Dashes are cut from the outline as it stands; a moving one keeps its solid line.
        else if ( !child->geometry_static() )
            return;
        else
        {
            MultiBezier own;
            child->add_shapes(0, own, QTransform());
            if ( auto start = drawing_start(child) )
                for ( Bezier& bezier : own.beziers() )
                    start_at(bezier, *start);
            outline.beziers().insert(outline.beziers().end(), own.beziers().begin(), own.beziers().end());
        }
    }
    if ( stroke_index == -1 )
        return;

    auto stroke = static_cast<model::Stroke*>(group->shapes[stroke_index]);
    const double offset = parse_length(style.get(QStringLiteral("stroke-dashoffset"), QStringLiteral("0")),
                                       LengthAxis::Diagonal);
    MultiBezier dashes;
    const bool keep_dots = stroke->cap.get() != model::Stroke::ButtCap;
    if ( !dash_outline(outline, pattern, std::isfinite(offset) ? offset : 0, keep_dots, dashes) )
        return;

    // The stroke draws the dashes; the element's shapes go into a group of their own so that
    // its fill does not take the dashes as shapes too.
    auto dash_group = std::make_unique<model::Group>(document);
    dash_group->name.set(QStringLiteral("Dashes"));
    dash_group->shapes.insert(group->shapes.remove(stroke_index));
    for ( Bezier& dash : dashes.beziers() )
    {
        auto path = std::make_unique<model::Path>(document);
        path->shape.set(std::move(dash));
        dash_group->shapes.insert(std::move(path));
    }

    auto shape_group = std::make_unique<model::Group>(document);
    while ( group->shapes.size() > 0 )
        shape_group->shapes.insert(group->shapes.remove(0));
    // The paint order put the stroke under the fill when it came first.
    group->shapes.insert(std::move(shape_group));
    group->shapes.insert(std::move(dash_group), stroke_index == 0 ? 0 : -1);
}

} // namespace orvanth::io::svg
