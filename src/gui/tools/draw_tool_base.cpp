#include "gui/tools/draw_tool_base.hpp"

#include <cmath>

#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "gui/widgets/shape_tool_widget.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/assets/composition.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/math/turn_scale_turn.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::gui::tools {

namespace {

using AddShape = command::AddObject<model::ShapeElement, model::ShapeListProperty>;

/**
 * Groups that undo a container's transform, so that what they hold stays where it was
 * drawn in scene coordinates. A group's own transform rotates a scaled shape and cannot
 * shear it: when undoing the container needs a shear, an inner group turns first and
 * the outer one then scales and turns (the singular value decomposition of the matrix).
 */
struct Compensation
{
    std::unique_ptr<model::Group> outer;
    /// Null when the outer group alone undoes the transform.
    std::unique_ptr<model::Group> inner;

    /// Where the compensated contents go.
    model::Group* holder() const { return inner ? inner.get() : outer.get(); }
};

/// Gives @p group the transform @p matrix (which it can hold), pivoting on @p pivot.
void place_group(model::Group* group, const QTransform& matrix, const QPointF& pivot)
{
    group->transform->set_transform_matrix(matrix);
    group->transform->anchor_point.set(pivot);
    group->transform->position.set(matrix.map(pivot));
}

Compensation compensating_groups(model::Document* document, const QTransform& parent_transform,
                                 model::ShapeElement* shape)
{
    Compensation result;
    result.outer = std::make_unique<model::Group>(document);
    QTransform inverse = parent_transform.inverted();
    QPointF centre = shape->local_bounding_rect(0).center();

    // As columns: x' = m11 x + m21 y, y' = m12 x + m22 y.
    double a = inverse.m11(), b = inverse.m21(), c = inverse.m12(), d = inverse.m22();
    double column_dot = a * b + c * d;
    if ( std::abs(column_dot) <= 1e-9 * (std::hypot(a, c) * std::hypot(b, d) + 1e-12) )
    {
        place_group(result.outer.get(), inverse, centre);
        return result;
    }

    const math::TurnScaleTurn parts = math::turn_scale_turn(inverse);
    QTransform turn = QTransform().rotate(parts.first);
    QTransform scale_turn = QTransform().rotate(parts.last).scale(parts.scale_x, parts.scale_y);
    scale_turn = QTransform(scale_turn.m11(), scale_turn.m12(), scale_turn.m21(), scale_turn.m22(),
                            inverse.dx(), inverse.dy());

    result.inner = std::make_unique<model::Group>(document);
    place_group(result.inner.get(), turn, centre);
    place_group(result.outer.get(), scale_turn, turn.map(centre));
    return result;
}

/// Inserts the compensating groups into @p container at @p index; returns the list to fill.
model::ShapeListProperty* push_compensation(model::Document* document, Compensation compensation,
                                            model::ShapeListProperty* container, int index, const QString& name)
{
    model::Group* holder = compensation.holder();
    compensation.outer->name.set(name);
    model::Group* outer = compensation.outer.get();
    document->push_command(new AddShape(container, std::move(compensation.outer), index));
    if ( compensation.inner )
    {
        compensation.inner->name.set(name);
        document->push_command(new AddShape(&outer->shapes, std::move(compensation.inner), 0));
    }
    return &holder->shapes;
}

/**
 * Moves a raw shape drawn in scene coordinates into the coordinates of a container that
 * lies under @p parent_transform. Paths take any transform point by point and shapes
 * placed by a position take a translation; for other transforms the shape goes into
 * compensating groups, which this inserts. Returns the list the shape goes into.
 */
model::ShapeListProperty* place_raw_shape(model::Document* document, const QTransform& parent_transform,
                                          model::ShapeElement* shape, model::ShapeListProperty* container,
                                          int& index)
{
    if ( parent_transform.isIdentity() || !parent_transform.isInvertible() )
        return container;

    QTransform inverse = parent_transform.inverted();
    if ( auto path = qobject_cast<model::Path*>(shape) )
    {
        math::bezier::Bezier bezier = path->shape.get();
        bezier.transform(inverse);
        path->shape.set(bezier);
        return container;
    }

    if ( parent_transform.type() <= QTransform::TxTranslate )
    {
        auto position = dynamic_cast<model::AnimatedProperty<QPointF>*>(shape->get_property(QStringLiteral("position")));
        if ( position )
        {
            position->set(inverse.map(position->get()));
            return container;
        }
    }

    auto list = push_compensation(document, compensating_groups(document, parent_transform, shape),
                                  container, index, shape->name.get());
    index = 0;
    return list;
}

} // namespace

QCursor DrawToolBase::cursor()
{
    return Qt::CrossCursor;
}

void DrawToolBase::shape_style_change_event(const Event& event)
{
    if ( event.view )
        event.view->viewport()->update();
}

QWidget* DrawToolBase::on_create_widget()
{
    return new ShapeToolWidget();
}

ShapeToolWidget* DrawToolBase::widget()
{
    return static_cast<ShapeToolWidget*>(get_settings_widget());
}

