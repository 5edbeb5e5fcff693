#include "io/svg/detail/svg_transform.hpp"
#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::io::svg {

void SvgParser::Private::parse_transform(const QDomElement& element, model::Group* group, model::Transform* transform,
                                         const QTransform& before)
{
    QPointF anchor;
    // The content of a masked layer is placed by the layer; only its animations stay here.
    if ( element != placed_on_layer )
    {
        const QString& inkscape = detail::xmlns.at(QStringLiteral("inkscape"));
        bool has_center = element.hasAttributeNS(inkscape, QStringLiteral("transform-center-x"));
        // The content's bounds are only needed for an Inkscape rotation centre.
        QPointF center;
        if ( has_center )
            center = group->local_bounding_rect(0).center() + QPointF(element.attributeNS(inkscape, QStringLiteral("transform-center-x")).toDouble(),
                              -element.attributeNS(inkscape, QStringLiteral("transform-center-y")).toDouble());

        QTransform matrix = before;
        if ( element.hasAttribute(QStringLiteral("transform")) )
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
        {
            transform->set_transform_matrix(matrix);
            transform->anchor_point.set(anchor);
            transform->position.set(matrix.map(anchor));
        }
    }

    auto animations = animate_parser.parse_animated_transform(element);
    if ( animations.properties.empty() )
        return;

    const QPointF static_position = transform->position.get();
    if ( !animations.apply_motion(transform->position, static_position, &group->auto_orient) )
    {
        for ( const auto& kf : animations.single(QStringLiteral("translate")) )
        {
            if ( kf.value.type() != io::detail::ValueVariant::Vector || kf.value.vector().empty() )
                continue;
            QPointF value(kf.value.number(0) + anchor.x(), kf.value.number(1) + anchor.y());
            if ( auto keyframe = transform->position.set_keyframe(kf.time, value) )
                keyframe->set_transition(kf.transition);
        }
    }

    for ( const auto& kf : animations.single(QStringLiteral("scale")) )
    {
        if ( kf.value.type() != io::detail::ValueVariant::Vector || kf.value.vector().empty() )
            continue;
        double x = kf.value.number(0);
        QVector2D value(x, kf.value.number(1, x));
        if ( auto keyframe = transform->scale.set_keyframe(kf.time, value) )
            keyframe->set_transition(kf.transition);
    }

    for ( const auto& kf : animations.single(QStringLiteral("rotate")) )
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
