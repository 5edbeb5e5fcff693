#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "io/base.hpp"
#include "io/rive/load_context_p.hpp"
#include "io/rive/rive_loader.hpp"
#include "io/rive/rive_messages.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::io::rive {

namespace {

/// The size of a record in the densest files, as few as the values a shape needs.
constexpr qint64 bytes_per_record_estimate = 12;
/// Room reserved for no more records than this: a huge file must not ask for a huge block at once.
constexpr qint64 max_reserved_records = 1 << 20;

} // namespace

bool RiveLoader::load_document(model::Document* document)
{
    if ( stream->has_error() )
        return false;

    // Records that failed stay in the list as placeholders: ids inside an artboard
    // count records, so dropping one would hand its id to the next object.
    std::vector<Object> objects;
    // Dense files spend about a dozen bytes on a record: room for that many spares the
    // copies of doubling, and pages of the room never written take no memory.
    objects.reserve(std::size_t(std::clamp<qint64>(stream->remaining() / bytes_per_record_estimate, 0,
                                                   max_reserved_records)));
    while ( can_read() )
        objects.push_back(read_object());

    // Records follow each other up to the end of the data: one cut short means the file is.
    const bool cut_short = stream->has_error();
    if ( cut_short )
        report_error(detail::load_tr("The file ends inside a record: it is truncated or damaged"));

    detail::LoadContext(document, format, std::move(objects)).load();
    return !cut_short;
}

} // namespace orvanth::io::rive

