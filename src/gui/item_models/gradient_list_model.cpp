/*
 * Lists a document's gradients as an editable table of preview, name and number of users. Rows are
 * in the order of the gradient list, with no reversal. set_defs() subscribes to the list and to
 * each gradient in it: list signals become row announcements, and gradient signals become
 * dataChanged for one cell. Edits go to the gradient's properties as undoable changes and come
 * back to the views through those same signals.
 */
#include "gui/item_models/gradient_list_model.hpp"

#include <QBrush>
#include <QLinearGradient>

#include "model/assets/assets.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"

namespace orvanth::gui::item_models {

namespace {
/// Room for a readable preview of the stops.
constexpr QSize preview_size{128, 32};
} // namespace

GradientListModel::GradientListModel() = default;

model::Assets* GradientListModel::defs() const
{
    return assets;
}

// Swaps the asset store inside a model reset. The old list and its gradients are disconnected
// first; otherwise their signals would go on announcing rows that belong to a list no longer
// shown.
void GradientListModel::set_defs(model::Assets* new_assets)
{
    beginResetModel();
    if ( assets )
    {
        disconnect(assets->gradient_colors.get(), nullptr, this, nullptr);
        for ( const auto& gradient : assets->gradient_colors->values )
            disconnect(gradient.get(), nullptr, this, nullptr);
    }
    assets = new_assets;
    if ( assets )
    {
        auto list = assets->gradient_colors.get();
        connect(list, &model::DocumentNode::docnode_child_add_begin, this, &GradientListModel::on_add_begin);
        connect(list, &model::DocumentNode::docnode_child_add_end, this, &GradientListModel::on_add_end);
        connect(list, &model::DocumentNode::docnode_child_remove_begin, this, &GradientListModel::on_remove_begin);
        connect(list, &model::DocumentNode::docnode_child_remove_end, this, &GradientListModel::on_remove_end);
        connect(list, &model::DocumentNode::docnode_child_move_begin, this, &GradientListModel::on_move_begin);
        connect(list, &model::DocumentNode::docnode_child_move_end, this, &GradientListModel::on_move_end);
        for ( const auto& gradient : list->values )
            connect_gradient(gradient.get());
    }
    endResetModel();
}

// Each signal refreshes just the cell it affects, with the roles that data() answers from the
// changed value.
void GradientListModel::connect_gradient(model::GradientColors* gradient)
{
    connect(gradient, &model::DocumentNode::name_changed, this,
            [this, gradient] { cell_changed(gradient, NameColumn, {Qt::DisplayRole, Qt::EditRole}); });
    connect(gradient, &model::GradientColors::colors_changed, this,
            [this, gradient] { cell_changed(gradient, GradientColumn, {Qt::DisplayRole, Qt::EditRole}); });
    connect(gradient, &model::DocumentNode::users_changed, this,
            [this, gradient] { cell_changed(gradient, UsersColumn, {Qt::DisplayRole}); });
}

void GradientListModel::cell_changed(model::GradientColors* gradient, int column, const QList<int>& roles)
{
    // Looked up on every change, since the row shifts as other gradients come and go. A gradient
    // no longer in the list gives an invalid index and nothing is emitted.
    const QModelIndex row = gradient_to_index(gradient);
    if ( !row.isValid() )
        return;
    const QModelIndex cell = index(row.row(), column);
    Q_EMIT dataChanged(cell, cell, roles);
}

int GradientListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: cells have no children, so any valid parent has zero rows, and zero columns
    // below.
    if ( parent.isValid() || !assets )
        return 0;
    return assets->gradient_colors->values.size();
}

int GradientListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

// Bounds the row by the current list, so an index kept from a longer list gives null and not an
// access past the end.
model::GradientColors* GradientListModel::gradient(const QModelIndex& index) const
{
    if ( !assets || !index.isValid() || index.row() >= rowCount() )
        return nullptr;
    return assets->gradient_colors->values[index.row()];
}

