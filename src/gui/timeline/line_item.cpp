/*
 * Keeps a tree of timeline rows in step: each line counts the rows it shows, itself included, and
 * stacks its children by their counts. Adding or removing rows goes through adjust_row_vis(),
 * which corrects the count, places the rows and hands the difference to the parent line. A line
 * further up can hold placement back; changed lines then leave flags on the path up to it, and
 * place_pending_rows() follows those flags down again. Bounds may lag behind the counts until the
 * rows are placed.
 */
#include "gui/timeline/line_item.hpp"

#include <algorithm>
#include <utility>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include "model/object.hpp"
#include "model/property/base_property.hpp"

namespace orvanth::gui::timeline {

bool enable_debug = false;

LineItem::LineItem(quintptr id, model::Object* object, int time_start, int time_end, int height)
    : time_start(time_start), time_end(time_end), height(height), object_(object), id_(id)
{
    setFlag(ItemIsSelectable);
    // This promises the scene that all descendants draw inside this item's shape, so
    // boundingRect() has to cover the placed rows and their marks.
    setFlag(ItemContainsChildrenInShape);
}

// Null for a line without a parent or under an item of a built-in type. The cast is unchecked: an
// item of another class placed above a line must not report a type past UserType.
LineItem* LineItem::parent_line() const
{
    auto parent = parentItem();
    if ( !parent || parent->type() <= UserType )
        return nullptr;
    return static_cast<LineItem*>(static_cast<QGraphicsObject*>(parent));
}

LineItem* LineItem::row(int index) const
{
    return index >= 0 && index < int(rows.size()) ? rows[index] : nullptr;
}

item_models::PropertyModelBase::Item LineItem::property_item() const
{
    return {};
}

QRectF LineItem::row_rect() const
{
    return QRectF(time_start, 0, time_end, height);
}

QRectF LineItem::boundingRect() const
{
    // Keyframe marks and bar handles keep their size in pixels past the ends of the range:
    // a margin of the range's length is at least as wide as the view, which never zooms out
    // past the range filling it.
    const double margin = std::max(time_end - time_start, 1);
    // row_rect() already covers the first row, so the bottom moves by one row less than the count:
    // 3 rows of height 20 extend it by 40.
    return row_rect().adjusted(-margin, 0, margin, (bounded_rows_ - 1) * height);
}

void LineItem::fit_bounds()
{
    if ( bounded_rows_ == visible_rows_ )
        return;
    // The scene has to hear of the change while boundingRect() still returns the old bounds, so
    // this comes before the assignment.
    prepareGeometryChange();
    bounded_rows_ = visible_rows_;
}

void LineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    if ( isSelected() )
    {
        // The widget is optional in a paint call, so the default palette stands in for it.
        QPalette palette = widget ? widget->palette() : QPalette();
        painter->fillRect(row_rect(), palette.color(QPalette::Highlight));
    }
    if ( !enable_debug )
        return;

    painter->save();
    painter->setBrush(Qt::black);
    painter->scale(0.5, 1);
    painter->setFont(QFont());
    QString class_name = QString::fromLatin1(metaObject()->className());
    // Drops the outermost namespace: orvanth::gui::timeline::LineItem is written as
    // gui::timeline::LineItem.
    class_name = class_name.mid(class_name.indexOf(QLatin1String("::")) + 2);
    painter->drawText(QPointF(0, height), class_name);
    painter->drawText(QPointF((3 * time_end) / 4, height), QString::number(id_));
    auto item = property_item();
    QString name = item.property ? item.property->name()
                   : object_     ? object_->object_name()
                                 : QStringLiteral("NULL");
    painter->drawText(QPointF(time_end, height), name);
    painter->restore();
}

void LineItem::set_time_start(int time)
{
    time_start = time;
    for ( LineItem* child : rows )
        child->set_time_start(time);
    on_set_time_start(time);
    prepareGeometryChange();
}

void LineItem::set_time_end(int time)
{
    time_end = time;
    for ( LineItem* child : rows )
        child->set_time_end(time);
    on_set_time_end(time);
    prepareGeometryChange();
}

// Searches from this line upwards for the nearest one that holds placement back. Without one the
// rows are placed at once; otherwise this line is marked, and the lines above it up to the holder
// note that something below them waits.
void LineItem::place_rows()
{
    LineItem* holder = this;
    while ( holder && !holder->defer_placement )
        holder = holder->parent_line();
    if ( !holder )
    {
        place_rows_now();
        return;
    }
    // Read before any flag is set, since the flags set below make the holder pending; this way the
    // signal goes out only for the first waiting line.
    const bool first = !holder->placement_pending();
    rows_unplaced = true;
    for ( LineItem* above = this; above != holder; )
    {
        above = above->parent_line();
        // A line that is already marked has marked lines above it up to the holder, so the climb
        // can stop.
        if ( above->unplaced_below )
            break;
        above->unplaced_below = true;
    }
    if ( first )
        Q_EMIT holder->placement_deferred();
}

void LineItem::set_defer_placement(bool defer)
{
    defer_placement = defer;
    if ( !defer )
        place_pending_rows();
}

void LineItem::place_pending_rows()
{
    // The order from top to bottom does no harm: counts are already current, and each position is
    // relative to the parent line. A child with neither flag returns at once.
    if ( std::exchange(rows_unplaced, false) )
        place_rows_now();
    if ( !std::exchange(unplaced_below, false) )
        return;
    for ( LineItem* child : rows )
        child->place_pending_rows();
}

