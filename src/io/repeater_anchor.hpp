#pragma once

namespace orvanth::model {
class Transform;
} // namespace orvanth::model

namespace orvanth::io {

/**
 * Lottie and After Effects turn and scale each copy of a repeater about the repeater's
 * anchor point and then move it by its position; the model's transform, like a group's,
 * puts the anchor point at the position instead. Moving the position by the anchor point
 * converts one into the other: @p direction 1 when reading such a file, -1 when writing one.
 * Keyframes move with it (a still position follows an animated anchor point's keyframes).
 */
void shift_repeater_position(model::Transform& transform, int direction);

} // namespace orvanth::io
