/*
 * Lays out a palette's colours as a wrapping grid, paints them and turns clicks into selections
 * and signals. Cells are counted from 0 including the clear cell, while the public indices count
 * palette colours; cellRect() and indexAt() convert between the two and must stay inverse.
 * Selection changes pass through setSelected(), which keeps the index valid and signals only real
 * changes.
 */
#include "huebench/swatch.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "huebench/color_preview.hpp"

namespace huebench {

namespace {
constexpr int cell_spacing = 2;
} // namespace

Swatch::Swatch(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto repaint = [this] {
        // When the palette shrinks, the selection moves to the last colour, or to -1 once the
        // palette is empty.
        if ( selected_ >= palette_.count() )
            setSelected(palette_.count() - 1);
        updateGeometry();
        update();
    };
    connect(&palette_, &ColorPalette::colorAdded, this, repaint);
    connect(&palette_, &ColorPalette::colorRemoved, this, repaint);
    connect(&palette_, &ColorPalette::colorChanged, this, repaint);
}

void Swatch::setPalette(const ColorPalette& palette)
{
    // palette_ remains the same object, so the constructor's connections still hold.
    palette_ = palette;
    setSelected(-1);
    updateGeometry();
    update();
}

void Swatch::setSelected(int index)
{
    if ( index < -1 || index >= palette_.count() )
        index = -1;
    if ( index == selected_ )
        return;
    selected_ = index;
    update();
    Q_EMIT selectedChanged(selected_);
}

void Swatch::setColorSize(const QSize& size)
{
    color_size = size;
    updateGeometry();
    update();
}

void Swatch::setShowClearColor(bool show)
{
    show_clear = show;
    updateGeometry();
    update();
}

int Swatch::cell_count() const
{
    return palette_.count() + (show_clear ? 1 : 0);
}

int Swatch::columns_for(int width) const
{
    // The last column needs no gap after it, hence the added spacing: width 100 with 16 pixel
    // cells gives 102 / 18 = 5 columns. At least one keeps the divisions by the column count
    // valid.
    return std::max(1, (width + cell_spacing) / (color_size.width() + cell_spacing));
}

QRect Swatch::cellRect(int index) const
{
    // With the clear cell and 5 columns, index 5 is cell 6, at column 1 of row 1, so its corner is
    // (18, 18).
    const int cell = index + (show_clear ? 1 : 0);
    const int columns = columns_for(width());
    return QRect((cell % columns) * (color_size.width() + cell_spacing),
                 (cell / columns) * (color_size.height() + cell_spacing), color_size.width(), color_size.height());
}

int Swatch::indexAt(const QPoint& point) const
{
    // Integer division rounds towards zero, so a slightly negative point would otherwise land in
    // the first row or column.
    if ( point.x() < 0 || point.y() < 0 )
        return -2;
    const int columns = columns_for(width());
    const int column = point.x() / (color_size.width() + cell_spacing);
    const int row = point.y() / (color_size.height() + cell_spacing);
    // Without this, a point right of the last column would count as a cell of the next row.
    if ( column >= columns )
        return -2;
    const int cell = row * columns + column;
    if ( cell >= cell_count() )
        return -2;
    return cell - (show_clear ? 1 : 0);
}

int Swatch::heightForWidth(int width) const
{
    const int columns = columns_for(width);
    // Rounds up: 7 cells in 5 columns take 2 rows, 34 pixels at the default size.
    const int rows = std::max(1, (cell_count() + columns - 1) / columns);
    return rows * (color_size.height() + cell_spacing) - cell_spacing;
}

QSize Swatch::sizeHint() const
{
    const int columns = std::max(1, std::min(cell_count(), 8));
    return {columns * (color_size.width() + cell_spacing) - cell_spacing, heightForWidth(width())};
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if ( show_clear )
        ColorPreview::paintSwatch(painter, cellRect(-1), QColor());
    for ( int i = 0; i < palette_.count(); i++ )
        ColorPreview::paintSwatch(painter, cellRect(i), palette_.colorAt(i));
    if ( selected_ >= 0 )
    {
        // The class has its own palette(), so the widget's one has to be named in full.
        painter.setPen(QPen(QWidget::palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellRect(selected_).adjusted(1, 1, -1, -1));
    }
}

void Swatch::mousePressEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if ( index == -2 )
        return QWidget::mousePressEvent(event);
    if ( event->button() == Qt::LeftButton )
    {
        setSelected(index);
        Q_EMIT clicked(index, event->modifiers());
    }
    else if ( event->button() == Qt::RightButton )
    {
        Q_EMIT rightClicked(index, event->modifiers());
    }
    event->accept();
}

void Swatch::removeSelected()
{
    if ( selected_ < 0 )
        return;
    // Kept in a local because setSelected() overwrites selected_. Deselecting first means
    // listeners of selectedChanged still find the colour in the palette.
    const int index = selected_;
    setSelected(-1);
    palette_.eraseColor(index);
}

} // namespace huebench
