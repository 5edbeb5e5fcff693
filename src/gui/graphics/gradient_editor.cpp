/*
 * Puts draggable handles over the gradient a styler uses and turns their movement into commands on
 * the model. The gradient is the source of truth: a drag pushes uncommitted commands, its end
 * pushes a committed one, and handle positions are then read back from the gradient. Changes made
 * elsewhere arrive through style_changed and follow the same route to the handles. The current
 * gradient is shared by all of this, and while it is null the editor draws nothing and its drag
 * slots return early.
 */
#include "gui/graphics/gradient_editor.hpp"

#include <algorithm>

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "gui/graphics/editor_pen.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/command/animation_commands.hpp"
#include "model/math/geometry.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::gui::graphics {

namespace {

/// Where stop offset @p t lies on the gradient line.
QPointF along(const model::Gradient* gradient, double t)
{
    // Linear interpolation: from (0, 0) to (100, 50), an offset of 0.25 gives (25, 12.5).
    return gradient->start_point.get() * (1 - t) + gradient->end_point.get() * t;
}

} // namespace

GradientEditor::GradientEditor(model::Styler* styler)
    : handle_start(this, MoveHandle::Any, MoveHandle::Square, 6),
      handle_finish(this, MoveHandle::Any, MoveHandle::Diamond, 8),
      handle_highlight(this, MoveHandle::Any, MoveHandle::DiagonalCross, 8),
      styler_(styler)
{
    // Hidden up front because on_use_changed returns early when the styler has no usable gradient,
    // and so would not hide them itself.
    for ( auto handle : {&handle_start, &handle_finish, &handle_highlight} )
        handle->setVisible(false);
    handle_start.set_role(MoveHandle::GradientStop);
    handle_finish.set_role(MoveHandle::GradientStop);
    handle_highlight.set_role(MoveHandle::GradientHighlight);
    // Data key 2 holds a handle's index in the colour list. The finish handle gets its real index
    // in update_stops, once the number of colours is known.
    handle_start.setData(2, 0);
    handle_finish.setData(2, 0);

    // Picks up the style already in use, since the signal connected next reports only later
    // changes.
    on_use_changed(styler->use.get());
    connect(styler, &model::Styler::use_changed, this, &GradientEditor::on_use_changed);
    connect(&handle_start, &MoveHandle::dragged, this, &GradientEditor::start_dragged);
    connect(&handle_start, &MoveHandle::drag_finished, this, &GradientEditor::start_committed);
    connect(&handle_finish, &MoveHandle::dragged, this, &GradientEditor::finish_dragged);
    connect(&handle_finish, &MoveHandle::drag_finished, this, &GradientEditor::finish_committed);
    connect(&handle_highlight, &MoveHandle::dragged, this, &GradientEditor::highlight_dragged);
    connect(&handle_highlight, &MoveHandle::drag_finished, this, &GradientEditor::highlight_committed);
    connect(&handle_start, &MoveHandle::clicked, this, [this](Qt::KeyboardModifiers mods) {
        if ( mods & Qt::ShiftModifier )
            show_highlight();
    });
    connect(&handle_highlight, &MoveHandle::clicked, this, [this](Qt::KeyboardModifiers mods) {
        if ( mods & Qt::ShiftModifier )
            remove_highlight();
    });
}

GradientEditor::~GradientEditor() = default;

QString GradientEditor::command_name() const
{
    return QGraphicsObject::tr("Drag Gradient");
}

// The pointers stay valid only until the next update_stops, which destroys the stop handles and
// builds new ones, so callers must not keep them.
std::vector<MoveHandle*> GradientEditor::stop_handles()
{
    std::vector<MoveHandle*> handles;
    for ( auto& handle : stops )
        handles.push_back(&handle);
    return handles;
}

QRectF GradientEditor::boundingRect() const
{
    if ( !gradient_ )
        return {};
    // The handles are children of this item, so their positions are already in its local
    // coordinates.
    return QRectF(handle_start.pos(), handle_finish.pos());
}

void GradientEditor::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if ( !gradient_ )
        return;
    painter->setPen(editor_pen(option));
    painter->drawLine(handle_start.pos(), handle_finish.pos());
}

