#include "gui/timeline/timeline_treeview.hpp"

#include <QAbstractProxyModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "gui/item_models/property_model_base.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::gui {

class TimelineTreeview::Private
{
public:
    explicit Private(TimelineTreeview* view) : view(view) {}

    /// The top left of the first top-level row: positions kept relative to it stay on
    /// their rows while the view scrolls.
    QPoint origin() const { return view->visualRect(view->model()->index(0, 0)).topLeft(); }

    /// The layer a row of the view stands for, through the proxy the view may show.
    model::Layer* layer_at(const QPoint& pos, int* column = nullptr) const
    {
        QModelIndex index = view->indexAt(pos);
        QAbstractItemModel* model = view->model();
        while ( auto proxy = qobject_cast<QAbstractProxyModel*>(model) )
        {
            index = proxy->mapToSource(index);
            model = proxy->sourceModel();
        }
        if ( column )
            *column = index.column();
        auto properties = qobject_cast<item_models::PropertyModelBase*>(model);
        if ( !properties || !index.isValid() )
            return nullptr;
        return qobject_cast<model::Layer*>(properties->node(index));
    }

    void on_drag()
    {
        model::Layer* layer = layer_at(last_position);
        if ( layer && dragged_layer && dragged_layer->is_valid_parent(layer) )
        {
            target_layer = layer;
            drop_index = view->indexAt(last_position);
        }
        else
        {
            target_layer = nullptr;
            drop_index = QPersistentModelIndex();
        }
        view->viewport()->update();
    }

    TimelineTreeview* view;
    QPoint drag_start;
    QPoint drag_current;
    QPoint last_position;
    QPersistentModelIndex drop_index;
    // Guarded: an undo while the button is held may delete either layer.
    QPointer<model::Layer> dragged_layer;
    QPointer<model::Layer> target_layer;
    bool dragging = false;
};

TimelineTreeview::TimelineTreeview(QWidget* parent) : QTreeView(parent), d(std::make_unique<Private>(this)) {}

TimelineTreeview::~TimelineTreeview() = default;

namespace {

/// Whether every row from @p parent up to @p root is open in @p view.
bool rows_open(const QTreeView& view, const QModelIndex& parent, const QModelIndex& root)
{
    for ( QModelIndex above = parent; above.isValid() && above != root; above = above.parent() )
    {
        if ( !view.isExpanded(above) )
            return false;
    }
    return true;
}

} // namespace

bool TimelineTreeview::change_shown(const QModelIndex& top_left, const QModelIndex& bottom_right) const
{
    const QModelIndex parent = top_left.parent();
    if ( top_left != bottom_right && bottom_right.parent() != parent )
        return true;
    return children_shown(parent);
}

bool TimelineTreeview::children_shown(const QModelIndex& parent) const
{
    return rows_open(*this, parent, rootIndex());
}

void TimelineTreeview::dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                                   const QList<int>& roles)
{
    // Rows inside a closed row are neither drawn nor laid out, and the view reads their
    // values when it opens: looking such a row up among the shown ones would go through
    // all of them, for every animated value at every frame of playback. An open editor
    // still takes the new value.
    const bool editing = state() == EditingState || isPersistentEditorOpen(top_left);
    if ( !editing && !change_shown(top_left, bottom_right) )
        return;
    QTreeView::dataChanged(top_left, bottom_right, roles);
}

bool TimelineTreeview::dragging() const
{
    return d->dragging;
}

void TimelineTreeview::mousePressEvent(QMouseEvent* event)
{
    if ( event->button() == Qt::LeftButton && model() )
    {
        const QPoint pos = event->position().toPoint();
        int column = -1;
        model::Layer* layer = d->layer_at(pos, &column);
        // The value column of the full property model.
        if ( layer && column == 1 && !layer->docnode_locked_recursive() )
        {
            d->dragged_layer = layer;
            d->drag_start = d->drag_current = pos - d->origin();
            d->last_position = pos;
            d->target_layer = nullptr;
            d->drop_index = QPersistentModelIndex();
            d->dragging = true;
            event->accept();
            viewport()->update();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void TimelineTreeview::mouseMoveEvent(QMouseEvent* event)
{
    if ( !d->dragging )
    {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    d->drag_current = pos - d->origin();
    d->last_position = pos;
    d->on_drag();
}

void TimelineTreeview::mouseReleaseEvent(QMouseEvent* event)
{
    if ( !d->dragging || event->button() != Qt::LeftButton )
    {
        QTreeView::mouseReleaseEvent(event);
        return;
    }
    d->dragging = false;
    const QPoint moved = d->drag_current - d->drag_start;
    if ( QPoint::dotProduct(moved, moved) < 9 )
    {
        // Too short for a drag: it was a click on the row.
        QTreeView::mousePressEvent(event);
        QTreeView::mouseReleaseEvent(event);
    }
    else if ( d->target_layer && d->dragged_layer )
    {
        // A release that misses every acceptable parent keeps the link the layer has.
        d->dragged_layer->parent.set_undoable(QVariant::fromValue(d->target_layer.data()), true);
    }
    d->drop_index = QPersistentModelIndex();
    d->target_layer = nullptr;
    d->dragged_layer = nullptr;
    viewport()->update();
}

void TimelineTreeview::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    if ( d->dragging )
    {
        d->drag_current = d->last_position - d->origin();
        d->on_drag();
    }
}

void TimelineTreeview::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if ( !d->dragging )
        return;

    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    if ( d->drop_index.isValid() )
    {
        const QRect row = visualRect(d->drop_index);
        painter.setPen(QPen(palette().color(QPalette::Current, QPalette::Text), 2, Qt::SolidLine, Qt::SquareCap,
                            Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(0, row.top()), QPoint(width() - 1, row.bottom())));
    }
    const QPoint origin = d->origin();
    painter.setPen(QPen(palette().color(QPalette::Current, QPalette::Highlight), 2));
    painter.drawLine(origin + d->drag_start, origin + d->drag_current);
}

} // namespace orvanth::gui
