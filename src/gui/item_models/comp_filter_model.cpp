/*
 * Narrows a document model to the subtree of one composition, whose row becomes the single
 * top-level row. Indexes cross the proxy with their internal id unchanged; only the composition's
 * own row number is rewritten, between 0 and its place in the source. The source model has to be
 * set before set_composition(), which looks up the persistent index that the mappings rest on.
 * Once the source resets or drops that row, the index turns invalid and the proxy has no rows
 * until the next set_composition().
 */
#include "gui/item_models/comp_filter_model.hpp"

#include "gui/item_models/document_model_base.hpp"
#include "model/assets/composition.hpp"

namespace orvanth::gui::item_models {

CompFilterModel::CompFilterModel() = default;

void CompFilterModel::set_composition(model::Composition* composition)
{
    auto source = dynamic_cast<DocumentModelBase*>(sourceModel());
    if ( !source )
        return;
    comp = composition;
    beginResetModel();
    root = source->node_index(composition);
    // root_id is not cleared when the row later vanishes from the source, so root_valid() tests
    // root and not the id.
    root_id = root.isValid() ? root.internalId() : 0;
    endResetModel();
    Q_EMIT composition_changed(composition);
}

// Can be non-null while the proxy is empty: the pointer is stored even when the source has no row
// for it.
model::Composition* CompFilterModel::composition() const
{
    return comp;
}

quintptr CompFilterModel::get_root_id() const
{
    return root_id;
}

bool CompFilterModel::root_valid() const
{
    return sourceModel() && root.isValid();
}

QModelIndex CompFilterModel::mapToSource(const QModelIndex& proxy) const
{
    if ( !root_valid() || !proxy.isValid() )
        return {};
    // A composition at source row 2 is row 0 here, so its index goes back as row 2. Rows below it
    // have the same number on both sides.
    int row = proxy.internalId() == root_id ? root.row() : proxy.row();
    return createSourceIndex(row, proxy.column(), reinterpret_cast<void*>(proxy.internalId()));
}

QModelIndex CompFilterModel::map_shown(const QModelIndex& source) const
{
    if ( !source.isValid() )
        return {};
    return createIndex(source.internalId() == root_id ? 0 : source.row(), source.column(), source.internalId());
}

QModelIndex CompFilterModel::mapFromSource(const QModelIndex& source) const
{
    // A row of another composition has no place here.
    if ( !root_valid() || !shows(source) )
        return {};
    return map_shown(source);
}

bool CompFilterModel::shows(const QModelIndex& source) const
{
    if ( !root_valid() )
        return false;
    return static_cast<const DocumentModelBase*>(sourceModel())->lies_within(source, root_id);
}

bool CompFilterModel::shows_children(const QModelIndex& source_parent) const
{
    return source_parent.isValid() && shows(source_parent);
}

bool CompFilterModel::shown_rows(Change change, const QModelIndex& source_parent, int first, int last,
                                 Rows& rows) const
{
    // Removing the composition itself takes away the top row.
    if ( change == Change::Remove && root_valid() && source_parent == root.parent() && first <= root.row()
         && root.row() <= last )
    {
        rows = {QModelIndex(), 0, 0};
        return true;
    }
    if ( !shows_children(source_parent) )
        return false;
    // Child rows hang off column 0, so the announced parent is moved there whatever column came
    // in.
    rows = {map_shown(source_parent.siblingAtColumn(0)), first, last};
    return true;
}

QModelIndex CompFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    if ( !root_valid() || row < 0 || column < 0 )
        return {};
    if ( parent.isValid() )
        return map_shown(sourceModel()->index(row, column, mapToSource(parent)));
    if ( row != 0 )
        return {};
    return map_shown(QModelIndex(root).siblingAtColumn(column));
}

QModelIndex CompFilterModel::parent(const QModelIndex& index) const
{
    if ( !root_valid() || !index.isValid() || index.internalId() == root_id )
        return {};
    // For a direct child of the composition the source answers with, say, row 2, which map_shown()
    // turns into row 0.
    return map_shown(sourceModel()->parent(mapToSource(index)));
}

int CompFilterModel::rowCount(const QModelIndex& parent) const
{
    if ( !root_valid() )
        return 0;
    if ( !parent.isValid() )
        return 1;
    return sourceModel()->rowCount(mapToSource(parent));
}

int CompFilterModel::columnCount(const QModelIndex& parent) const
{
    if ( !sourceModel() )
        return 0;
    // The top row has the columns of the composition's row in the source.
    return sourceModel()->columnCount(parent.isValid() ? mapToSource(parent) : QModelIndex(root.parent()));
}

} // namespace orvanth::gui::item_models
