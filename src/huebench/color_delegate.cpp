#include "huebench/color_delegate.hpp"

#include <QTimer>

#include "huebench/color_selector.hpp"

namespace huebench {

ColorDelegate::ColorDelegate(QObject* parent)
    : ReadOnlyColorDelegate(parent)
{
}

QWidget* ColorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if ( !holds_color(index) )
        return QStyledItemDelegate::createEditor(parent, option, index);

    auto editor = new ColorSelector(parent);
    auto self = const_cast<ColorDelegate*>(this);
    // A picked colour ends the edit at once; the selector stays in the cell only while the dialog is open.
    connect(editor, &ColorPreview::colorChanged, self, [self, editor]{
        Q_EMIT self->commitData(editor);
        Q_EMIT self->closeEditor(editor);
    });
    connect(editor, &ColorSelector::dialogRejected, self, [self, editor]{
        Q_EMIT self->closeEditor(editor);
    });
    // Starting an edit should show the dialog, not a second swatch to click.
    QTimer::singleShot(0, editor, &ColorSelector::showDialog);
    return editor;
}

void ColorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if ( auto selector = qobject_cast<ColorSelector*>(editor) )
    {
        QSignalBlocker block(selector);
        selector->setColor(index.data(Qt::EditRole).value<QColor>());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ColorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if ( auto selector = qobject_cast<ColorSelector*>(editor) )
    {
        model->setData(index, selector->color(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void ColorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const
{
    editor->setGeometry(option.rect);
}

} // namespace huebench
