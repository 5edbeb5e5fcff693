/*
 * Draws the rows of a property model as lines along a time axis and turns mouse, wheel and key
 * input into signals and view changes. set_model() mirrors the model as a tree of lines below one
 * root, with a map from index id to line, and the model's row signals keep both in step. Scene x
 * is a frame and scene y a pixel, so zooming scales x alone, while the header is painted over the
 * viewport in pixels. Row changes may leave lines waiting for their place, which is why hit tests,
 * mouse handlers and painting call place_rows() first. A click in the header emits frame_clicked,
 * the document takes the time, and its change signal repaints the strips around the old and the
 * new time.
 */
#include "gui/timeline/timeline_widget.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QDebug>
#include <QItemSelection>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>

#include "app/settings/settings.hpp"
#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/animatable_item.hpp"
#include "gui/timeline/time_rect_item.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace orvanth::gui {

using timeline::LineItem;
using Traits = model::PropertyTraits;

class TimelineWidget::Private
{
public:
    explicit Private(TimelineWidget* parent) : parent(parent) {}

    // The end of the label cell that holds end_frame, so the last label has its full width. With
    // labels every 8 frames, an end of 100 gives (12 + 1) * 8 = 104; an end of 96 gives 104 too,
    // as a multiple still moves on to the next cell.
    int padded_end() const { return (end_frame / frame_skip + 1) * frame_skip; }

    /// Puts the lines whose rows changed in their places.
    void place_rows()
    {
        // Callers ask before every hit test and paint, so with nothing pending this must stay a
        // cheap return, without the repaint below.
        if ( !root->placement_pending() )
            return;
        root->place_pending_rows();
        // Placed on the way to a paint, the lines are drawn at once in their new places and
        // the view forgets where it drew them before: a layer's bar would stay on the screen
        // in a row it left, which only a whole repaint clears.
        parent->viewport()->update();
    }

    // Starts header_height above y 0, which leaves the first row clear of the header when scrolled
    // to the top. The height is at least that of the widget, so a few rows do not end up centred
    // in a scene smaller than the view.
    QRectF scene_rect() const
    {
        return QRectF(start_frame, -header_height, padded_end() - start_frame,
                      std::max(row_height * root->visible_rows(), parent->height()) + header_height);
    }

    void update_fit()
    {
        // The fit is in pixels per frame: 832 pixels for frames 0 to 104 give 8. An empty range
        // falls back to 1, as it would divide by zero.
        if ( fit_scale == 0 || padded_end() == start_frame )
            fit_scale = 1;
        else
            fit_scale = parent->viewport()->width() / double(padded_end() - start_frame);
    }

    /// Labels stay at least `label_gap` pixels apart at @p scale.
    void update_frame_skip(double scale) { frame_skip = std::max(1, int(std::ceil(label_gap / scale))); }

    /// The last frame that can be shown: the frame before the end, never before the start.
    int last_frame() const { return std::max(start_frame, end_frame - 1); }

    // Rounds to the nearest frame and keeps it in the range: with frames 0 to 100, x 41.6 gives 42
    // and x 130 gives 99. qBound() needs its lower limit not above the upper one, which
    // last_frame() ensures even for an empty range.
    int frame_at(const QPoint& pos) const
    {
        double x = parent->mapToScene(pos).x();
        return qBound(start_frame, int(std::round(x)), last_frame());
    }

    // mapFromScene() answers in whole pixels, so the result is already rounded although it is a
    // double.
    double x_of(double frame) const { return parent->mapFromScene(QPointF(frame, 0)).x(); }

    // An invalid index stands for the top of the model and gives the root, which is what
    // rows_added() needs for top-level rows. Callers that must not touch the root check the index
    // first. An id without a line gives null.
    LineItem* line(const QModelIndex& index) const
    {
        if ( !index.isValid() )
            return root;
        auto it = lines.find(index.internalId());
        return it == lines.end() ? nullptr : it->second;
    }

    /// Time bars leave 4 pixels of their row free above and below.
    double bar_height() const { return row_height - 8; }

    // A bar is centred on its own y 0, so it goes to the middle of the row: in a row of 24 pixels
    // the bar is 16 high, sits at 12 and covers 4 to 20.
    void place_bar(QGraphicsItem* bar) const { bar->setPos(0, row_height / 2.0); }

