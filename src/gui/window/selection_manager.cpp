#include "gui/window/selection_manager.hpp"

#include "model/assets/composition.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::gui {

SelectionManager::~SelectionManager() = default;

model::ShapeElement* SelectionManager::current_shape() const
{
    return qobject_cast<model::ShapeElement*>(current_document_node());
}

QMenu* SelectionManager::node_menu(model::DocumentNode*, QWidget*)
{
    return nullptr;
}

model::ShapeListProperty* SelectionManager::current_shape_container() const
{
    model::DocumentNode* node = current_document_node();
    // A layer takes new shapes itself; a plain group or any other node gives them to its parent.
    if ( auto layer = qobject_cast<model::Layer*>(node) )
        return &layer->shapes;
    if ( auto comp = qobject_cast<model::Composition*>(node) )
        return &comp->shapes;
    for ( node = node ? node->docnode_parent() : nullptr; node; node = node->docnode_parent() )
    {
        if ( auto group = qobject_cast<model::Group*>(node) )
            return &group->shapes;
        if ( auto comp = qobject_cast<model::Composition*>(node) )
            return &comp->shapes;
    }
    auto comp = current_composition();
    return comp ? &comp->shapes : nullptr;
}

} // namespace orvanth::gui
