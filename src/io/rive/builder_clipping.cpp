// Clipping of the import: a Rive clipping shape clips the drawables of its parent by the
// paths of another node, which the model draws as the mask of the parent's layer.

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <set>

#include "io/rive/load_context_p.hpp"
#include "io/rive/rive_messages.hpp"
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

/// Frames baked one by one at most; a longer span takes keys at its key times only.
constexpr double max_clip_frames = 10000;

/**
 * The outline of a rectangle or ellipse in its own space, placed by its origin, from its
 * numbers as @p number(object, name, fallback) gives them.
 */
template<class Number>
math::bezier::Bezier parametric_outline(const Object* object, const Number& number)
{
    const double width = number(object, QStringLiteral("width"), 0);
    const double height = number(object, QStringLiteral("height"), 0);
    const QRectF box(-width * number(object, QStringLiteral("originX"), 0.5f),
                     -height * number(object, QStringLiteral("originY"), 0.5f), width, height);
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

/// The nearest component that holds both @p a and @p b, or is one of them; null when none does.
const Object* common_ancestor(const Object* a, const Object* b)
{
    std::set<const Object*> above_b;
    for ( int depth = 0; b && depth < max_chain; depth++, b = b->parent )
        above_b.insert(b);
    for ( int depth = 0; a && depth < max_chain; depth++, a = a->parent )
        if ( above_b.count(a) )
            return a;
    return nullptr;
}

} // namespace

QTransform LoadContext::world_transform(const Object* object) const
{
    return component_world(object, held_number);
}

bool LoadContext::chain_posed(const Object* object) const
{
    for ( int depth = 0; object && depth < max_chain; depth++, object = object->parent )
        if ( posed_by_constraints(object) )
            return true;
    return false;
}

void LoadContext::add_clip_outlines(const Object* source, const Object* target, model::Group* mask, Motion& motion,
                                    int depth)
{
    if ( depth >= max_source_depth )
        return;
    const auto [first, last] = played_frames();
    for ( const Object* child : source->children )
    {
        if ( !child->type()->inherits(TypeId::Path) )
        {
            if ( child->type()->inherits(TypeId::TransformComponent) )
                add_clip_outlines(child, target, mask, motion, depth + 1);
            continue;
        }
        auto path = std::make_unique<model::Path>(document);
        path->closed.set(true);
        // A skinned path clips by its shape as its bones move it.
        const Object* skin = child->type_id() == TypeId::PointsPath ? skin_of(child) : nullptr;
        if ( skin )
        {
            const QTransform into_target = world_transform(child) * world_transform(target).inverted();
            load_skinned_shape(child, skin, load_vertices(child), path.get(), into_target);
            if ( path->shape.get().size() == 0 )
                continue;
            mask->shapes.insert(std::move(path));
            continue;
        }
        const bool parametric = child->type_id() == TypeId::Rectangle || child->type_id() == TypeId::Ellipse;
        if ( !parametric && child->type_id() != TypeId::PointsPath )
            continue;
        // The outline in the target's space, as the path and the nodes above both move. Without
        // constraints, the nodes above both the path and the target move them alike and cancel out.
        const bool posed = chain_posed(child) || chain_posed(target);
        const Object* shared = posed ? nullptr : common_ancestor(child, target);
        const math::bezier::Bezier points = parametric ? math::bezier::Bezier() : points_path_outline(child);
        auto outline_at = [&](double time) {
            auto number = [&motion, time](const Object* of, const QString& name, float fallback) {
                return motion.animations_of(of).number_at(name, time, fallback);
            };
            math::bezier::Bezier bezier = parametric ? parametric_outline(child, number) : points;
            bezier.transform(posed ? motion.world_at(child, time) * motion.world_at(target, time).inverted()
                                   : motion.chain_at(child, shared, time) * motion.chain_at(target, shared, time).inverted());
            return bezier;
        };
        const math::bezier::Bezier still = outline_at(first);
        if ( still.size() == 0 )
            continue;
        path->shape.set(still);

        std::set<double> key_times;
        motion.add_key_times(child, key_times, shared);
        motion.add_key_times(target, key_times, shared);
        if ( parametric )
            motion.add_own_key_times(child, {QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("originX"),
                                             QStringLiteral("originY")}, key_times);
        const double from = key_times.empty() ? 0 : std::max(first, std::floor(*key_times.begin()));
        const double to = key_times.empty() ? 0 : std::min(last, std::ceil(*key_times.rbegin()));
        if ( to > from )
        {
            // Frame by frame, as the nodes carry the outline along curves, within what the file may ask.
            const double point_frames = (to - from + 1) * double(still.size());
            const bool within_span = to - from <= max_clip_frames;
            const bool by_frame = within_span && point_frames <= clip_point_frames_left;
            if ( by_frame )
                clip_point_frames_left -= point_frames;
            else if ( within_span && clip_point_frames_left >= 0 )
            {
                warning(load_tr("Too many clips move: the rest follow their sources at their keys only"));
                clip_point_frames_left = -1;
            }
            const std::vector<double> times = baked_times(from, to, key_times, by_frame);
            std::vector<math::bezier::Bezier> shapes;
            shapes.reserve(times.size());
            for ( double time : times )
                shapes.push_back(outline_at(time));
            key_shapes(path.get(), times, shapes);
        }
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
        if ( !clip_motion )
            clip_motion = std::make_shared<Motion>(*this);
        add_clip_outlines(source, object, mask.get(), *clip_motion, 0);
        if ( mask->shapes.size() < 2 )
            continue;
        layer->mask->mask.set(model::MaskSettings::Alpha);
        layer->shapes.insert(std::move(mask), 0);
        // The model takes one mask per layer: the first clip wins.
        return;
    }
}

} // namespace orvanth::io::rive::detail