    // Picks the kind of line by what the row holds: an animated property gets keyframes, a list of
    // objects the bar of its owner's in and out frames, any other property a plain line, and a row
    // with just an object an object line. The new line is registered under its id and put at the
    // given row of its parent. A row with neither property nor object gives null, and the callers
    // then skip its children as well.
    LineItem* add_item(quintptr id, const item_models::PropertyModelBase::Item& item, LineItem* parent_line, int row)
    {
        LineItem* created = nullptr;
        if ( item.property )
        {
            const Traits traits = item.property->traits();
            model::Object* owner = item.property->object();
            auto animatable = dynamic_cast<model::AnimatableBase*>(item.property);
            if ( traits.has(Traits::Animated) && animatable )
                created = new timeline::AnimatableItem(id, owner, animatable, start_frame, end_frame, row_height);
            else if ( traits.has(Traits::List)
                      && (traits.type == Traits::Object || traits.type == Traits::ObjectReference) )
            {
                created = new timeline::ObjectListLineItem(id, owner, item.property, start_frame, end_frame,
                                                           row_height);
                // The in and out frames belong to the owner of the list, not to the objects in it.
                // The bar is made as a child of the line, so it moves and goes away with it.
                if ( auto layer = qobject_cast<model::Layer*>(owner) )
                    place_bar(new timeline::AnimationContainerItem(layer, layer->animation.get(), bar_height(),
                                                                   created));
                else if ( auto comp = qobject_cast<model::Composition*>(owner) )
                    place_bar(new timeline::AnimationContainerItem(comp, comp->animation.get(), bar_height(),
                                                                   created));
            }
            else
                created = new timeline::PropertyLineItem(id, owner, item.property, start_frame, end_frame,
                                                         row_height);
        }
        else if ( item.object )
        {
            created = new timeline::ObjectLineItem(id, item.object, start_frame, end_frame, row_height);
            if ( auto precomp = qobject_cast<model::PreCompLayer*>(item.object) )
                place_bar(new timeline::StretchableTimeItem(precomp, bar_height(), created));
        }
        if ( !created )
            return nullptr;

        connect(created, &LineItem::clicked, parent, &TimelineWidget::line_clicked);
        lines[id] = created;
        parent_line->add_row(created, row);
        // Erasing by id on removal keeps the map free of pointers to lines that are gone, also for
        // the rows below a removed one that announce themselves.
        connect(created, &LineItem::removed, parent, [this](quintptr removed) { lines.erase(removed); });
        return created;
    }

    /// The property of a row of @p rows, which may filter the full model.
    item_models::PropertyModelBase::Item row_item(const QModelIndex& index) const
    {
        // Unwraps a single proxy, so a filter given to set_model() has to sit directly on the full
        // property model; an index of a deeper proxy would not belong to that model.
        if ( auto proxy = qobject_cast<QAbstractProxyModel*>(rows) )
            return properties->item(proxy->mapToSource(index));
        return properties->item(index);
    }

    // Goes depth first through the whole subtree, closed rows included. Opening a row later
    // therefore needs no new lines, just a change of expansion.
    void insert_children(const QModelIndex& parent_index, LineItem* parent_line)
    {
        for ( int i = 0; i < rows->rowCount(parent_index); i++ )
        {
            QModelIndex index = rows->index(i, 0, parent_index);
            if ( LineItem* created = add_item(index.internalId(), row_item(index), parent_line, i) )
                insert_children(index, created);
        }
    }

    void adjust_expand(const QModelIndex& parent_index, LineItem* parent_line, bool recursive)
    {
        if ( rows )
            adjust_expand(parent_index, parent_line, recursive, 0, rows->rowCount(parent_index) - 1);
    }

    /// Gives the lines of rows @p first to @p last below @p parent_index the tree's expansion.
    void adjust_expand(const QModelIndex& parent_index, LineItem* parent_line, bool recursive, int first, int last)
    {
        if ( !tree )
            return;
        // With recursive set, the walk goes down open rows only. What lies under a closed row does
        // not show, so its lines keep the state they have until the row opens.
        for ( int i = first; i <= last; i++ )
        {
            QModelIndex index = rows->index(i, 0, parent_index);
            LineItem* child = parent_line->row(i);
            if ( !child )
                continue;
            const bool expanded = tree->isExpanded(index);
            child->set_expanded(expanded);
            if ( recursive && expanded )
                adjust_expand(index, child, true);
        }
    }

    void model_reset()
    {
        // The map holds bare pointers, so it is emptied together with the root's rows. Without a
        // model this leaves an empty timeline, which is how set_model() with null clears it.
        lines.clear();
        root->raw_clear();
        if ( rows && properties )
            insert_children({}, root);
        place_rows();
        parent->setSceneRect(scene_rect());
    }

    void rows_added(const QModelIndex& parent_index, int first, int last)
    {
        // A parent without a line has nowhere to put the new rows, so they are left out along with
        // their own children.
        LineItem* parent_line = line(parent_index);
        if ( !parent_line )
            return;
        for ( int i = first; i <= last; i++ )
        {
            QModelIndex index = rows->index(i, 0, parent_index);
            if ( LineItem* created = add_item(index.internalId(), row_item(index), parent_line, i) )
                insert_children(index, created);
        }
        // Only the new rows: the tree keeps the expansion of the others as their lines do,
        // and asking it row by row for a thousand siblings on every insertion adds up.
        adjust_expand(parent_index, parent_line, false, first, last);
        // The height of the scene follows the number of visible rows, so each change of rows has
        // to set it again or the scroll bar keeps its old range.
        parent->setSceneRect(scene_rect());
        emit_clicked();
    }

