#include "gui/window/selection_manager.hpp"

#include "model/shapes/shape_element.hpp"

namespace orvanth::gui {

SelectionManager::~SelectionManager() = default;

model::ShapeElement* SelectionManager::current_shape() const
{
    return qobject_cast<model::ShapeElement*>(current_document_node());
}

} // namespace orvanth::gui
