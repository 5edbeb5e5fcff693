/*
 * Presents a document model without its first column and with compositions as leaves. Rows and
 * internal pointers are the same on both sides, so mapping an index only shifts its column by one
 * and needs no lookup table. Structure, headers and flags are answered from the source through
 * that shift, and dragged nodes are offered under an additional asset type.
 */
#include "gui/item_models/asset_proxy_model.hpp"

#include <QMimeData>

#include "gui/item_models/document_model_base.hpp"
#include "gui/item_models/node_drag_data.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"

namespace orvanth::gui::item_models {

namespace {

const QString asset_mime = QStringLiteral("application/x.orvanth-asset-uuid");

// Null for an invalid index or a source of another type. Callers pass the result to qobject_cast,
// which accepts null.
model::DocumentNode* source_node(const QAbstractItemModel* source, const QModelIndex& index)
{
    auto model = dynamic_cast<const DocumentModelBase*>(source);
    return model && index.isValid() ? model->node(index) : nullptr;
}

} // namespace

QModelIndex AssetProxyModel::mapToSource(const QModelIndex& proxy) const
{
    if ( !sourceModel() || !proxy.isValid() )
        return {};
    return createSourceIndex(proxy.row(), proxy.column() + 1, proxy.internalPointer());
}

QModelIndex AssetProxyModel::mapFromSource(const QModelIndex& source) const
{
    if ( !source.isValid() )
        return {};
    // Source columns 0 and 1 both land on proxy column 0, so an index in the hidden column still
    // leads to its row.
    return createIndex(source.row(), std::max(0, source.column() - 1), source.internalPointer());
}

QModelIndex AssetProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    // rowCount is 0 below a composition, so this check also refuses indexes for its children.
    if ( !sourceModel() || row < 0 || column < 0 || row >= rowCount(parent) )
        return {};
    return mapFromSource(sourceModel()->index(row, column + 1, mapToSource(parent)));
}

bool AssetProxyModel::shows_children(const QModelIndex& source_parent) const
{
    // Compositions are leaves here, so nothing at any depth below one shows.
    for ( QModelIndex above = source_parent; above.isValid(); above = above.parent() )
    {
        if ( qobject_cast<model::Composition*>(source_node(sourceModel(), above)) )
            return false;
    }
    return true;
}

int AssetProxyModel::rowCount(const QModelIndex& parent) const
{
    if ( !sourceModel() || parent.column() > 0 )
        return 0;
    QModelIndex source_parent = mapToSource(parent);
    if ( qobject_cast<model::Composition*>(source_node(sourceModel(), source_parent)) )
        return 0;
    // Mapping has moved the parent to source column 1 or beyond, while by Qt's convention children
    // hang from column 0.
    return sourceModel()->rowCount(source_parent.isValid() ? source_parent.siblingAtColumn(0) : source_parent);
}

int AssetProxyModel::columnCount(const QModelIndex& parent) const
{
    if ( !sourceModel() )
        return 0;
    return std::max(0, sourceModel()->columnCount(mapToSource(parent))) - 1;
}

QVariant AssetProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ( !sourceModel() )
        return {};
    // Only horizontal sections are columns and need the shift; row headers keep their number.
    return sourceModel()->headerData(orientation == Qt::Horizontal ? section + 1 : section, orientation, role);
}

Qt::ItemFlags AssetProxyModel::flags(const QModelIndex& index) const
{
    if ( !sourceModel() )
        return {};
    QModelIndex source = mapToSource(index);
    Qt::ItemFlags flags = sourceModel()->flags(source) & ~Qt::ItemIsDropEnabled;
    auto node = source_node(sourceModel(), source);
    // Compositions and bitmaps can be dragged whatever the source says. Drops are removed for
    // every index above.
    if ( qobject_cast<model::Composition*>(node) || qobject_cast<model::Bitmap*>(node) )
        flags |= Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    return flags;
}

QStringList AssetProxyModel::mimeTypes() const
{
    QStringList types = ProxyBase::mimeTypes();
    types << asset_mime;
    return types;
}

QMimeData* AssetProxyModel::mimeData(const QModelIndexList& indexes) const
{
    QMimeData* data = ProxyBase::mimeData(indexes);
    // The same bytes the base class stored for the nodes, repeated under the type that mimeTypes
    // adds. The base may return null, for instance when there are no indexes.
    if ( data )
        data->setData(asset_mime, data->data(node_mime_type()));
    return data;
}

} // namespace orvanth::gui::item_models
