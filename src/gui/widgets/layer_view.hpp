#pragma once

#include <QPointer>

#include "gui/widgets/custom_tree_view.hpp"

namespace orvanth::model {
class Composition;
class DocumentNode;
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui {

/// The layer tree of the "Layers" dock. Until the layer view is built it only keeps
/// the shown composition and the current node for the window.
class LayerView : public CustomTreeView
{
    Q_OBJECT

public:
    using CustomTreeView::CustomTreeView;

    void set_composition(model::Composition* composition);
    model::Composition* composition() const;
    model::VisualNode* current_node() const;
    void set_current_node(model::DocumentNode* node);

Q_SIGNALS:
    void current_node_changed(orvanth::model::VisualNode* node);

private:
    QPointer<model::Composition> comp;
    QPointer<model::VisualNode> current;
};

} // namespace orvanth::gui
