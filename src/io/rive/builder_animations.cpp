#include <algorithm>

#include "io/rive/load_context_p.hpp"
#include "io/rive/rive_messages.hpp"

namespace orvanth::io::rive::detail {

namespace {

/// Whether a keyframe value can stand for the property: a colour for colours, a number otherwise.
bool usable(const io::detail::ValueVariant& value, const Property* property)
{
    if ( property->type == PropertyType::Color )
        return value.type() == io::detail::ValueVariant::Color && value.color().isValid();
    return value.type() == io::detail::ValueVariant::Vector && !value.vector().empty();
}

} // namespace

double ObjectAnimations::static_number(const QString& name, float fallback) const
{
    // A property with a single keyframe holds that keyframe's value all along.
    auto found = properties.find(name);
    if ( found != properties.end() && found->second.keyframes.size() == 1 )
        return found->second.keyframes[0].value.number(0, fallback);
    return object->get<float>(name, fallback);
}

double ObjectAnimations::number_at(const QString& name, double time, float fallback) const
{
    auto found = properties.find(name);
    if ( found == properties.end() || found->second.keyframes.empty() )
        return static_number(name, fallback);
    // The value goes from one key to the next as the leaving key eases.
    const auto& keyframes = found->second.keyframes;
    if ( time <= keyframes.front().time )
        return keyframes.front().value.number(0, fallback);
    for ( std::size_t i = 1; i < keyframes.size(); i++ )
    {
        if ( time <= keyframes[i].time )
        {
            const double span = keyframes[i].time - keyframes[i - 1].time;
            const double ratio = span > 0 ? (time - keyframes[i - 1].time) / span : 1;
            const double factor = keyframes[i - 1].transition.lerp_factor(ratio);
            const double from = keyframes[i - 1].value.number(0, fallback);
            return from + (keyframes[i].value.number(0, fallback) - from) * factor;
        }
    }
    return keyframes.back().value.number(0, fallback);
}

QColor ObjectAnimations::static_color(const QString& name, const QColor& fallback) const
{
    auto found = properties.find(name);
    if ( found != properties.end() && found->second.keyframes.size() == 1 )
        return found->second.keyframes[0].value.color();
    return object->get<QColor>(name, fallback);
}

bool ObjectAnimations::prepare_joined(std::vector<io::detail::JoinedProperty>& props) const
{
    // Names without keyframes of their own hold their static value through the join.
    for ( io::detail::JoinedProperty& prop : props )
    {
        if ( auto name = std::get_if<const QString*>(&prop) )
        {
            auto fallback = fallbacks.find(**name);
            prop = io::detail::ValueVariant(std::vector<double>{
                static_number(**name, fallback == fallbacks.end() ? 0.f : fallback->second)});
        }
    }
    return true;
}

void LoadContext::link_animation(Object& object)
{
    const TypeId id = object.type_id();
    if ( id == TypeId::LinearAnimation )
    {
        if ( !current_artboard )
        {
            warning(load_tr("Unexpected Animation"));
            return;
        }
        // The model has one timeline per composition: the keys of a second animation
        // would land among those of the first.
        skipping_animation = current_artboard->animation_count++ > 0;
        if ( skipping_animation )
        {
            warning(load_tr("Only the first animation of an artboard is imported: \"%1\" is left out")
                        .arg(object.get<QString>(QStringLiteral("name"))));
            current_keyed_object = nullptr;
            current_keyed_property = nullptr;
            return;
        }
        // Rive leaves out values at their defaults: an animation is 60 frames at 60 per second.
        current_artboard->duration = object.get<quint64>(QStringLiteral("duration"), 60);
        current_artboard->fps = object.get<quint64>(QStringLiteral("fps"), 60);
        // An animation with its work area on plays that stretch only, looping within it.
        const quint64 work_start = object.get<quint64>(QStringLiteral("workStart"), 0);
        const quint64 work_end = object.get<quint64>(QStringLiteral("workEnd"), 0);
        if ( object.get<bool>(QStringLiteral("enableWorkArea"), false) && work_start < work_end )
        {
            current_artboard->work_start = work_start;
            current_artboard->duration = work_end;
        }
        return;
    }

    if ( skipping_animation )
        return;

    if ( id == TypeId::KeyedObject )
    {
        if ( !current_artboard )
        {
            warning(load_tr("Unexpected Keyed Object"));
            return;
        }
        const quint64 target = object.get<quint64>(QStringLiteral("objectId"), current_artboard->ids.size());
        current_keyed_property = nullptr;
        if ( target < current_artboard->ids.size() && current_artboard->ids[target] )
        {
            current_keyed_object = current_artboard->ids[target];
        }
        else
        {
            current_keyed_object = nullptr;
            warning(load_tr("Invalid Keyed Object id %1").arg(target));
        }
    }
    else if ( id == TypeId::KeyedProperty )
    {
        if ( !current_keyed_object )
        {
            warning(load_tr("Unexpected Keyed Property"));
            return;
        }
        const quint64 key = object.get<quint64>(QStringLiteral("propertyKey"), 0);
        const Property* property = current_keyed_object->type()->property_from_key.value(key, nullptr);
        if ( property )
        {
            current_keyed_object->animations.push_back({property, {}});
            current_keyed_property = &current_keyed_object->animations.back();
        }
        else
        {
            current_keyed_property = nullptr;
            warning(load_tr("Unknown Keyed Property id %1").arg(key));
        }
    }
    else
    {
        if ( !current_keyed_property )
        {
            warning(load_tr("Unexpected Keyframe"));
            return;
        }
        current_artboard->last_keyframe = std::max(current_artboard->last_keyframe,
                                                   object.get<quint64>(QStringLiteral("frame"), 0));
        current_keyed_property->keyframes.push_back(&object);
    }
}

model::KeyframeTransition LoadContext::transition(const Object* keyframe) const
{
    // Rive leaves out values at their defaults: a keyframe without a kind holds.
    const quint64 kind = keyframe->get<quint64>(QStringLiteral("interpolationType"), 0);
    if ( kind == 0 )
        return model::KeyframeTransition(QPointF(0, 0), QPointF(1, 1), true);
    // Any other kind moves, along the curve object the key names by its artboard id when it
    // names one, straight without one; the runtime's "no curve" is the id's default, -1.
    constexpr quint64 no_curve = 0xFFFFFFFFu;
    if ( !keyframe->has(QStringLiteral("interpolatorId")) )
        return {};
    const quint64 id = keyframe->get<quint64>(QStringLiteral("interpolatorId"), no_curve);
    const std::vector<Object*>& ids = artboards[building_artboard].ids;
    const Object* curve = id < ids.size() && ids[id] && ids[id]->type_id() == TypeId::CubicInterpolator ? ids[id] : nullptr;
    if ( !curve )
    {
        if ( id != no_curve )
            warning(load_tr("Keyframe at frame %1 names no interpolation curve with id %2")
                        .arg(keyframe->get<quint64>(QStringLiteral("frame"), 0))
                        .arg(id));
        return {};
    }
    // A curve leaves out the handles at their defaults, those of an ease.
    auto number = [curve](const char* name, float fallback) {
        return double(curve->get<float>(QString::fromLatin1(name), fallback));
    };
    return model::KeyframeTransition(QPointF(number("x1", 0.42f), number("y1", 0)),
                                     QPointF(number("x2", 0.58f), number("y2", 1)));
}

ObjectAnimations LoadContext::load_animations(const Object* object) const
{
    ObjectAnimations animations;
    animations.object = object;
    for ( const PropertyAnimation& animation : object->animations )
    {
        // The model keeps one stacking order: a draw rule switching targets over time keeps its first.
        if ( animation.property->name == QLatin1String("drawTargetId") )
        {
            // Said once for the file: a line per keyed rule repeats the same words.
            if ( !animation.keyframes.empty() && !draw_order_keys_told )
            {
                draw_order_keys_told = true;
                warning(load_tr("Keys of the draw order are not imported: it stays as the file sets it"));
            }
            continue;
        }
        auto& keyframes = animations.properties[animation.property->name].keyframes;
        for ( const Object* keyframe : animation.keyframes )
        {
            io::detail::PropertyKeyframe converted;
            converted.time = double(float(keyframe->get<quint64>(QStringLiteral("frame"), 0)));
            const Property* value = keyframe->type()->property_from_name.value(QStringLiteral("value"), nullptr);
            // Rive leaves out values at their defaults: a number key without one is 0, a colour one transparent.
            if ( value && !keyframe->has(QStringLiteral("value")) && keyframe->type_id() != TypeId::KeyFrameId )
                converted.value = value->type == PropertyType::Color ? io::detail::ValueVariant(QColor::fromRgba(0))
                                                                     : io::detail::ValueVariant(std::vector<double>{0});
            else
                converted.value = io::detail::ValueVariant(keyframe->value(value));
            if ( !usable(converted.value, animation.property) )
            {
                warning(load_tr("Keyframe at frame %1 of %2 has no usable value").arg(converted.time).arg(animation.property->name));
                continue;
            }
            converted.transition = transition(keyframe);
            keyframes.push_back(std::move(converted));
        }
        // Joining walks each property through time.
        std::stable_sort(keyframes.begin(), keyframes.end());
    }
    // A property whose every key was unusable is not animated at all.
    for ( auto it = animations.properties.begin(); it != animations.properties.end(); )
        it = it->second.keyframes.empty() ? animations.properties.erase(it) : std::next(it);
    return animations;
}

} // namespace orvanth::io::rive::detail
