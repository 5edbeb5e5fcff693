/*
 * Moves a parsed motion into a position property: the keyframes give times and easings, the curve
 * gives the places. Without keyframes it returns false and changes neither property.
 */
#include <cmath>

#include "io/svg/detail/animate_parser.hpp"

namespace orvanth::io::svg::detail {

bool AnimateParser::AnimatedProperties::apply_motion(model::AnimatedProperty<QPointF>& position, const QPointF& offset,
                                                     model::Property<bool>* auto_orient) const
{
    auto it = properties.find(QStringLiteral("motion"));
    if ( it == properties.end() || it->second.keyframes.empty() )
        return false;

    const io::detail::AnimatedProperty& motion = it->second;
    if ( auto_orient )
        auto_orient->set(motion.auto_orient);

    for ( const auto& kf : motion.keyframes )
    {
        if ( auto keyframe = position.set_keyframe(kf.time, QPointF(0, 0)) )
            keyframe->set_transition(kf.transition);
    }

    // Works on a copy, since the parsed motion may be shared through the parser's cache and must
    // not take on this offset.
    math::bezier::Bezier path = motion.motion;
    if ( std::hypot(offset.x(), offset.y()) > 1e-12 )
        path.transform(QTransform::fromTranslate(offset.x(), offset.y()));
    position.set_bezier(path);
    return true;
}

} // namespace orvanth::io::svg::detail
