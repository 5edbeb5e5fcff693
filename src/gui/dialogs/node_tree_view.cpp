/*
 * Prepares a tree view to pick document nodes through a filtering proxy model, which the caller
 * keeps alive.
 */
#include "gui/dialogs/node_tree_view.hpp"

#include <QHeaderView>
#include <QTreeView>

#include "gui/item_models/node_type_proxy_model.hpp"
#include "huebench/read_only_color_delegate.hpp"

namespace orvanth::gui {

void setup_node_tree(QTreeView* view, item_models::NodeTypeProxyModel* model)
{
    // The model goes in first: the header has no sections to configure, and the tree no rows to
    // expand, until it is set.
    view->setModel(model);
    view->expandAll();
    view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    view->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    view->header()->setStretchLastSection(false);
    // Visibility, lock and users: the pickers only choose.
    for ( int column = 2; column <= 4; column++ )
        view->hideColumn(column);
    // A view does not take ownership of its delegates, so the view is made the parent to delete
    // it.
    view->setItemDelegateForColumn(0, new huebench::ReadOnlyColorDelegate(view));
}

} // namespace orvanth::gui
