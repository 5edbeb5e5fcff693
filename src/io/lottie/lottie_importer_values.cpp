/*
 * Converts Lottie JSON values into property values and keyframes on model objects, guided by
 * tables of FieldInfo rows. load_basic collects an object's JSON keys, the property loaders strike
 * off those the tables name, and the rest are reported as unknown. Values go through load_value or
 * load_animated, which both use value_to_variant to get the property's type and then apply the
 * row's transform. A bad value gives a warning and loading goes on. The version decides how
 * colours are scaled, and current_layer and current_node supply the location in messages.
 */
#include "io/lottie/lottie_importer.hpp"

#include <algorithm>

#include <QColor>
#include <QSizeF>
#include <QVector2D>

#include "io/base.hpp"
#include "io/lottie/lottie_import_messages.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/document.hpp"
#include "model/document_node.hpp"
#include "model/math/bezier/bezier.hpp"
#include "model/object.hpp"
#include "model/property/base_property.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::io::lottie::detail {

namespace {

constexpr int max_color_byte = 255;

QString display_name(model::Object* object)
{
    return object ? object->object_name() : QString();
}

// Types whose JSON value is a single item, so an array around it is only a wrapper. Points,
// colours, sizes, scales and gradients are arrays themselves and would lose all but their first
// number if unwrapped. Bezier is included because path keyframes wrap the path object in an array.
bool is_scalar_type(quint32 type)
{
    using Traits = model::PropertyTraits;
    switch ( type )
    {
        case Traits::Bool:
        case Traits::Int:
        case Traits::Float:
        case Traits::String:
        case Traits::Enum:
        case Traits::Uuid:
        case Traits::Bezier:
            return true;
        default:
            return false;
    }
}

// Tells a value that could not be converted from one that merely has no text form: a QPointF comes
// out as "(empty) QPointF".
QString describe_value(const std::optional<QVariant>& value)
{
    if ( !value )
        return QStringLiteral("(null)");
    QString text = value->toString();
    if ( text.isEmpty() )
        text = QStringLiteral("(empty)");
    return text + ' ' + QString::fromLatin1(value->typeName());
}

} // namespace

void LottieImporterState::load_basic(const QJsonObject& json, model::Object* obj)
{
    std::set<QString> keys = load_basic_setup(json);
    load_class_properties(obj, json, keys);
    load_basic_check(keys);
}

void LottieImporterState::load_class_properties(model::Object* obj, const QJsonObject& json, std::set<QString>& keys)
{
    // Own class first, then up to the root.
    const auto chain = field_chain(obj->metaObject());
    for ( auto it = chain.rbegin(); it != chain.rend(); ++it )
        load_properties(obj, **it, json, keys);
}

std::set<QString> LottieImporterState::load_basic_setup(const QJsonObject& json)
{
    std::set<QString> keys;
    for ( auto it = json.begin(); it != json.end(); ++it )
        keys.insert(it.key());
    return keys;
}

void LottieImporterState::load_properties(model::Object* obj, const QList<FieldInfo>& rows, const QJsonObject& json,
                                          std::set<QString>& keys)
{
    for ( const FieldInfo& field : rows )
    {
        // Struck off before the checks below, so Ignored and Custom fields count as known although
        // they are not loaded here. A field missing from the JSON leaves the property at its
        // current value.
        keys.erase(field.lottie);
        if ( field.mode == int(FieldMode::Ignored) || field.mode == int(FieldMode::Custom) || !json.contains(field.lottie) )
            continue;

        model::BaseProperty* prop = obj->get_property(field.name);
        if ( !prop )
        {
            logger.stream(app::log::Warning) << field.name << "is not a property";
            continue;
        }

        // Animated is tested first, so ReadStatic matters only for properties that cannot be
        // animated.
        if ( prop->traits().has(model::PropertyTraits::Animated) )
            load_animated(static_cast<model::AnimatableBase*>(prop), json[field.lottie], field.transform);
        else if ( field.mode == int(FieldMode::ReadStatic) )
            load_static(prop, json[field.lottie], field.transform);
        else
            load_value(prop, json[field.lottie], field.transform);

        // Must run after the value has been set, since it compares the identity the object now
        // has.
        if ( field.name == QLatin1String("uuid") )
            keep_uuid_unique(obj);
    }
}

