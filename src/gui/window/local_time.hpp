#pragma once

namespace orvanth::model {
class AnimatableBase;
class Object;
class StretchableTime;
} // namespace orvanth::model

namespace orvanth::gui {

/**
 * Moves everything timed in @p object (keyframes, layer frame ranges, the timing of
 * precompositions inside it) from a precomposition's own time to the time of the
 * composition holding it, as @p timing maps it: local time l plays at l × stretch +
 * start time. Meant for copies that are not in a document yet, so nothing is undoable.
 */
void move_to_parent_time(model::Object* object, const model::StretchableTime& timing);
/// The same for one animated property.
void move_to_parent_time(model::AnimatableBase* property, const model::StretchableTime& timing);

} // namespace orvanth::gui