    void rows_removed(const QModelIndex& parent_index, int first, int last)
    {
        // The model reports a removal when the rows are already gone, so their lines are found by
        // parent and row number instead of by index.
        LineItem* parent_line = line(parent_index);
        if ( !parent_line || parent_line == root )
            return;
        // The rows left keep their expansion, in the tree as in their lines.
        parent_line->remove_rows(first, last);
        parent->setSceneRect(scene_rect());
        emit_clicked();
    }

    // Handles one row moving within its parent. The model counts the destination before the row is
    // taken out, while move_row() gets the final position: moving row 1 to destination 4 ends at
    // row 3, and moving row 4 to destination 1 ends at row 1.
    void rows_moved(const QModelIndex& parent_index, int start, int destination_row)
    {
        if ( LineItem* parent_line = line(parent_index) )
        {
            // A moved row keeps its expansion in the tree, as its line does.
            parent_line->move_row(start, destination_row > start ? destination_row - 1 : destination_row);
        }
        parent->setSceneRect(scene_rect());
        emit_clicked();
    }

    /// Announces the selected line again after rows came or went. Only a single one:
    /// announcing the first of several as a click would drop the others from a
    /// selection of many nodes whenever some other row is added or removed, and moving
    /// the current row to one picked out of them would follow no order the user sees.
    void emit_clicked()
    {
        LineItem* first = nullptr;
        bool several = false;
        for ( QGraphicsItem* item : scene.selectedItems() )
        {
            // Time bars do not set a type of their own and so stay below UserType. Skipping such
            // items keeps them from being counted as lines or cast to one below.
            if ( item->type() <= QGraphicsItem::UserType )
                continue;
            if ( first )
            {
                several = true;
                break;
            }
            first = static_cast<LineItem*>(item->toGraphicsObject());
        }
        if ( first && !several )
            Q_EMIT parent->line_clicked(first->id(), true, true);
    }

