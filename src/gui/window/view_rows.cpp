/*
 * Translates between document nodes and rows of an item view whose model may sit behind several
 * proxies. Both directions first collect the proxy chain down to the node model; index_of() then
 * maps an index outwards through it, and node_at() maps one inwards. nodes_in() and
 * update_selection() build on these two. Nothing is kept between calls, so a changed proxy chain
 * is picked up by the next lookup.
 */
#include "gui/window/view_rows.hpp"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QItemSelection>

#include "gui/item_models/document_model_base.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui::view_rows {

namespace {

/// The proxies from the view's model down to the node model, the outermost first.
std::vector<const QAbstractProxyModel*> proxies(const QAbstractItemModel* model,
                                                const item_models::DocumentModelBase*& base)
{
    std::vector<const QAbstractProxyModel*> chain;
    base = nullptr;
    // A proxy without a source, or a model of neither kind, ends the walk with base still null,
    // which the callers take as "no nodes here".
    while ( model )
    {
        if ( auto found = dynamic_cast<const item_models::DocumentModelBase*>(model) )
        {
            base = found;
            break;
        }
        auto proxy = qobject_cast<const QAbstractProxyModel*>(model);
        if ( !proxy )
            break;
        chain.push_back(proxy);
        model = proxy->sourceModel();
    }
    return chain;
}

} // namespace

QModelIndex index_of(const QAbstractItemView* view, model::DocumentNode* node)
{
    if ( !node )
        return {};
    const item_models::DocumentModelBase* base = nullptr;
    auto chain = proxies(view->model(), base);
    if ( !base )
        return {};
    QModelIndex index = base->node_index(node);
    // The chain is outermost first, so mapping outwards runs it backwards. A proxy that filters
    // the row out gives an invalid index, which ends the loop.
    for ( auto it = chain.rbegin(); it != chain.rend() && index.isValid(); ++it )
        index = (*it)->mapFromSource(index);
    return index.isValid() ? index.siblingAtColumn(0) : QModelIndex();
}

model::VisualNode* node_at(const QAbstractItemView* view, const QModelIndex& index)
{
    const item_models::DocumentModelBase* base = nullptr;
    auto chain = proxies(view->model(), base);
    if ( !base )
        return nullptr;
    QModelIndex source = index;
    for ( auto proxy : chain )
        source = proxy->mapToSource(source);
    return source.isValid() ? base->visual_node(source) : nullptr;
}

std::vector<model::VisualNode*> nodes_in(const QAbstractItemView* view, const QItemSelection& selection)
{
    std::vector<model::VisualNode*> nodes;
    // indexes() lists cells, not rows: a row selected across three columns would yield its node
    // three times without the column test.
    for ( const QModelIndex& index : selection.indexes() )
        if ( index.column() == 0 )
            if ( auto node = node_at(view, index) )
                nodes.push_back(node);
    return nodes;
}

void update_selection(QAbstractItemView* view, const std::vector<model::VisualNode*>& selected,
                      const std::vector<model::VisualNode*>& deselected)
{
    auto selection = view->selectionModel();
    if ( !selection )
        return;
    // One change for the whole list: a thousand selected nodes then cost one signal.
    auto gather = [view](const std::vector<model::VisualNode*>& nodes) {
        QItemSelection rows;
        for ( auto node : nodes )
        {
            QModelIndex index = index_of(view, node);
            if ( index.isValid() )
                rows.select(index, index);
        }
        return rows;
    };
    // Deselecting goes first, so a node in both lists ends up selected. The Rows flag widens the
    // column 0 index to its whole row.
    if ( !deselected.empty() )
        selection->select(gather(deselected), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if ( !selected.empty() )
        selection->select(gather(selected), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace orvanth::gui::view_rows
