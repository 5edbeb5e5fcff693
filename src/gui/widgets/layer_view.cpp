#include "gui/widgets/layer_view.hpp"

#include "model/assets/composition.hpp"

namespace orvanth::gui {

void LayerView::set_composition(model::Composition* composition)
{
    comp = composition;
    set_current_node(nullptr);
}

model::Composition* LayerView::composition() const
{
    return comp;
}

model::VisualNode* LayerView::current_node() const
{
    return current;
}

void LayerView::set_current_node(model::DocumentNode* node)
{
    auto visual = qobject_cast<model::VisualNode*>(node);
    if ( visual == current )
        return;
    current = visual;
    Q_EMIT current_node_changed(visual);
}

} // namespace orvanth::gui
