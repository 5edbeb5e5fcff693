#include "gui/tools/draw_tool_base.hpp"

#include <cmath>

#include <QGraphicsView>
#include <QPainter>

#include "gui/widgets/shape_tool_widget.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/assets/composition.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::gui::tools {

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

ShapeToolWidget* DrawToolBase::options()
{
    return qobject_cast<ShapeToolWidget*>(get_settings_widget());
}

bool DrawToolBase::can_draw(const Event& event)
{
    return event.window && event.window->document() && event.window->current_composition();
}

model::ShapeListProperty* DrawToolBase::shape_container(const Event& event)
{
    model::Composition* comp = event.window->current_composition();
    model::VisualNode* current = event.window->current_document_node();
    // Only nodes of the composition on screen can take the new shape.
    auto shape = qobject_cast<model::ShapeElement*>(current);
    if ( shape && in_document(shape) && shape->is_descendant_of(comp) )
    {
        if ( auto group = qobject_cast<model::Group*>(shape) )
            return &group->shapes;
        return shape->owner();
    }
    return &comp->shapes;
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
    if ( auto owner = qobject_cast<model::VisualNode*>(container->object()) )
        return owner->transform_matrix(owner->time());
    return {};
}

namespace {

bool nearly_identity(const QTransform& t)
{
    constexpr double epsilon = 1e-9;
    return std::abs(t.m11() - 1) < epsilon && std::abs(t.m12()) < epsilon && std::abs(t.m21()) < epsilon
        && std::abs(t.m22() - 1) < epsilon && std::abs(t.dx()) < epsilon && std::abs(t.dy()) < epsilon;
}

/// Puts a shape drawn in scene coordinates into a container whose own coordinates
/// differ: paths are mapped point by point, other shapes get a plain group that undoes
/// the container's transform, so that everything lands where it was drawn.
std::unique_ptr<model::ShapeElement> fit_to_container(std::unique_ptr<model::ShapeElement> shape,
                                                      const QTransform& to_scene, model::Document* doc)
{
    if ( to_scene.isIdentity() )
        return shape;

    QTransform from_scene = to_scene.inverted();
    if ( auto path = qobject_cast<model::Path*>(shape.get()) )
    {
        path->shape.set(path->shape.get().transformed(from_scene));
        return shape;
    }

    auto group = std::make_unique<model::Group>(doc);
    group->name.set(shape->name.get());
    group->transform->set_transform_matrix(from_scene);
    group->shapes.insert(std::move(shape));
    return group;
}

} // namespace

model::ShapeElement* DrawToolBase::create_shape(const QString& name, const Event& event,
                                                std::unique_ptr<model::ShapeElement> shape)
{
    if ( !can_draw(event) )
        return nullptr;

    model::Document* doc = event.window->document();
    model::Composition* comp = event.window->current_composition();
    ShapeToolWidget* panel = options();
    bool make_layer = panel && panel->create_layer();
    bool make_group = make_layer || (panel && panel->create_group());

    command::UndoMacroGuard macro(name, doc);
    QString best = doc->get_best_name(shape.get(), shape->name.get());
    model::ShapeListProperty* container = shape_container(event);
    int index = container->size();
    model::VisualNode* current = nullptr;

    if ( make_layer )
    {
        auto layer = std::make_unique<model::Layer>(doc);
        layer->animation->last_frame.set(comp->animation->last_frame.get());
        layer->animation->first_frame.set(comp->animation->first_frame.get());
        layer->name.set(best);
        current = layer.get();
        container = &layer->shapes;
        index = 0;
        doc->push_command(new command::AddObject<model::ShapeElement>(&comp->shapes, std::move(layer),
                                                                      comp->shapes.size()));
    }

    if ( make_group )
    {
        auto group = std::make_unique<model::Group>(doc);
        group->name.set(best);
        QTransform from_scene = container_to_scene(container).inverted();
        group->transform->set_transform_matrix(from_scene);
        QRectF box = shape->local_bounding_rect(0);
        QPointF centre = box.center();
        group->transform->anchor_point.set(centre);
        group->transform->position.set(from_scene.map(centre));

        auto fill = std::make_unique<model::Fill>(doc);
        fill->name.set(QObject::tr("Fill"));
        fill->color.set(event.window->current_color());
        fill->use.set_ref(event.window->linked_brush_style(false));
        fill->visible.set(panel->create_fill());

        auto stroke = std::make_unique<model::Stroke>(doc);
        stroke->name.set(QObject::tr("Stroke"));
        stroke->set_pen_style(event.window->current_pen_style());
        stroke->use.set_ref(event.window->linked_brush_style(true));
        stroke->visible.set(panel->create_stroke());

        // A group's transform has no shear: inside a rotated, unevenly scaled container
        // it can only come near the inverse. A path takes up the rest itself.
        QTransform residual = (group->transform->transform_matrix(0) * container_to_scene(container)).inverted();
        if ( auto path = qobject_cast<model::Path*>(shape.get()); path && !nearly_identity(residual) )
            path->shape.set(path->shape.get().transformed(residual));

        model::Group* raw_group = group.get();
        if ( !current )
            current = raw_group;
        doc->push_command(new command::AddObject<model::ShapeElement>(container, std::move(group), index));
        doc->push_command(new command::AddObject<model::ShapeElement>(&raw_group->shapes, std::move(fill), 0));
        doc->push_command(new command::AddObject<model::ShapeElement>(&raw_group->shapes, std::move(stroke), 1));
        container = &raw_group->shapes;
        index = 2;
    }

    shape->name.set(best);
    model::ShapeElement* raw = shape.get();
    if ( !make_group )
    {
        shape = fit_to_container(std::move(shape), container_to_scene(container), doc);
        if ( shape.get() != raw )
            current = static_cast<model::VisualNode*>(shape.get());
    }
    if ( !current )
        current = raw;
    doc->push_command(new command::AddObject<model::ShapeElement>(container, std::move(shape), index));
    event.window->set_current_document_node(current);
    return raw;
}

void DrawToolBase::draw_shape(const PaintEvent& event, const QPainterPath& path)
{
    ShapeToolWidget* panel = options();
    bool fill = panel && panel->create_fill();
    bool stroke = panel && panel->create_stroke();
    QPainter* painter = event.painter;
    painter->save();
    if ( (fill || stroke) && event.window )
    {
        painter->setBrush(fill ? QBrush(event.window->current_color()) : QBrush(Qt::transparent));
        if ( stroke )
        {
            QPen pen = event.window->current_pen_style();
            pen.setWidthF(pen.widthF() * event.window->current_zoom());
            painter->setPen(pen);
        }
        else
        {
            painter->setPen(Qt::NoPen);
        }
        painter->drawPath(path);
    }
    else
    {
        // Black and white dashes stay visible on any background.
        painter->setBrush(Qt::transparent);
        QPen pen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        pen.setCosmetic(true);
        pen.setDashPattern({4, 4});
        painter->setPen(pen);
        painter->drawPath(path);
        pen.setColor(Qt::black);
        pen.setDashOffset(4);
        painter->setPen(pen);
        painter->drawPath(path);
    }
    painter->restore();
}

} // namespace orvanth::gui::tools
