/*
 * Paints the affected elements through the modifier and converts its output into a group of plain
 * paths. The conversion samples the collected geometry at the keyframes of the modifier's own
 * animated visual properties, or once at the current time when there are fewer than two. Samples
 * are matched by index, so the order of sub-paths that process puts out decides which path
 * receives which shape.
 */
#include "model/shapes/modifiers/path_modifier.hpp"

#include "model/animation/join_animatables.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"

namespace orvanth::model {

namespace {

/// The properties whose keyframes shape the output: animated and visual ones.
std::vector<const AnimatableBase*> baked_properties(const Object* object)
{
    std::vector<const AnimatableBase*> found;
    for ( BaseProperty* property : object->properties() )
    {
        const PropertyTraits traits = property->traits();
        // Both traits are required: an animated property that does not affect the look would add
        // needless samples. The pointers found stay owned by the object.
        if ( traits.has(PropertyTraits::Animated) && traits.has(PropertyTraits::Visual) )
            if ( auto animatable = dynamic_cast<const AnimatableBase*>(property) )
                found.push_back(animatable);
    }
    return found;
}

} // namespace

std::unique_ptr<ShapeElement> PathModifier::to_path() const
{
    auto group = std::make_unique<Group>(document());
    group->name.set(name.get());
    group->group_color.set(group_color.get());
    group->visible.set(visible.get());

    JoinAnimatables joined(baked_properties(this), JoinAnimatables::SkipValues);
    const FrameTime current = time();

    // A single keyframe leaves the settings constant, so one sample is enough.
    if ( joined.keyframes().size() < 2 )
    {
        const auto output = collect_shapes(current, QTransform());
        for ( const auto& bezier : output.beziers() )
        {
            auto path = std::make_unique<Path>(document());
            path->shape.set(bezier);
            group->shapes.insert(std::move(path));
        }
    }
    else
    {
        // Before its first keyframe a path added later shows nothing.
        const KeyframeTransition hold(QPointF(0, 0), QPointF(1, 1), true);
        for ( const auto& keyframe : joined.keyframes() )
        {
            const FrameTime t = keyframe.time;
            const KeyframeTransition transition = keyframe.transition();
            const auto output = collect_shapes(t, QTransform());
            for ( int i = 0; i < output.size(); i++ )
            {
                if ( group->shapes.size() <= i )
                {
                    auto path = std::make_unique<Path>(document());
                    // With one sub-path at frame 0 and two at frame 30, the second path is created
                    // at 30 and gets an empty shape at 0, held until then. At frame 0 itself the
                    // real key is set directly below.
                    if ( t > 0 )
                    {
                        if ( auto empty = path->shape.set_keyframe(0, math::bezier::Bezier()) )
                            empty->set_transition(hold);
                    }
                    group->shapes.insert(std::move(path));
                }
                // The cast holds because only Path objects are put into this group.
                auto* path = static_cast<Path*>(group->shapes[i]);
                if ( auto key = path->shape.set_keyframe(t, output.beziers()[i]) )
                    key->set_transition(transition);
            }
        }
    }

    // Brings the new nodes to the time the modifier is at, after their keyframes are in place.
    group->set_time(current);
    return group;
}

void PathModifier::on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier*) const
{
    // Painting does not change the modifier; the elements only read its output.
    auto* self = const_cast<PathModifier*>(this);
    // The modifier passed in is ignored; the elements receive this one instead.
    for ( ShapeElement* element : affected() )
        element->paint(painter, t, mode, self);
}

} // namespace orvanth::model

#include "moc_path_modifier.cpp"
