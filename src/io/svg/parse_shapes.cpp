/*
 * Turns basic SVG shape elements into model shapes, one handler per kind of element. A handler
 * reads the plain attributes as the static value, adds keyframes from the element's animations,
 * and hands the shapes to add_shapes, which wraps them in a styled group and inserts it under the
 * parent. Rectangles and ellipses get their keyframes before that hand-over. Lines, polygons and
 * paths get theirs after it, through raw pointers that stay usable because the group takes over
 * ownership of the same objects. Animated coordinates that together form one model property are
 * read jointly, so a keyframe sets the whole value.
 */
#include <cmath>

#include "io/svg/detail/path_d_parser.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/rect.hpp"

namespace orvanth::io::svg {

namespace {

using JoinedKeyframe = io::detail::JoinedPropertyKeyframe;

// Keeps the points in the given order. The closing side comes from the closed flag alone, so
// callers do not repeat the first point at the end.
math::bezier::Bezier straight(const std::vector<QPointF>& points, bool closed)
{
    math::bezier::Bezier bez;
    for ( const QPointF& p : points )
        bez.add_point(p);
    bez.set_closed(closed);
    return bez;
}

} // namespace

// Examples: rx="10" alone gives {10, 10}, and so does rx="10" ry="-5"; rx="10" ry="0" stays {10,
// 0}, since an explicit zero counts as present; with neither the result is {0, 0}.
std::pair<double, double> SvgParser::Private::radii(const QDomElement& e) const
{
    // An absent radius ("auto") takes the other one; a negative one is invalid and counts as absent.
    double rx = len_attr(e, QStringLiteral("rx"), 0);
    double ry = len_attr(e, QStringLiteral("ry"), 0);
    // The attribute's presence is tested too, because the default 0 from len_attr would otherwise
    // pass for an explicit zero and block taking over the other radius.
    bool has_rx = e.hasAttribute(QStringLiteral("rx")) && rx >= 0;
    bool has_ry = e.hasAttribute(QStringLiteral("ry")) && ry >= 0;
    if ( !has_rx )
        rx = 0;
    if ( !has_ry )
        ry = 0;
    if ( has_rx && !has_ry )
        ry = rx;
    else if ( has_ry && !has_rx )
        rx = ry;
    return {rx, ry};
}

// SVG places a rectangle by its corner and the model by its centre, so the position depends on the
// size as well, both here and in the keyframes.
void SvgParser::Private::parseshape_rect(const ParseFuncArgs& args)
{
    ShapeCollection shapes;
    auto rect = push<model::Rect>(shapes);
    const QDomElement& e = args.element;
    double w = len_attr(e, QStringLiteral("width"), 0);
    double h = len_attr(e, QStringLiteral("height"), 0);
    double x = len_attr(e, QStringLiteral("x"), 0);
    double y = len_attr(e, QStringLiteral("y"), 0);
    // With x=10 and width=100 the centre lies at 60.
    rect->position.set(QPointF(x + w / 2, y + h / 2));
    rect->size.set(QSizeF(w, h));
    // Example: a 100 by 40 rectangle with rx=30 gets a rounding of 20, half of its shorter side.
    auto [rx, ry] = radii(e);
    // One radius stands for both; a zero one turns rounding off; none exceeds half the shorter side.
    double rounded = rx <= 0 || ry <= 0 ? 0 : std::max(rx, ry);
    // A negative side (an invalid rectangle) gives no negative rounding, which files cannot keep.
    rect->rounded.set(std::max(0.0, std::min(rounded, std::min(w, h) / 2)));

    auto animations = animate_parser.parse_animated_properties(e);
    animations->apply_motion(rect->position);
    // The size takes part because a change of width or height moves the centre even when x and y
    // stand still. The values come in the order of the names: x=10 with width=200 puts the centre
    // at 110.
    animations->for_each_joined({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height")},
                               [rect](const JoinedKeyframe& kf) {
        QPointF pos(kf.values[0].number() + kf.values[2].number() * 0.5, kf.values[1].number() + kf.values[3].number() * 0.5);
        if ( auto keyframe = rect->position.set_keyframe(kf.time, pos) )
            keyframe->set_transition(kf.transition);
    });
    // Width and height are read a second time because the size is a property of its own, with its
    // own keyframes.
    animations->for_each_joined({QStringLiteral("width"), QStringLiteral("height")}, [rect](const JoinedKeyframe& kf) {
        if ( auto keyframe = rect->size.set_keyframe(kf.time, QSizeF(kf.values[0].number(), kf.values[1].number())) )
            keyframe->set_transition(kf.transition);
    });
    animations->for_each_joined({QStringLiteral("rx"), QStringLiteral("ry")}, [rect](const JoinedKeyframe& kf) {
        if ( auto keyframe = rect->rounded.set_keyframe(kf.time, float(std::max(kf.values[0].number(), kf.values[1].number()))) )
            keyframe->set_transition(kf.transition);
    });

    // Comes last, so the bounds that add_shapes measures at time 0 are those of a shape with its
    // keyframes in place.
    add_shapes(args, std::move(shapes));
}

// Appends an ellipse to the collection and sets only its position, static and animated; the caller
// must set the size. The collection owns the ellipse, and the returned pointer is just for further
// set-up.
model::Ellipse* SvgParser::Private::centred_ellipse(ShapeCollection& shapes, const QDomElement& e,
                                                    const detail::AnimateParser::AnimatedProperties& animations)
{
    auto ellipse = push<model::Ellipse>(shapes);
    ellipse->position.set(QPointF(len_attr(e, QStringLiteral("cx"), 0), len_attr(e, QStringLiteral("cy"), 0)));
    animations.apply_motion(ellipse->position);
    // The centre is a single point property, so a keyframe needs both coordinates even if one of
    // them is animated alone.
    animations.for_each_joined({QStringLiteral("cx"), QStringLiteral("cy")}, [ellipse](const JoinedKeyframe& kf) {
        if ( auto keyframe = ellipse->position.set_keyframe(kf.time, QPointF(kf.values[0].number(), kf.values[1].number())) )
            keyframe->set_transition(kf.transition);
    });
    return ellipse;
}

void SvgParser::Private::parseshape_ellipse(const ParseFuncArgs& args)
{
    ShapeCollection shapes;
    const QDomElement& e = args.element;
    // Parsed ahead of the radius check, which has to know whether rx or ry is animated.
    auto animations = animate_parser.parse_animated_properties(e);
    auto [rx, ry] = radii(e);
    // Without both radii there is nothing to draw, unless an animation gives them later.
    if ( !(rx > 0 && ry > 0) && !animations->has(QStringLiteral("rx")) && !animations->has(QStringLiteral("ry")) )
        return;
    auto ellipse = centred_ellipse(shapes, e, *animations);
    // The model stores full extents, so radii of 30 and 20 become a size of 60 by 40; the
    // keyframes double their values likewise.
    ellipse->size.set(QSizeF(rx * 2, ry * 2));
    animations->for_each_joined({QStringLiteral("rx"), QStringLiteral("ry")}, [ellipse](const JoinedKeyframe& kf) {
        if ( auto keyframe = ellipse->size.set_keyframe(kf.time, QSizeF(kf.values[0].number() * 2, kf.values[1].number() * 2)) )
            keyframe->set_transition(kf.transition);
    });

    add_shapes(args, std::move(shapes));
}

void SvgParser::Private::parseshape_circle(const ParseFuncArgs& args)
{
    ShapeCollection shapes;
    const QDomElement& e = args.element;
    auto animations = animate_parser.parse_animated_properties(e);
    // The test below is written as a negation so that a NaN diameter is turned away as well, which
    // a plain "d <= 0" would let through.
    double d = len_attr(e, QStringLiteral("r"), 0) * 2;
    // A negative radius is invalid and a zero one draws nothing, unless an animation gives one later.
    if ( !(d > 0) && !animations->has(QStringLiteral("r")) )
        return;
    auto ellipse = centred_ellipse(shapes, e, *animations);
    ellipse->size.set(QSizeF(d, d));
    // One attribute drives both sides, so nothing has to be joined: r=5 gives a size of 10 by 10.
    for ( const auto& kf : animations->single(QStringLiteral("r")) )
    {
        double size = kf.value.number() * 2;
        if ( auto keyframe = ellipse->size.set_keyframe(kf.time, QSizeF(size, size)) )
            keyframe->set_transition(kf.transition);
    }

    add_shapes(args, std::move(shapes));
}

void SvgParser::Private::parseshape_line(const ParseFuncArgs& args)
{
    const QDomElement& e = args.element;
    // Shared by the static value and the keyframes, so both produce the same open two-point
    // outline.
    auto line = [](double x1, double y1, double x2, double y2) {
        return straight({QPointF(x1, y1), QPointF(x2, y2)}, false);
    };
    // The path is already in the document tree when the keyframes are added below; the pointer
    // refers to the object that the group now owns.
    model::Path* path = parse_bezier_impl_single(args, line(len_attr(e, QStringLiteral("x1"), 0), len_attr(e, QStringLiteral("y1"), 0),
                                                            len_attr(e, QStringLiteral("x2"), 0), len_attr(e, QStringLiteral("y2"), 0)));

    auto animations = animate_parser.parse_animated_properties(e);
    // A keyframe replaces the whole outline, so all four coordinates are needed for it, including
    // those that do not move.
    animations->for_each_joined({QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y2")},
                               [path, &line](const JoinedKeyframe& kf) {
        auto bez = line(kf.values[0].number(), kf.values[1].number(), kf.values[2].number(), kf.values[3].number());
        if ( auto keyframe = path->shape.set_keyframe(kf.time, bez) )
            keyframe->set_transition(kf.transition);
    });
}

void SvgParser::Private::parseshape_polyline(const ParseFuncArgs& args)
{
    handle_poly(args, false);
}

void SvgParser::Private::parseshape_polygon(const ParseFuncArgs& args)
{
    handle_poly(args, true);
}

// Polylines and polygons differ only in the closed flag, which has to reach the keyframe outlines
// as well as the static one.
void SvgParser::Private::handle_poly(const ParseFuncArgs& args, bool closed)
{
    model::Path* path = parse_bezier_impl_single(args, build_poly(double_args(args.element.attribute(QStringLiteral("points"))), closed));

    auto animations = animate_parser.parse_animated_properties(args.element);
    for ( const auto& kf : animations->single(QStringLiteral("points")) )
    {
        // A value that was not read as a list of numbers cannot give an outline; its keyframe is
        // dropped and the others still apply.
        if ( kf.value.type() != io::detail::ValueVariant::Vector )
            continue;
        const auto& numbers = kf.value.vector();
        if ( auto keyframe = path->shape.set_keyframe(kf.time, build_poly(QVector<double>(numbers.begin(), numbers.end()), closed)) )
            keyframe->set_transition(kf.transition);
    }
}

// Reads the numbers as x, y pairs. "0 0 10 0 10" holds five numbers and gives two points; the
// unpaired last one is ignored.
math::bezier::Bezier SvgParser::Private::build_poly(const QVector<double>& coords, bool closed)
{
    // Four numbers, two points, are the least that gives a line. An empty list returns an empty
    // outline silently, while one to three numbers also raise a warning.
    if ( coords.size() < 4 )
    {
        if ( !coords.empty() )
            warning(QStringLiteral("Not enough `points` for `polygon` / `polyline`"));
        return {};
    }

    std::vector<QPointF> points;
    points.reserve(coords.size() / 2);
    for ( int i = 0; i + 1 < coords.size(); i += 2 )
        points.emplace_back(coords[i], coords[i + 1]);
    return straight(points, closed);
}

// Inserts a path even when the outline is empty, unlike parse_bezier_impl, so callers get a path
// to put keyframes on.
model::Path* SvgParser::Private::parse_bezier_impl_single(const ParseFuncArgs& args, const math::bezier::Bezier& bez)
{
    ShapeCollection shapes;
    auto path = push<model::Path>(shapes);
    path->shape.set(bez);
    add_shapes(args, std::move(shapes));
    return path;
}

// Makes one path per sub-path, all in a single group so that they share one style. The returned
// pointers follow the order of the sub-paths, which path_animation is handed as it is. With no
// sub-paths, no group is inserted.
std::vector<model::Path*> SvgParser::Private::parse_bezier_impl(const ParseFuncArgs& args, const math::bezier::MultiBezier& bez)
{
    if ( bez.beziers().empty() )
        return {};

    ShapeCollection shapes;
    std::vector<model::Path*> paths;
    paths.reserve(bez.size());
    for ( const auto& sub : bez.beziers() )
    {
        auto path = push<model::Path>(shapes);
        path->shape.set(sub);
        path->closed.set(sub.closed());
        paths.push_back(path);
    }
    add_shapes(args, std::move(shapes));
    return paths;
}

void SvgParser::Private::parseshape_path(const ParseFuncArgs& args)
{
    // A star whose outline is animated moves as its path values say, which its parameters cannot.
    const auto animations = animate_parser.parse_animated_properties(args.element);
    // When parse_star returns true it has already inserted its shape, so going on would draw the
    // element twice.
    if ( !animations->has(QStringLiteral("d")) && parse_star(args) )
        return;

    math::bezier::MultiBezier shape = detail::PathDParser(args.element.attribute(QStringLiteral("d"))).parse();
    // The animation may draw sub-paths the attribute lacks (a path trimmed to nothing at the
    // time it was written): they start empty, and take their outline from the keyframes.
    auto& subpaths = shape.beziers();
    for ( const auto& kf : animations->single(QStringLiteral("d")) )
    {
        if ( kf.value.type() != io::detail::ValueVariant::Bezier )
            continue;
        const auto& animated = kf.value.bezier().beziers();
        // Counting starts at the present size, so the list grows to the largest keyframe and never
        // shrinks. With one sub-path in the attribute and keyframes of one and three, two empty
        // ones are added.
        for ( std::size_t i = subpaths.size(); i < animated.size(); i++ )
        {
            subpaths.emplace_back();
            // Closedness comes from the first keyframe that brings in this sub-path; later
            // keyframes find it already there.
            subpaths.back().set_closed(animated[i].closed());
        }
    }
    auto paths = parse_bezier_impl(args, shape);
    path_animation(paths, *animations, QStringLiteral("d"));
}

// Rebuilds a star from its parameters instead of its outline. False means nothing was inserted and
// the caller must read the "d" attribute.
bool SvgParser::Private::parse_star(const ParseFuncArgs& args)
{
    const QDomElement& e = args.element;
    if ( attr(e, QStringLiteral("sodipodi"), QStringLiteral("type")) != QLatin1String("star") )
        return false;

    // The parameters set below carry neither randomness nor rounding, so such stars are drawn from
    // their outline. A missing attribute counts as "0".
    if ( attr(e, QStringLiteral("inkscape"), QStringLiteral("randomized"), QStringLiteral("0")).toDouble() != 0 ||
         attr(e, QStringLiteral("inkscape"), QStringLiteral("rounded"), QStringLiteral("0")).toDouble() != 0 )
        return false;

    ShapeCollection shapes;
    auto star = push<model::PolyStar>(shapes);
    // A missing or unreadable count converts to 0, and the clamp keeps huge counts within what the
    // model accepts.
    star->points.set(std::clamp(attr(e, QStringLiteral("sodipodi"), QStringLiteral("sides")).toInt(), 0, model::PolyStar::max_points));
    star->type.set(attr(e, QStringLiteral("inkscape"), QStringLiteral("flatsided")) == QLatin1String("true")
                       ? model::PolyStar::Polygon : model::PolyStar::Star);
    star->position.set(QPointF(attr(e, QStringLiteral("sodipodi"), QStringLiteral("cx")).toDouble(),
                               attr(e, QStringLiteral("sodipodi"), QStringLiteral("cy")).toDouble()));
    star->outer_radius.set(attr(e, QStringLiteral("sodipodi"), QStringLiteral("r1")).toDouble());
    star->inner_radius.set(attr(e, QStringLiteral("sodipodi"), QStringLiteral("r2")).toDouble());
    // The attribute is in radians, the model angle in degrees with a quarter turn added: -π/2
    // becomes -90 + 90 = 0.
    star->angle.set(attr(e, QStringLiteral("sodipodi"), QStringLiteral("arg1")).toDouble() / M_PI * 180 + 90);
    add_shapes(args, std::move(shapes));
    return true;
}

} // namespace orvanth::io::svg
