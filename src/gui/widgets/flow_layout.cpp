#include "gui/widgets/flow_layout.hpp"

#include <algorithm>
#include <cmath>

#include <QWidget>

namespace orvanth::gui {

namespace {

int ceil_div(int a, int b)
{
    return (a + b - 1) / b;
}

/// The height the items want at width @p width: what items with a height for their
/// width ask for (a tool button stays square), else @p width. Zero for none of them.
int wanted_height(const std::vector<QLayoutItem*>& items, int width, bool only_height_for_width)
{
    int height = 0;
    for ( auto item : items )
    {
        if ( item->hasHeightForWidth() )
            height = std::max(height, item->heightForWidth(width));
        else if ( !only_height_for_width )
            height = std::max(height, width);
    }
    return height;
}

} // namespace

FlowLayout::FlowLayout(int items_per_row, int min_item_width, int max_item_width, QWidget* parent)
    : QLayout(parent), min_item_width(min_item_width), max_item_width(max_item_width), items_per_row(items_per_row)
{
}

FlowLayout::~FlowLayout()
{
    for ( auto item : items )
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items.push_back(item);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return QLayout::expandingDirections();
}

QSize FlowLayout::minimumSize() const
{
    QSize size(-1, -1);
    for ( auto item : items )
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    size += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    // Parents that do not ask for a height for their width (a dock) would squeeze the
    // rows: the rows the last width laid out are the least height.
    if ( hasHeightForWidth() && laid_out_width >= 0 )
        size.setHeight(std::max(size.height(), heightForWidth(laid_out_width)));
    return size;
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // The least height follows this width from now on; the buttons, resized by the
    // pass, ask their parent to lay out again, which reads it.
    laid_out_width = rect.width();
    do_layout(rect, false);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    if ( index < 0 || index >= int(items.size()) )
        return nullptr;
    return items[index];
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if ( index < 0 || index >= int(items.size()) )
        return nullptr;
    QLayoutItem* item = items[index];
    items.erase(items.begin() + index);
    return item;
}

int FlowLayout::count() const
{
    return int(items.size());
}

bool FlowLayout::hasHeightForWidth() const
{
    return orientation == Qt::Horizontal;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int grid = const_cast<FlowLayout*>(this)->do_layout(QRect(0, 0, width, 0), true).height();
    return grid + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const
{
    if ( contents_size.width() < 0 || contents_size.height() < 0 )
        return minimumSize();
    const QMargins margins = contentsMargins();
    return contents_size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::set_fixed_item_size(const QSize& size)
{
    fixed_item_size = size;
    invalidate();
}

void FlowLayout::set_orientation(Qt::Orientation orientation)
{
    this->orientation = orientation;
    invalidate();
}

QSize FlowLayout::do_layout(const QRect& rect, bool test_only)
{
    const int n = count();
    if ( n == 0 )
        return {0, 0};

    const QMargins margins = contentsMargins();
    const int left = rect.x() + margins.left();
    const int top = rect.y() + margins.top();
    const int avail_w = rect.width() - margins.left() - margins.right();
    const int avail_h = rect.height() - margins.top() - margins.bottom();
    const int s = spacing();

    int iw = 0;
    int ih = 0;
    int columns = 0;
    int rows = 0;

    if ( fixed_item_size.width() >= 0 && fixed_item_size.height() >= 0 )
    {
        iw = fixed_item_size.width();
        ih = fixed_item_size.height();
        if ( orientation == Qt::Horizontal )
        {
            columns = std::max(1, (avail_w + s) / (iw + s));
            rows = ceil_div(n, columns);
        }
        else
        {
            rows = std::max(1, (avail_h + s) / (ih + s));
            columns = ceil_div(n, rows);
        }
    }
    else
    {
        const int w = (avail_w - (items_per_row - 1) * s) / items_per_row;
        if ( w < min_item_width )
        {
            columns = (avail_w + s) / (min_item_width + s);
            iw = min_item_width;
        }
        else if ( w <= max_item_width )
        {
            columns = items_per_row;
            iw = w;
        }
        else
        {
            columns = std::min(n, int(std::ceil(double(avail_w + s) / double(max_item_width + s))));
            iw = std::min(max_item_width, (avail_w - (columns - 1) * s) / columns);
        }
        if ( columns == 0 )
        {
            columns = items_per_row;
            iw = w;
        }
        rows = ceil_div(n, columns);
        if ( test_only )
        {
            // Measuring asks how tall the rows must be for this width, whatever the
            // height of the rectangle: as tall as the items want at that width.
            ih = wanted_height(items, iw, false);
        }
        else
        {
            // The items share the available height, but items with a height for their
            // width get no more than that, so that a tall panel keeps its buttons square.
            ih = (avail_h - (rows - 1) * s) / rows;
            if ( const int wanted = wanted_height(items, iw, true); wanted > 0 )
                ih = std::min(ih, wanted);
            // Wide and flat: square the items off rather than stretching them.
            if ( ih < iw )
            {
                iw = std::max(ih, min_item_width);
                columns = (avail_w + s) / (iw + s);
            }
        }
    }

    const QSize grid(columns * iw + (columns - 1) * s, rows * ih + (rows - 1) * s);
    if ( test_only )
        return grid;

    contents_size = grid;
    int dx = 0;
    int dy = 0;
    for ( int i = 0; i < n; i++ )
    {
        items[i]->setGeometry(QRect(left + dx, top + dy, iw, ih));
        if ( orientation == Qt::Horizontal )
        {
            if ( columns > 0 && i % columns == columns - 1 )
            {
                dx = 0;
                dy += ih + s;
            }
            else
            {
                dx += iw + s;
            }
        }
        else if ( rows > 0 && i % rows == rows - 1 )
        {
            dy = 0;
            dx += iw + s;
        }
        else
        {
            dy += ih + s;
        }
    }
    return grid;
}

} // namespace orvanth::gui
