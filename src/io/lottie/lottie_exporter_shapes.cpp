/*
 * Turns the shapes, transforms, stylers and animated properties of the model into Lottie JSON. The
 * members of an object are first collected in an ObjectMembers from the field tables, then
 * adjusted for its class, and finally either streamed to a JsonSink or merged into a QCborMap.
 * Shape lists go through write_shapes or write_run, which pick and reverse the items and hand them
 * to write_shape, which recurses for groups. The state carries look-up caches and the
 * copying_outlines flag, both touched while writing, so a long list split among threads gets one
 * state per thread.
 */
#include "io/lottie/lottie_exporter.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QGradientStops>
#include <QSizeF>
#include <QThread>
#include <QVector2D>

#include "io/base.hpp"
#include "io/repeater_anchor.hpp"
#include "io/lottie/cbor_tree_builder.hpp"
#include "io/lottie/json_text_writer.hpp"
#include "io/ordered_parts.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/joined_animatable.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/math/bezier/bezier.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/styler.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/transform.hpp"

namespace orvanth::io::lottie::detail {

namespace {

// Fixes the translation context to that of LottieFormat, so texts passed here have to be
// registered under that name to be found.
QString format_tr(const char* text)
{
    return QCoreApplication::translate("orvanth::io::lottie::LottieFormat", text);
}

} // namespace

// The chain of field tables depends on the class alone, so it is worked out at the first object of
// a class and taken from field_chains after that.
void LottieExporterState::convert_object_from_meta(model::Object* object, const QMetaObject* meta,
                                                   ObjectMembers& output)
{
    auto it = field_chains.find(meta);
    if ( it == field_chains.end() )
        it = field_chains.insert(meta, field_chain(meta));
    for ( const FieldList* rows : *it )
        convert_object_properties(object, *rows, output);
}

// Converts through ObjectMembers and then merges, so a key already present in the map is replaced
// by the converted one.
void LottieExporterState::convert_object_from_meta(model::Object* object, const QMetaObject* meta, QCborMap& output)
{
    ObjectMembers members;
    convert_object_from_meta(object, meta, members);
    merge(members, output);
}

// Writes the members one field table describes. A field that is skipped or cannot be found leaves
// its key out and does not stop the others.
void LottieExporterState::convert_object_properties(model::Object* object, const FieldList& rows,
                                                    ObjectMembers& output)
{
    // Objects of a class list their properties in the same order: each field is tried
    // where it was found last, one look-up per object instead of one per field.
    std::vector<std::size_t>& slots = field_slots[{object->metaObject(), &rows}];
    // The first object of a class fills the slots with -1, which as an unsigned number lies beyond
    // the end of any list, so field_property falls back to the look-up by name.
    if ( slots.size() != std::size_t(rows.size()) )
        slots.assign(std::size_t(rows.size()), std::size_t(-1));
    const model::PropertyList properties = object->properties();
    for ( qsizetype row = 0; row < rows.size(); row++ )
    {
        const FieldInfo& field = rows[row];
        // Fields in another mode than Auto are not converted from the table. With strip on, those
        // not marked essential go too.
        if ( field.mode != Auto || (strip && !field.essential) )
            continue;

        model::BaseProperty* prop = field_property(object, properties, field, slots[std::size_t(row)]);
        if ( !prop )
        {
            logger.stream(app::log::Warning) << field.name << "is not a property";
            continue;
        }

        // The cast to AnimatableBase is unchecked: it relies on the Animated flag being set on
        // properties of that base and no others.
        if ( prop->traits().flags & model::PropertyTraits::Animated )
            set_animated(output, field.lottie, static_cast<model::AnimatableBase*>(prop), field.transform);
        else
            output.set_value(field.lottie, field.transform.to_lottie(prop->value(), 0));
    }
}

void LottieExporterState::convert_object_properties(model::Object* object, const FieldList& rows, QCborMap& output)
{
    ObjectMembers members;
    convert_object_properties(object, rows, members);
    merge(members, output);
}

// Fewer than two keyframes cannot produce a change over time, so the current value is stored as a
// static member and turned into JSON later. Otherwise the keyframes are converted at once, so the
// output keeps no pointer to the property and callers may pass a temporary view.
void LottieExporterState::set_animated(ObjectMembers& output, const QString& key,
                                       const model::AnimatableBase* property, const TransformFunc& transform)
{
    if ( property->keyframe_count() < 2 )
        output.set_static(key, transform.to_lottie(property->value(), 0));
    else
        output.set(key, convert_animated(property, transform));
}

// The tree counterpart of the switch in write_members. A new kind of member has to be handled in
// both, or the two ways of output would differ.
QCborValue LottieExporterState::member_value(const ObjectMembers::Member& member)
{
    switch ( member.kind )
    {
        case ObjectMembers::Cbor:
            break;
        case ObjectMembers::Value:
            return value_from_variant(member.value);
        case ObjectMembers::Static:
            return fake_animated(value_from_variant(member.value));
    }
    return member.cbor;
}

// Goes in the order the members were set. On a key the map already has, the member wins.
void LottieExporterState::merge(const ObjectMembers& members, QCborMap& output)
{
    for ( const ObjectMembers::Member& member : members.members() )
        output[member.key] = member_value(member);
}

QCborMap LottieExporterState::to_map(const ObjectMembers& members)
{
    QCborMap map;
    merge(members, map);
    return map;
}

void LottieExporterState::write_object(const ObjectMembers& members, JsonSink& sink)
{
    sink.begin_object();
    write_members(members, sink);
    sink.end_object();
}

// Writes keys and values without the enclosing braces: the caller has to begin and end the object.
// This lets write_shape add "it" after the members of a group.
void LottieExporterState::write_members(const ObjectMembers& members, JsonSink& sink)
{
    for ( const ObjectMembers::Member& member : members.members() )
    {
        sink.key(member.key);
        switch ( member.kind )
        {
            case ObjectMembers::Cbor:
                sink.value(member.cbor);
                break;
            case ObjectMembers::Value:
                write_value(member.value, sink);
                break;
            case ObjectMembers::Static:
                // Writes what fake_animated builds as a tree: a static 100 under "o" comes out as
                // "o":{"a":0,"k":100}.
                sink.begin_object();
                sink.key(QStringLiteral("a"));
                sink.scalar(0);
                sink.key(QStringLiteral("k"));
                write_value(member.value, sink);
                sink.end_object();
                break;
        }
    }
}

// Each keyframe is held back in "previous" for one round, because part of what it stores is known
// only from its successor. With three keyframes, the first is pushed in round 1, the second in
// round 2 and the last after the loop.
QCborMap LottieExporterState::convert_animated(const model::AnimatableBase* property, const TransformFunc& transform)
{
    QCborMap json;
    // set_animated filters this case out, but convert_styler calls here directly for gradient
    // colours, which may well have no keyframes.
    if ( property->keyframe_count() < 2 )
    {
        json[QLatin1String("a")] = 0;
        json[QLatin1String("k")] = value_from_variant(transform.to_lottie(property->value(), 0));
        return json;
    }

    json[QLatin1String("a")] = 1;
    const bool position = property->traits().type == model::PropertyTraits::Point;
    // Lottie's easing may leave 0..1 in value, as players overshoot: the keyframes go as they
    // are. Cut at the extremes, a bounded value such as an opacity would be clamped there
    // when read back and ease differently.
    const int count = property->keyframe_count();

    // Tangents are found only on keyframes of type QPointF. For a keyframe of another type, the
    // point is made from its value alone.
    auto point_of = [](const model::KeyframeBase* keyframe) {
        auto point_kf = dynamic_cast<const model::Keyframe<QPointF>*>(keyframe);
        return point_kf ? point_kf->point() : math::bezier::Point(keyframe->value().toPointF());
    };

    QCborArray list;
    QCborMap previous;
    for ( int i = 0; i < count; i++ )
    {
        const model::KeyframeBase* keyframe = property->keyframe(i);
        // The converter gets the time of the keyframe along with the value, unlike the static
        // case, which passes 0.
        QCborValue value = keyframe_value_from_variant(transform.to_lottie(keyframe->value(), keyframe->time()));

        if ( i > 0 )
        {
            // With old_kf a segment also states its end value, which repeats the "s" of the
            // keyframe after it.
            if ( old_kf )
                previous[QLatin1String("e")] = value;
            if ( position )
            {
                // The incoming tangent belongs to this keyframe's point but is stored on the one
                // before, which describes the segment between them. It is relative to this point:
                // position (100, 50) with tan_in (80, 50) gives "ti" [-20, 0].
                auto point = point_of(keyframe);
                previous[QLatin1String("ti")] = point_to_lottie(point.tan_in - point.pos);
            }
            list.push_back(previous);
        }

        QCborMap kf;
        kf[QLatin1String("t")] = double(keyframe->time());
        kf[QLatin1String("s")] = value;
        // Easing describes the way to the next keyframe, so the last one gets neither "h" nor
        // handles.
        if ( i < count - 1 )
        {
            const model::KeyframeTransition& transition = keyframe->transition();
            if ( transition.hold() )
            {
                kf[QLatin1String("h")] = 1;
            }
            else
            {
                kf[QLatin1String("h")] = 0;
                kf[QLatin1String("o")] = keyframe_bezier_handle(transition.before());
                kf[QLatin1String("i")] = keyframe_bezier_handle(transition.after());
            }
        }
        if ( position )
        {
            auto point = point_of(keyframe);
            kf[QLatin1String("to")] = point_to_lottie(point.tan_out - point.pos);
        }
        previous = kf;
    }

    // The loop gives "to" to every position keyframe, but no segment leaves the last one, so it is
    // taken off again.
    if ( position )
        previous.remove(QLatin1String("to"));
    list.push_back(previous);
    json[QLatin1String("k")] = list;
    return json;
}

// Runs write_value against a sink that builds a tree, so streamed and tree output share one set of
// conversion rules.
QCborValue LottieExporterState::value_from_variant(const QVariant& value)
{
    CborTreeBuilder builder;
    write_value(value, builder);
    return builder.take();
}

namespace {

/// The text QUuid::toString() gives, "{" 8-4-4-4-12 lowercase hexadecimal digits "}", in @p text.
std::string_view uuid_text(const QUuid& uuid, char (&text)[38])
{
    static const char digits[] = "0123456789abcdef";
    unsigned char raw[16];
    // Shifting takes the highest byte first whatever the byte order of the machine: a data1 of
    // 0x12345678 becomes 12 34 56 78.
    for ( int i = 0; i < 4; i++ )
        raw[i] = uchar(uuid.data1 >> (24 - 8 * i));
    raw[4] = uchar(uuid.data2 >> 8);
    raw[5] = uchar(uuid.data2);
    raw[6] = uchar(uuid.data3 >> 8);
    raw[7] = uchar(uuid.data3);
    for ( int i = 0; i < 8; i++ )
        raw[8 + i] = uuid.data4[i];
    char* p = text;
    *p++ = '{';
    for ( int i = 0; i < 16; i++ )
    {
        // A hyphen goes before bytes 4, 6, 8 and 10, which splits the 32 digits into groups of 8,
        // 4, 4, 4 and 12.
        if ( i == 4 || i == 6 || i == 8 || i == 10 )
            *p++ = '-';
        *p++ = digits[raw[i] >> 4];
        *p++ = digits[raw[i] & 0xf];
    }
    *p++ = '}';
    // 32 digits, 4 hyphens and 2 braces fill all 38 places and leave no terminating null, hence
    // the explicit length. The view borrows the caller's buffer and must not outlive it.
    return std::string_view(text, sizeof(text));
}

void write_point(const QPointF& point, JsonSink& sink)
{
    sink.begin_array();
    sink.scalar(point.x());
    sink.scalar(point.y());
    sink.end_array();
}

} // namespace

// Writes exactly one JSON value. Built-in types are picked by the switch, then the registered
// types are compared one by one, then whatever converts to an integer is tried, and Qt's own
// conversion takes the rest.
void LottieExporterState::write_value(const QVariant& value, JsonSink& sink)
{
    const int type = value.userType();

    // The commonest first: most values are numbers.
    switch ( type )
    {
        case QMetaType::Double:
            sink.scalar(value.toDouble());
            return;
        case QMetaType::Float:
            sink.scalar(double(value.toFloat()));
            return;
        case QMetaType::Int:
            sink.scalar(qint64(value.toInt()));
            return;
        case QMetaType::Bool:
            sink.scalar(value.toBool());
            return;
        case QMetaType::QString:
            sink.string(value.toString());
            return;
        case QMetaType::QSizeF:
        {
            QSizeF size = value.toSizeF();
            sink.begin_array();
            sink.scalar(size.width());
            sink.scalar(size.height());
            sink.end_array();
            return;
        }
        case QMetaType::QPointF:
            write_point(value.toPointF(), sink);
            return;
        case QMetaType::QUuid:
        {
            // Every node has one: written without the QString QUuid::toString() makes.
            char text[38];
            sink.plain_string(uuid_text(*static_cast<const QUuid*>(value.constData()), text));
            return;
        }
        // Gives three components from 0 to 1 and drops the alpha, which convert_styler multiplies
        // into the opacity of a plain colour instead.
        case QMetaType::QColor:
        {
            QColor color = value.value<QColor>().toRgb();
            sink.begin_array();
            sink.scalar(double(color.redF()));
            sink.scalar(double(color.greenF()));
            sink.scalar(double(color.blueF()));
            sink.end_array();
            return;
        }
        // Scale factors become percentages: (1.5, 0.5) is written as [150, 50].
        case QMetaType::QVector2D:
        {
            QVector2D scale = value.value<QVector2D>();
            sink.begin_array();
            sink.scalar(double(scale.x()) * 100);
            sink.scalar(double(scale.y()) * 100);
            sink.end_array();
            return;
        }
        default:
            break;
    }

    // The ids of these types are assigned when they are registered at run time, so they are
    // compared here and not as cases of the switch.
    if ( type == qMetaTypeId<math::bezier::Bezier>() )
    {
        const auto& bezier = *static_cast<const math::bezier::Bezier*>(value.constData());
        // Three parallel arrays in the same point order. The model keeps tangents as absolute
        // positions while Lottie wants them relative to their vertex: a point at (10, 10) with
        // tan_out (15, 10) gives "v" [10, 10] and "o" [5, 0].
        sink.begin_object();
        sink.key(QStringLiteral("c"));
        sink.scalar(bezier.closed());
        sink.key(QStringLiteral("v"));
        sink.begin_array();
        for ( const auto& point : bezier.points() )
            write_point(point.pos, sink);
        sink.end_array();
        sink.key(QStringLiteral("i"));
        sink.begin_array();
        for ( const auto& point : bezier.points() )
            write_point(point.tan_in - point.pos, sink);
        sink.end_array();
        sink.key(QStringLiteral("o"));
        sink.begin_array();
        for ( const auto& point : bezier.points() )
            write_point(point.tan_out - point.pos, sink);
        sink.end_array();
        sink.end_object();
        return;
    }
    // Only the position is written here. The tangents of a position keyframe are added by
    // convert_animated as "to" and "ti".
    if ( type == qMetaTypeId<math::bezier::Point>() )
    {
        write_point(value.value<math::bezier::Point>().pos, sink);
        return;
    }
    if ( type == qMetaTypeId<QGradientStops>() )
    {
        const auto stops = value.value<QGradientStops>();
        bool alpha = false;
        // One flat array: offset, red, green and blue for each stop, followed, if there is an
        // alpha block, by offset and alpha for each stop. Two stops take 8 numbers, or 12 with the
        // block.
        sink.begin_array();
        for ( const auto& stop : stops )
        {
            sink.scalar(stop.first);
            sink.scalar(double(stop.second.redF()));
            sink.scalar(double(stop.second.greenF()));
            sink.scalar(double(stop.second.blueF()));
            alpha = alpha || stop.second.alpha() != 0;
        }
        if ( alpha )
        {
            for ( const auto& stop : stops )
            {
                sink.scalar(stop.first);
                sink.scalar(double(stop.second.alphaF()));
            }
        }
        sink.end_array();
        return;
    }
    // Registered enumerations convert to int and end up here, written as their numeric value.
    if ( type >= QMetaType::User && value.canConvert<int>() )
    {
        sink.scalar(qint64(value.toInt()));
        return;
    }

    sink.value(QCborValue::fromVariant(value));
}

// Keyframes hold their values in arrays even when there is a single one: 50 becomes [50] and a
// bezier object is wrapped likewise, while points, sizes and colours are arrays already and pass
// unchanged.
QCborValue LottieExporterState::keyframe_value_from_variant(const QVariant& value)
{
    QCborValue converted = value_from_variant(value);
    if ( converted.isArray() )
        return converted;
    return QCborArray{converted};
}

QCborArray LottieExporterState::point_to_lottie(const QPointF& point)
{
    return QCborArray{point.x(), point.y()};
}

// The coordinates are one-element arrays, so one easing curve serves all components of the value:
// (0.33, 0) gives {"x":[0.33],"y":[0]}.
QCborMap LottieExporterState::keyframe_bezier_handle(const QPointF& handle)
{
    QCborMap json;
    json[QLatin1String("x")] = QCborArray{handle.x()};
    json[QLatin1String("y")] = QCborArray{handle.y()};
    return json;
}

// Wraps a constant in the form of an animated property, with "a" at 0 for not animated. The Static
// case of write_members has to stay equal to it.
QCborMap LottieExporterState::fake_animated(const QCborValue& value)
{
    QCborMap json;
    json[QLatin1String("a")] = 0;
    json[QLatin1String("k")] = value;
    return json;
}

namespace {

/// Fractions written as percentages; one shared converter instead of one made per property.
const TransformFunc& percent()
{
    // Made at the first call. The language guards the initialisation of a local static, which
    // matters because several threads can come here at once through write_shape.
    static const TransformFunc transform = FloatMult(100);
    return transform;
}

} // namespace

// Adds the opacity to the transform's own fields, as Lottie keeps both in one object. An opacity
// of 0.25 becomes 25; with a null opacity the fully opaque 100 is written, so "o" is present
// either way.
void LottieExporterState::convert_transform(model::Transform* transform, const model::AnimatableBase* opacity,
                                            ObjectMembers& output)
{
    convert_object_from_meta(transform, transform->metaObject(), output);
    if ( opacity )
        set_animated(output, QStringLiteral("o"), opacity, percent());
    else
        output.set_static(QStringLiteral("o"), 100);
}

void LottieExporterState::convert_transform(model::Transform* transform, const model::AnimatableBase* opacity,
                                            QCborMap& output)
{
    ObjectMembers members;
    convert_transform(transform, opacity, members);
    merge(members, output);
}

// Works out the class tests once per class, since walking the inheritance for each shape would
// repeat them needlessly. The reference points into the cache: the callers are done with it before
// they look up another shape, so none depends on it surviving an insertion.
const LottieExporterState::ShapeClass& LottieExporterState::shape_class(const model::ShapeElement* shape)
{
    const QMetaObject* meta = shape->metaObject();
    auto it = shape_classes.find(meta);
    if ( it != shape_classes.end() )
        return *it;

    ShapeClass info;
    // A type name the table does not know yields an empty type, not an error.
    info.type = shape_types.value(shape->type_name());
    // These tests accept derived classes, so the flags do not exclude one another: a layer also
    // counts as a group, and write_shape and written_alone test for it inside their group branch.
    info.image = meta->inherits(&model::Image::staticMetaObject);
    info.precomp_layer = meta->inherits(&model::PreCompLayer::staticMetaObject);
    info.text = meta->inherits(&model::TextShape::staticMetaObject);
    info.group = meta->inherits(&model::Group::staticMetaObject);
    info.layer = meta->inherits(&model::Layer::staticMetaObject);
    info.styler = meta->inherits(&model::Styler::staticMetaObject);
    info.polystar = meta->inherits(&model::PolyStar::staticMetaObject);
    info.repeater = meta->inherits(&model::Repeater::staticMetaObject);
    return *shape_classes.insert(meta, info);
}

// Returns null if the object has no such property. The slot is a hint, not a promise: the name is
// compared before it is trusted, and a failed hint costs one look-up by name.
model::BaseProperty* LottieExporterState::field_property(model::Object* object,
                                                         const model::PropertyList& properties,
                                                         const FieldInfo& field, std::size_t& slot)
{
    if ( slot < properties.size() && properties[slot]->name() == field.name )
        return properties[slot];

    model::BaseProperty* property = object->get_property(field.name);
    // A property missing from the list sets the slot to the list's size, which fails the range
    // test next time and leads to the look-up again.
    if ( property )
        slot = std::size_t(std::find(properties.begin(), properties.end(), property) - properties.begin());
    return property;
}

// Writes a whole list as one array. "last" is an extra closing item, used for the transform of a
// group, and "hide" is one shape to write hidden while its siblings keep their state.
void LottieExporterState::write_shapes(const model::ObjectListProperty<model::ShapeElement>& shapes, bool hidden,
                                       JsonSink& sink, const ObjectMembers* last, const model::ShapeElement* hide)
{
    std::vector<model::ShapeElement*> items;
    choose_shapes(shapes, 0, shapes.size(), items);
    sink.begin_array();
    // The threaded way takes a single hidden flag for all items, so a list with a shape to hide is
    // written one by one. If the threaded way declines, it has written nothing and the loop does
    // the work.
    if ( hide || !write_shapes_apart(items, hidden, sink) )
        for ( model::ShapeElement* shape : items )
            write_shape(shape, hidden || shape == hide, sink);
    if ( last )
        write_object(*last, sink);
    sink.end_array();
}

// Writes the items from begin up to but not including end as an array. With copies, outlines of
// the items from end onwards go in as well.
void LottieExporterState::write_run(const model::ObjectListProperty<model::ShapeElement>& shapes, int begin, int end,
                                    bool copies, JsonSink& sink)
{
    std::vector<model::ShapeElement*> items;
    choose_shapes(shapes, begin, end, items);
    sink.begin_array();
    if ( copies )
    {
        // Topmost, as the items they are copied from lie above the run.
        std::vector<model::ShapeElement*> outlines;
        // Has to be set before choose_shapes, which uses it to leave out stylers and invisible
        // items, and stay set through write_shape and its recursion. It must be cleared before the
        // run itself is written, or the run would lose its own stylers.
        copying_outlines = true;
        choose_shapes(shapes, end, shapes.size(), outlines);
        for ( model::ShapeElement* shape : outlines )
            write_shape(shape, false, sink);
        copying_outlines = false;
    }
    if ( !write_shapes_apart(items, false, sink) )
        for ( model::ShapeElement* shape : items )
            write_shape(shape, false, sink);
    sink.end_array();
}

void LottieExporterState::choose_shapes(const model::ObjectListProperty<model::ShapeElement>& shapes, int begin,
                                        int end, std::vector<model::ShapeElement*>& items)
{
    // Lottie lists the topmost shape first: choose in order, then reverse.
    items.reserve(std::size_t(end - begin));
    for ( int i = begin; i < end; i++ )
    {
        model::ShapeElement* shape = shapes[i];
        const ShapeClass& kind = shape_class(shape);
        // Copies carry outlines alone: stylers would paint them a second time.
        if ( copying_outlines && (!shape->visible.get() || kind.styler || kind.image || kind.precomp_layer) )
            continue;
        // Images and composition layers met while copying were dropped just above, so the warnings
        // are not repeated for copies. The format may be null, as it is in the states made for
        // threads.
        if ( kind.image )
        {
            if ( format )
                format->warning(format_tr("Images cannot be grouped with other shapes, they must be inside a layer"));
            continue;
        }
        if ( kind.precomp_layer )
        {
            if ( format )
                format->warning(format_tr("Composition layers cannot be grouped with other shapes, they must be inside a layer"));
            continue;
        }
        // Without strip an invisible shape stays in the list, and write_shape marks it with "hd".
        if ( strip && !shape->visible.get() )
            continue;
        items.push_back(shape);
    }
    std::reverse(items.begin(), items.end());
}

// Writes the items with several threads and returns true, or returns false with the sink untouched
// so that the caller can write them itself. The caller has to have opened the array already.
bool LottieExporterState::write_shapes_apart(const std::vector<model::ShapeElement*>& items, bool hidden,
                                             JsonSink& sink)
{
    // Parts big enough to outweigh handing them over, few enough at once to keep their
    // text small beside the drawing's.
    constexpr std::size_t part_size = 256;
    constexpr std::size_t fewest_parts = 4;
    constexpr int most_threads = 8;
    auto writer = dynamic_cast<JsonTextWriter*>(&sink);
    const int threads = std::min(QThread::idealThreadCount(), most_threads);
    // A state that is itself writing a part does not split again, which keeps threads from
    // starting more threads. The copying flag is not handed to the states below, so copies stay on
    // this thread. The list must reach 4 * 256 = 1024 items.
    if ( writes_part || copying_outlines || !writer || threads < 2 || items.size() < fewest_parts * part_size )
        return false;
    // The whole list is checked before anything is written, since declining halfway would leave
    // part of it in the sink.
    for ( model::ShapeElement* shape : items )
        if ( !written_alone(shape) )
            return false;

    // Writing changes the caches of a state, so each thread gets its own. These have no format,
    // which is why written_alone turns away shapes that would need to report something.
    std::vector<std::unique_ptr<LottieExporterState>> states;
    for ( int thread = 0; thread < threads; thread++ )
    {
        states.push_back(std::make_unique<LottieExporterState>(nullptr, composition, strip, strip_raster, QVariantMap{}));
        states.back()->auto_embed = auto_embed;
        states.back()->old_kf = old_kf;
        states.back()->output_folder = output_folder;
        states.back()->writes_part = true;
    }
    // The flag tells the part that begins the list from those that continue it, as the separator
    // between items depends on it.
    const JsonTextWriter first = writer->part(true);
    const JsonTextWriter later = writer->part(false);
    // Rounds up: 1100 items give (1100 + 255) / 256 = 5 parts, the last holding items 1024 to
    // 1099. The vector gets its full size now, so threads fill separate elements without it ever
    // being reallocated.
    const std::size_t count = (items.size() + part_size - 1) / part_size;
    std::vector<std::optional<JsonTextWriter>> parts(count);
    io::make_parts_in_order(
        count, threads, std::size_t(threads) * 2,
        [&](std::size_t part, int thread) {
            // A copy, so the two prototypes stay unused and each later part starts from the same
            // state.
            JsonTextWriter text = part == 0 ? first : later;
            const std::size_t end = std::min(items.size(), (part + 1) * part_size);
            for ( std::size_t i = part * part_size; i < end; i++ )
                states[std::size_t(thread)]->write_shape(items[i], hidden, text);
            parts[part].emplace(std::move(text));
        },
        [&](std::size_t part) {
            // Frees the text of a part as soon as it is appended, so finished parts do not pile up
            // in memory.
            writer->append(*parts[part]);
            parts[part].reset();
        });
    return true;
}

// Tells whether a shape and all its descendants can be written by a state without a format.
// Images, composition layers, nested layers and auto-orienting groups lead to messages, which
// would be lost; text, whose path is built during the writing, is turned away too. Invisible
// children are checked as well.
bool LottieExporterState::written_alone(model::ShapeElement* shape)
{
    // Iterative: deep nesting must not exhaust the stack.
    std::vector<model::ShapeElement*> stack{shape};
    while ( !stack.empty() )
    {
        model::ShapeElement* item = stack.back();
        stack.pop_back();
        const ShapeClass& kind = shape_class(item);
        if ( kind.text || kind.image || kind.precomp_layer )
            return false;
        if ( kind.group )
        {
            auto group = static_cast<model::Group*>(item);
            if ( kind.layer || group->auto_orient.get() )
                return false;
            for ( const auto& child : group->shapes )
                stack.push_back(child.get());
        }
    }
    return true;
}

// Writes one shape as one object. "hidden" is inherited from the enclosing groups and is passed on
// to everything inside this one.
void LottieExporterState::write_shape(model::ShapeElement* shape, bool hidden, JsonSink& sink)
{
    const ShapeClass& kind = shape_class(shape);
    if ( kind.text )
    {
        auto text = static_cast<model::TextShape*>(shape);
        // The outline is a temporary shape owned here and written in place of the text. Visibility
        // is passed along because the new shape is not the one the user hid. If no path can be
        // made, an empty object takes its place.
        std::unique_ptr<model::ShapeElement> path = text->to_path();
        if ( !path )
        {
            sink.begin_object();
            sink.end_object();
            return;
        }
        write_shape(path.get(), hidden || !shape->visible.get(), sink);
        return;
    }

    ObjectMembers json;
    json.set_value(QStringLiteral("ty"), kind.type);
    if ( hidden || !shape->visible.get() )
        json.set_value(QStringLiteral("hd"), true);
    convert_object_from_meta(shape, shape->metaObject(), json);
    // A copy must not carry the same "mn" as the shape it was made from, which is written
    // elsewhere.
    if ( copying_outlines )
        json.remove(u"mn");

    if ( kind.group )
    {
        auto group = static_cast<model::Group*>(shape);
        // A layer within a group is written as a group, which has no mask: its mask is
        // written hidden rather than drawn over what it was to clip.
        const model::ShapeElement* mask = nullptr;
        if ( kind.layer )
        {
            auto layer = static_cast<model::Layer*>(shape);
            // The mask of a layer is its first shape. An empty layer has nothing to hide, even
            // when its mask is switched on.
            if ( layer->mask->has_mask() && !layer->shapes.empty() )
                mask = layer->shapes[0];
            if ( format && !copying_outlines )
            {
                format->information(format_tr("Lottie only supports layers in the top level"));
                if ( mask )
                    format->warning(format_tr("The mask of %1 is left out: Lottie keeps masks only on layers in the top level")
                                        .arg(layer->object_name()));
            }
        }
        else if ( group->auto_orient.get() && format && !copying_outlines )
        {
            format->information(format_tr("Lottie only supports auto-orient layers in the top level"));
        }

        // The group's own members, then its items, written as they are converted.
        sink.begin_object();
        write_members(json, sink);
        // Has to be complete before the items start, but is written after them: Lottie expects the
        // "tr" item at the end of a group's list.
        ObjectMembers transform;
        transform.set_value(QStringLiteral("ty"), QStringLiteral("tr"));
        convert_transform(group->transform.get(), &group->opacity, transform);
        sink.key(QStringLiteral("it"));
        // Hidden groups pass the flag down, so their children are marked as well as the group
        // itself.
        write_shapes(group->shapes, hidden || !group->visible.get(), sink, &transform, mask);
        sink.end_object();
        return;
    }

    if ( kind.styler )
    {
        convert_styler(static_cast<model::Styler*>(shape), json);
    }
    else if ( kind.polystar )
    {
        // A polygon has no inner points, so the inner radius and roundness that the field table
        // wrote are taken out again.
        if ( static_cast<model::PolyStar*>(shape)->type.get() == model::PolyStar::Polygon )
        {
            json.remove(u"is");
            json.remove(u"ir");
        }
    }
    else if ( kind.repeater )
    {
        auto repeater = static_cast<model::Repeater*>(shape);
        ObjectMembers transform;
        // The shift is applied to a clone, so the transform in the document keeps its position.
        auto pivoted = repeater->transform->clone_covariant();
        shift_repeater_position(*pivoted, -1);
        convert_object_from_meta(pivoted.get(), pivoted->metaObject(), transform);
        set_animated(transform, QStringLiteral("so"), &repeater->start_opacity, percent());
        set_animated(transform, QStringLiteral("eo"), &repeater->end_opacity, percent());
        // These two are constants and do not come from the model. The transform is turned into a
        // map because a member's value cannot be another ObjectMembers.
        json.set_static(QStringLiteral("o"), 0);
        json.set_value(QStringLiteral("m"), 1);
        json.set(QStringLiteral("tr"), to_map(transform));
    }

    write_object(json, sink);
}

// Adds paint to the members write_shape has collected. A gradient that has colours takes the first
// branch; one without them falls through and is written with the styler's plain colour.
void LottieExporterState::convert_styler(model::Styler* styler, ObjectMembers& output)
{
    model::BrushStyle* use = styler->use.get();

    auto gradient = qobject_cast<model::Gradient*>(use);
    if ( gradient && gradient->colors.get() )
    {
        model::GradientColors* colors = gradient->colors.get();
        convert_object_from_meta(gradient, gradient->metaObject(), output);
        // Replaces the type set by write_shape: a Fill becomes "gf" and any other styler "gs".
        output.set_value(QStringLiteral("ty"), styler->type_name() == QLatin1String("Fill") ? QStringLiteral("gf")
                                                                                             : QStringLiteral("gs"));
        convert_gradient_highlight(gradient, output);
        QCborMap stops;
        // "p" is the number of stops, which a reader needs to tell the colours from the alpha
        // values in the flat list under "k".
        stops[QLatin1String("p")] = colors->colors.get().size();
        stops[QLatin1String("k")] = convert_animated(&colors->colors, {});
        output.set(QStringLiteral("g"), stops);
        return;
    }

    const model::AnimatableBase* color = &styler->color;
    // A named colour takes precedence over the styler's own, including its keyframes.
    if ( auto named = qobject_cast<model::NamedColor*>(use) )
        color = &named->color;

    set_animated(output, QStringLiteral("c"), color, {});

    // Lottie colours have no alpha: fold it into the opacity.
    auto fold = [](const std::vector<QVariant>& values) -> QVariant {
        // The values come in the order of the sources, colour first. An alpha of 0.5 with an
        // opacity of 0.8 gives 0.5 * 0.8 * 100 = 40, already a percentage, so no converter is
        // passed on.
        return values[0].value<QColor>().alphaF() * values[1].toFloat() * 100.f;
    };
    const std::vector<const model::AnimatableBase*> sources = {color, &styler->opacity};
    if ( !set_static_joined(output, QStringLiteral("o"), sources, fold) )
    {
        model::JoinedAnimatable opacity(sources, fold);
        set_animated(output, QStringLiteral("o"), &opacity, {});
    }
}

// Returns false without touching the output if any source has a keyframe, and the caller then
// builds the joined view. The converter sees the values in the order of the sources.
bool LottieExporterState::set_static_joined(ObjectMembers& output, const QString& key,
                                            const std::vector<const model::AnimatableBase*>& sources,
                                            const model::JoinedAnimatable::Converter& converter)
{
    // Sources without keyframes join into a view without keyframes, whose value is the
    // converter's of theirs: nearly every styler and gradient of a drawing, for which
    // building the view cost more than writing them.
    std::vector<QVariant> values;
    values.reserve(sources.size());
    for ( const model::AnimatableBase* source : sources )
    {
        // Even a single keyframe is refused, though set_animated would still write such a property
        // as static: the joined view decides then.
        if ( source->keyframe_count() != 0 )
            return false;
        values.push_back(source->value());
    }
    output.set_static(key, TransformFunc().to_lottie(converter(values), 0));
    return true;
}

// The object must be a Gradient, as the cast is unchecked. Both results depend on the same three
// points, so they are either both static or both joined.
void LottieExporterState::convert_gradient_highlight(model::Object* object, ObjectMembers& output)
{
    auto gradient = static_cast<model::Gradient*>(object);
    std::vector<const model::AnimatableBase*> sources = {
        &gradient->start_point, &gradient->end_point, &gradient->highlight
    };

    // Length in percent of the start-to-end distance and angle in degrees, measured
    // the way the importer rebuilds the highlight: start + d (cos(a + 90°), sin(a + 90°)).
    auto length = [](const std::vector<QVariant>& values) -> QVariant {
        // With start (0, 0), end (100, 0) and highlight (0, 50), the distance 50 over the axis 100
        // gives 50 percent. If start and end coincide there is nothing to measure against, and 0
        // avoids the division by zero.
        QPointF start = values[0].toPointF();
        double axis = std::hypot(values[1].toPointF().x() - start.x(), values[1].toPointF().y() - start.y());
        QPointF offset = values[2].toPointF() - start;
        double distance = std::hypot(offset.x(), offset.y());
        return axis > 0 ? float(distance / axis * 100) : 0.f;
    };
    auto angle = [](const std::vector<QVariant>& values) -> QVariant {
        QPointF offset = values[2].toPointF() - values[0].toPointF();
        // A highlight on the start point has no direction, so the angle is set to 0. For an offset
        // of (0, 50), atan2 gives 90 degrees and the result is 0; for (50, 0) it is -90.
        if ( offset.isNull() )
            return 0.f;
        return float(std::atan2(offset.y(), offset.x()) * 180 / M_PI - 90);
    };
    // The pair type is spelled out because the two lambdas have different types and need a common
    // one to share a list.
    for ( const auto& [key, converter] : {std::pair<QString, model::JoinedAnimatable::Converter>{QStringLiteral("h"), length},
                                          {QStringLiteral("a"), angle}} )
    {
        if ( set_static_joined(output, key, sources, converter) )
            continue;
        model::JoinedAnimatable joined(sources, converter);
        set_animated(output, key, &joined, {});
    }
}

} // namespace orvanth::io::lottie::detail