namespace orvanth::io::rive::detail {

namespace {

/// Rive stores angles in radians, the model in degrees.
constexpr double degrees_per_radian = 180.0 / M_PI;
/// A polystar is built with this outer radius and scaled to the Rive width and height.
constexpr float polystar_radius = 100;
constexpr double polystar_diameter = 2 * polystar_radius;
/// Nesting of converted objects beyond this is not followed: file input must not
/// decide how deep the building recurses.
constexpr int max_depth = 256;
/// Artboard and image sizes beyond this are file damage, not drawings; they would not fit an int.
constexpr int max_composition_size = 1 << 20;
/// Artboards drawn for one composition, counting every nested copy: a few kilobytes of
/// artboards that each nest the one before twice would ask for 2^n copies.
constexpr quint64 max_nested_copies = 10000;

/// The whole frames strictly between @p from and @p to; none over a stretch too long to key frame by frame.
std::vector<double> frames_between(double from, double to)
{
    constexpr double max_frames = 10000;
    std::vector<double> frames;
    if ( !(to - from <= max_frames) )
        return frames;
    for ( double frame = std::floor(from) + 1; frame < to; frame += 1 )
        frames.push_back(frame);
    return frames;
}

struct Source
{
    QString name;
    float fallback;
};

/**
 * Sets @p property from the Rive numbers @p sources, statically and at every time at
 * which any of them has a keyframe; @p combine turns the numbers into the model value.
 */
template<class Property, class Combine>
void load_joined(Property& property, const ObjectAnimations& animations, const std::vector<Source>& sources,
                 const Combine& combine)
{
    std::vector<double> statics;
    statics.reserve(sources.size());
    for ( const Source& source : sources )
        statics.push_back(animations.static_number(source.name, source.fallback));
    property.set_value(QVariant::fromValue(combine(statics)));
    // Most objects have no keyframes at all: nothing to join.
    if ( animations.properties.empty() )
        return;

    std::vector<QString> names;
    names.reserve(sources.size());
    for ( const Source& source : sources )
    {
        names.push_back(source.name);
        animations.fallbacks[source.name] = source.fallback;
    }

    std::vector<double> values(statics.size());
    const std::vector<io::detail::JoinedPropertyKeyframe> keyframes = animations.joined(names);
    for ( std::size_t k = 0; k < keyframes.size(); k++ )
    {
        const io::detail::JoinedPropertyKeyframe& joined = keyframes[k];
        for ( std::size_t i = 0; i < values.size(); i++ )
            values[i] = joined.values[i].number(0, statics[i]);
        auto keyframe = property.set_keyframe(joined.time, QVariant::fromValue(combine(values)));
        if ( !keyframe )
            continue;
        const std::vector<double> frames = joined.uniform || k + 1 == keyframes.size()
                                               ? std::vector<double>()
                                               : frames_between(joined.time, keyframes[k + 1].time);
        if ( frames.empty() )
        {
            keyframe->set_transition(joined.transition);
            continue;
        }
        // One easing cannot stand for names that ease apart (one holding while another
        // eases): a key on every frame follows each name in straight steps.
        keyframe->set_transition(model::KeyframeTransition());
        for ( double time : frames )
        {
            for ( std::size_t i = 0; i < values.size(); i++ )
                values[i] = animations.number_at(sources[i].name, time, sources[i].fallback);
            property.set_keyframe(time, QVariant::fromValue(combine(values)));
        }
    }
}

template<class Property>
void load_float(Property& property, const ObjectAnimations& animations, const QString& name, float fallback,
                double factor = 1)
{
    load_joined(property, animations, {{name, fallback}}, [factor](const std::vector<double>& v) {
        return float(v[0] * factor);
    });
}

template<class Property>
void load_point(Property& property, const ObjectAnimations& animations, const QString& x, const QString& y)
{
    load_joined(property, animations, {{x, 0}, {y, 0}}, [](const std::vector<double>& v) {
        return QPointF(float(v[0]), float(v[1]));
    });
}

void load_color(model::AnimatedProperty<QColor>& property, const ObjectAnimations& animations,
                const QString& name, const QColor& fallback)
{
    property.set(animations.static_color(name, fallback));
    for ( const io::detail::PropertyKeyframe& keyframe : animations.single(name) )
        if ( auto set = property.set_keyframe(keyframe.time, keyframe.value.color()) )
            set->set_transition(keyframe.transition);
}

/// A whole number from file data, within [low, high]; low for a value that is no number.
int whole(double value, int low, int high)
{
    if ( !(value >= low) )
        return low;
    return value >= high ? high : int(value);
}

/// The model's blend mode for a Rive drawable's "blendModeValue", numbered as Skia numbers them.
model::Group::BlendMode blend_mode(quint64 value)
{
    switch ( value )
    {
        case 14: return model::Group::Screen;
        case 15: return model::Group::Overlay;
        case 16: return model::Group::Darken;
        case 17: return model::Group::Lighten;
        case 18: return model::Group::ColorDodge;
        case 19: return model::Group::ColorBurn;
        case 20: return model::Group::HardLight;
        case 21: return model::Group::SoftLight;
        case 22: return model::Group::Difference;
        case 23: return model::Group::Exclusion;
        case 24: return model::Group::Multiply;
        case 25: return model::Group::Hue;
        case 26: return model::Group::Saturation;
        case 27: return model::Group::Color;
        case 28: return model::Group::Luminosity;
        default: return model::Group::Normal;
    }
}

math::bezier::Bezier triangle(double width, double height)
{
    math::bezier::Bezier bezier;
    bezier.add_point(QPointF(-width / 2, height / 2));
    bezier.add_point(QPointF(0, -height / 2));
    bezier.add_point(QPointF(width / 2, height / 2));
    bezier.set_closed(true);
    return bezier;
}

double norm(const QPointF& p)
{
    return std::hypot(p.x(), p.y());
}

QPointF polar(double distance, double angle)
{
    return QPointF(distance * std::cos(angle), distance * std::sin(angle));
}

} // namespace

math::bezier::Bezier rounded_corners(const math::bezier::Bezier& bezier, const std::vector<double>& radii)
{
    const std::vector<math::bezier::Point>& points = bezier.points();
    const int count = int(points.size());
    math::bezier::Bezier out;
    out.set_closed(bezier.closed());
    for ( int i = 0; i < count; i++ )
    {
        const math::bezier::Point& point = points[i];
        const bool inner = bezier.closed() || (i > 0 && i < count - 1);
        if ( radii[i] <= 0 || !inner || count < 3 )
        {
            out.points().push_back(point);
            continue;
        }
        const math::bezier::Point& prev = points[(i + count - 1) % count];
        const math::bezier::Point& next = points[(i + 1) % count];
        // The edges leave the corner towards the neighbours' handles.
        const QPointF to_prev = (prev.tan_out != prev.pos ? prev.tan_out : prev.pos) - point.pos;
        const QPointF to_next = (next.tan_in != next.pos ? next.tan_in : next.pos) - point.pos;
        const double prev_length = norm(to_prev);
        const double next_length = norm(to_next);
        if ( prev_length <= 0 || next_length <= 0 )
        {
            out.points().push_back(point);
            continue;
        }
        const QPointF u = to_prev / prev_length;
        const QPointF v = to_next / next_length;
        const double angle = std::acos(std::clamp(QPointF::dotProduct(u, v), -1.0, 1.0));
        if ( angle < 1e-6 || angle > M_PI - 1e-6 )
        {
            out.points().push_back(point);
            continue;
        }
        double reach = radii[i] / std::tan(angle / 2);
        const double most = std::min(norm(prev.pos - point.pos), norm(next.pos - point.pos)) / 2;
        reach = std::min(reach, most);
        const double radius = reach * std::tan(angle / 2);
        const double handle = 4.0 / 3.0 * std::tan((M_PI - angle) / 4) * radius;
        const QPointF start = point.pos + u * reach;
        const QPointF end = point.pos + v * reach;
        out.points().push_back(math::bezier::Point(start, start, start - u * handle, math::bezier::Corner));
        out.points().push_back(math::bezier::Point(end, end - v * handle, end, math::bezier::Corner));
    }
    return out;
}

const Object* parent_bone(const Object* object)
{
    if ( object->type_id() != TypeId::Bone || !object->parent || !object->parent->type()->inherits(TypeId::Bone) )
        return nullptr;
    return object->parent;
}

LoadContext::LoadContext(model::Document* document, ImportExport* format, std::vector<Object> objects)
    : document(document), format(format), objects(std::move(objects))
{
    // Pointers into these lists are taken below: they must not move.
    std::size_t artboard_count = 0;
    for ( const Object& object : this->objects )
        if ( object.type_id() == TypeId::Artboard )
            artboard_count++;
    artboards.reserve(artboard_count);
}

void LoadContext::warning(const QString& text) const
{
    if ( format && !quiet )
        format->warning(text);
}

void LoadContext::load()
{
    auto main = std::make_unique<model::Composition>(document);
    main_composition = document->assets()->compositions->values.insert(std::move(main));

    number_objects();
    for ( Object& object : objects )
        if ( object.has_type() )
            link_object(object);

    for ( std::size_t i = 0; i < artboards.size(); i++ )
    {
        building_artboard = i;
        load_artboard(artboards[i]);
    }
    limit_nested_copies();

    // One artboard fills the view, in place; several keep the default size and their places.
    if ( artboards.size() == 1 )
    {
        model::Transform* placed = static_cast<model::PreCompLayer*>(main_composition->shapes[0])->transform.get();
        placed->position.clear_keyframes();
        placed->position.set(placed->anchor_point.get());
        placed->anchor_point.clear_keyframes();
        main_composition->animation->first_frame.set(artboards[0].composition->animation->first_frame.get());
        main_composition->width.set(artboards[0].composition->width.get());
        main_composition->height.set(artboards[0].composition->height.get());
    }
    if ( !artboards.empty() && artboards[0].fps > 0 )
        main_composition->fps.set(float(artboards[0].fps));
}

void LoadContext::number_objects()
{
    for ( Object& object : objects )
    {
        if ( object.type_id() == TypeId::Artboard )
        {
            Artboard entry;
            entry.object = &object;
            entry.width = object.get<float>(QStringLiteral("width"), 0);
            entry.height = object.get<float>(QStringLiteral("height"), 0);
            auto composition = std::make_unique<model::Composition>(document);
            entry.composition = document->assets()->compositions->values.insert(std::move(composition));
            artboards.push_back(entry);
        }
        // Keyframes name their interpolation curves by artboard id, as components are named.
        if ( !artboards.empty() && (object.takes_id() || object.type_id() == TypeId::CubicInterpolator) )
            // A record that could not be read keeps its place, empty.
            artboards.back().ids.push_back(object.has_type() ? &object : nullptr);
    }
}

void LoadContext::link_object(Object& object)
{
    const ObjectType* type = object.type();
    switch ( type->id )
    {
        case TypeId::Artboard:
            current_artboard = &artboards[next_artboard++];
            return;
        case TypeId::KeyedObject:
        case TypeId::KeyedProperty:
        case TypeId::LinearAnimation:
            link_animation(object);
            return;
        case TypeId::ImageAsset:
        {
            auto bitmap = std::make_unique<model::Bitmap>(document);
            bitmap->name.set(object.get<QString>(QStringLiteral("name")));
            bitmap->width.set(whole(object.get<float>(QStringLiteral("width"), 0), 0, max_composition_size));
            bitmap->height.set(whole(object.get<float>(QStringLiteral("height"), 0), 0, max_composition_size));
            model::Bitmap* added = document->assets()->images->values.insert(std::move(bitmap));
            assets.push_back({&object, added});
            return;
        }
        case TypeId::FileAssetContents:
        {
            if ( assets.empty() )
            {
                warning(load_tr("Unexpected Asset Contents"));
                return;
            }
            const QByteArray bytes = object.get<QByteArray>(QStringLiteral("bytes"));
            if ( auto bitmap = qobject_cast<model::Bitmap*>(assets.back().node); bitmap && !bytes.isEmpty() )
            {
                if ( !bitmap->from_raw_data(bytes) )
                    warning(load_tr("Invalid Image Data"));
            }
            return;
        }
        default:
            break;
    }

    if ( type->inherits(TypeId::Asset) )
    {
        assets.push_back({&object, nullptr});
    }
    else if ( type->inherits(TypeId::KeyFrame) )
    {
        link_animation(object);
    }
    else if ( object.has(QStringLiteral("parentId")) )
    {
        const quint64 parent = object.get<quint64>(QStringLiteral("parentId"), 0);
        if ( current_artboard && parent < current_artboard->ids.size() && current_artboard->ids[parent] )
        {
            current_artboard->ids[parent]->children.push_back(&object);
            object.parent = current_artboard->ids[parent];
        }
        else
        {
            warning(load_tr("Could not find parent with id %1").arg(parent));
        }
    }
}

void LoadContext::load_artboard(Artboard& artboard)
{
    const Object* object = artboard.object;
    model::Composition* composition = artboard.composition;
    composition->name.set(object->get<QString>(QStringLiteral("name")));
    // Sizes below a pixel are refused by the composition, which keeps its own.
    if ( artboard.width >= 1 )
        composition->width.set(int(std::lround(std::min(artboard.width, double(max_composition_size)))));
    if ( artboard.height >= 1 )
        composition->height.set(int(std::lround(std::min(artboard.height, double(max_composition_size)))));
    if ( artboard.fps > 0 )
        composition->fps.set(float(artboard.fps));
    // Content is placed about the artboard's origin, a fraction of its size.
    artboard_origin = QPointF(object->get<float>(QStringLiteral("originX"), 0) * artboard.width,
                              object->get<float>(QStringLiteral("originY"), 0) * artboard.height);
    // The artboard's own paints fill and stroke its rectangle, under everything else.
    auto background = std::make_unique<model::Group>(document);
    background->name.set(composition->name.get());
    sort_draw_rules(artboard);
    bake_constraints(artboard);
    add_shapes(object, composition->shapes, 0, &background->shapes);
    if ( !background->shapes.empty() )
    {
        auto rect = std::make_unique<model::Rect>(document);
        rect->position.set(QPointF(artboard.width / 2, artboard.height / 2));
        rect->size.set(QSizeF(artboard.width, artboard.height));
        background->shapes.insert(std::move(rect));
        composition->shapes.insert(std::move(background), 0);
    }

    auto layer = std::make_unique<model::PreCompLayer>(document);
    layer->name.set(composition->name.get());
    layer->size.set(QSizeF(std::round(artboard.width), std::round(artboard.height)));
    load_transform(object, layer->transform.get(), load_animations(object), QRectF(0, 0, artboard.width, artboard.height));
    layer->opacity.set_value(object->get<float>(QStringLiteral("opacity"), 1));
    layer->composition.set_value(QVariant::fromValue(composition));

    const float length = LoadContext::length(artboard);
    composition->animation->last_frame.set(std::max(composition->animation->last_frame.get(), length));
    if ( artboard.work_start > 0 && float(artboard.work_start) < length )
        composition->animation->first_frame.set(float(artboard.work_start));
    main_composition->animation->last_frame.set(std::max(main_composition->animation->last_frame.get(), length));
    main_composition->shapes.insert(std::move(layer));
}

float LoadContext::length(const Artboard& artboard)
{
    // A still is one frame long: the model shows nothing of an empty range.
    return std::max(1.f, float(artboard.duration != 0 ? artboard.duration : artboard.last_keyframe));
}

void LoadContext::add_shapes(const Object* parent, model::ShapeListProperty& list, int depth,
                             model::ShapeListProperty* paints)
{
    if ( depth >= max_depth )
    {
        if ( !parent->children.empty() )
            warning(load_tr("Objects nested deeper than %1 levels are left out").arg(max_depth));
        return;
    }

    // A trimmed stroke shows its own cut of the paths, which the other paints do not share.
    std::vector<const Object*> trimmed;
    if ( !paints )
        for ( const Object* child : parent->children )
            if ( child->type_id() == TypeId::Stroke && trim_of(child) )
                trimmed.push_back(child);
    if ( trimmed.empty() )
    {
        add_children(parent, list, paints ? *paints : list, depth, trimmed);
        return;
    }

    // The model trims the paths for every paint after the trim in their group: the
    // untrimmed paints keep the parent's shapes in a group of their own, and each trimmed
    // stroke paints its cut of a copy of the paths, over them.
    auto untrimmed = std::make_unique<model::Group>(document);
    add_children(parent, untrimmed->shapes, untrimmed->shapes, depth, trimmed);
    list.insert(std::move(untrimmed));
    for ( const Object* stroke : trimmed )
    {
        auto group = std::make_unique<model::Group>(document);
        group->name.set(stroke->get<QString>(QStringLiteral("name")));
        group->shapes.insert(load_shape(stroke, depth + 1));
        group->shapes.insert(load_trim(trim_of(stroke)));
        for ( auto it = parent->children.rbegin(); it != parent->children.rend(); ++it )
            if ( (*it)->type()->inherits(TypeId::Path) )
                if ( auto path = load_shape(*it, depth + 1) )
                    group->shapes.insert(std::move(path));
        list.insert(std::move(group));
    }
}

void LoadContext::add_children(const Object* parent, model::ShapeListProperty& list, model::ShapeListProperty& paints,
                               int depth, const std::vector<const Object*>& skipped)
{
    std::vector<std::unique_ptr<model::ShapeElement>> pending;
    for ( const Object* child : parent->children )
    {
        if ( std::find(skipped.begin(), skipped.end(), child) != skipped.end() || moved_drawables.count(child) )
            continue;
        auto shape = load_shape(child, depth + 1);
        if ( !shape )
            continue;
        // Rive draws the first of its drawables on top, the model the last: drawables
        // and the nodes and bones holding them go in reverse, while paints keep their
        // order, each painting over the one before.
        if ( !child->type()->inherits(TypeId::TransformComponent) )
        {
            paints.insert(std::move(shape));
            continue;
        }
        auto add_moved = [&](const std::map<const Object*, std::vector<const Object*>>& moved) {
            auto found = moved.find(child);
            if ( found != moved.end() )
                for ( const Object* drawable : found->second )
                    if ( auto built = load_moved(drawable, child, depth + 1) )
                        pending.push_back(std::move(built));
        };
        add_moved(drawn_above);
        pending.push_back(std::move(shape));
        add_moved(drawn_below);
    }
    for ( auto it = pending.rbegin(); it != pending.rend(); ++it )
        list.insert(std::move(*it));
}

double LoadContext::stroke_width_factor(const Object* stroke) const
{
    // A stroke that its transforms do not affect is as thick in its artboard as its
    // thickness says: the model, which scales it with its shape, gets the inverse scale.
    if ( stroke->get<bool>(QStringLiteral("transformAffectsStroke"), true) )
        return 1;
    if ( !stroke->parent )
        return 1;
    const double scale = std::sqrt(std::abs(world_transform(stroke->parent).determinant()));
    return std::isfinite(scale) && scale > 1e-6 ? 1 / scale : 1;
}

const Object* LoadContext::trim_of(const Object* stroke)
{
    for ( const Object* child : stroke->children )
        if ( child->type_id() == TypeId::TrimPath )
            return child;
    return nullptr;
}

std::unique_ptr<model::Trim> LoadContext::load_trim(const Object* object)
{
    auto trim = std::make_unique<model::Trim>(document);
    trim->name.set(object->get<QString>(QStringLiteral("name")));
    const ObjectAnimations animations = load_animations(object);
    load_float(trim->start, animations, QStringLiteral("start"), 0);
    load_float(trim->end, animations, QStringLiteral("end"), 0);
    load_float(trim->offset, animations, QStringLiteral("offset"), 0);
    // Sequential trims cut all the paths as one; synchronized ones cut each path alike.
    trim->multiple.set(object->get<quint64>(QStringLiteral("modeValue"), 0) == 1 ? model::Trim::Simultaneously
                                                                                  : model::Trim::Individually);
    return trim;
}

std::unique_ptr<model::ShapeElement> LoadContext::load_shape(const Object* object, int depth)
{
    const ObjectAnimations animations = load_animations(object);
    const QString name = object->get<QString>(QStringLiteral("name"));
    const std::vector<Source> size_sources = {{QStringLiteral("width"), 0}, {QStringLiteral("height"), 0}};
    auto to_size = [](const std::vector<double>& v) { return QSizeF(float(v[0]), float(v[1])); };

    switch ( object->type_id() )
    {
        case TypeId::Node:
        case TypeId::Shape:
        case TypeId::Bone:
        case TypeId::RootBone:
        {
            auto layer = std::make_unique<model::Layer>(document);
            // A layer shows only within its range: the whole of its artboard's.
            layer->animation->last_frame.set(length(artboards[building_artboard]));
            layer->blend_mode.set(blend_mode(object->get<quint64>(QStringLiteral("blendModeValue"), 3)));
            // The first of a drawable's flags hides it.
            if ( object->get<quint64>(QStringLiteral("drawableFlags"), 0) & 1 )
                layer->visible.set(false);
            load_shape_group(object, layer.get(), animations, depth);
            load_clipping(object, layer.get());
            return layer;
        }
        case TypeId::Ellipse:
        {
            auto group = std::make_unique<model::Group>(document);
            auto ellipse = std::make_unique<model::Ellipse>(document);
            ellipse->name.set(name);
            load_joined(ellipse->size, animations, size_sources, to_size);
            group->shapes.insert(std::move(ellipse));
            load_shape_group(object, group.get(), animations, depth);
            return group;
        }
        case TypeId::Rectangle:
        {
            auto group = std::make_unique<model::Group>(document);
            auto rect = std::make_unique<model::Rect>(document);
            rect->name.set(name);
            // Linked radii (the default) are all the top left one's.
            if ( object->get<bool>(QStringLiteral("linkCornerRadius"), true) )
            {
                load_float(rect->rounded, animations, QStringLiteral("cornerRadiusTL"), 0);
            }
            else
            {
                load_joined(rect->rounded, animations,
                            {{QStringLiteral("cornerRadiusTL"), 0}, {QStringLiteral("cornerRadiusBL"), 0},
                             {QStringLiteral("cornerRadiusBR"), 0}, {QStringLiteral("cornerRadiusTR"), 0}},
                            [](const std::vector<double>& v) { return float((v[0] + v[1] + v[2] + v[3]) * 0.25); });
            }
            load_joined(rect->size, animations, size_sources, to_size);
            group->shapes.insert(std::move(rect));
            load_shape_group(object, group.get(), animations, depth);
            return group;
        }
        case TypeId::Triangle:
        {
            auto group = std::make_unique<model::Group>(document);
            auto path = std::make_unique<model::Path>(document);
            path->name.set(name);
            load_joined(path->shape, animations, size_sources,
                        [](const std::vector<double>& v) { return triangle(float(v[0]), float(v[1])); });
            group->shapes.insert(std::move(path));
            load_shape_group(object, group.get(), animations, depth);
            return group;
        }
        case TypeId::PointsPath:
            return load_points_path(object, animations);
        case TypeId::Fill:
        {
            auto fill = std::make_unique<model::Fill>(document);
            load_styler(object, fill.get(), animations);
            // Rive's rules: non-zero (0), even-odd (1).
            if ( object->get<quint64>(QStringLiteral("fillRule"), 0) == 1 )
                fill->fill_rule.set(model::Fill::EvenOdd);
            return fill;
        }
        case TypeId::Stroke:
        {
            auto stroke = std::make_unique<model::Stroke>(document);
            load_styler(object, stroke.get(), animations);
            load_float(stroke->width, animations, QStringLiteral("thickness"), 0, stroke_width_factor(object));
            // Rive strokes end flat and meet in mitres unless told otherwise, with Skia's mitre limit.
            const quint64 cap = object->get<quint64>(QStringLiteral("cap"), 0);
            stroke->cap.set(cap == 1 ? model::Stroke::RoundCap : cap == 2 ? model::Stroke::SquareCap : model::Stroke::ButtCap);
            const quint64 join = object->get<quint64>(QStringLiteral("join"), 0);
            stroke->join.set(join == 1 ? model::Stroke::RoundJoin : join == 2 ? model::Stroke::BevelJoin : model::Stroke::MiterJoin);
            stroke->miter_limit.set(4);
            return stroke;
        }
        case TypeId::Polygon:
            return load_polygon(object, animations, model::PolyStar::Polygon, depth);
        case TypeId::Star:
            return load_polygon(object, animations, model::PolyStar::Star, depth);
        case TypeId::NestedArtboard:
            return load_nested_artboard(object, animations);
        case TypeId::Image:
            return load_image(object, animations);
        default:
            return {};
    }
}

void LoadContext::load_shape_group(const Object* object, model::Group* group, const ObjectAnimations& animations,
                                   int depth, const QRectF* box)
{
    load_float(group->opacity, animations, QStringLiteral("opacity"), 1);
    group->name.set(object->get<QString>(QStringLiteral("name")));
    // Each change of a transform reaches every shape below it, and the bounds of the
    // shapes take a walk of them all: a group whose origin is no fraction of those bounds
    // takes its transform while it is still empty.
    if ( box || !object->type_has(QStringLiteral("originX")) )
    {
        load_transform(object, group->transform.get(), animations, box ? *box : QRectF());
        add_shapes(object, group->shapes, depth);
        return;
    }
    add_shapes(object, group->shapes, depth);
    // An empty group has no bounds of its own: its origin box is empty.
    const QRectF origin_box = group->shapes.size() ? group->local_bounding_rect(0) : QRectF();
    load_transform(object, group->transform.get(), animations, origin_box);
}

void LoadContext::load_placement(const Object* object, model::Group* group)
{
    const ObjectAnimations animations = load_animations(object);
    group->name.set(object->get<QString>(QStringLiteral("name")));
    load_float(group->opacity, animations, QStringLiteral("opacity"), 1);
    load_transform(object, group->transform.get(), animations, QRectF());
}

void LoadContext::load_transform(const Object* object, model::Transform* transform,
                                 const ObjectAnimations& animations, const QRectF& box)
{
    // What lies right in the artboard is placed from the artboard's origin.
    const bool in_artboard = object->type_id() != TypeId::Artboard && object->has(QStringLiteral("parentId")) &&
                             object->get<quint64>(QStringLiteral("parentId"), 1) == 0;
    const QPointF shift = in_artboard ? artboard_origin : QPointF();
    if ( const Object* parent = parent_bone(object) )
        // A bone starts at its parent's tip, the parent's length along its x axis, as the length goes.
        load_joined(transform->position, load_animations(parent), {{QStringLiteral("length"), 0}},
                    [](const std::vector<double>& v) { return QPointF(float(v[0]), 0); });
    else
        load_joined(transform->position, animations, {{QStringLiteral("x"), 0}, {QStringLiteral("y"), 0}},
                    [shift](const std::vector<double>& v) { return QPointF(float(v[0]), float(v[1])) + shift; });
    if ( object->type_has(QStringLiteral("originX")) )
    {
        // Shapes are centred on their place unless told otherwise; artboards start at their corner.
        const float centred = object->type_id() == TypeId::Artboard ? 0.f : 0.5f;
        load_joined(transform->anchor_point, animations,
                    {{QStringLiteral("originX"), centred}, {QStringLiteral("originY"), centred}},
                    [&box](const std::vector<double>& v) {
                        return QPointF(box.left() + box.width() * float(v[0]), box.top() + box.height() * float(v[1]));
                    });
    }
    load_float(transform->rotation, animations, QStringLiteral("rotation"), 0, degrees_per_radian);
    load_joined(transform->scale, animations, {{QStringLiteral("scaleX"), 1}, {QStringLiteral("scaleY"), 1}},
                [](const std::vector<double>& v) { return QVector2D(float(v[0]), float(v[1])); });
    apply_baked(object, transform, shift);
}

std::unique_ptr<model::Group> LoadContext::load_polygon(const Object* object, const ObjectAnimations& animations,
                                                        model::PolyStar::StarType type, int depth)
{
    auto group = std::make_unique<model::Group>(document);
    // The origin is a fraction of the polystar's own box, which is drawn at the full radius.
    const QRectF box(-polystar_radius, -polystar_radius, polystar_diameter, polystar_diameter);
    load_shape_group(object, group.get(), animations, depth, &box);

    auto star = std::make_unique<model::PolyStar>(document);
    star->name.set(object->get<QString>(QStringLiteral("name")));
    star->type.set(type);
    load_joined(star->points, animations, {{QStringLiteral("points"), 5}},
                [](const std::vector<double>& v) { return whole(v[0], 0, model::PolyStar::max_points); });
    star->outer_radius.set_value(polystar_radius);
    load_float(star->inner_radius, animations, QStringLiteral("innerRadius"), 0.5f, polystar_radius);

    load_joined(group->transform->scale, animations,
                {{QStringLiteral("scaleX"), 1}, {QStringLiteral("scaleY"), 1}, {QStringLiteral("width"), 0},
                 {QStringLiteral("height"), 0}},
                [](const std::vector<double>& v) {
                    return QVector2D(float(v[0] * v[2] / polystar_diameter), float(v[1] * v[3] / polystar_diameter));
                });
    // Constraints scale the polystar's node, not its drawn size.
    apply_baked_scale(object, group->transform.get(),
                      QVector2D(float(animations.static_number(QStringLiteral("width"), 0) / polystar_diameter),
                                float(animations.static_number(QStringLiteral("height"), 0) / polystar_diameter)));
    group->shapes.insert(std::move(star));
    return group;
}

std::unique_ptr<model::Group> LoadContext::load_points_path(const Object* object, const ObjectAnimations& animations)
{
    // A path is a node of its own: its transform and opacity go on a group around it.
    auto group = std::make_unique<model::Group>(document);
    const QString name = object->get<QString>(QStringLiteral("name"));
    group->name.set(name);
    load_float(group->opacity, animations, QStringLiteral("opacity"), 1);
    load_transform(object, group->transform.get(), animations, QRectF());

    auto path = std::make_unique<model::Path>(document);
    path->name.set(name);
    const bool closed = object->get<bool>(QStringLiteral("isClosed"), false);
    path->closed.set(closed);

    // Vertices are keyed one value at a time; the path takes a key at every time any has one.
    const PathVertices vertices = load_vertices(object);
    const Object* skin = skin_of(object);
    if ( skin )
        load_skinned_shape(object, skin, vertices, path.get());
    else
        path->shape.set(vertices_shape(vertices.animations, closed, {}));
    // One key alone holds its value, as a single key of any other property does.
    if ( !skin && vertices.times.size() > 1 )
    {
        std::vector<const io::detail::AnimatedProperty*> keyed;
        for ( const ObjectAnimations& vertex : vertices.animations )
            for ( const auto& [name, property] : vertex.properties )
                keyed.push_back(&property);
        for ( auto it = vertices.times.begin(); it != vertices.times.end(); ++it )
        {
            auto keyframe = path->shape.set_keyframe(*it, vertices_shape(vertices.animations, closed, *it));
            const auto next = std::next(it);
            if ( !keyframe || next == vertices.times.end() )
                continue;
            // The shape eases as its vertices do; vertices that ease apart take a key on every frame.
            bool uniform = true;
            keyframe->set_transition(io::detail::stretch_transition(keyed, *it, *next, &uniform));
            const std::vector<double> frames = uniform ? std::vector<double>() : frames_between(*it, *next);
            if ( frames.empty() )
                continue;
            keyframe->set_transition(model::KeyframeTransition());
            for ( double time : frames )
                path->shape.set_keyframe(time, vertices_shape(vertices.animations, closed, time));
        }
    }
    group->shapes.insert(std::move(path));
    return group;
}

LoadContext::PathVertices LoadContext::load_vertices(const Object* path) const
{
    PathVertices vertices;
    // Room for all at once: a vertex's keyframes are not copied as the list grows.
    vertices.animations.reserve(path->children.size());
    for ( const Object* vertex : path->children )
    {
        vertices.animations.push_back(load_animations(vertex));
        for ( const auto& [property, keyframes] : vertices.animations.back().properties )
            for ( const io::detail::PropertyKeyframe& keyframe : keyframes.keyframes )
                vertices.times.insert(keyframe.time);
    }
    return vertices;
}

math::bezier::Bezier LoadContext::points_path_outline(const Object* path) const
{
    const PathVertices vertices = load_vertices(path);
    const bool closed = path->get<bool>(QStringLiteral("isClosed"), false);
    // The built path shows its first key at time 0: keys lie at whole frames from 0 on.
    if ( vertices.times.size() > 1 )
        return vertices_shape(vertices.animations, closed, *vertices.times.begin());
    return vertices_shape(vertices.animations, closed, {});
}

math::bezier::Bezier LoadContext::vertices_shape(const std::vector<ObjectAnimations>& vertices, bool closed,
                                                 std::optional<double> time)
{
    const VertexPoints points = vertex_points(vertices, closed, time);
    // A straight vertex with a radius is a corner rounded by an arc.
    return rounded_corners(points.bezier, points.radii);
}

LoadContext::VertexPoints LoadContext::vertex_points(const std::vector<ObjectAnimations>& vertices, bool closed,
                                                     std::optional<double> time)
{
    // Made once: a text made for each number of each vertex cost more than the number.
    static const struct
    {
        QString x = QStringLiteral("x");
        QString y = QStringLiteral("y");
        QString in_distance = QStringLiteral("inDistance");
        QString in_rotation = QStringLiteral("inRotation");
        QString out_distance = QStringLiteral("outDistance");
        QString out_rotation = QStringLiteral("outRotation");
        QString distance = QStringLiteral("distance");
        QString rotation = QStringLiteral("rotation");
        QString radius = QStringLiteral("radius");
    } names;
    VertexPoints points;
    math::bezier::Bezier& bezier = points.bezier;
    std::vector<double>& radii = points.radii;
    for ( const ObjectAnimations& vertex : vertices )
    {
        auto number = [&vertex, &time](const QString& key) {
            return time ? vertex.number_at(key, *time, 0) : vertex.static_number(key, 0);
        };
        const QPointF pos(number(names.x), number(names.y));
        switch ( vertex.object->type_id() )
        {
            case TypeId::StraightVertex:
                bezier.points().push_back(math::bezier::Point(pos, pos, pos, math::bezier::Corner));
                radii.push_back(number(names.radius));
                break;
            case TypeId::CubicDetachedVertex:
                bezier.points().push_back(math::bezier::Point(pos, pos + polar(number(names.in_distance), number(names.in_rotation)),
                                                              pos + polar(number(names.out_distance), number(names.out_rotation)),
                                                              math::bezier::Corner));
                break;
            case TypeId::CubicAsymmetricVertex:
                bezier.points().push_back(math::bezier::Point(pos, pos - polar(number(names.in_distance), number(names.rotation)),
                                                              pos + polar(number(names.out_distance), number(names.rotation)),
                                                              math::bezier::Smooth));
                break;
            case TypeId::CubicMirroredVertex:
                bezier.points().push_back(math::bezier::Point(pos, pos - polar(number(names.distance), number(names.rotation)),
                                                              pos + polar(number(names.distance), number(names.rotation)),
                                                              math::bezier::Symmetrical));
                break;
            default:
                break;
        }
        radii.resize(bezier.points().size(), 0);
        points.vertices.resize(bezier.points().size(), vertex.object);
    }
    bezier.set_closed(closed);
    return points;
}

void LoadContext::load_styler(const Object* object, model::Styler* styler, const ObjectAnimations& animations)
{
    styler->name.set(object->get<QString>(QStringLiteral("name")));
    styler->visible.set(object->get<bool>(QStringLiteral("isVisible"), true));
    load_paint_opacity(object, styler, animations);
    for ( const Object* child : object->children )
    {
        switch ( child->type_id() )
        {
            case TypeId::SolidColor:
                load_color(styler->color, load_animations(child), QStringLiteral("colorValue"), QColor(0x74, 0x74, 0x74));
                break;
            case TypeId::LinearGradient:
                styler->use.set_value(QVariant::fromValue(load_gradient(child, model::Gradient::Linear)));
                break;
            case TypeId::RadialGradient:
                styler->use.set_value(QVariant::fromValue(load_gradient(child, model::Gradient::Radial)));
                break;
            default:
                break;
        }
    }
}

void LoadContext::load_paint_opacity(const Object* object, model::Styler* styler, const ObjectAnimations& animations)
{
    const QString opacity = QStringLiteral("opacity");
    const Object* gradient = nullptr;
    for ( const Object* child : object->children )
        if ( child->type_id() == TypeId::LinearGradient || child->type_id() == TypeId::RadialGradient )
            gradient = child;
    if ( !gradient )
    {
        load_float(styler->opacity, animations, opacity, 1);
        return;
    }
    // A gradient's own opacity fades the whole paint. Where both are keyed, the paint's keys
    // are kept, scaled by the gradient's value at the start.
    const ObjectAnimations gradient_animations = load_animations(gradient);
    if ( gradient_animations.has(opacity) && !animations.has(opacity) )
        load_float(styler->opacity, gradient_animations, opacity, 1, object->get<float>(opacity, 1));
    else
        load_float(styler->opacity, animations, opacity, 1, gradient_animations.static_number(opacity, 1));
}

model::Gradient* LoadContext::load_gradient(const Object* object, int type)
{
    const QString name = object->get<QString>(QStringLiteral("name"));
    auto colors_owned = std::make_unique<model::GradientColors>(document);
    colors_owned->name.set(name);
    model::GradientColors* colors = document->assets()->gradient_colors->values.insert(std::move(colors_owned));

    auto gradient = std::make_unique<model::Gradient>(document);
    gradient->name.set(name);
    gradient->colors.set_value(QVariant::fromValue(colors));
    gradient->type.set(model::Gradient::GradientType(type));
    const ObjectAnimations animations = load_animations(object);
    load_point(gradient->start_point, animations, QStringLiteral("startX"), QStringLiteral("startY"));
    load_point(gradient->end_point, animations, QStringLiteral("endX"), QStringLiteral("endY"));
    // A Rive radial gradient has no focal point of its own: it is the centre.
    if ( type == model::Gradient::Radial )
        load_point(gradient->highlight, animations, QStringLiteral("startX"), QStringLiteral("startY"));

    QGradientStops stops;
    // Rive leaves out values at their defaults: a stop without a colour is opaque white.
    for ( const Object* child : object->children )
        if ( child->type_id() == TypeId::GradientStop )
            stops.push_back({child->get<float>(QStringLiteral("position"), 0),
                             child->get<QColor>(QStringLiteral("colorValue"), QColor(Qt::white))});
    colors->colors.set(stops);
    return document->assets()->gradients->values.insert(std::move(gradient));
}

std::unique_ptr<model::ShapeElement> LoadContext::load_nested_artboard(const Object* object,
                                                                       const ObjectAnimations& animations)
{
    auto layer = std::make_unique<model::PreCompLayer>(document);
    layer->name.set(object->get<QString>(QStringLiteral("name")));
    load_float(layer->opacity, animations, QStringLiteral("opacity"), 1);
    if ( object->has(QStringLiteral("artboardId")) )
    {
        const quint64 index = object->get<quint64>(QStringLiteral("artboardId"), 0);
        if ( index >= artboards.size() )
        {
            warning(load_tr("Nested artboard %1 does not exist").arg(index));
        }
        else if ( index == building_artboard || shows(index, building_artboard) )
        {
            // A composition that shows itself, directly or not, would be drawn endlessly.
            warning(load_tr("Nested artboard %1 would show the artboard it is in").arg(index));
        }
        else
        {
            Artboard& shown = artboards[index];
            artboards[building_artboard].shows.push_back(index);
            artboards[building_artboard].nested_layers.push_back(layer.get());
            layer->size.set(QSizeF(shown.width, shown.height));
            layer->composition.set_value(QVariant::fromValue(shown.composition));
        }
    }
    load_transform(object, layer->transform.get(), animations, QRectF());
    return layer;
}

bool LoadContext::shows(std::size_t from, std::size_t to) const
{
    std::vector<std::size_t> todo{from};
    std::vector<bool> seen(artboards.size(), false);
    while ( !todo.empty() )
    {
        const std::size_t current = todo.back();
        todo.pop_back();
        if ( current == to )
            return true;
        if ( seen[current] )
            continue;
        seen[current] = true;
        for ( std::size_t next : artboards[current].shows )
            todo.push_back(next);
    }
    return false;
}

void LoadContext::limit_nested_copies()
{
    // Artboards drawn to draw each artboard once, itself included; 0 while not yet counted.
    // Accepted nested artboards never show the artboard they are in, so the walk ends.
    std::vector<quint64> copies(artboards.size(), 0);
    std::vector<bool> entered(artboards.size(), false);

    // Copies past the bound are left out in file order, with one message for the composition.
    auto count = [&](std::size_t from, const std::vector<std::size_t>& shown,
                     const std::vector<model::PreCompLayer*>& layers) {
        quint64 total = from < artboards.size() ? 1 : 0;
        int left_out = 0;
        for ( std::size_t i = 0; i < shown.size(); i++ )
        {
            if ( !layers[i] || !layers[i]->composition.get() )
                continue;
            if ( total + copies[shown[i]] > max_nested_copies )
            {
                layers[i]->composition.set_ref(nullptr);
                left_out++;
                continue;
            }
            total += copies[shown[i]];
        }
        if ( left_out > 0 && from < artboards.size() )
            warning(load_tr("Artboard %1 leaves out %2 of its nested artboards, which would draw more than %3 artboards")
                        .arg(from).arg(left_out).arg(max_nested_copies));
        else if ( left_out > 0 )
            warning(load_tr("The main composition leaves out %1 of the artboards, which would draw more than %2 artboards")
                        .arg(left_out).arg(max_nested_copies));
        return total;
    };

    auto layers_of = [](const Artboard& artboard) {
        std::vector<model::PreCompLayer*> layers;
        for ( const auto& layer : artboard.nested_layers )
            layers.push_back(layer.data());
        return layers;
    };

    for ( std::size_t root = 0; root < artboards.size(); root++ )
    {
        // Depth first with an explicit stack: the shown artboards are counted before those that show them.
        std::vector<std::pair<std::size_t, std::size_t>> stack;
        if ( !entered[root] )
            stack.emplace_back(root, 0);
        entered[root] = true;
        while ( !stack.empty() )
        {
            auto& [current, next] = stack.back();
            const std::vector<std::size_t>& shown = artboards[current].shows;
            if ( next < shown.size() )
            {
                const std::size_t child = shown[next++];
                if ( !entered[child] )
                {
                    entered[child] = true;
                    stack.emplace_back(child, 0);
                }
                continue;
            }
            copies[current] = count(current, shown, layers_of(artboards[current]));
            stack.pop_back();
        }
    }

    // The main composition draws every artboard once, so their copies add up there too.
    std::vector<std::size_t> shown;
    std::vector<model::PreCompLayer*> layers;
    for ( std::size_t i = 0; i < artboards.size() && i < std::size_t(main_composition->shapes.size()); i++ )
    {
        shown.push_back(i);
        layers.push_back(qobject_cast<model::PreCompLayer*>(main_composition->shapes[i]));
    }
    count(artboards.size(), shown, layers);
}

std::unique_ptr<model::ShapeElement> LoadContext::load_image(const Object* object, const ObjectAnimations& animations)
{
    auto image = std::make_unique<model::Image>(document);
    image->name.set(object->get<QString>(QStringLiteral("name")));
    const quint64 index = object->get<quint64>(QStringLiteral("assetId"), 0);
    QRectF box(0, 0, -1, -1);
    model::Bitmap* bitmap = index < assets.size() ? qobject_cast<model::Bitmap*>(assets[index].node) : nullptr;
    if ( bitmap )
    {
        // Rive draws an image centred on its origin.
        image->transform->anchor_point.set(QPointF(bitmap->width.get() / 2.0, bitmap->height.get() / 2.0));
        image->image.set_value(QVariant::fromValue(bitmap));
        box = QRectF(0, 0, bitmap->width.get(), bitmap->height.get());
    }
    load_transform(object, image->transform.get(), animations, box);
    // The first of a drawable's flags hides it.
    if ( object->get<quint64>(QStringLiteral("drawableFlags"), 0) & 1 )
        image->visible.set(false);
    // The model's image has no opacity of its own: a group carries the one Rive draws it with.
    if ( !object->has(QStringLiteral("opacity")) && !animations.has(QStringLiteral("opacity")) )
        return image;
    auto group = std::make_unique<model::Group>(document);
    group->name.set(image->name.get());
    load_float(group->opacity, animations, QStringLiteral("opacity"), 1);
    group->shapes.insert(std::move(image));
    return group;
}

} // namespace orvanth::io::rive::detail