// Switches the editor to another style. Null and styles that are not gradients both end up as a
// null gradient, which hides the handles.
void GradientEditor::on_use_changed(model::BrushStyle* use)
{
    auto gradient = qobject_cast<model::Gradient*>(use);
    // A gradient without a colour list counts as none, because the code below and update_stops
    // dereference the list unchecked.
    if ( gradient && !gradient->colors.get() )
        gradient = nullptr;
    if ( gradient == gradient_ )
        return;

    // Must happen before the pointer is replaced, or the old gradient would go on triggering
    // updates here.
    if ( gradient_ )
        disconnect(gradient_, &model::BrushStyle::style_changed, this, &GradientEditor::update_stops_from_gradient);
    gradient_ = gradient;
    update_stops();

    if ( gradient_ )
    {
        auto stop_list = &gradient_->colors.get()->colors;
        handle_start.set_associated_properties({&gradient_->start_point, stop_list});
        handle_finish.set_associated_properties({&gradient_->end_point, stop_list});
        handle_highlight.set_associated_properties({&gradient_->highlight, stop_list});
        connect(gradient_, &model::BrushStyle::style_changed, this, &GradientEditor::update_stops_from_gradient);
        handle_start.setVisible(true);
        handle_finish.setVisible(true);
        // A highlight lying on the start point is treated as absent and stays hidden. push_start
        // relies on this visibility to decide whether the highlight moves along.
        handle_highlight.setVisible(gradient_->type.get() == model::Gradient::Radial &&
                                    gradient_->highlight.get() != gradient_->start_point.get());
        handle_start.setPos(gradient_->start_point.get());
        handle_finish.setPos(gradient_->end_point.get());
        handle_highlight.setPos(gradient_->highlight.get());
    }
    else
    {
        for ( auto handle : {&handle_start, &handle_finish, &handle_highlight} )
        {
            handle->setVisible(false);
            handle->clear_associated_properties();
        }
    }
    update();
}

// Rebuilds one handle per colour stop, in list order, so that each handle's stored index matches
// its stop. With no gradient it just drops them.
void GradientEditor::update_stops()
{
    stops.clear();
    if ( gradient_ )
    {
        handle_start.setPos(gradient_->start_point.get());
        handle_finish.setPos(gradient_->end_point.get());
        handle_highlight.setPos(gradient_->highlight.get());
        const QGradientStops colors = gradient_->colors.get()->colors.get();
        for ( int i = 0; i < colors.size(); i++ )
        {
            auto& handle = stops.emplace_back(this, MoveHandle::Any, MoveHandle::Diamond, 6);
            handle.set_role(MoveHandle::GradientStop);
            handle.setData(2, i);
            handle.setPos(along(gradient_, colors[i].first));
            // The stops at offsets 0 and 1 share their position with the start and finish handles;
            // the low z value keeps them from covering those.
            handle.setZValue(-10);
            handle.set_associated_property(&gradient_->colors.get()->colors);
            connect(&handle, &MoveHandle::dragged, this, &GradientEditor::stop_dragged);
            connect(&handle, &MoveHandle::drag_finished, this, &GradientEditor::stop_committed);
        }
        // With three colours the finish handle gets index 2.
        handle_finish.setData(2, int(colors.size()) - 1);
    }
    update();
}

void GradientEditor::update_stops_from_gradient()
{
    if ( !gradient_ )
        return;
    if ( !gradient_->colors.get() )
    {
        // The colour list has gone, so the gradient is dropped as if the style had been unset.
        on_use_changed(nullptr);
        update_stops();
    }
    else if ( gradient_->colors.get()->colors.get().size() == int(stops.size()) )
    {
        // With an unchanged count the handles are only moved. Rebuilding here would destroy a
        // handle that is still being dragged.
        update_stop_pos();
    }
    else
    {
        update_stops();
    }
}

// Moves the existing handles without creating or destroying any. Needs a gradient with a colour
// list; callers check for the gradient first.
void GradientEditor::update_stop_pos()
{
    handle_start.setPos(gradient_->start_point.get());
    handle_finish.setPos(gradient_->end_point.get());
    handle_highlight.setPos(gradient_->highlight.get());
    const QGradientStops colors = gradient_->colors.get()->colors.get();
    int i = 0;
    for ( auto& handle : stops )
    {
        if ( i < colors.size() )
            handle.setPos(along(gradient_, colors[i].first));
        i++;
    }
    update();
}

// Used for Ctrl drags, which slide an end point along the current gradient line and so keep its
// direction.
QPointF GradientEditor::project(const QPointF& p) const
{
    QPointF start = gradient_->start_point.get();
    QPointF end = gradient_->end_point.get();
    // With both ends on one point there is no line to keep to: the point stays as dragged.
    if ( start == end )
        return p;
    return math::line_closest_point(start, end, p);
}

// Both properties go into one command, so the start point and a hidden highlight change together.
void GradientEditor::push_start(const QPointF& p, bool commit)
{
    auto command = new command::SetMultipleAnimated(command_name(), commit);
    command->push_property(&gradient_->start_point, p);
    // A hidden highlight travels with the start point.
    if ( !handle_highlight.isVisible() )
        command->push_property(&gradient_->highlight, p);
    styler_->push_command(command);
}

