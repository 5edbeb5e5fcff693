/*
 * Shows and edits gradients held in item view cells, and leaves other cells to
 * ReadOnlyColorDelegate. stops_of is the shared test: an empty result means no gradient, and
 * painting and editor creation both branch on it. The view calls createEditor first, then
 * setEditorData to load the stops and setModelData to write them back; these two go by the
 * editor's type, since the base class may have made it.
 */
#include "huebench/gradient_delegate.hpp"

#include <QBrush>
#include <QLinearGradient>

#include "huebench/gradient_editor.hpp"

namespace huebench {

GradientDelegate::GradientDelegate(QObject* parent) : ReadOnlyColorDelegate(parent) {}

QGradientStops GradientDelegate::stops_of(const QVariant& value)
{
    if ( value.metaType() == QMetaType::fromType<QGradientStops>() )
        return value.value<QGradientStops>();
    if ( value.metaType() == QMetaType::fromType<QBrush>() )
    {
        // A plain brush has no gradient and falls through to the empty list. The pointer outlives
        // the temporary brush because value shares its data.
        if ( const QGradient* gradient = value.value<QBrush>().gradient() )
            return gradient->stops();
    }
    return {};
}

void GradientDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Models give gradients as edit data, keeping display data for text.
    QGradientStops stops = stops_of(index.data(Qt::DisplayRole));
    if ( stops.empty() )
        stops = stops_of(index.data(Qt::EditRole));
    if ( stops.empty() )
        return ReadOnlyColorDelegate::paint(painter, option, index);
    QLinearGradient gradient(0, 0, 1, 0);
    // Coordinates from 0 to 1 are then fractions of the filled shape, so the gradient stretches
    // over it.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setStops(stops);
    paintItem(painter, option, index, gradient);
}

QWidget* GradientDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // Edit data alone counts here, as setEditorData loads from that role; a gradient given just as
    // display data is painted but left to the base class for editing.
    if ( stops_of(index.data(Qt::EditRole)).empty() )
        return ReadOnlyColorDelegate::createEditor(parent, option, index);
    return new GradientEditor(Qt::Horizontal, parent);
}

void GradientDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if ( auto gradient = qobject_cast<GradientEditor*>(editor) )
        gradient->setStops(stops_of(index.data(Qt::EditRole)));
    else
        ReadOnlyColorDelegate::setEditorData(editor, index);
}

void GradientDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto gradient = qobject_cast<GradientEditor*>(editor);
    if ( !gradient )
        return ReadOnlyColorDelegate::setModelData(editor, model, index);
    // Written back in the form the cell holds.
    if ( index.data(Qt::EditRole).metaType() == QMetaType::fromType<QBrush>() )
    {
        QLinearGradient brush(0, 0, 1, 0);
        brush.setStops(gradient->stops());
        model->setData(index, QBrush(brush), Qt::EditRole);
    }
    else
    {
        model->setData(index, QVariant::fromValue(gradient->stops()), Qt::EditRole);
    }
}

void GradientDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

} // namespace huebench
