// The node menu on the layer and asset trees: for the row under the pointer, where the user asked.

#include <QAbstractProxyModel>

#include "gui/item_models/document_model_base.hpp"
#include "gui/window/node_menu.hpp"
#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

namespace {

/// The document node of a row of @p view, through whatever proxies it shows.
model::DocumentNode* node_of(QAbstractItemView* view, QModelIndex index)
{
    const QAbstractItemModel* model = view->model();
    while ( auto proxy = qobject_cast<const QAbstractProxyModel*>(model) )
    {
        index = proxy->mapToSource(index);
        model = proxy->sourceModel();
    }
    auto base = dynamic_cast<const item_models::DocumentModelBase*>(model);
    return base && index.isValid() ? base->node(index) : nullptr;
}

} // namespace

QMenu* OrvanthWindow::node_menu(model::DocumentNode* node, QWidget* parent)
{
    return node ? new NodeMenu(node, this, parent) : nullptr;
}

void OrvanthWindow::Private::init_node_menus()
{
    for ( QAbstractItemView* view : {static_cast<QAbstractItemView*>(view_document_node),
                                     static_cast<QAbstractItemView*>(view_assets)} )
    {
        QObject::connect(view, &QWidget::customContextMenuRequested, parent, [this, view](const QPoint& pos) {
            if ( auto node = node_of(view, view->indexAt(pos)) )
            {
                NodeMenu menu(node, parent, parent);
                menu.exec(view->viewport()->mapToGlobal(pos));
            }
        });
    }
}

} // namespace orvanth::gui
