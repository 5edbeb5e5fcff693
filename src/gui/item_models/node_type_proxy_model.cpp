/*
 * Filters the document tree by node class and decides which of the remaining rows can be chosen.
 * Two class lists drive it: filterAcceptsRow keeps a row that matches either of them, while flags
 * lets only the allowed list grant selection. The excluded nodes affect flags alone, so their rows
 * stay in place. Lookups go through the source model, from a proxy index to a source index to a
 * node.
 */
#include "gui/item_models/node_type_proxy_model.hpp"

#include <algorithm>

#include "gui/item_models/document_node_model.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::gui::item_models {

NodeTypeProxyModel::NodeTypeProxyModel(DocumentNodeModel* model)
    : source(model),
      shown{&model::Group::staticMetaObject, &model::Composition::staticMetaObject,
            &model::Assets::staticMetaObject, &model::CompositionList::staticMetaObject}
{
    setSourceModel(model);
}

void NodeTypeProxyModel::allow_type(const QMetaObject* meta)
{
    // While this list is empty, flags lets every row that is not excluded be selected; the first
    // class added narrows that to matching rows.
    allowed.push_back(meta);
    invalidateFilter();
}

void NodeTypeProxyModel::set_excluded(std::vector<model::DocumentNode*> nodes)
{
    excluded_nodes = std::move(nodes);
    // Exclusion changes flags and not the set of rows, so nothing is filtered again. An empty
    // model has no last row to name and sends no signal.
    if ( rowCount() > 0 )
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool NodeTypeProxyModel::excluded(const model::DocumentNode* node) const
{
    // The walk starts at the node itself, so an excluded node counts as well as whatever lies
    // below it.
    for ( const model::DocumentNode* walk = node; walk; walk = walk->docnode_parent() )
        if ( std::find(excluded_nodes.begin(), excluded_nodes.end(), walk) != excluded_nodes.end() )
            return true;
    return false;
}

bool NodeTypeProxyModel::matches(const model::DocumentNode* node, const std::vector<const QMetaObject*>& types)
{
    for ( const QMetaObject* type : types )
        if ( node->metaObject()->inherits(type) )
            return true;
    return false;
}

bool NodeTypeProxyModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    model::DocumentNode* node = source->node(source->index(source_row, 0, source_parent));
    if ( !node )
        return false;
    // The proxy drops everything below a rejected row, so the containers in the shown list must
    // pass for allowed nodes inside them to be reachable.
    return matches(node, shown) || matches(node, allowed);
}

Qt::ItemFlags NodeTypeProxyModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = source->flags(mapToSource(index));
    flags &= ~(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    model::DocumentNode* found = node(index);
    // Exclusion is tested first: an excluded row is greyed out even when its class is allowed.
    if ( found && excluded(found) )
        return flags & ~Qt::ItemIsEnabled;
    if ( found && (allowed.empty() || matches(found, allowed)) )
        flags |= Qt::ItemIsSelectable;
    return flags;
}

model::DocumentNode* NodeTypeProxyModel::node(const QModelIndex& index) const
{
    if ( !index.isValid() )
        return nullptr;
    return source->node(mapToSource(index));
}

QModelIndex NodeTypeProxyModel::node_index(model::DocumentNode* node) const
{
    return node ? find(node, {}) : QModelIndex();
}

QModelIndex NodeTypeProxyModel::find(model::DocumentNode* target, const QModelIndex& parent) const
{
    // Depth first through this model's own rows, so a node that the filter hides is never met and
    // the result is invalid.
    for ( int row = 0; row < rowCount(parent); row++ )
    {
        QModelIndex index = this->index(row, 0, parent);
        if ( node(index) == target )
            return index;
        QModelIndex below = find(target, index);
        if ( below.isValid() )
            return below;
    }
    return {};
}

} // namespace orvanth::gui::item_models
