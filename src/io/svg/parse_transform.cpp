#include <cmath>
#include <memory>
#include <vector>

#include "io/svg/detail/svg_transform.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::io::svg {

namespace {

double degrees(double radians)
{
    return radians * 180 / M_PI;
}

bool same_linear_part(const QTransform& a, const QTransform& b)
{
    auto close = [](double x, double y) { return std::abs(x - y) <= 1e-6 * std::max({1.0, std::abs(x), std::abs(y)}); };
    return close(a.m11(), b.m11()) && close(a.m12(), b.m12()) && close(a.m21(), b.m21()) && close(a.m22(), b.m22());
}

} // namespace

void SvgParser::Private::set_group_matrix(model::Group* group, model::Transform* transform, const QTransform& matrix,
                                          const QPointF& anchor)
{
    // The group hears of its new transform once, not after each value: each report walks
    // everything the group already holds.
    double theta = 0;
    bool split = false;
    transform->change_together([&] {
        transform->set_transform_matrix(matrix);
        transform->anchor_point.set(anchor);
        transform->position.set(matrix.map(anchor));
        if ( same_linear_part(transform->transform_matrix(0), matrix) )
            return;

        // A skew has no rotation and scale of its own: split the linear part as
        // rotate(phi) scale(sx, sy) rotate(theta) and give the last rotation to an inner group.
        const double e = (matrix.m11() + matrix.m22()) / 2;
        const double f = (matrix.m11() - matrix.m22()) / 2;
        const double g = (matrix.m12() + matrix.m21()) / 2;
        const double h = (matrix.m12() - matrix.m21()) / 2;
        const double q = std::hypot(e, h);
        const double r = std::hypot(f, g);
        const double a1 = std::atan2(g, f);
        const double a2 = std::atan2(h, e);
        theta = (a2 - a1) / 2;
        const double phi = (a2 + a1) / 2;

        transform->anchor_point.set(QPointF(0, 0));
        transform->position.set(QPointF(matrix.dx(), matrix.dy()));
        transform->rotation.set(float(degrees(phi)));
        transform->scale.set(QVector2D(float(q + r), float(q - r)));
        split = true;
    });
    if ( !split )
        return;

    auto inner = std::make_unique<model::Group>(document);
    inner->transform->rotation.set(float(degrees(theta)));
    // Taken from the end and appended in order: taking each from the front renumbered every
    // child left behind, quadratic in a large group.
    std::vector<std::unique_ptr<model::ShapeElement>> children;
    children.reserve(group->shapes.size());
    while ( group->shapes.size() > 0 )
        children.push_back(group->shapes.remove(group->shapes.size() - 1));
    for ( auto child = children.rbegin(); child != children.rend(); ++child )
        inner->shapes.insert(std::move(*child));
    group->shapes.insert(std::move(inner));
}

namespace {

/**
 * Whether an "animateTransform" of the element replaces its "transform" attribute, as one does
 * unless it adds to it: while it plays the attribute has no say, and decomposed beside the
 * animated component it would leave its own rotation and scale behind.
 */
bool transform_replaced(const QDomElement& element)
{
    for ( QDomElement child = element.firstChildElement(QStringLiteral("animateTransform")); !child.isNull();
          child = child.nextSiblingElement(QStringLiteral("animateTransform")) )
        if ( child.attribute(QStringLiteral("attributeName")) == QLatin1String("transform") &&
             child.hasAttribute(QStringLiteral("type")) && child.attribute(QStringLiteral("additive")) != QLatin1String("sum") )
            return true;
    return false;
}

} // namespace

void SvgParser::Private::parse_transform(const QDomElement& element, model::Group* group, model::Transform* transform,
                                         const QTransform& before)
{
    QPointF anchor;
    // The content of a masked layer is placed by the layer; only its animations stay here.
    if ( element != placed_on_layer )
    {
        const QString& inkscape = detail::xmlns.at(QStringLiteral("inkscape"));
        bool has_center = !namespace_absent(QStringLiteral("inkscape")) &&
                          element.hasAttributeNS(inkscape, QStringLiteral("transform-center-x"));
        // The content's bounds are only needed for an Inkscape rotation centre.
        QPointF center;
        if ( has_center )
            center = group->local_bounding_rect(0).center() + QPointF(element.attributeNS(inkscape, QStringLiteral("transform-center-x")).toDouble(),
                              -element.attributeNS(inkscape, QStringLiteral("transform-center-y")).toDouble());

        QTransform matrix = before;
        if ( element.hasAttribute(QStringLiteral("transform")) && !transform_replaced(element) )
        {
            auto parsed = detail::svg_transform(element.attribute(QStringLiteral("transform")), QTransform(), on_warning);
            matrix = before * parsed.matrix;
            if ( parsed.has_center )
            {
                anchor = parsed.center;
                has_center = true;
            }
            else if ( has_center )
            {
                anchor = center;
            }
        }
        else if ( has_center )
        {
            anchor = center;
        }

        // Any anchor keeps the drawing in place when the position is the matrix's image of it.
        if ( !matrix.isIdentity() || has_center )
            set_group_matrix(group, transform, matrix, anchor);
    }

    auto animations = animate_parser.parse_animated_transform(element);
    if ( animations->properties.empty() )
        return;

    const QPointF static_position = transform->position.get();
    if ( !animations->apply_motion(transform->position, static_position, &group->auto_orient) )
    {
        for ( const auto& kf : animations->single(QStringLiteral("translate")) )
        {
            if ( kf.value.type() != io::detail::ValueVariant::Vector || kf.value.vector().empty() )
                continue;
            QPointF value(kf.value.number(0) + anchor.x(), kf.value.number(1) + anchor.y());
            if ( auto keyframe = transform->position.set_keyframe(kf.time, value) )
                keyframe->set_transition(kf.transition);
        }
    }

    for ( const auto& kf : animations->single(QStringLiteral("scale")) )
    {
        if ( kf.value.type() != io::detail::ValueVariant::Vector || kf.value.vector().empty() )
            continue;
        double x = kf.value.number(0);
        QVector2D value(x, kf.value.number(1, x));
        if ( auto keyframe = transform->scale.set_keyframe(kf.time, value) )
            keyframe->set_transition(kf.transition);
    }

    for ( const auto& kf : animations->single(QStringLiteral("rotate")) )
    {
        if ( kf.value.type() != io::detail::ValueVariant::Vector || kf.value.vector().empty() )
            continue;
        if ( auto keyframe = transform->rotation.set_keyframe(kf.time, float(kf.value.number(0))) )
            keyframe->set_transition(kf.transition);
        if ( kf.value.vector().size() == 3 )
        {
            QPointF center(kf.value.number(1), kf.value.number(2));
            if ( auto keyframe = transform->anchor_point.set_keyframe(kf.time, center) )
                keyframe->set_transition(kf.transition);
            if ( auto keyframe = transform->position.set_keyframe(kf.time, center) )
                keyframe->set_transition(kf.transition);
        }
    }
}

} // namespace orvanth::io::svg