    // Fills the label cell that holds the frame and writes the frame's own number in it. With
    // labels every 8 frames, frame 21 fills the cell from 16 to 24 and reads 21. The insets of 1
    // and 0.5 pixels keep the tick at the left and the line under the header visible.
    void paint_frame_rect(QPainter& painter, int frame, const QBrush& fill, const QPen& pen)
    {
        const int cell = (frame / frame_skip) * frame_skip;
        const double left = x_of(cell) + 1;
        QRectF rect(left, header_height / 4, (x_of(cell + frame_skip) - 0.5) - left,
                    (header_height - 0.5) - header_height / 4);
        painter.fillRect(rect, fill);
        painter.setPen(pen);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignBottom, QString::number(frame));
    }

    // Marks the width of a single frame over the full header. At 8 pixels per frame, a frame at x
    // 80 fills 7 pixels from 81, which leaves the ticks on both sides uncovered.
    void paint_current_column(QPainter& painter, int frame, const QColor& color)
    {
        const double x = x_of(frame);
        painter.fillRect(QRect(int(x + 1), 0, int(x_of(frame + 1) - x - 0.5), int(header_height - 0.5)), color);
    }

    /// Where the view shows @p time: its line, its column and the cell of its label.
    QRect time_strip(model::FrameTime time) const
    {
        // The label cell is usually wider than the frame's column, so the strip spans both. At 10
        // pixels per frame from x 0 and labels every 8 frames, time 21 lies in the cell from 160
        // to 240, and the strip runs from 158 to 242; the 2 spare pixels take in the pen width and
        // smoothed edges.
        const int frame = int(time);
        const int cell = (frame / frame_skip) * frame_skip;
        const double left = std::min(x_of(cell), x_of(time));
        const double right = std::max({x_of(cell + frame_skip), x_of(frame + 1), x_of(time)});
        return QRect(QPoint(int(std::floor(left)) - 2, 0),
                     QPoint(int(std::ceil(right)) + 2, parent->viewport()->height()));
    }

    /// A change of time moves only the marks of the time: the rows and their bars stay.
    void move_time_marks(model::FrameTime time)
    {
        // The old strip comes from marked_time, so it is requested before that is overwritten. If
        // marked_time fell behind the document, the former time line would stay on the screen.
        parent->viewport()->update(time_strip(marked_time));
        parent->viewport()->update(time_strip(time));
        marked_time = time;
    }

    // Prints a line and then its children, indented by four spaces per level. The values come in
    // the order of the titles debug_lines() prints, with y and height turned into row counts.
    void debug_line(const LineItem* item, const QString& indent, int index) const
    {
        auto property_item = item->property_item();
        QString text;
        if ( item->object() )
        {
            text = item->object()->object_name();
            if ( text.contains(QLatin1Char(' ')) )
                text = QLatin1Char('"') + text + QLatin1Char('"');
        }
        if ( property_item.property )
        {
            if ( !text.isEmpty() )
                text += QLatin1String("->");
            text += property_item.property->name();
        }
        if ( text.isEmpty() )
            text = QStringLiteral("NULL");
        QString class_name = QString::fromLatin1(item->metaObject()->className());
        // Drops the outermost namespace: orvanth::gui::timeline::LineItem is printed as
        // gui::timeline::LineItem.
        class_name = class_name.mid(class_name.indexOf(QLatin1String("::")) + 2);
        qDebug().noquote() << indent << index << int(item->y() / row_height) << item->visible_height() / row_height
                           << item->id() << class_name << text << (item->is_expanded() ? "true" : "false")
                           << (item->isVisible() ? "true" : "false");
        for ( int i = 0; i < item->row_count(); i++ )
            debug_line(item->row(i), indent + QLatin1String("    "), i);
    }

    TimelineWidget* parent;
    QGraphicsScene scene;
    int start_frame = 0;
    int end_frame = 0;
    int row_height = 24;
    int header_height = 24;
    double fit_scale = 1;
    // Frames from one header label to the next. It divides frame numbers in many places, so it
    // must not fall below 1.
    int frame_skip = 1;
    int label_gap = 32;
    // The frame under the mouse, or -1 for none.
    int highlighted_frame = -1;
    model::Document* document = nullptr;
    /// The time whose marks the view shows, or is about to.
    model::FrameTime marked_time = 0;
    bool dragging = false;
    // Makes the next leaveEvent() keep the highlighted frame; entering or leaving the widget
    // resets it.
    bool keep_highlight = false;
    // Stands for the invalid index and is not in the map. The scene owns it once it is added.
    LineItem* root = nullptr;
    std::unordered_map<quintptr, LineItem*> lines;
    item_models::PropertyModelFull* properties = nullptr;
    // The model whose rows are shown: the full property model itself or a proxy on it. Indexes and
    // row numbers in this class belong to this model, and row_item() translates them for the full
    // one.
    QAbstractItemModel* rows = nullptr;
    QTreeView* tree = nullptr;
    model::Composition* composition = nullptr;
    QList<QMetaObject::Connection> document_connections;
};

TimelineWidget::TimelineWidget(QWidget* parent) : QGraphicsView(parent), d(std::make_unique<Private>(this))
{
    d->root = new LineItem(0, nullptr, 0, 0, d->row_height);
    // The root takes up a row of its own. One row above y 0 it stays out of sight, and the first
    // top-level row starts at 0, where paintEvent() starts its bands.
    d->root->setPos(0, -d->row_height);
    d->root->expand();
    // Rows come and go one model notification at a time, a thousand of them for one
    // paste: lines are placed once, before anything reads or draws where they are.
    d->root->set_defer_placement(true);
    // The queued call runs once control is back in the event loop, after a burst of row changes.
    // If a paint or a hit test came first, it finds nothing pending and returns.
    connect(d->root, &LineItem::placement_deferred, this, [this] {
        QMetaObject::invokeMethod(this, [this] { d->place_rows(); }, Qt::QueuedConnection);
    });
    // Lines change place in large numbers, and an index over the scene would have to follow each
    // move. Without one, lookups go through the items one by one.
    d->scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    d->scene.addItem(d->root);
    // Without tracking, move events arrive only while a button is held, and the highlighted frame
    // could not follow a hovering mouse.
    setMouseTracking(true);
    setInteractive(true);
    setRenderHint(QPainter::Antialiasing);
    setScene(&d->scene);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setCursor(Qt::ArrowCursor);
}

TimelineWidget::~TimelineWidget()
{
    // The rows go with the scene; their removal signals must not reach a half-destroyed widget.
    d->lines.clear();
    disconnect(&d->scene, nullptr, this, nullptr);
}

int TimelineWidget::row_height() const
{
    return d->row_height;
}

// Lines get their height when they are created, so the new value counts for lines made after this
// call.
void TimelineWidget::set_row_height(int height)
{
    d->row_height = height;
}

int TimelineWidget::header_height() const
{
    return d->header_height;
}

int TimelineWidget::time_start() const
{
    return d->start_frame;
}

int TimelineWidget::time_end() const
{
    return d->end_frame;
}

int TimelineWidget::padded_end() const
{
    return d->padded_end();
}

double TimelineWidget::fit_scale() const
{
    return d->fit_scale;
}