model::ShapeElement* DrawToolBase::create_shape(const QString& name, const Event& event,
                                              std::unique_ptr<model::ShapeElement> shape)
{
    if ( !has_target(event) || !shape )
        return nullptr;

    SelectionManager* window = event.window;
    model::Document* document = window->document();
    model::Composition* comp = window->current_composition();
    model::ShapeListProperty* container = window->current_shape_container();
    if ( !container )
        return nullptr;

    command::UndoMacroGuard macro(name, document);
    QString best = document->get_best_name(shape.get(), shape->name.get());
    int index = container->size();
    model::Layer* layer = nullptr;
    model::Group* group = nullptr;
    ShapeToolWidget* options = widget();

    if ( options->create_layer() )
    {
        auto new_layer = std::make_unique<model::Layer>(document);
        // The last frame first, so the first frame is never past it on the way.
        new_layer->animation->last_frame.set(comp->animation->last_frame.get());
        new_layer->animation->first_frame.set(comp->animation->first_frame.get());
        new_layer->name.set(best);
        layer = new_layer.get();
        document->push_command(new AddShape(&comp->shapes, std::move(new_layer), comp->shapes.size()));
        container = &layer->shapes;
        index = 0;
    }

    if ( options->create_layer() || options->create_group() )
    {
        auto compensation = compensating_groups(document, DrawToolBase::container_to_scene(container), shape.get());
        group = compensation.outer.get();
        container = push_compensation(document, std::move(compensation), container, index, best);

        auto fill = std::make_unique<model::Fill>(document);
        fill->name.set(QObject::tr("Fill"));
        fill->color.set(window->current_color());
        fill->use.set_ref(window->linked_brush_style(false));
        fill->visible.set(options->create_fill());
        document->push_command(new AddShape(container, std::move(fill), 0));

        auto stroke = std::make_unique<model::Stroke>(document);
        stroke->name.set(QObject::tr("Stroke"));
        stroke->set_pen_style(window->current_pen_style());
        stroke->use.set_ref(window->linked_brush_style(true));
        stroke->visible.set(options->create_stroke());
        document->push_command(new AddShape(container, std::move(stroke), 1));

        index = 2;
    }
    else
    {
        // Only a raw shape meets the container's transform itself.
        container = place_raw_shape(document, DrawToolBase::container_to_scene(container), shape.get(), container, index);
    }

    shape->name.set(best);
    model::ShapeElement* shape_ptr = shape.get();
    document->push_command(new AddShape(container, std::move(shape), index));

    if ( layer )
        window->set_current_document_node(layer);
    else if ( group )
        window->set_current_document_node(group);
    else
        window->set_current_document_node(shape_ptr);
    return shape_ptr;
}

bool DrawToolBase::in_document(const model::ShapeElement* shape)
{
    while ( shape )
    {
        model::ShapeListProperty* list = shape->owner();
        if ( !list || list->position_of(shape) < 0 )
            return false;
        auto parent = qobject_cast<model::ShapeElement*>(list->object());
        if ( !parent )
            return true;
        shape = parent;
    }
    return false;
}

QTransform DrawToolBase::container_to_scene(model::ShapeListProperty* container)
{
    auto owner = qobject_cast<model::VisualNode*>(container->object());
    if ( !owner || qobject_cast<model::Composition*>(owner) )
        return {};
    return owner->transform_matrix(owner->time());
}

void DrawToolBase::draw_shape(const PaintEvent& event, const QPainterPath& path)
{
    ShapeToolWidget* options = widget();
    if ( event.window && (options->create_fill() || options->create_stroke()) )
    {
        event.painter->setBrush(options->create_fill() ? QBrush(event.window->current_color()) : QBrush(Qt::transparent));
        if ( options->create_stroke() )
        {
            QPen pen = event.window->current_pen_style();
            pen.setWidthF(pen.widthF() * event.window->current_zoom());
            event.painter->setPen(pen);
        }
        else
        {
            event.painter->setPen(Qt::NoPen);
        }
        event.painter->drawPath(path);
        return;
    }

    // An outline that shows on any background: dashes alternating white and black.
    event.painter->setBrush(Qt::transparent);
    QPen pen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    pen.setDashPattern({4, 4});
    event.painter->setPen(pen);
    event.painter->drawPath(path);
    pen.setColor(Qt::black);
    pen.setDashOffset(4);
    event.painter->setPen(pen);
    event.painter->drawPath(path);
}

void DrawToolDrag::mouse_press(const MouseEvent& event)
{
    if ( event.event->button() != Qt::LeftButton )
        return;
    dragging = false;
    p1 = p2 = event.pos;
    on_drag_start();
}

void DrawToolDrag::mouse_move(const MouseEvent& event)
{
    if ( !dragging && event.press_button == Qt::LeftButton )
        dragging = true;
    if ( !dragging )
        return;
    p2 = event.pos;
    on_drag(event);
    event.view->viewport()->update();
}

void DrawToolDrag::mouse_release(const MouseEvent& event)
{
    if ( event.event->button() != Qt::LeftButton )
        return;
    if ( !dragging )
    {
        edit_clicked(event);
        return;
    }
    dragging = false;
    on_drag_complete(event);
    event.view->viewport()->update();
}

void DrawToolDrag::mouse_double_click(const MouseEvent& event)
{
    edit_clicked(event);
}

void DrawToolDrag::key_release(const KeyEvent&) {}

void DrawToolDrag::enable_event(const Event&) {}

void DrawToolDrag::disable_event(const Event&)
{
    // A drag cut short by a tool switch must not finish later in another tool's gesture.
    dragging = false;
}

void DrawToolDrag::close_document_event(const Event&)
{
    dragging = false;
}

} // namespace orvanth::gui::tools
