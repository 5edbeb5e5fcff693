#include "gui/widgets/layer_view.hpp"

#include <QHeaderView>
#include <QMouseEvent>

#include "gui/item_models/comp_filter_model.hpp"
#include "gui/item_models/document_model_base.hpp"
#include "gui/item_models/document_node_model.hpp"
#include "gui/item_models/row_ranges.hpp"
#include "gui/widgets/node_toggles.hpp"
#include "huebench/color_delegate.hpp"
#include "model/assets/composition.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui {

class LayerView::Private
{
public:
    item_models::DocumentModelBase* base_model = nullptr;
    item_models::CompFilterModel proxy;
    huebench::ColorDelegate color_delegate;
};

LayerView::LayerView(QWidget* parent) : CustomTreeView(parent), d(std::make_unique<Private>())
{
    header()->setStretchLastSection(false);
    setHeaderHidden(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    // Every row is one line with icons of one size. Without this, placing a row (as
    // selecting it does) asks every row above it for its size, with all its icons.
    setUniformRowHeights(true);
}

LayerView::~LayerView()
{
    // The view lets go of the proxy and the delegate before they go with the private state.
    setModel(nullptr);
}

void LayerView::set_base_model(item_models::DocumentModelBase* model)
{
    d->base_model = model;
    d->proxy.setSourceModel(model);
    setModel(&d->proxy);
    using Column = item_models::DocumentNodeModel::Column;
    header()->setSectionResizeMode(Column::ColumnName, QHeaderView::Stretch);
    header()->setSectionResizeMode(Column::ColumnColor, QHeaderView::ResizeToContents);
    setItemDelegateForColumn(Column::ColumnColor, &d->color_delegate);
    header()->hideSection(Column::ColumnUsers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &LayerView::on_current_node_changed);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &LayerView::on_selection_changed);
}

void LayerView::set_composition(model::Composition* composition)
{
    d->proxy.set_composition(composition);
    // The composition's own row is always open: its layers are what this view is for.
    expand(d->proxy.index(0, 0));
}

model::Composition* LayerView::composition() const
{
    return d->proxy.composition();
}

model::VisualNode* LayerView::node(const QModelIndex& index) const
{
    if ( !d->base_model || !index.isValid() )
        return nullptr;
    return d->base_model->visual_node(d->proxy.mapToSource(index));
}

model::VisualNode* LayerView::current_node() const
{
    return node(currentIndex());
}

QModelIndex LayerView::view_index(model::DocumentNode* node) const
{
    if ( !d->base_model || !node )
        return {};
    return d->proxy.mapFromSource(d->base_model->node_index(node));
}

void LayerView::set_current_node(model::DocumentNode* node)
{
    // Only the current row moves: a view-level setCurrentIndex would replace a
    // selection of several rows with this one.
    if ( selectionModel() )
        selectionModel()->setCurrentIndex(view_index(node), QItemSelectionModel::NoUpdate);
}

void LayerView::replace_selection(model::VisualNode* node)
{
    selectionModel()->select(view_index(node), QItemSelectionModel::ClearAndSelect);
}

void LayerView::update_selection(const std::vector<model::VisualNode*>& selected,
                                 const std::vector<model::VisualNode*>& deselected)
{
    if ( !selectionModel() )
        return;
    auto rows = [this](const std::vector<model::VisualNode*>& nodes) {
        std::vector<QModelIndex> indexes;
        indexes.reserve(nodes.size());
        for ( auto node : nodes )
            indexes.push_back(view_index(node));
        return item_models::row_ranges(std::move(indexes));
    };
    // One change each way: a thousand selected nodes then cost one signal, not a thousand.
    const auto flags = QItemSelectionModel::Rows;
    if ( !deselected.empty() )
        selectionModel()->select(rows(deselected), flags | QItemSelectionModel::Deselect);
    if ( !selected.empty() )
        selectionModel()->select(rows(selected), flags | QItemSelectionModel::Select);
}

void LayerView::on_current_node_changed(const QModelIndex& current)
{
    Q_EMIT current_node_changed(node(current));
}

void LayerView::on_selection_changed(const QItemSelection& selected, const QItemSelection& deselected)
{
    auto nodes = [this](const QItemSelection& selection) {
        std::vector<model::VisualNode*> found;
        // One entry per row, however many of its cells the selection holds.
        for ( const QModelIndex& index : selection.indexes() )
        {
            if ( index.column() != 0 )
                continue;
            if ( auto visual = node(index) )
                found.push_back(visual);
        }
        return found;
    };
    std::vector<model::VisualNode*> deselected_nodes = nodes(deselected);
    std::vector<model::VisualNode*> selected_nodes = nodes(selected);
    Q_EMIT selection_changed(selected_nodes, deselected_nodes);
}

void LayerView::mouseReleaseEvent(QMouseEvent* event)
{
    if ( event->button() == Qt::RightButton )
    {
        CustomTreeView::mouseReleaseEvent(event);
        return;
    }
    QTreeView::mouseReleaseEvent(event);
    if ( event->button() != Qt::LeftButton )
        return;

    QModelIndex index = indexAt(event->position().toPoint());
    model::VisualNode* visual = node(index);
    if ( !visual )
        return;
    using Column = item_models::DocumentNodeModel::Column;
    if ( index.column() == Column::ColumnLocked )
        toggle_flag(visual, visual->locked);
    else if ( index.column() == Column::ColumnVisible )
        toggle_flag(visual, visual->visible);
}

} // namespace orvanth::gui