int TimelineWidget::frame_skip() const
{
    return d->frame_skip;
}

// Pixels per frame, as the view is scaled along x only.
double TimelineWidget::horizontal_scale() const
{
    return transform().m11();
}

// Detaches from the former document, empties the rows and drops the composition, so the caller has
// to set a composition again with update_comp(). Rows return with the next model reset or
// set_model().
void TimelineWidget::set_document(model::Document* document)
{
    for ( const auto& connection : d->document_connections )
        disconnect(connection);
    d->document_connections.clear();
    d->lines.clear();
    d->root->raw_clear();
    d->document = document;
    update_comp(nullptr);
    if ( document )
    {
        d->document_connections.push_back(
            connect(this, &TimelineWidget::frame_clicked, document, [document](int frame) {
                document->set_current_time(frame);
            }));
        // Set before the connection is made, so that the first change of time clears the strip
        // where this document's line was drawn.
        d->marked_time = document->current_time();
        d->document_connections.push_back(connect(document, &model::Document::current_time_changed, viewport(),
                                                  [this](model::FrameTime time) { d->move_time_marks(time); }));
    }
}

// Swaps all three together and rebuilds the lines. The tree is optional and only tells which rows
// are open. The former model is disconnected first, or its signals would go on changing lines that
// no longer belong to it.
void TimelineWidget::set_model(QAbstractItemModel* rows, item_models::PropertyModelFull* properties, QTreeView* tree)
{
    if ( d->rows )
        disconnect(d->rows, nullptr, this, nullptr);
    d->rows = rows;
    d->properties = properties;
    d->tree = tree;
    if ( rows )
    {
        connect(rows, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) { d->rows_added(parent, first, last); });
        connect(rows, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex& parent, int first, int last) { d->rows_removed(parent, first, last); });
        connect(rows, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex& parent, int start, int, const QModelIndex&, int row) {
                    d->rows_moved(parent, start, row);
                });
        connect(rows, &QAbstractItemModel::modelReset, this, [this] { d->model_reset(); });
    }
    d->model_reset();
}

void TimelineWidget::update_comp(model::Composition* comp)
{
    // The former composition is dereferenced here, so it must still exist when another one, or
    // null, is set.
    if ( d->composition )
        disconnect(d->composition->animation.get(), nullptr, this, nullptr);
    d->composition = comp;
    if ( !comp )
        return;
    connect(comp->animation.get(), &model::AnimationContainer::first_frame_changed, this,
            &TimelineWidget::update_timeline_start);
    connect(comp->animation.get(), &model::AnimationContainer::last_frame_changed, this,
            &TimelineWidget::update_timeline_end);
    // The signals tell of later changes only, so the present range is read once by hand.
    update_timeline_end(comp->animation->last_frame.get());
    update_timeline_start(comp->animation->first_frame.get());
}

void TimelineWidget::update_timeline_start(model::FrameTime start)
{
    d->start_frame = int(start);
    // Uniting with the present rectangle lets the scene grow but not shrink while the range is
    // edited, so the view does not jump. The exact rectangle returns with reset_view(), a resize
    // or a change of rows.
    setSceneRect(sceneRect().united(d->scene_rect()));
    d->update_fit();
    d->root->set_time_start(int(std::floor(start)));
}

void TimelineWidget::update_timeline_end(model::FrameTime end)
{
    d->end_frame = int(end);
    setSceneRect(sceneRect().united(d->scene_rect()));
    d->update_fit();
    d->root->set_time_end(d->end_frame);
}

void TimelineWidget::reset_view()
{
    // The fit and the label step depend on each other through padded_end(), hence the second pass.
    // With 832 pixels, frames 0 to 100 and a step of 1, the first fit is 832 / 101, about 8.24;
    // labels 32 pixels apart then need a step of 4, which moves the padded end to 104 and the fit
    // to 8.
    setSceneRect(d->scene_rect());
    d->update_fit();
    d->update_frame_skip(d->fit_scale);
    d->root->set_time_end(d->end_frame);
    setSceneRect(d->scene_rect());
    d->update_fit();
    setTransform(QTransform::fromScale(d->fit_scale, 1));
}

void TimelineWidget::select(const QItemSelection& selected, const QItemSelection& deselected)
{
    for ( const QModelIndex& index : selected.indexes() )
    {
        if ( index.isValid() )
        {
            if ( LineItem* found = d->line(index) )
            {
                // Qt does not select a hidden item, so the line has to be visible before it is
                // selected.
                found->setVisible(true);
                found->setSelected(true);
            }
        }
    }
    for ( const QModelIndex& index : deselected.indexes() )
    {
        if ( index.isValid() )
        {
            if ( LineItem* found = d->line(index) )
                found->setSelected(false);
        }
    }
    // The tree can change its expansion without telling (expandAll, collapseAll): a
    // selection catches up with it. Not a pure deselection, though: one comes with every
    // selected row that is removed, and walking the whole tree for each would make
    // removing many rows quadratic, while a deselection shows no row anew.
    if ( d->rows && !(selected.isEmpty() && !deselected.isEmpty()) )
    {
        QModelIndex top = d->rows->index(0, 0);
        if ( LineItem* top_line = top.isValid() ? d->line(top) : nullptr )
            d->adjust_expand(top, top_line, true);
    }
}