QModelIndex GradientListModel::gradient_to_index(model::GradientColors* gradient) const
{
    if ( !assets || !gradient )
        return {};
    const int row = assets->gradient_colors->values.position_of(gradient);
    if ( row < 0 )
        return {};
    // Refers to the first column; callers that need another cell take the row from it, as
    // cell_changed() does.
    return index(row, 0);
}

QVariant GradientListModel::data(const QModelIndex& index, int role) const
{
    model::GradientColors* gradient = this->gradient(index);
    if ( !gradient )
        return {};
    switch ( index.column() )
    {
        case GradientColumn:
            // Only as edit data: views and testers expect display data to be text.
            if ( role == Qt::EditRole )
            {
                // A horizontal gradient of unit length. Only the stops carry information:
                // setData() reads them back and ignores the geometry.
                QLinearGradient brush(0, 0, 1, 0);
                brush.setStops(gradient->colors.get());
                return QBrush(brush);
            }
            if ( role == Qt::SizeHintRole )
                return preview_size;
            break;
        case NameColumn:
            if ( role == Qt::DisplayRole )
                return gradient->object_name();
            if ( role == Qt::EditRole )
                return gradient->name.get();
            break;
        case UsersColumn:
            if ( role == Qt::DisplayRole )
                return int(gradient->users().size());
            break;
    }
    return {};
}

bool GradientListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    model::GradientColors* gradient = this->gradient(index);
    if ( !gradient || role != Qt::EditRole )
        return false;
    // The result tells whether the property took the value. No dataChanged is sent from here, as
    // name_changed and colors_changed lead to cell_changed().
    if ( index.column() == NameColumn )
        return gradient->name.set_undoable(value, true);
    if ( index.column() == GradientColumn && value.canConvert<QBrush>() )
    {
        const QGradient* stops = value.value<QBrush>().gradient();
        // A brush of a plain colour or pattern has no gradient, so setting one is refused and the
        // old stops stay.
        if ( !stops )
            return false;
        return gradient->colors.set_undoable(QVariant::fromValue(stops->stops()), true);
    }
    return false;
}

Qt::ItemFlags GradientListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The user count is computed from the document, so it is the one column without editing.
    if ( index.isValid() && index.column() != UsersColumn )
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant GradientListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ( orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole) )
        return {};
    switch ( section )
    {
        case GradientColumn:
            return tr("Gradient");
        case NameColumn:
            return tr("Name");
        case UsersColumn:
            // The column is headed by a bare sign to stay narrow, and the tooltip spells it out.
            return role == Qt::DisplayRole ? tr("#") : tr("Number of users");
    }
    return {};
}

void GradientListModel::on_add_begin(int row)
{
    beginInsertRows({}, row, row);
}

void GradientListModel::on_add_end(model::DocumentNode* node)
{
    // Connected before the insertion ends, so the new row is already followed when views first
    // read it. endInsertRows() runs for any node type because on_add_begin() has already opened
    // the insertion.
    if ( auto gradient = qobject_cast<model::GradientColors*>(node) )
        connect_gradient(gradient);
    endInsertRows();
}

void GradientListModel::on_remove_begin(int row)
{
    beginRemoveRows({}, row, row);
}

void GradientListModel::on_remove_end(model::DocumentNode* node)
{
    // Drops all of the gradient's connections to this model, so a removed gradient that lives on,
    // for instance in the undo history, no longer calls in. If it returns, on_add_end() connects
    // it again.
    disconnect(node, nullptr, this, nullptr);
    endRemoveRows();
}

void GradientListModel::on_move_begin(int from, int to)
{
    // Qt counts the destination before the row is taken out: moving row 1 to row 3 is announced as
    // 4, while moving row 3 to row 1 is announced as 1.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
}

void GradientListModel::on_move_end(model::DocumentNode*, int, int)
{
    endMoveRows();
}

} // namespace orvanth::gui::item_models