void LineItem::place_rows_now()
{
    fit_bounds();
    // Row 0 is the line itself. With a height of 20 and a first child that shows 3 rows, the
    // children land at 20 and 80.
    int n = 1;
    for ( LineItem* child : rows )
    {
        child->setPos(0, n * height);
        n += child->visible_rows();
    }
}

void LineItem::add_row(LineItem* row, int index)
{
    index = qBound(0, index, int(rows.size()));
    row->setParentItem(this);
    // A provisional place that counts each row above as a single one; the placement started by
    // adjust_row_vis() corrects it, now or when it is released.
    row->setPos(0, (index + 1) * height);
    rows.insert(rows.begin() + index, row);
    if ( !expanded )
        row->setVisible(false);
    adjust_row_vis(row->visible_rows(), true);
}

void LineItem::adjust_row_vis(int delta, bool propagate)
{
    // A collapsed line keeps its count, because its hidden rows take no room, but its children are
    // still placed.
    if ( expanded )
        visible_rows_ += delta;
    place_rows();
    if ( propagate )
        propagate_row_vis(delta);
}

void LineItem::propagate_row_vis(int delta)
{
    LineItem* parent = parent_line();
    if ( isVisible() && delta != 0 && parent && expanded )
        parent->adjust_row_vis(delta, true);
}

void LineItem::remove_rows(int first, int last)
{
    if ( first < 0 || first >= int(rows.size()) )
        return;
    // An end past the list is cut off: rows 2 to 10 of a list of five means rows 2 to 4.
    last = qMin(last, int(rows.size()) - 1);
    if ( last < first )
        return;
    int removed_rows = 0;
    for ( int i = first; i <= last; i++ )
    {
        // The whole subtree reports its ids, deepest lines first, while its items still exist.
        rows[i]->emit_removed();
        // A hidden row of a collapsed line took no room.
        removed_rows += rows[i]->visible_rows();
        delete rows[i];
    }
    // The deleted pointers have to leave the list before adjust_row_vis(), which walks it to place
    // the rows.
    rows.erase(rows.begin() + first, rows.begin() + last + 1);
    adjust_row_vis(-removed_rows, true);
}

void LineItem::emit_removed()
{
    for ( LineItem* child : rows )
        child->emit_removed();
    Q_EMIT removed(id_);
}

void LineItem::move_row(int from, int to)
{
    if ( from < 0 || from >= int(rows.size()) )
        return;
    LineItem* moved = rows[from];
    rows.erase(rows.begin() + from);
    // The target index applies to the list without the moved row: moving row 0 of A, B, C to 2
    // gives B, C, A. No count changes, so placing the rows is enough.
    to = qBound(0, to, int(rows.size()));
    rows.insert(rows.begin() + to, moved);
    place_rows();
}

void LineItem::raw_clear()
{
    for ( LineItem* child : rows )
        delete child;
    rows.clear();
    unplaced_below = false;
    // Lines above are not told and go on counting the old rows.
    visible_rows_ = 1;
    fit_bounds();
}

void LineItem::expand()
{
    if ( expanded )
        return;
    expanded = true;
    const int old_rows = visible_rows_;
    // Counted afresh from the children, whose own counts may have changed meanwhile. Children that
    // show 1 and 3 rows make 5, so the parent line grows by 4.
    visible_rows_ = 1;
    for ( LineItem* child : rows )
    {
        child->setVisible(true);
        visible_rows_ += child->visible_rows();
    }
    place_rows();
    LineItem* parent = parent_line();
    if ( isVisible() && parent && visible_rows_ != old_rows )
        parent->adjust_row_vis(visible_rows_ - old_rows, true);
}

void LineItem::collapse()
{
    if ( !expanded )
        return;
    for ( LineItem* child : rows )
        child->setVisible(false);
    const int old_rows = visible_rows_;
    visible_rows_ = 1;
    LineItem* parent = parent_line();
    if ( isVisible() && parent && old_rows != 1 )
        parent->adjust_row_vis(1 - old_rows, true);
    expanded = false;
    // The bounds can shrink even while placement is held back, since the rows they no longer cover
    // are hidden.
    fit_bounds();
}

void LineItem::set_expanded(bool expand_rows)
{
    if ( expand_rows == expanded )
        return;
    if ( expand_rows )
        expand();
    else
        collapse();
}

void LineItem::click_selected(bool selected, bool replace_selection)
{
    Q_EMIT clicked(id_, selected, replace_selection);
}

void LineItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Only the row itself takes clicks, not the margins its bounds reach into.
    if ( !row_rect().contains(event->pos()) )
    {
        // Ignoring the press lets the scene offer it to an item underneath.
        event->ignore();
        return;
    }
    if ( event->button() != Qt::LeftButton )
        return;
    const bool toggle = event->modifiers() & Qt::ControlModifier;
    if ( toggle )
    {
        setSelected(!isSelected());
    }
    else
    {
        if ( scene() )
            scene()->clearSelection();
        setSelected(true);
    }
    // Sends the state after the change; a toggle asks listeners to keep the rest of the selection,
    // a plain click to replace it.
    click_selected(isSelected(), !toggle);
    event->accept();
}

void LineItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
}

} // namespace orvanth::gui::timeline
