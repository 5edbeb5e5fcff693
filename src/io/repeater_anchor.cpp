/*
 * Adds the anchor point times the direction to a position, by giving a still one the anchor
 * point's keys or by moving what it has.
 */
#include "io/repeater_anchor.hpp"

#include "model/transform.hpp"

namespace orvanth::io {

void shift_repeater_position(model::Transform& transform, int direction)
{
    auto& position = transform.position;
    const auto& anchor = transform.anchor_point;
    if ( !position.animated() && anchor.animated() )
    {
        const QPointF still = position.get();
        for ( int i = 0; i < anchor.keyframe_count(); i++ )
        {
            const auto* key = anchor.keyframe(i);
            // Copying the transition makes the position ease as the anchor point does.
            if ( auto added = position.set_keyframe(key->time(), still + direction * key->get()) )
                added->set_transition(key->transition());
        }
        return;
    }

    for ( int i = 0; i < position.keyframe_count(); i++ )
    {
        auto* key = position.keyframe(i);
        key->set(key->get() + direction * anchor.get_at(key->time()));
    }
    // With neither animated, this alone does the work: 10 with anchor 4 and direction -1 gives 6.
    position.set(position.get() + direction * anchor.get());
}

} // namespace orvanth::io
