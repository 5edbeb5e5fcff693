#pragma once

#include "model/property/property.hpp"

namespace orvanth::model {
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui {

/**
 * Inverts the eye or lock flag @p flag of @p node as the layer lists do: at once,
 * with no undo entry. The document still counts as modified afterwards, so that
 * closing it asks before the change is lost.
 */
void toggle_flag(model::VisualNode* node, model::Property<bool>& flag);

} // namespace orvanth::gui
