#pragma once

class QTreeView;

namespace orvanth::gui::item_models {
class NodeTypeProxyModel;
} // namespace orvanth::gui::item_models

namespace orvanth::gui {

/// Shows @p model in @p view as the node pickers do: expanded, colour swatch then name only.
void setup_node_tree(QTreeView* view, item_models::NodeTypeProxyModel* model);

} // namespace orvanth::gui