void TimelineWidget::collapse(const QModelIndex& index)
{
    // An invalid index is turned away here, as line() would answer with the root and closing that
    // would hide all rows.
    if ( LineItem* found = index.isValid() ? d->line(index) : nullptr )
    {
        found->collapse();
        setSceneRect(d->scene_rect());
    }
    d->place_rows();
    viewport()->update();
}

void TimelineWidget::expand(const QModelIndex& index)
{
    if ( LineItem* found = index.isValid() ? d->line(index) : nullptr )
    {
        found->expand();
        setSceneRect(d->scene_rect());
    }
    d->place_rows();
    viewport()->update();
}

item_models::PropertyModelBase::Item TimelineWidget::item_at(const QPoint& viewport_pos) const
{
    d->place_rows();
    // The pixel, as the view looks items up by.
    const QRectF pixel = viewportTransform().inverted().mapRect(QRectF(viewport_pos, QSizeF(1, 1)));
    for ( QGraphicsItem* item : items(viewport_pos) )
    {
        // Accepts the types from LineItem to ObjectListLineItem as one range, so a new kind of
        // line needs a type inside it to be found here. Bars and other items on top of a line are
        // passed over and the line beneath them is found.
        if ( item->type() < LineItem::Type || item->type() > timeline::ObjectListLineItem::Type )
            continue;
        // A line's bounds reach past its row, over the rows below it and beside the range.
        auto line = static_cast<LineItem*>(item->toGraphicsObject());
        if ( line->row_rect().intersects(line->mapRectFromScene(pixel)) )
            return line->property_item();
    }
    return {};
}

std::pair<model::KeyframeBase*, model::KeyframeBase*> TimelineWidget::keyframe_at(const QPoint& viewport_pos) const
{
    d->place_rows();
    for ( QGraphicsItem* item : items(viewport_pos) )
    {
        // toGraphicsObject() gives null for a plain item, and qobject_cast() passes null on, so no
        // type check is needed first.
        if ( auto mark = qobject_cast<timeline::KeyframeSplitItem*>(item->toGraphicsObject()) )
            return mark->line()->keyframes(mark);
    }
    return {nullptr, nullptr};
}

model::FrameTime TimelineWidget::highlighted_time() const
{
    // The frame under the mouse comes first, then the document's current time; -1 means there is
    // neither.
    if ( d->highlighted_frame != -1 )
        return d->highlighted_frame;
    return d->document ? d->document->current_time() : -1;
}

void TimelineWidget::set_highlighted_time(int time)
{
    d->highlighted_frame = time;
}

void TimelineWidget::keep_highlight()
{
    d->keep_highlight = true;
}

void TimelineWidget::resizeEvent(QResizeEvent* event)
{
    setSceneRect(d->scene_rect());
    QGraphicsView::resizeEvent(event);
    d->update_fit();
    // Widening can leave the range narrower than the view: from 832 to 1040 pixels, 104 frames
    // raise the fit from 8 to 10, so a scale of 8 is reset. Narrowing keeps the zoom and lets the
    // view scroll.
    if ( horizontal_scale() < d->fit_scale )
        reset_view();
}

void TimelineWidget::wheelEvent(QWheelEvent* event)
{
    if ( event->modifiers() & Qt::ControlModifier )
    {
        const double scale = horizontal_scale();
        // One step in and one step out cancel, as 1.25 * 0.8 is 1. The last step is shortened to
        // land on the limit: at scale 9 with a fit of 8, 9 * 0.8 would be 7.2, so the factor
        // becomes 8 / 9.
        double factor = 1.25;
        if ( event->angleDelta().y() < 0 )
        {
            factor = 0.8;
            if ( scale * factor < d->fit_scale )
                factor = d->fit_scale / scale;
        }
        else if ( scale * factor > max_scale )
        {
            factor = max_scale / scale;
        }
        this->scale(factor, 1);
        // Label spacing is set in pixels, so each zoom needs a new step: at scale 5, 32 / 5 is 6.4
        // and labels come every 7 frames.
        d->update_frame_skip(horizontal_scale());
        d->root->set_time_end(d->end_frame);
        return;
    }

    bool horizontal = app::settings::Settings::instance()
                          .get_value(QStringLiteral("ui"), QStringLiteral("timeline_scroll_horizontal"))
                          .toBool();
    // Shift or Alt swaps the direction the setting gives, whichever it is.
    if ( event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier) )
        horizontal = !horizontal;
    if ( horizontal )
    {
        QCoreApplication::sendEvent(horizontalScrollBar(), event);
        return;
    }
    int step = event->angleDelta().y() > 0 ? -1 : 1;
    if ( event->inverted() )
        step = -step;
    // Does not scroll by itself but asks for a row to be at the top. The scroll value is -24 at
    // the top with a header of 24, so a value of 72 means row 4, and the signal carries 5 or 3.
    // The row is not limited: scrolling up from row 0 sends -1, which receivers have to cope with.
    Q_EMIT scrolled((verticalScrollBar()->value() + d->header_height) / d->row_height + step);
}