void LottieImporterState::keep_uuid_unique(model::Object* object)
{
    auto node = qobject_cast<model::DocumentNode*>(object);
    if ( !node )
        return;
    // Files that repeat an "mn" would otherwise give two nodes one identity.
    const QUuid uuid = node->uuid.get();
    if ( file_uuids.contains(uuid) )
    {
        if ( auto prop = node->get_property(QStringLiteral("uuid")) )
            prop->set_value(QVariant::fromValue(QUuid::createUuid()));
    }
    // Read again from the node so that a replacement is what gets recorded. If two nodes carry the
    // same id, the first keeps it and the second gets a fresh one, which joins the set in turn.
    file_uuids.insert(node->uuid.get());
}

void LottieImporterState::load_basic_check(const std::set<QString>& keys)
{
    // Leftover keys are sent as information, not as warnings. The location takes %2 and comes
    // first; passing both arguments in one call keeps a key that contains a percent sequence from
    // being expanded.
    for ( const QString& key : keys )
        Q_EMIT format->message(messages::tr("Unknown field %2%1").arg(key, object_error_string(nullptr)),
                               app::log::Info);
}

void LottieImporterState::load_static(model::BaseProperty* prop, const QJsonValue& val, const TransformFunc& trans)
{
    // Accepts both forms: {"a": 0, "k": 5} and a bare 5 each load 5.
    if ( val.isObject() && val.toObject().contains(QStringLiteral("k")) )
        load_value(prop, val.toObject()[QStringLiteral("k")], trans);
    else
        load_value(prop, val, trans);
}

void LottieImporterState::load_value(model::BaseProperty* prop, const QJsonValue& val, const TransformFunc& trans)
{
    // Some writers wrap static single values in arrays, as keyframe values are.
    const bool unwrap = val.isArray() && is_scalar_type(prop->traits().type) &&
                        prop->traits().type != model::PropertyTraits::Bezier;
    // An empty array yields an undefined value here, which for a number or string converts to
    // nothing and ends in the warning. Paths are not unwrapped because a static path is already an
    // object.
    std::optional<QVariant> value = value_to_variant(prop, unwrap ? val.toArray().at(0) : val);
    if ( !value || !prop->set_value(trans.from_lottie(*value, 0)) )
        format->warning(messages::tr("Invalid value for %1").arg(prop->name()));
}

bool LottieImporterState::animated(const QJsonObject& obj) const
{
    // An explicit "a" settles the matter. Without it, "k" counts as keyframes only if its first
    // element is an object with "s": [10, 20] is a static pair, [{"t": 0, "s": [5]}] is animated.
    if ( obj.contains(QStringLiteral("a")) )
        return obj[QStringLiteral("a")].toInt() != 0;

    const QJsonValue k = obj[QStringLiteral("k")];
    if ( !k.isArray() || k.toArray().isEmpty() )
        return false;
    const QJsonValue first = k.toArray().first();
    return first.isObject() && first.toObject().contains(QStringLiteral("s"));
}

