/*
 * Keeps an ordered list of named gradients and offers it to Qt views as rows with a name and a
 * painted preview. Rows enter through setGradient(), views read them through data() and write back
 * through setData(), and a changed row is announced with dataChanged(). One edit mode for the
 * whole model decides which part of a row Qt::EditRole stands for, so data(), setData() and
 * flags() must agree on it.
 */
#include "huebench/gradient_list_model.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "huebench/color_preview.hpp"

namespace huebench {

void GradientListModel::setGradient(const QString& name, const QGradientStops& stops)
{
    const int row = indexFromName(name);
    if ( row != -1 )
    {
        gradients[row].stops = stops;
        Q_EMIT dataChanged(index(row), index(row));
        return;
    }
    // A new row goes last: with 3 entries the announced range is 3 to 3. Qt needs the push between
    // the begin and end calls, or views lose step with the row count.
    beginInsertRows({}, count(), count());
    gradients.push_back({name, stops});
    endInsertRows();
}

QGradientStops GradientListModel::gradientStops(int row) const
{
    return row >= 0 && row < count() ? gradients[row].stops : QGradientStops();
}

QString GradientListModel::nameFromIndex(int row) const
{
    return row >= 0 && row < count() ? gradients[row].name : QString();
}

int GradientListModel::indexFromName(const QString& name) const
{
    // The first of several equal names wins.
    for ( int i = 0; i < count(); i++ )
    {
        if ( gradients[i].name == name )
            return i;
    }
    return -1;
}

int GradientListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant GradientListModel::data(const QModelIndex& index, int role) const
{
    if ( !index.isValid() || index.row() >= count() )
        return {};
    const Entry& entry = gradients[index.row()];
    switch ( role )
    {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Editors get the stops only in EditGradient; in the other modes Qt::EditRole gives
            // the name.
            return edit_mode == EditGradient && role == Qt::EditRole ? QVariant::fromValue(entry.stops)
                                                                     : QVariant(entry.name);
        case Qt::DecorationRole:
        {
            QPixmap preview(icon_size);
            preview.fill(Qt::transparent);
            QPainter painter(&preview);
            ColorPreview::paintSwatch(painter, preview.rect(), QColor(0, 0, 0, 0));
            // The gradient spans the icon's width in pixels, 0 to 48 at the default size.
            QLinearGradient gradient(0, 0, icon_size.width(), 0);
            gradient.setStops(entry.stops);
            painter.fillRect(preview.rect(), gradient);
            return preview;
        }
        case Qt::ToolTipRole:
            return entry.name;
    }
    return {};
}

bool GradientListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if ( !index.isValid() || index.row() >= count() || role != Qt::EditRole )
        return false;
    if ( edit_mode == EditName )
        gradients[index.row()].name = value.toString();
    else if ( edit_mode == EditGradient && value.canConvert<QGradientStops>() )
        gradients[index.row()].stops = value.value<QGradientStops>();
    else
        return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags GradientListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if ( index.isValid() && edit_mode != EditNone )
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace huebench