void TimelineWidget::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // Scrolling shifts the pixels already drawn, but the header stays at the top of the viewport,
    // so all of it has to be painted again.
    viewport()->update();
}

void TimelineWidget::mousePressEvent(QMouseEvent* event)
{
    d->place_rows();
    QPoint pos = event->position().toPoint();
    d->highlighted_frame = d->frame_at(pos);
    if ( pos.y() > d->header_height )
    {
        // A press on empty space makes the scene drop its selection. The former one is put back,
        // so clicking beside the lines does not deselect the nodes.
        QList<QGraphicsItem*> selected = d->scene.selectedItems();
        QGraphicsView::mousePressEvent(event);
        if ( d->scene.selectedItems().isEmpty() )
        {
            for ( QGraphicsItem* item : selected )
                item->setSelected(true);
        }
    }
    else if ( event->button() == Qt::LeftButton )
    {
        d->dragging = true;
        Q_EMIT frame_clicked(d->highlighted_frame);
    }
}

void TimelineWidget::mouseMoveEvent(QMouseEvent* event)
{
    d->place_rows();
    QPoint pos = event->position().toPoint();
    d->highlighted_frame = d->frame_at(pos);
    // A drag begun in the header goes on when the mouse slips down over the rows, and the scene
    // gets none of those moves.
    if ( d->dragging && (event->buttons() & Qt::LeftButton) )
        Q_EMIT frame_clicked(d->highlighted_frame);
    else if ( pos.y() > d->header_height )
        QGraphicsView::mouseMoveEvent(event);
    viewport()->update();
}

void TimelineWidget::mouseReleaseEvent(QMouseEvent* event)
{
    d->place_rows();
    // A header drag also ends here when the button is released over the rows; the scene never saw
    // its press and is not sent the release.
    if ( event->position().toPoint().y() <= d->header_height || d->dragging )
    {
        d->dragging = false;
        Q_EMIT frame_clicked(d->highlighted_frame);
    }
    else
    {
        QGraphicsView::mouseReleaseEvent(event);
    }
}

void TimelineWidget::enterEvent(QEnterEvent* event)
{
    d->keep_highlight = false;
    QGraphicsView::enterEvent(event);
}

void TimelineWidget::leaveEvent(QEvent* event)
{
    if ( !d->keep_highlight )
    {
        d->highlighted_frame = -1;
        viewport()->update();
    }
    d->keep_highlight = false;
    QGraphicsView::leaveEvent(event);
}

void TimelineWidget::keyPressEvent(QKeyEvent* event)
{
    if ( !d->document )
        return;
    const model::FrameTime time = d->document->current_time();
    switch ( event->key() )
    {
        case Qt::Key_Home:
            Q_EMIT frame_clicked(d->start_frame);
            event->accept();
            break;
        case Qt::Key_End:
            Q_EMIT frame_clicked(d->end_frame);
            event->accept();
            break;
        case Qt::Key_Left:
        case Qt::Key_PageDown:
            // The limit is checked on the exact time, then the fraction is cut off: from 10.5 the
            // step back goes to 9, and from 0.5 with a start of 0 there is none.
            if ( time - 1 >= d->start_frame )
                Q_EMIT frame_clicked(int(time - 1));
            event->accept();
            break;
        case Qt::Key_Right:
        case Qt::Key_PageUp:
            if ( time + 1 <= d->end_frame )
                Q_EMIT frame_clicked(int(time + 1));
            event->accept();
            break;
        default:
            break;
    }
    QGraphicsView::keyPressEvent(event);
}