void LottieImporterState::load_animated(model::AnimatableBase* prop, const QJsonValue& val, const TransformFunc& trans)
{
    // Animatable properties must come as an object with "k"; a bare value is reported and the
    // property left alone.
    if ( !val.isObject() || !val.toObject().contains(QStringLiteral("k")) )
    {
        format->warning(messages::tr("Invalid value for %1").arg(property_error_string(prop)));
        return;
    }

    const QJsonObject object = val.toObject();
    if ( !animated(object) )
    {
        load_value(prop, object[QStringLiteral("k")], trans);
        return;
    }

    if ( !object[QStringLiteral("k")].isArray() )
    {
        format->warning(messages::tr("Invalid keyframes for %1").arg(property_error_string(prop)));
        return;
    }

    const QJsonArray keyframes = object[QStringLiteral("k")].toArray();
    const bool is_point = prop->traits().type == model::PropertyTraits::Point;
    const bool unwrap = is_scalar_type(prop->traits().type);
    for ( int j = 0; j < keyframes.size(); j++ )
    {
        const QJsonObject kf = keyframes[j].toObject();
        const double time = kf[QStringLiteral("t")].toDouble();

        QJsonValue start = kf[QStringLiteral("s")];
        // Some files give each keyframe a start "s" and an end "e", and the last one only a time.
        // That one takes the end of its predecessor: after {"t": 0, "s": [10], "e": [20]}, a
        // closing {"t": 30} gets 20.
        if ( !kf.contains(QStringLiteral("s")) && j > 0 && j == keyframes.size() - 1 )
            start = keyframes[j - 1].toObject()[QStringLiteral("e")];
        if ( start.isArray() && unwrap )
            start = start.toArray().at(0);

        std::optional<QVariant> value = value_to_variant(prop, start);
        model::KeyframeBase* keyframe = nullptr;
        if ( value )
        {
            *value = trans.from_lottie(*value, time);
            keyframe = prop->set_keyframe(time, *value, nullptr, false);
        }

        // Catches both a value that could not be converted and a keyframe the property refused.
        // The remaining keyframes are still loaded.
        if ( !keyframe )
        {
            format->warning(messages::tr("Cannot load keyframe at %1 for %2 with value %3")
                                .arg(time)
                                .arg(property_error_string(prop))
                                .arg(describe_value(value)));
            continue;
        }

        // "o" shapes the way out of this keyframe and "i" the arrival at the next. Missing handles
        // read as (0, 0), and a nonzero "h" holds the value until the next keyframe.
        keyframe->set_transition(model::KeyframeTransition(keyframe_bezier_handle(kf[QStringLiteral("o")]),
                                                           keyframe_bezier_handle(kf[QStringLiteral("i")]),
                                                           kf[QStringLiteral("h")].toInt() != 0));

        if ( is_point )
        {
            auto point_kf = static_cast<model::Keyframe<QPointF>*>(keyframe);
            const QPointF pos = point_kf->get();
            QPointF tan_out;
            compound_value_2d_raw(kf[QStringLiteral("to")], tan_out);
            QPointF tan_in;
            // Lottie stores the tangent arriving at a keyframe on the one before it, so "ti" comes
            // from j - 1 while "to" is this keyframe's own. The first keyframe has no arriving
            // tangent. Both are offsets from the position, and a missing one stays zero, which
            // puts the handle on the point.
            if ( j > 0 )
                compound_value_2d_raw(keyframes[j - 1].toObject()[QStringLiteral("ti")], tan_in);
            point_kf->set_point(math::bezier::Point(pos, pos + tan_in, pos + tan_out));
        }
    }
}

// Returns nothing when the JSON does not fit the property's type, and leaves it to the caller to
// report that. The row's transform has not been applied to the result yet.
std::optional<QVariant> LottieImporterState::value_to_variant(model::BaseProperty* prop, const QJsonValue& val)
{
    using Traits = model::PropertyTraits;
    switch ( prop->traits().type )
    {
        case Traits::Bool:
        case Traits::Int:
        case Traits::Float:
        case Traits::String:
            // Without this check an undefined value would become an invalid QVariant that still
            // counts as a result.
            if ( val.isUndefined() || val.isNull() )
                return {};
            return val.toVariant();
        case Traits::Point:
        {
            QPointF point;
            if ( compound_value_2d_raw(val, point) )
                return QVariant(point);
            return {};
        }
        case Traits::Color:
        {
            QColor color;
            if ( compound_value_color(val, color) )
                return QVariant(color);
            return {};
        }
        case Traits::Size:
        {
            QSizeF size;
            if ( compound_value_2d_raw(val, size) )
                return QVariant(size);
            return {};
        }
        case Traits::Scale:
        {
            QVector2D scale;
            // Lottie scales are percentages: [100, 50] becomes (1, 0.5).
            if ( compound_value_2d_raw(val, scale, 0.01) )
                return QVariant(scale);
            return {};
        }
        case Traits::Enum:
            if ( val.isDouble() )
                return QVariant(val.toInt());
            return {};
        case Traits::Uuid:
        {
            QUuid uuid(val.toString());
            // Text that is not a valid id gets a new random one, so this case does not fail.
            if ( uuid.isNull() )
                uuid = QUuid::createUuid();
            return QVariant::fromValue(uuid);
        }
        case Traits::Bezier:
        {
            if ( !val.isObject() )
                return {};
            const QJsonObject object = val.toObject();
            const QJsonArray pos = object[QStringLiteral("v")].toArray();
            const QJsonArray tan_in = object[QStringLiteral("i")].toArray();
            const QJsonArray tan_out = object[QStringLiteral("o")].toArray();
            // The three arrays run in parallel, and the shortest sets the count: 4 vertices with 3
            // incoming tangents give 3 points.
            const int count = std::min({pos.size(), tan_in.size(), tan_out.size()});
            math::bezier::Bezier bezier;
            bezier.set_closed(object[QStringLiteral("c")].toBool());
            for ( int i = 0; i < count; i++ )
            {
                QPointF p;
                if ( !compound_value_2d_raw(pos[i], p) )
                {
                    format->warning(messages::tr("Invalid bezier point %1 in %2").arg(i).arg(property_error_string(prop)));
                    // Only the bad vertex is dropped; the path continues with the next one.
                    continue;
                }
                QPointF in;
                QPointF out;
                compound_value_2d_raw(tan_in[i], in);
                compound_value_2d_raw(tan_out[i], out);
                // Tangents are stored relative to their vertex: vertex (10, 10) with outgoing
                // tangent (5, 0) puts the handle at (15, 10). An unreadable tangent leaves the
                // handle on the vertex.
                bezier.points().push_back(math::bezier::Point(p, p + in, p + out));
            }
            return QVariant::fromValue(bezier);
        }
        case Traits::Gradient:
            // The numbers are passed on flat. Splitting them needs the stop count, which
            // load_styler supplies through the transform.
            if ( val.isArray() )
                return val.toArray().toVariantList();
            return {};
        default:
            logger.stream(app::log::Error) << "Unsupported type" << prop->traits().type << "for"
                                           << property_error_string(prop);
            return {};
    }
}

