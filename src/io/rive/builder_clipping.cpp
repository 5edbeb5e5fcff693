// Clipping of the import: a Rive clipping shape clips the drawables of its parent by the
// paths of another node, which the model draws as the mask of the parent's layer.

#include <QTransform>

#include <cmath>

#include "io/rive/load_context_p.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"

namespace orvanth::io::rive::detail {

namespace {

/// Nesting of clip sources beyond this is not followed, as for the shapes themselves.
constexpr int max_source_depth = 256;
/// The handle length of a quarter circle of radius 1 drawn as one cubic curve.
constexpr double quarter_handle = 0.5522847498;

/// A component's number as the file holds it, leaving out its keys.
double held_number(const Object* object, const QString& name, float fallback)
{
    return object->get<float>(name, fallback);
}

QTransform local_transform(const Object* object)
{
    return component_transform(object, held_number);
}

/// The outline of a rectangle or ellipse in its own space, placed by its origin.
math::bezier::Bezier parametric_outline(const Object* object)
{
    const double width = object->get<float>(QStringLiteral("width"), 0);
    const double height = object->get<float>(QStringLiteral("height"), 0);
    const QRectF box(-width * object->get<float>(QStringLiteral("originX"), 0.5f),
                     -height * object->get<float>(QStringLiteral("originY"), 0.5f), width, height);
    math::bezier::Bezier bezier;
    bezier.set_closed(true);
    if ( object->type_id() == TypeId::Rectangle )
    {
        for ( const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()} )
            bezier.add_point(corner);
        return bezier;
    }
    const QPointF centre = box.center();
    const double rx = box.width() / 2;
    const double ry = box.height() / 2;
    const QPointF ends[] = {{0, -ry}, {rx, 0}, {0, ry}, {-rx, 0}};
    const QPointF tangents[] = {{rx, 0}, {0, ry}, {-rx, 0}, {0, -ry}};
    for ( int i = 0; i < 4; i++ )
        bezier.points().push_back(math::bezier::Point(centre + ends[i], centre + ends[i] - tangents[i] * quarter_handle,
                                                      centre + ends[i] + tangents[i] * quarter_handle,
                                                      math::bezier::Smooth));
    return bezier;
}

} // namespace

QTransform LoadContext::world_transform(const Object* object) const
{
    return component_world(object, held_number);
}

void LoadContext::add_clip_outlines(const Object* source, const QTransform& to_target, model::Group* mask, int depth)
{
    if ( depth >= max_source_depth )
        return;
    for ( const Object* child : source->children )
    {
        if ( !child->type()->inherits(TypeId::Path) )
        {
            if ( child->type()->inherits(TypeId::TransformComponent) )
                add_clip_outlines(child, to_target, mask, depth + 1);
            continue;
        }
        const QTransform into_target = local_transform(child) * world_transform(source) * to_target;
        auto path = std::make_unique<model::Path>(document);
        path->closed.set(true);
        // A skinned path clips by its shape as its bones move it.
        const Object* skin = child->type_id() == TypeId::PointsPath ? skin_of(child) : nullptr;
        if ( skin )
        {
            load_skinned_shape(child, skin, load_vertices(child), path.get(), into_target);
            if ( path->shape.get().size() == 0 )
                continue;
            mask->shapes.insert(std::move(path));
            continue;
        }
        math::bezier::Bezier bezier;
        if ( child->type_id() == TypeId::Rectangle || child->type_id() == TypeId::Ellipse )
            bezier = parametric_outline(child);
        else if ( child->type_id() == TypeId::PointsPath )
            bezier = points_path_outline(child);
        if ( bezier.size() == 0 )
            continue;
        bezier.transform(into_target);
        path->shape.set(bezier);
        mask->shapes.insert(std::move(path));
    }
}

void LoadContext::load_clipping(const Object* object, model::Layer* layer)
{
    for ( const Object* child : object->children )
    {
        if ( child->type_id() != TypeId::ClippingShape || !child->get<bool>(QStringLiteral("isVisible"), true) )
            continue;
        const quint64 id = child->get<quint64>(QStringLiteral("sourceId"), quint64(-1));
        const std::vector<Object*>& ids = artboards[building_artboard].ids;
        const Object* source = id < ids.size() ? ids[id] : nullptr;
        if ( !source )
            continue;
        // The mask lies in the layer's space: the source's paths are carried there from theirs.
        auto mask = std::make_unique<model::Group>(document);
        mask->name.set(source->get<QString>(QStringLiteral("name")));
        auto fill = std::make_unique<model::Fill>(document);
        fill->color.set(Qt::white);
        // The clip's rule joins the source's paths as a fill's rule does.
        if ( child->get<quint64>(QStringLiteral("fillRule"), 0) == 1 )
            fill->fill_rule.set(model::Fill::EvenOdd);
        mask->shapes.insert(std::move(fill));
        add_clip_outlines(source, world_transform(object).inverted(), mask.get(), 0);
        if ( mask->shapes.size() < 2 )
            continue;
        layer->mask->mask.set(model::MaskSettings::Alpha);
        layer->shapes.insert(std::move(mask), 0);
        // The model takes one mask per layer: the first clip wins.
        return;
    }
}

} // namespace orvanth::io::rive::detail