void TimelineWidget::paintEvent(QPaintEvent* event)
{
    d->place_rows();
    const QRect dirty = event->rect();
    const QPalette& pal = palette();
    const int header = d->header_height;
    const double x_start = d->x_of(d->start_frame);
    const double x_end = d->x_of(d->end_frame);
    {
        // Qt allows one active painter per device, so this one lives in its own block and ends
        // before the base class paints the items. The row bands thus lie under the lines, and the
        // time line and header painted afterwards lie over them.
        QPainter painter(viewport());
        const int y0 = mapFromScene(QPointF(0, 0)).y();
        // Counting starts at 1 to skip the root's own row; the first band lies at scene y 0 and
        // has the Base colour.
        for ( int i = 1; i < d->root->visible_rows(); i++ )
        {
            QRectF band(x_start, y0 + (i - 1) * d->row_height, x_end - x_start, d->row_height);
            painter.fillRect(band, pal.color(i % 2 ? QPalette::Base : QPalette::AlternateBase));
        }
        const QColor disabled = pal.color(QPalette::Disabled, QPalette::Base);
        if ( x_start >= 1 )
            painter.fillRect(QRectF(0, dirty.top(), x_start, dirty.height()), disabled);
        painter.fillRect(QRectF(x_end, dirty.top(), width() - x_end, dirty.height()), disabled);
    }

    QGraphicsView::paintEvent(event);

    QPainter painter(viewport());
    const QColor text = pal.color(QPalette::Text);
    const QColor base = pal.color(QPalette::Base);
    if ( d->document )
    {
        painter.setPen(QPen(text, 1));
        const double x = d->x_of(d->document->current_time());
        painter.drawLine(QLineF(x, dirty.top(), x, dirty.bottom()));
    }
    painter.fillRect(QRect(dirty.left(), 0, dirty.width(), header), pal.color(QPalette::Disabled, QPalette::Base));
    painter.fillRect(QRectF(x_start, 0, x_end - x_start, header / 4), base);
    const int skip = d->frame_skip;
    // The light part of the header covers whole label cells. For frames 5 to 100 with labels every
    // 8, it runs from 0 to 104. Using the frame before the end keeps an end of 96 at 96, without
    // an empty cell after it.
    const double label_left = d->x_of((d->start_frame / skip) * skip);
    const double label_right = d->x_of(((d->end_frame - 1) / skip) * skip + skip);
    painter.fillRect(QRectF(label_left, header / 4, label_right - label_left, header - header / 4), base);
    painter.setPen(text);
    painter.drawLine(QLineF(dirty.left(), header, dirty.right(), header));

    if ( dirty.top() >= header )
        return;

    QColor tick_color = text;
    tick_color.setAlphaF(0.5);
    const QPen tick_pen(tick_color, 1);
    // Goes through the frames inside the repainted part only. A label is drawn with the frame at
    // the left of its cell, which is why time_strip() reaches back to that edge; otherwise the
    // label would be wiped and not redrawn.
    const int first = int(std::ceil(mapToScene(dirty.topLeft()).x()));
    const int last = int(std::floor(mapToScene(dirty.topRight()).x()));
    for ( int f = first; f <= last; f++ )
    {
        const double x = d->x_of(f);
        if ( f % skip == 0 )
        {
            d->paint_frame_rect(painter, f, Qt::NoBrush, QPen(text));
            // paint_frame_rect() leaves its own pen in the painter, so the tick pen is set again
            // each time.
            painter.setPen(tick_pen);
            painter.drawLine(QLineF(x, 0, x, header));
        }
        else
        {
            painter.setPen(tick_pen);
            painter.drawLine(QLineF(x, 0, x, header / 4));
        }
    }
    // Later labels cover earlier ones in the same cell: first the start frame, then the current
    // time, then the highlighted frame. The start is filled with the base colour because it may
    // not be a multiple of the step: a start of 5 with a step of 8 replaces the 0 in its cell.
    d->paint_frame_rect(painter, d->start_frame, base, QPen(text));
    if ( d->document )
    {
        const int current = int(d->document->current_time());
        d->paint_current_column(painter, current, text);
        d->paint_frame_rect(painter, current, text, QPen(base));
    }
    if ( d->highlighted_frame >= 0 )
    {
        d->paint_current_column(painter, d->highlighted_frame, pal.color(QPalette::Highlight));
        d->paint_frame_rect(painter, d->highlighted_frame, pal.color(QPalette::Highlight),
                            QPen(pal.color(QPalette::HighlightedText)));
    }
}

void TimelineWidget::debug_lines() const
{
    // Pending lines are placed first, so the printed rows match what a paint would show.
    d->place_rows();
    qDebug() << "index" << "effective_index" << "visible_rows" << "id" << "item_class" << "object->property"
             << "expanded" << "visible";
    d->debug_line(d->root, QString(), 0);
    qDebug() << sceneRect() << d->scene_rect() << d->padded_end();
}

void TimelineWidget::toggle_debug(bool debug)
{
    // The flag belongs to the namespace, not to this widget, so it applies to all timelines, while
    // just this one is repainted at once.
    timeline::enable_debug = debug;
    viewport()->update();
}

} // namespace orvanth::gui
