/*
 * Draws item view cells that hold a colour as a swatch on the style's normal cell background, and
 * leaves other cells to the standard delegate. The test in holds_color() steers both paint() and
 * sizeHint(), so a cell is measured and drawn the same way. paintItem() takes any brush and
 * doesn't look at the cell's type, so it also serves gradients.
 */
#include "huebench/read_only_color_delegate.hpp"

#include <QApplication>
#include <QPainter>

#include "huebench/color_preview.hpp"

namespace huebench {

namespace {
// Gap between the cell border and the swatch, in pixels.
constexpr int swatch_margin = 2;
} // namespace

ReadOnlyColorDelegate::ReadOnlyColorDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

bool ReadOnlyColorDelegate::holds_color(const QModelIndex& index)
{
    // Compares the exact stored type: a string such as "red" could convert to a colour but is
    // still shown as text.
    return index.data(Qt::EditRole).metaType().id() == QMetaType::QColor;
}

void ReadOnlyColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if ( !holds_color(index) )
    {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    paintItem(painter, option, index, index.data(Qt::EditRole).value<QColor>());
}

void ReadOnlyColorDelegate::paintItem(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index, const QBrush& brush) const
{
    // The background and selection come from the style; the text would only repeat the colour.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Cleared only after initStyleOption(), which fills them from the model.
    opt.text.clear();
    opt.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect area = option.rect.adjusted(swatch_margin, swatch_margin, -swatch_margin, -swatch_margin);
    painter->save();
    if ( brush.style() == Qt::SolidPattern )
    {
        ColorPreview::paintSwatch(*painter, area, brush.color());
    }
    else
    {
        // A pattern or gradient has no single colour, so a fully transparent swatch goes
        // underneath and the brush is filled over it.
        ColorPreview::paintSwatch(*painter, area, QColor(0, 0, 0, 0));
        painter->fillRect(area, brush);
    }
    painter->restore();
}

QSize ReadOnlyColorDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if ( holds_color(index) )
        return swatch_size;
    return QStyledItemDelegate::sizeHint(option, index);
}

} // namespace huebench