QPointF LottieImporterState::keyframe_bezier_handle(const QJsonValue& val) const
{
    auto component = [](const QJsonValue& v) {
        // Handles may list one number per dimension, but a transition has a single curve, so the
        // first is used: [0.3, 0.6] gives 0.3. An empty array gives 0.
        if ( v.isArray() )
            return v.toArray().at(0).toDouble();
        return v.toDouble();
    };
    return QPointF(component(val[QStringLiteral("x")]), component(val[QStringLiteral("y")]));
}

// Writes out only on success, so callers can preset a fallback, as the zero tangents do.
// Components past the second are ignored: [1, 2, 0] reads as (1, 2). A value that is not an array
// counts as empty and fails.
template<class T>
bool LottieImporterState::compound_value_2d_raw(const QJsonValue& val, T& out, double scale)
{
    const QJsonArray array = val.toArray();
    if ( array.size() < 2 || !array[0].isDouble() || !array[1].isDouble() )
        return false;
    out = T(scale * array[0].toDouble(), scale * array[1].toDouble());
    return true;
}

// The template body is in this source file, so a type used from another one must be instantiated
// here or linking fails.
template bool LottieImporterState::compound_value_2d_raw<QPointF>(const QJsonValue&, QPointF&, double);
template bool LottieImporterState::compound_value_2d_raw<QSizeF>(const QJsonValue&, QSizeF&, double);
template bool LottieImporterState::compound_value_2d_raw<QVector2D>(const QJsonValue&, QVector2D&, double);

bool LottieImporterState::compound_value_color(const QJsonValue& val, QColor& out) const
{
    const QJsonArray array = val.toArray();
    if ( array.size() != 3 && array.size() != 4 )
        return false;

    // A fourth component is not an alpha players honour: the opacity property is. Files
    // written before 4.1.9 give components from 0 to 255; later 4.x files already use 0 to 1.
    const double scale = version.before(4, 1, 9) ? max_color_byte : 1;
    // A component of 128 in a 4.1.8 file becomes 128 / 255, about 0.5. Clamping keeps out-of-range
    // numbers within what fromRgbF accepts.
    auto component = [&](int i) { return float(std::clamp(array[i].toDouble() / scale, 0.0, 1.0)); };
    out = QColor::fromRgbF(component(0), component(1), component(2));
    return true;
}

// Builds a prefix such as "(Layer) Shape.". The layer is left out when it is itself the current
// node, and the node when it equals ignore.
QString LottieImporterState::object_error_string(model::Object* ignore) const
{
    QString text;
    if ( current_layer && current_layer != current_node )
        text += '(' + display_name(current_layer) + ") ";
    if ( current_node && current_node != ignore )
        text += display_name(current_node) + '.';
    return text;
}

QString LottieImporterState::property_error_string(model::BaseProperty* prop) const
{
    // The owner is passed as ignore because its name is added right after; otherwise a property of
    // the current node would read "Shape.Shape.opacity".
    return object_error_string(prop->object()) + display_name(prop->object()) + '.' + prop->name();
}

void LottieImporterState::warning(QString message, const QJsonObject& json) const
{
    // The name is taken from the JSON because create_shape warns about entries that have no
    // object, giving for instance "Star: Missing shape type".
    if ( json.contains(QStringLiteral("nm")) )
        message = json[QStringLiteral("nm")].toString() + QStringLiteral(": ") + message;
    format->warning(message);
}

} // namespace orvanth::io::lottie::detail
