/*
 * Derives the other forms of a shape's geometry from its to_bezier(): a Bezier appended to a
 * collection, a QPainterPath, or a separate Path element. For the Path it samples to_bezier() at
 * the joined keyframe times of the shape's properties and averages the easings that meet at one
 * time.
 */
#include "model/shapes/shape.hpp"

#include <map>
#include <vector>

#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/shapes/path.hpp"

namespace orvanth::model {

namespace {

/// Every keyframe time of @p properties, each with the transitions recorded there.
std::map<FrameTime, std::vector<KeyframeTransition>> joined_keyframes(const std::vector<AnimatableBase*>& properties)
{
    // The map sorts the times and merges equal ones: keyframes at 0 and 10 in one property and at
    // 10 and 20 in another give 0, 10 and 20, with two transitions at 10.
    std::map<FrameTime, std::vector<KeyframeTransition>> joined;
    for ( AnimatableBase* property : properties )
    {
        for ( int i = 0; i < property->keyframe_count(); i++ )
        {
            const KeyframeBase* keyframe = property->keyframe(i);
            joined[keyframe->time()].push_back(keyframe->transition());
        }
    }
    return joined;
}

/// The mean easing of the transitions that move; a hold when none does.
KeyframeTransition mean_transition(const std::vector<KeyframeTransition>& transitions)
{
    QPointF before;
    QPointF after;
    int count = 0;
    for ( const auto& transition : transitions )
    {
        // Holds stay out of both the sum and the count: handles at 0.2 and 0.4 beside a hold
        // average 0.3, not 0.2.
        if ( transition.hold() )
            continue;
        before += transition.before();
        after += transition.after();
        count++;
    }
    if ( count == 0 )
        return KeyframeTransition(QPointF(0, 0), QPointF(1, 1), true);
    return KeyframeTransition(before / count, after / count, false);
}

} // namespace

void Shape::add_shapes(FrameTime t, math::bezier::MultiBezier& out, const QTransform& transform) const
{
    math::bezier::Bezier bezier = to_bezier(t);
    if ( !transform.isIdentity() )
        bezier.transform(transform);
    out.beziers().push_back(std::move(bezier));
}

bool Shape::geometry_static() const
{
    return !has_keyframes(*this);
}

QPainterPath Shape::to_painter_path_impl(FrameTime t) const
{
    QPainterPath path;
    to_bezier(t).add_to_painter_path(path);
    return path;
}

std::unique_ptr<ShapeElement> Shape::to_path() const
{
    std::vector<AnimatableBase*> gathered;
    for ( BaseProperty* property : properties() )
    {
        // Animated is a trait, not the presence of keyframes: a property without any is gathered
        // too, so a shape that does not move still gets its geometry set below.
        const PropertyTraits traits = property->traits();
        if ( traits.has(PropertyTraits::Animated) && traits.has(PropertyTraits::Visual) )
            if ( auto animatable = dynamic_cast<AnimatableBase*>(property) )
                gathered.push_back(animatable);
    }

    auto path = std::make_unique<Path>(document());
    path->name.set(name.get());
    path->group_color.set(group_color.get());
    path->visible.set(visible.get());

    if ( gathered.empty() )
        return path;

    const FrameTime current = gathered.front()->time();
    path->set_time(current);

    const auto joined = joined_keyframes(gathered);
    // With a single keyframe time nothing changes between keys, so the path gets just the geometry
    // at the current time.
    if ( joined.size() >= 2 )
    {
        for ( const auto& [time, transitions] : joined )
        {
            auto keyframe = path->shape.set_keyframe(time, to_bezier(time));
            if ( keyframe )
                keyframe->set_transition(mean_transition(transitions));
        }
    }

    const math::bezier::Bezier bezier = to_bezier(current);
    path->shape.set(bezier);
    path->closed.set(bezier.closed());
    return path;
}

} // namespace orvanth::model

#include "moc_shape.cpp"
