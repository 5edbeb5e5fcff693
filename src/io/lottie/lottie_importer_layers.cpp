#include "io/lottie/lottie_importer.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "io/base.hpp"
#include "io/lottie/lottie_import_messages.hpp"
#include "io/mask_expansion.hpp"
#include "io/svg/parse_color.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/animated_property.hpp"
#include "model/animation/join_animatables.hpp"
#include "model/animation_container.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/stretchable_time.hpp"
#include "model/transform.hpp"

namespace orvanth::io::lottie::detail {

namespace {

constexpr double percent = 100;

TransformFunc percent_transform()
{
    return TransformFunc(FloatMult(percent));
}

/**
 * The end frame as a float no later than the file's: players count the whole frames before
 * it, and rounding 65.99999964 up to 66 would add a frame they never show.
 */
float end_frame(double op)
{
    float frame = float(op);
    if ( std::isfinite(op) && double(frame) > op )
        frame = std::nextafter(frame, -std::numeric_limits<float>::infinity());
    return frame;
}

/// Lottie track matte modes: 1 alpha, 2 inverted alpha, 3 luma, 4 inverted luma.
bool matte_inverted(int matte_mode)
{
    return matte_mode > 0 && matte_mode % 2 == 0;
}

/**
 * The easing of the stretch from joined keyframe @p from to @p to when one curve serves
 * every axis that moves there; none when the moving axes ease differently.
 */
std::optional<model::KeyframeTransition> shared_transition(const model::JoinAnimatables::Keyframe& from,
                                                           const model::JoinAnimatables::Keyframe& to)
{
    std::optional<model::KeyframeTransition> shared;
    for ( std::size_t i = 0; i < from.transitions.size(); i++ )
    {
        // An axis that stays put looks the same under any easing.
        if ( from.values[i].toDouble() == to.values[i].toDouble() )
            continue;
        const model::KeyframeTransition& own = from.transitions[i];
        if ( !shared )
            shared = own;
        else if ( shared->hold() != own.hold() || shared->before() != own.before() || shared->after() != own.after() )
            return {};
    }
    if ( !shared )
        return from.transition();
    return shared;
}

/**
 * Writes a position animated as separate x and y into one point property. The point has
 * one easing per stretch, so a stretch where the axes ease differently is sampled at every
 * frame in it, which keeps the path each axis takes.
 */
void join_split_position(const model::detail::AnimatedProperty<float>& x,
                         const model::detail::AnimatedProperty<float>& y,
                         model::AnimatedProperty<QPointF>& position)
{
    const model::JoinAnimatables join({&x, &y}, model::JoinAnimatables::Normal);
    auto point_at = [&](model::FrameTime time) { return QPointF(x.get_at(time), y.get_at(time)); };
    position.clear_keyframes();
    position.set(QPointF(x.get(), y.get()));

    const auto& joined = join.keyframes();
    for ( std::size_t i = 0; i < joined.size(); i++ )
    {
        const model::FrameTime time = joined[i].time;
        auto keyframe = position.set_keyframe(time, point_at(time), nullptr, false);
        if ( !keyframe || i + 1 == joined.size() )
            continue;

        if ( auto transition = shared_transition(joined[i], joined[i + 1]) )
        {
            keyframe->set_transition(*transition);
            continue;
        }
        keyframe->set_transition(model::KeyframeTransition());
        for ( double frame = std::floor(time) + 1; frame < joined[i + 1].time; frame++ )
        {
            if ( auto sample = position.set_keyframe(frame, point_at(frame), nullptr, false) )
                sample->set_transition(model::KeyframeTransition());
        }
    }
}

/// Whether @p layer's own transform leaves its children where their parents place them.
bool stays_in_place(const model::Layer* layer)
{
    for ( model::BaseProperty* property : layer->transform->properties() )
    {
        auto animated = dynamic_cast<const model::AnimatableBase*>(property);
        if ( animated && animated->keyframe_count() > 0 )
            return false;
    }
    return layer->transform->transform_matrix(0, false).isIdentity();
}

} // namespace

void LottieImporterState::create_layer(const QJsonObject& json, std::set<int>& referenced)
{
    const int index = json[QStringLiteral("ind")].toInt();
    if ( !json.contains(QStringLiteral("ty")) || !json[QStringLiteral("ty")].isDouble() )
    {
        warning(messages::tr("Missing layer type for %1").arg(index), json);
        invalid_indices.insert(index);
        return;
    }

    const int type = json[QStringLiteral("ty")].toInt();
    if ( type != 0 )
    {
        auto layer = std::make_unique<model::Layer>(document);
        layer_indices[index] = layer.get();
        deferred.emplace_back(layer.get(), json);
        place_layer(std::move(layer), json);
        return;
    }

    std::unique_ptr<model::PreCompLayer> precomp = load_precomp_layer(json);
    const float last_frame = composition->animation->last_frame.get();
    const bool wrap = json.contains(QStringLiteral("parent")) || referenced.count(index) ||
                      json[QStringLiteral("ip")].toDouble(0) != 0 ||
                      json[QStringLiteral("op")].toDouble(last_frame) != last_frame ||
                      json[QStringLiteral("tt")].toInt() != 0 || json[QStringLiteral("td")].toInt() != 0 ||
                      !json[QStringLiteral("masksProperties")].toArray().isEmpty();
    if ( wrap )
    {
        auto layer = std::make_unique<model::Layer>(document);
        current_node = layer.get();
        layer->name.set(precomp->name.get());
        // The wrapper stands for the file's layer, so it takes the placement: layers parented
        // to it, and its masks, follow the precomposition layer's transform.
        precomp->transform->clone_into(layer->transform.get());
        model::Transform(document).clone_into(precomp->transform.get());
        layer->shapes.insert(std::move(precomp), 0);
        layer_indices[index] = layer.get();
        deferred.emplace_back(layer.get(), json);
        place_layer(std::move(layer), json);
    }
    else
    {
        place_layer(std::move(precomp), json);
    }
}

void LottieImporterState::place_layer(std::unique_ptr<model::ShapeElement> element, const QJsonObject& json)
{
    const int matte_mode = json[QStringLiteral("tt")].toInt();

    if ( matte_mode != 0 && pending_matte )
    {
        // The matte source sits just above in the file; together they become a masked holder.
        auto holder = std::make_unique<model::Layer>(document);
        holder->name.set(element->name.get());
        holder->mask->mask.set(matte_mode >= 3 ? model::MaskSettings::Luma : model::MaskSettings::Alpha);
        holder->mask->inverted.set(matte_inverted(matte_mode));
        // Nothing is staged after a pending matte, so it is the last one.
        std::unique_ptr<model::ShapeElement> matte = std::move(staged_layers.back());
        staged_layers.pop_back();
        holder->shapes.insert(std::move(matte), 0);
        holder->shapes.insert(std::move(element), 1);
        pending_matte.reset();
        matte_holders.push_back(holder.get());
        staged_layers.push_back(std::move(holder));
        return;
    }

    flush_pending_matte();
    model::ShapeElement* raw = element.get();
    staged_layers.push_back(std::move(element));
    if ( json[QStringLiteral("td")].toInt() != 0 )
    {
        if ( auto layer = qobject_cast<model::Layer*>(raw) )
            pending_matte = PendingMatte{layer, json[QStringLiteral("ind")].toInt()};
    }
}

void LottieImporterState::place_staged_layers()
{
    // The file lists the top layer first and the composition draws its first element at the
    // bottom: appending from the end keeps every insertion at the end of the list, where it
    // renumbers nothing (inserting each at the front renumbered every placed one).
    for ( auto it = staged_layers.rbegin(); it != staged_layers.rend(); ++it )
        composition->shapes.insert(std::move(*it));
    staged_layers.clear();

    // Only once placed does a layer know which composition shows it, which the cycle check needs.
    for ( const auto& [layer, target] : precomp_links )
    {
        if ( target )
            link_precomp(layer, target);
    }
    precomp_links.clear();
}

void LottieImporterState::flush_pending_matte()
{
    // A matte source that no layer uses is not drawn by Lottie players.
    if ( pending_matte )
        pending_matte->layer->visible.set(false);
    pending_matte.reset();
}

model::Layer* LottieImporterState::matte_holder_of(model::Layer* layer)
{
    auto outer = qobject_cast<model::Layer*>(layer->docnode_parent());
    return outer && outer->mask->has_mask() ? outer : nullptr;
}

std::vector<model::Layer*> LottieImporterState::parent_chain(model::Layer* layer, model::Layer* stop,
                                                             bool* reached) const
{
    std::vector<model::Layer*> chain;
    if ( reached )
        *reached = stop == nullptr;
    // A file's parents can loop; a chain is never longer than the layers there are.
    for ( auto it = file_parents.find(layer); it != file_parents.end() && chain.size() <= file_parents.size();
          it = file_parents.find(it->second) )
    {
        if ( it->second == stop )
        {
            if ( reached )
                *reached = true;
            break;
        }
        chain.push_back(it->second);
    }
    return chain;
}

model::Layer* LottieImporterState::placement_of(model::Layer* layer, std::size_t depth)
{
    if ( !matte_holder_of(layer) )
        return layer;
    auto found = placement_stand_ins.find(layer);
    if ( found != placement_stand_ins.end() )
        return found->second;
    if ( depth > file_parents.size() )
        return nullptr;

    auto stand_in = std::make_unique<model::Layer>(document);
    stand_in->name.set(layer->name.get());
    layer->transform->clone_into(stand_in->transform.get());
    stand_in->animation->first_frame.set(composition->animation->first_frame.get());
    stand_in->animation->last_frame.set(composition->animation->last_frame.get());
    auto raw = static_cast<model::Layer*>(composition->shapes.insert(std::move(stand_in)));
    placement_stand_ins[layer] = raw;
    auto parent = file_parents.find(layer);
    if ( parent != file_parents.end() )
    {
        if ( model::Layer* placed = placement_of(parent->second, depth + 1) )
            raw->parent.set_value(QVariant::fromValue(placed));
    }
    return raw;
}

void LottieImporterState::wrap_in_placements(model::Layer* holder, int index, const std::vector<model::Layer*>& chain)
{
    if ( chain.empty() )
        return;
    std::unique_ptr<model::ShapeElement> element = holder->shapes.remove(index);
    for ( model::Layer* ancestor : chain )
    {
        auto group = std::make_unique<model::Group>(document);
        group->name.set(ancestor->name.get());
        ancestor->transform->clone_into(group->transform.get());
        group->shapes.insert(std::move(element));
        element = std::move(group);
    }
    holder->shapes.insert(std::move(element), index);
}

bool LottieImporterState::share_placement(model::Layer* holder, model::Layer* matte, model::Layer* shown)
{
    auto shown_parent = file_parents.find(shown);
    if ( shown_parent == file_parents.end() )
        return false;

    // The holder moves with the shown layer's parent. The matte keeps what lies between itself
    // and the first of that parent's own parents it reaches, if those it passes on the way up
    // leave things where they are.
    model::Layer* parent = shown_parent->second;
    std::vector<model::Layer*> upward{parent};
    for ( model::Layer* above : parent_chain(parent, nullptr) )
        upward.push_back(above);
    upward.push_back(nullptr);
    for ( model::Layer* ancestor : upward )
    {
        bool reached = false;
        std::vector<model::Layer*> between = parent_chain(matte, ancestor, &reached);
        if ( reached )
        {
            if ( model::Layer* placed = placement_of(parent) )
                holder->parent.set_value(QVariant::fromValue(placed));
            wrap_in_placements(holder, 0, between);
            return true;
        }
        if ( !ancestor || !stays_in_place(ancestor) )
            break;
    }
    return false;
}

void LottieImporterState::place_matted_layers()
{
    // Layers of the composition parented to a held layer follow its stand-in.
    // In file order, so that the stand-ins come in an order of the file's own.
    for ( model::Layer* layer : parented_layers )
    {
        model::Layer* parent = file_parents[layer];
        if ( !matte_holder_of(layer) && matte_holder_of(parent) )
        {
            if ( model::Layer* placed = placement_of(parent) )
                layer->parent.set_value(QVariant::fromValue(placed));
        }
    }

    for ( model::Layer* holder : matte_holders )
    {
        if ( holder->shapes.size() < 2 )
            continue;
        auto matte = qobject_cast<model::Layer*>(holder->shapes[0]);
        auto shown = qobject_cast<model::Layer*>(holder->shapes[1]);
        if ( !matte || !shown )
            continue;

        if ( !share_placement(holder, matte, shown) )
        {
            // The two move apart: each keeps its whole chain, in a holder that stays put.
            wrap_in_placements(holder, 1, parent_chain(shown, nullptr));
            wrap_in_placements(holder, 0, parent_chain(matte, nullptr));
        }
    }
    matte_holders.clear();
    file_parents.clear();
    parented_layers.clear();
    placement_stand_ins.clear();
}

void LottieImporterState::link_precomp(model::PreCompLayer* layer, model::Composition* comp)
{
    if ( !layer->composition.set_value(QVariant::fromValue(comp)) )
        format->warning(messages::tr("The composition %1 cannot show itself, directly or through other compositions")
                            .arg(comp->name.get()));
}

void LottieImporterState::load_layer(const QJsonObject& json, model::Layer* layer)
{
    current_node = layer;
    current_layer = layer;

    model::Layer* parent_holder = matte_holder_of(layer);
    if ( !parent_holder )
        parent_holder = layer;

    if ( json.contains(QStringLiteral("parent")) )
    {
        const int parent_index = json[QStringLiteral("parent")].toInt();
        auto found = layer_indices.find(parent_index);
        if ( invalid_indices.count(parent_index) )
        {
            warning(messages::tr("Cannot use %1 as parent as it couldn't be loaded").arg(parent_index), json);
        }
        else if ( found == layer_indices.end() )
        {
            warning(messages::tr("Invalid parent layer %1").arg(parent_index), json);
        }
        else
        {
            // Parents that involve a matte holder are placed once every layer is read.
            model::Layer* parent = found->second;
            if ( file_parents.emplace(layer, parent).second )
                parented_layers.push_back(layer);
            if ( parent_holder == layer && !matte_holder_of(parent) )
                layer->parent.set_value(QVariant::fromValue(parent));
        }
    }

    if ( !json.contains(QStringLiteral("ip")) && !json.contains(QStringLiteral("op")) )
    {
        if ( model::Composition* owner = layer->owner_composition() )
        {
            layer->animation->first_frame.set(owner->animation->first_frame.get());
            layer->animation->last_frame.set(owner->animation->last_frame.get());
        }
    }
    else
    {
        load_animation_container(json, layer->animation.get());
    }

    if ( parent_holder != layer && json[QStringLiteral("tt")].toInt() != 0 )
    {
        // The holder spans the frames of the layer it shows.
        parent_holder->animation->first_frame.set(layer->animation->first_frame.get());
        parent_holder->animation->last_frame.set(layer->animation->last_frame.get());
    }

    if ( layer->shapes.size() > 0 )
    {
        load_precomp_masks(json, layer);
        return;
    }

    std::set<QString> keys = load_basic_setup(json);
    keys.erase(QStringLiteral("ind"));
    load_properties(layer, fields.value(QStringLiteral("DocumentNode")), json, keys);
    load_properties(layer, fields.value(QStringLiteral("__Layer__")), json, keys);
    if ( parent_holder != layer && json[QStringLiteral("tt")].toInt() != 0 )
        parent_holder->name.set(layer->name.get());

    load_transform(json[QStringLiteral("ks")].toObject(), layer->transform.get(), &layer->opacity);
    load_visibility(layer, json);
    keys.erase(QStringLiteral("hasMask"));
    keys.erase(QStringLiteral("masksProperties"));

    model::ShapeListProperty* content = &layer->shapes;
    const QJsonArray masks = json[QStringLiteral("masksProperties")].toArray();
    if ( !masks.isEmpty() )
        content = load_layer_masks(masks, layer);

    const QJsonValue type_value = json[QStringLiteral("ty")];
    const double type_number = type_value.toDouble(-1);
    const int type = type_number == int(type_number) ? int(type_number) : -1;
    switch ( type )
    {
        case 0:
        case 3:
            break;
        case 1:
        {
            keys.erase(QStringLiteral("sw"));
            keys.erase(QStringLiteral("sh"));
            keys.erase(QStringLiteral("sc"));
            auto fill = std::make_unique<model::Fill>(document);
            fill->color.set(io::svg::parse_color(json[QStringLiteral("sc")].toString()));
            content->insert(std::move(fill));
            auto rect = std::make_unique<model::Rect>(document);
            const double width = json[QStringLiteral("sw")].toDouble();
            const double height = json[QStringLiteral("sh")].toDouble();
            rect->size.set(QSizeF(width, height));
            rect->position.set(QPointF(width / 2, height / 2));
            content->insert(std::move(rect));
            break;
        }
        case 2:
        {
            keys.erase(QStringLiteral("refId"));
            std::unique_ptr<model::Object> built(
                model::Factory::static_build(QStringLiteral("Image"), document)
            );
            auto image = std::unique_ptr<model::ShapeElement>(qobject_cast<model::ShapeElement*>(built.get()));
            if ( !image )
            {
                format->warning(messages::tr("Image layers are not supported"));
                break;
            }
            built.release();
            current_node = image.get();
            auto found = bitmap_ids.find(json[QStringLiteral("refId")].toString());
            if ( found != bitmap_ids.end() )
            {
                if ( auto ref = image->get_property(QStringLiteral("image")) )
                    ref->set_value(QVariant::fromValue(found->second));
            }
            content->insert(std::move(image));
            break;
        }
        case 4:
            keys.erase(QStringLiteral("shapes"));
            load_shapes(*content, json[QStringLiteral("shapes")].toArray());
            break;
        case 5:
            keys.erase(QStringLiteral("t"));
            load_text_layer(*content, json[QStringLiteral("t")].toObject());
            break;
        default:
        {
            QString name = type_value.toVariant().toString();
            auto unsupported = unsupported_layers.find(type_value.toInt());
            if ( unsupported != unsupported_layers.end() )
                name = *unsupported;
            warning(messages::tr("Unsupported layer of type %1").arg(name), json);
            break;
        }
    }

    load_basic_check(keys);
}

model::ShapeListProperty* LottieImporterState::load_layer_masks(const QJsonArray& masks, model::Layer* layer)
{
    // Masks combine in order: added ones join, subtracted and intersected ones cut what
    // the earlier ones left. Each cut is one more masked layer inside the previous one,
    // whose clip shows the mask (intersected) or what lies outside it (subtracted).
    struct Level
    {
        std::vector<QJsonObject> masks;
        bool inverted = false;
    };
    std::vector<Level> levels;
    bool approximated = false;
    for ( const QJsonValue& value : masks )
    {
        const QJsonObject mask = value.toObject();
        const QString mode = mask[QStringLiteral("mode")].toString(QStringLiteral("a"));
        if ( mode == QLatin1String("n") )
            continue;
        const bool inverted = mask[QStringLiteral("inv")].toBool();
        const bool subtract = mode == QLatin1String("s");
        if ( levels.empty() )
        {
            levels.push_back({{mask}, subtract != inverted});
        }
        else if ( subtract || mode == QLatin1String("i") )
        {
            // Outside one union and outside the next is outside both together.
            if ( subtract && !inverted && levels.size() == 1 && levels[0].inverted )
                levels[0].masks.push_back(mask);
            else
                levels.push_back({{mask}, subtract != inverted});
        }
        else
        {
            // An added mask after a cut, or an inverted one in a union, has no nesting that
            // draws it exactly; it joins the last union.
            approximated = approximated || inverted || levels.size() > 1 || levels[0].inverted;
            levels.back().masks.push_back(mask);
        }
    }
    if ( approximated )
        warning(messages::tr("Subtracted and added masks are combined as added masks"), {});

    model::Layer* masked = layer;
    for ( const Level& level : levels )
    {
        masked->mask->mask.set(model::MaskSettings::Alpha);
        masked->mask->inverted.set(level.inverted);

        auto clip_owned = std::make_unique<model::Group>(document);
        model::Group* clip = clip_owned.get();
        current_node = clip;
        masked->shapes.insert(std::move(clip_owned));

        auto inner = std::make_unique<model::Layer>(document);
        inner->name.set(layer->name.get());
        inner->animation->first_frame.set(layer->animation->first_frame.get());
        inner->animation->last_frame.set(layer->animation->last_frame.get());
        auto inner_raw = static_cast<model::Layer*>(masked->shapes.insert(std::move(inner)));

        document->set_best_name(clip, messages::tr("Clip"));
        load_masks(level.masks, clip);
        masked = inner_raw;
    }
    return &masked->shapes;
}

void LottieImporterState::load_masks(const std::vector<QJsonObject>& masks, model::Group* clip)
{
    if ( masks.size() == 1 )
    {
        load_mask(masks[0], clip);
        return;
    }

    for ( const QJsonObject& mask : masks )
    {
        auto group = std::make_unique<model::Group>(document);
        current_node = group.get();
        auto raw = static_cast<model::Group*>(clip->shapes.insert(std::move(group)));
        document->set_best_name(raw, messages::tr("Clip"));
        load_mask(mask, raw);
    }
}

void LottieImporterState::load_precomp_masks(const QJsonObject& json, model::Layer* wrapper)
{
    const QJsonArray masks = json[QStringLiteral("masksProperties")].toArray();
    if ( masks.isEmpty() )
        return;

    // The wrapper holds the layer's transform, so the clips are drawn in the layer's space.
    std::unique_ptr<model::ShapeElement> precomp = wrapper->shapes.remove(0);
    load_layer_masks(masks, wrapper)->insert(std::move(precomp));
}

std::unique_ptr<model::PreCompLayer> LottieImporterState::load_precomp_layer(const QJsonObject& json)
{
    std::set<QString> keys = load_basic_setup(json);
    auto precomp = std::make_unique<model::PreCompLayer>(document);
    current_node = precomp.get();
    load_visibility(precomp.get(), json);
    load_stretchable_animation_container(json, precomp->timing.get());

    for ( const FieldInfo& field : fields.value(QStringLiteral("__Layer__")) )
        keys.erase(field.lottie);
    load_class_properties(precomp.get(), json, keys);

    model::Composition* comp = nullptr;
    auto found = precomp_ids.find(json[QStringLiteral("refId")].toString());
    if ( found != precomp_ids.end() )
    {
        comp = found->second;
        if ( !json.contains(QStringLiteral("nm")) )
            precomp->name.set(comp->name.get());
    }
    precomp_links.emplace_back(precomp.get(), comp);

    if ( auto size = precomp->get_property(QStringLiteral("size")) )
        size->set_value(QSizeF(json[QStringLiteral("w")].toDouble(), json[QStringLiteral("h")].toDouble()));

    load_transform(json[QStringLiteral("ks")].toObject(), precomp->transform.get(), &precomp->opacity);
    if ( !load_time_remap(json, precomp.get()) )
        to_local_time(precomp->opacity, *precomp->timing.get());
    return precomp;
}

bool LottieImporterState::load_time_remap(const QJsonObject& json, model::PreCompLayer* precomp)
{
    const QJsonValue remap = json[QStringLiteral("tm")];
    const float fps = main_composition->fps.get();
    if ( !remap.isObject() || !(fps > 0) )
        return false;
    // Players read the remap, in seconds of the shown composition, at the holder's time,
    // and then place nothing by the start time and stretch.
    precomp->remaps_time.set(true);
    load_animated(&precomp->time_remap, remap, FloatMult(1 / fps));
    return true;
}

void LottieImporterState::to_local_time(model::AnimatableBase& property, const model::StretchableTime& timing)
{
    // Files key a layer's opacity in the time of the composition holding the layer, where
    // the model reads a precomposition layer's opacity in the time of what it shows.
    const float stretch = timing.stretch.get();
    if ( !(stretch > 0) || (timing.start_time.get() == 0 && stretch == 1) )
        return;
    // The keys moved earlier go first, in order, then the ones moved later, last first, so
    // that none passes one yet to move: the map keeps the keys' order.
    const int count = property.keyframe_count();
    std::vector<int> order;
    for ( int index = 0; index < count; index++ )
        if ( timing.time_to_local(property.keyframe(index)->time()) <= property.keyframe(index)->time() )
            order.push_back(index);
    for ( int index = count - 1; index >= 0; index-- )
        if ( timing.time_to_local(property.keyframe(index)->time()) > property.keyframe(index)->time() )
            order.push_back(index);
    for ( int index : order )
        property.move_keyframe(index, timing.time_to_local(property.keyframe(index)->time()));
}

void LottieImporterState::load_animation_container(const QJsonObject& json, model::AnimationContainer* animation)
{
    animation->first_frame.set(float(json[QStringLiteral("ip")].toDouble()));
    animation->last_frame.set(end_frame(json[QStringLiteral("op")].toDouble()));
}

void LottieImporterState::load_stretchable_animation_container(const QJsonObject& json,
                                                               model::StretchableTime* timing)
{
    timing->start_time.set(float(json[QStringLiteral("st")].toDouble()));
    timing->stretch.set(float(json[QStringLiteral("sr")].toDouble(1)));
}

void LottieImporterState::load_visibility(model::VisualNode* node, const QJsonObject& json)
{
    if ( json.contains(QStringLiteral("hd")) && json[QStringLiteral("hd")].toBool() )
        node->visible.set(false);
}

void LottieImporterState::load_transform(const QJsonObject& json, model::Transform* tf, model::AnimatableBase* opacity)
{
    const QJsonObject position = json[QStringLiteral("p")].toObject();
    const bool split = position.contains(QStringLiteral("x")) && position.contains(QStringLiteral("y"));

    // A split position is read below from its two halves; the generic rows would refuse it.
    std::set<QString> keys = load_basic_setup(json);
    QJsonObject generic = json;
    if ( split )
        generic.remove(QStringLiteral("p"));
    load_class_properties(tf, generic, keys);
    load_basic_check(keys);

    if ( opacity && json.contains(QStringLiteral("o")) )
        load_animated(opacity, json[QStringLiteral("o")], percent_transform());

    if ( !json.contains(QStringLiteral("p")) )
        return;

    if ( split )
    {
        model::Document scratch_document;
        model::Object scratch(&scratch_document);
        using Scalar = model::detail::AnimatedProperty<float>;
        Scalar x(&scratch, QString(), 0);
        Scalar y(&scratch, QString(), 0);
        load_animated(&x, position[QStringLiteral("x")], {});
        load_animated(&y, position[QStringLiteral("y")], {});
        join_split_position(x, y, tf->position);
    }
    else
    {
        load_animated(&tf->position, json[QStringLiteral("p")], {});
    }
}

void LottieImporterState::load_mask(const QJsonObject& json, model::Group* group)
{
    auto fill = std::make_unique<model::Fill>(document);
    current_node = fill.get();
    fill->color.set(Qt::white);
    document->set_best_name(fill.get());
    load_animated(&fill->opacity, json[QStringLiteral("o")], percent_transform());
    group->shapes.insert(std::move(fill));

    auto path = std::make_unique<model::Path>(document);
    current_node = path.get();
    document->set_best_name(path.get());
    load_animated(&path->shape, json[QStringLiteral("pt")], {});

    // The expansion moves the mask's edge outwards, or inwards when negative, by its
    // distance: a stroke along the edge would only grow it by half and never shrink it.
    const QJsonObject expansion = json[QStringLiteral("x")].toObject();
    if ( animated(expansion) || expansion[QStringLiteral("k")].toDouble() != 0 )
    {
        const float factor = mask_expansion_factor(path->shape);
        auto offset = std::make_unique<model::OffsetPath>(document);
        current_node = offset.get();
        document->set_best_name(offset.get());
        load_animated(&offset->amount, json[QStringLiteral("x")], TransformFunc(FloatMult(factor)));
        group->shapes.insert(std::move(offset));
    }
    group->shapes.insert(std::move(path));
}

} // namespace orvanth::io::lottie::detail