void GradientEditor::start_dragged(QPointF p, Qt::KeyboardModifiers modifiers)
{
    if ( !gradient_ )
        return;
    if ( modifiers & Qt::ControlModifier )
    {
        p = project(p);
        // The handle itself was dragged freely, so it has to be put back on the line.
        handle_start.setPos(p);
    }
    push_start(p, false);
    update_stop_pos();
}

void GradientEditor::start_committed()
{
    // Reads the point back from the gradient, which the drag has been updating, and not from the
    // handle.
    if ( gradient_ )
        push_start(gradient_->start_point.get(), true);
}

void GradientEditor::finish_dragged(QPointF p, Qt::KeyboardModifiers modifiers)
{
    if ( !gradient_ )
        return;
    if ( modifiers & Qt::ControlModifier )
    {
        p = project(p);
        handle_finish.setPos(p);
    }
    styler_->push_command(new command::SetMultipleAnimated(&gradient_->end_point, p, false));
    update_stop_pos();
}

void GradientEditor::finish_committed()
{
    if ( gradient_ )
        styler_->push_command(new command::SetMultipleAnimated(&gradient_->end_point, gradient_->end_point.get(), true));
}

void GradientEditor::highlight_dragged(const QPointF& p)
{
    if ( gradient_ )
        styler_->push_command(new command::SetMultipleAnimated(&gradient_->highlight, p, false));
}

void GradientEditor::highlight_committed()
{
    if ( gradient_ )
        styler_->push_command(new command::SetMultipleAnimated(&gradient_->highlight, gradient_->highlight.get(), true));
}

// Only reveals the handle; the model is untouched. From then on, dragging the start point leaves
// the highlight where it is.
void GradientEditor::show_highlight()
{
    if ( !gradient_ || gradient_->type.get() != model::Gradient::Radial )
        return;
    handle_highlight.setPos(gradient_->highlight.get());
    handle_highlight.setVisible(true);
}

void GradientEditor::remove_highlight()
{
    if ( !gradient_ || gradient_->type.get() != model::Gradient::Radial )
        return;
    handle_highlight.setPos(handle_start.pos());
    handle_highlight.setVisible(false);
    // Putting the highlight back on the start point is what marks it as absent when the gradient
    // is next loaded into the editor.
    gradient_->highlight.set_undoable(gradient_->start_point.get(), true);
}

void GradientEditor::stop_dragged()
{
    stop_move(false);
}

void GradientEditor::stop_committed()
{
    stop_move(true);
}

// Converts the position of the handle that sent the signal into a stop offset. It depends on
// sender(), so it works only when reached through a handle's signal.
void GradientEditor::stop_move(bool commit)
{
    auto handle = qobject_cast<MoveHandle*>(sender());
    if ( !handle || !gradient_ )
        return;
    int index = handle->data(2).toInt();
    QGradientStops colors = gradient_->colors.get()->colors.get();
    // The list may have shrunk since the index was stored.
    if ( index < 0 || index >= colors.size() )
        return;

    QPointF s = gradient_->start_point.get();
    QPointF e = gradient_->end_point.get();
    QPointF c;
    double t;
    // A gradient of zero length would make the division below a division by zero.
    if ( s == e )
    {
        c = s;
        t = 0;
    }
    else
    {
        c = math::line_closest_point(s, e, handle->pos());
        // Either axis gives the same ratio, so y serves only when x does not vary. From (0, 0) to
        // (10, 0), a handle at (4, 3) lands on (4, 0) and t is 0.4.
        t = s.x() != e.x() ? (c.x() - s.x()) / (e.x() - s.x()) : (c.y() - s.y()) / (e.y() - s.y());
        if ( t < 0 )
        {
            c = s;
            t = 0;
        }
        else if ( t > 1 )
        {
            c = e;
            t = 1;
        }
    }
    handle->setPos(c);
    colors[index].first = t;
    // Sorting waits for the commit because during the drag the index must keep pointing at the
    // same stop. Offsets 0.7, 0.5, 1 become 0.5, 0.7, 1; the stable sort keeps stops with equal
    // offsets in order.
    if ( commit )
        std::stable_sort(colors.begin(), colors.end(), [](const QGradientStop& a, const QGradientStop& b) {
            return a.first < b.first;
        });
    gradient_->colors.get()->push_command(new command::SetMultipleAnimated(&gradient_->colors.get()->colors, QVariant::fromValue(colors), commit));
    // After sorting, an index may stand for another stop, so every handle is placed again by its
    // index. In that example handle 0 moves to 0.5 and handle 1 to 0.7.
    if ( commit )
        update_stop_pos();
}

} // namespace orvanth::gui::graphics
