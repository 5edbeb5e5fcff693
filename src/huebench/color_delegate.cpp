#include "huebench/color_delegate.hpp"

#include <QApplication>
#include <QPainter>
#include <QTimer>

#include "huebench/color_selector.hpp"

namespace huebench {

namespace {
// Gap between the cell border and the swatch, in pixels.
constexpr int swatch_margin = 2;
constexpr QSize swatch_size{48, 20};
} // namespace

ColorDelegate::ColorDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

bool ColorDelegate::holds_color(const QModelIndex& index)
{
    return index.data(Qt::EditRole).metaType().id() == QMetaType::QColor;
}

void ColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if ( !holds_color(index) )
    {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The background and selection come from the style; the text would only repeat the colour.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    ColorPreview::paintSwatch(
        *painter,
        option.rect.adjusted(swatch_margin, swatch_margin, -swatch_margin, -swatch_margin),
        index.data(Qt::EditRole).value<QColor>()
    );
    painter->restore();
}

QSize ColorDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if ( holds_color(index) )
        return swatch_size;
    return QStyledItemDelegate::sizeHint(option, index);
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
