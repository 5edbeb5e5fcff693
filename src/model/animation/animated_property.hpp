#pragma once

#include "model/animation/animated_bezier.hpp"
#include "model/animation/animated_position.hpp"
#include "model/animation/animated_property_template.hpp"

namespace orvanth::model {

/// The animated property model classes declare as members.
template<class T>
class AnimatedProperty : public detail::AnimatedProperty<T>
{
public:
    using detail::AnimatedProperty<T>::AnimatedProperty;
};

/// Positions move along their motion path.
template<>
class AnimatedProperty<QPointF> : public detail::AnimatedPropertyPosition
{
public:
    using detail::AnimatedPropertyPosition::AnimatedPropertyPosition;
};

/// Path outlines keep every keyframe's structure in step.
template<>
class AnimatedProperty<math::bezier::Bezier> : public detail::AnimatedPropertyBezier
{
public:
    using detail::AnimatedPropertyBezier::AnimatedPropertyBezier;
};

} // namespace orvanth::model

/**
 * Declares an animated property member with its meta-object entries: a class-info
 * "property animated <type>" and a read-only meta property giving the AnimatableBase.
 * Arguments after the name go to the property's constructor after owner and name.
 */
#define ORVANTH_ANIMATABLE(type, name, ...)                                          \
public:                                                                             \
    ::orvanth::model::AnimatableBase* get_##name() { return &name; }                \
private:                                                                            \
    Q_PROPERTY(orvanth::model::AnimatableBase* name READ get_##name)                \
    Q_CLASSINFO(#name, "property animated " #type)                                  \
public:                                                                             \
    ::orvanth::model::AnimatedProperty<type> name{this, QStringLiteral(#name), __VA_ARGS__};
