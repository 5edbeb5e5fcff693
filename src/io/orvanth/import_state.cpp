/*
 * Turns the JSON of a document into model objects by walking each object's declared properties and
 * looking up the key of the same name. Loading recurses from object to property to value and back
 * to object, and each nested object's JSON is brought to the current layout before its type is
 * read. List items are first created empty, cloned into their list and only then filled, with
 * their JSON parked in a map in between. References to other objects are collected during the walk
 * as paths and set at the end by resolve, when the targets can be found by uuid.
 */
#include "io/orvanth/import_state.hpp"

#include <algorithm>
#include <unordered_set>

#include <QJsonArray>

#include "io/base.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/document_node.hpp"
#include "model/factory.hpp"
#include "model/math/bezier/bezier.hpp"
#include "model/object.hpp"
#include "model/property/base_property.hpp"
#include "model/property/object_list_property.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::io::orvanth::detail {

namespace {

/// Deeper object nesting than any model builds; hostile files are cut off here
/// instead of exhausting the stack.
constexpr int max_object_depth = 256;
constexpr int rgba_text_length = 9;
constexpr int rgb_text_length = 7;
constexpr int rgba64_text_length = 17;
constexpr int rgb64_text_length = 13;
constexpr int hex_base = 16;
constexpr double pixels_per_point = 96.0 / 72.0;

QString tr(const char* text)
{
    return io::ImportExport::tr(text);
}

model::Object* variant_object(const QVariant& value)
{
    return value.value<model::Object*>();
}

} // namespace

// A list step needs an index, so -1 on a list leads nowhere, as does an index outside the list's
// present size. For a property that isn't a list the index is ignored.
model::Object* ImportState::UnresolvedPath::Item::step(model::Object* object) const
{
    model::BaseProperty* property = object ? object->get_property(name) : nullptr;
    if ( !property || property->traits().type != model::PropertyTraits::Object )
        return nullptr;

    if ( property->traits().has(model::PropertyTraits::List) )
    {
        if ( index == -1 )
            return nullptr;
        const QVariantList items = property->value().toList();
        if ( index < 0 || index >= items.size() )
            return nullptr;
        return variant_object(items[index]);
    }

    return variant_object(property->value());
}

ImportState::UnresolvedPath ImportState::UnresolvedPath::sub(const model::BaseProperty* property) const
{
    UnresolvedPath path = *this;
    path.items.push_back({property->name(), -1});
    return path;
}

// Walks through every item but the last and asks the object reached there for the last item's
// name. The objects are looked up anew on each call, so the path finds what stands in the document
// now. For the items (values, 1), (font, -1), (family, -1) it takes the second entry of values,
// then its font, and returns the property family.
model::BaseProperty* ImportState::UnresolvedPath::property() const
{
    if ( items.empty() )
        return nullptr;
    model::Object* current = object;
    for ( std::size_t i = 0; i + 1 < items.size() && current; i++ )
        current = items[i].step(current);
    if ( !current )
        return nullptr;
    return current->get_property(items.back().name);
}

ImportState::ImportState(ImportExport* format, model::Document* document, int version)
    : format(format), document(document), document_version(version)
{}

// Defined here because the header only forward-declares model::Object, and destroying the owned
// unique_ptrs needs the complete type.
ImportState::~ImportState() = default;

void ImportState::warning(const QString& text) const
{
    if ( format )
        format->warning(text);
}

void ImportState::load_document(QJsonObject top)
{
    constexpr int first_assets_version = 3;
    constexpr int last_split_composition_version = 7;

    const QString assets_key = document_version < first_assets_version ? QStringLiteral("defs")
                                                                        : QStringLiteral("assets");
    QJsonObject assets = top[assets_key].toObject();

    if ( document_version <= last_split_composition_version )
    {
        // The main composition used to stand apart from the others.
        const QString precomps_key = QStringLiteral("precompositions");
        QJsonObject list;
        QJsonArray values;
        if ( assets.contains(precomps_key) && assets[precomps_key].isObject() )
        {
            list = assets[precomps_key].toObject();
            values = list[QStringLiteral("values")].toArray();
        }
        else
        {
            // Files before the asset store kept a bare array here.
            values = assets[precomps_key].toArray();
            list[QStringLiteral("__type__")] = QStringLiteral("CompositionList");
        }

        const QJsonValue main = top[QStringLiteral("animation")];
        if ( main.isObject() )
        {
            top.remove(QStringLiteral("animation"));
            // Put in front, so that the main composition is the first of the list: with values [a,
            // b] and a main m the list becomes [m, a, b].
            values.prepend(main);
        }
        list[QStringLiteral("values")] = values;
        assets[precomps_key] = list;

        // Before the asset store had a type of its own nothing would move the list
        // to "compositions": name the store so the upgrade steps apply to it.
        // Version 0 is no file of ours: it is left as it is, and reads as nothing.
        if ( document_version > 0 && document_version < first_assets_version &&
             !assets.contains(QStringLiteral("__type__")) )
            assets[QStringLiteral("__type__")] = QStringLiteral("Defs");
    }

    load_metadata(top);
    load_object(document->assets(), assets);
    resolve();
}

void ImportState::load_metadata(const QJsonObject& top)
{
    document->metadata() = top[QStringLiteral("metadata")].toObject().toVariantMap();

    const QJsonObject info = top[QStringLiteral("info")].toObject();
    model::Document::DocumentInfo& document_info = document->info();
    document_info.author = info[QStringLiteral("author")].toString();
    document_info.description = info[QStringLiteral("description")].toString();
    for ( const QJsonValue& keyword : info[QStringLiteral("keywords")].toArray() )
        document_info.keywords.push_back(keyword.toString());
}

// Starts a load at a root object. Nested objects get their version_fixup in load_prop_value, so
// do_load_object can count on JSON in the current layout.
void ImportState::load_object(model::Object* object, QJsonObject json)
{
    version_fixup(json);
    do_load_object(object, json, UnresolvedPath{object, {}});
}

// Goes by the object's properties and not by the keys of the JSON: a property without a key keeps
// the value it has, and one that fails to load costs a warning while the rest goes on. A wrong
// type is only reported too, so the properties both types share by name are still read.
void ImportState::do_load_object(model::Object* object, const QJsonObject& json, const UnresolvedPath& path)
{
    // Counts the loads now in progress on the stack; the destructor takes the count back however
    // the function is left. load_prop_value compares it with max_object_depth before it makes
    // another object.
    struct DepthGuard
    {
        int& depth;
        explicit DepthGuard(int& depth) : depth(depth) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(depth);

    const QString type = json[QStringLiteral("__type__")].toString();
    if ( type != object->type_name() )
        warning(tr("Wrong object type: expected '%1' but got '%2'").arg(object->type_name(), type));

    for ( model::BaseProperty* property : object->properties() )
    {
        auto it = json.find(property->name());
        if ( it == json.end() )
            continue;
        if ( !load_prop(property, *it, path.sub(property)) )
            warning(tr("Could not load %1 for %2").arg(property->name(), object->object_name()));
    }

    // Texts are charged once their font is known, what is drawn of them bounded.
    if ( auto text = qobject_cast<model::TextShape*>(object) )
    {
        // This has to follow the property loop, which fills both the text and the font size. At 12
        // points the size passed in pixels is 12 * 96 / 72 = 16. The text is written back only
        // when the budget returns a message.
        QString content = text->text.get();
        const double points = text->font->size.get();
        const QString cut = text_budget.fit(content, points * pixels_per_point, points);
        if ( !cut.isEmpty() )
        {
            warning(cut);
            text->text.set(content);
        }
    }

    for ( auto it = json.begin(); it != json.end(); ++it )
    {
        if ( it.key() != QLatin1String("__type__") && !object->has(it.key()) )
            warning(tr("Could not set property %1").arg(it.key()));
    }
}

// Picks the way to load by the property's traits, and the order of the tests matters: a list is
// handled before the animated trait and the single-value types are looked at. Returns false when
// the value can't be used, which do_load_object turns into a warning.
bool ImportState::load_prop(model::BaseProperty* property, const QJsonValue& value, const UnresolvedPath& path)
{
    const model::PropertyTraits traits = property->traits();

    if ( traits.has(model::PropertyTraits::List) )
    {
        if ( !value.isArray() )
            return false;
        const QJsonArray array = value.toArray();
        QVariantList converted;
        converted.reserve(array.size());
        // Object items come back as empty shells with their JSON kept in deferred_objects, since
        // the path of an item isn't known until it has its place in the list. Items of other types
        // come back converted.
        for ( const QJsonValue& element : array )
            converted.push_back(load_prop_value(property, element, false, {}));

        if ( traits.type != model::PropertyTraits::Object )
            return property->set_value(converted);

        auto list = static_cast<model::ObjectListPropertyBase*>(property);
        const QString owner_name = property->object()->object_name();
        // Copies are appended: each one's position follows from the count so far.
        int next_position = int(property->value().toList().size());
        for ( int i = 0; i < converted.size(); i++ )
        {
            model::Object* created = variant_object(converted[i]);
            if ( !created )
            {
                warning(tr("Item %1 for %2 in %3 isn't an object").arg(i).arg(property->name(), owner_name));
                continue;
            }

            auto deferred = deferred_objects.find(created);
            QJsonObject json;
            if ( deferred != deferred_objects.end() )
            {
                json = deferred->second;
                deferred_objects.erase(deferred);
            }

            // The clone is what ends up in the list, so it and not the shell is filled below; the
            // shell stays in owned_objects.
            model::DocumentNode* inserted = list->insert_clone(created, -1);
            if ( !inserted )
            {
                warning(tr("Item %1 for %2 in %3 is not acceptable").arg(i).arg(property->name(), owner_name));
                continue;
            }

            UnresolvedPath item_path = path;
            // The last path item is the list property that do_load_object added, and the index
            // turns it into a step to this entry. The count moves only for accepted items: with 2
            // entries present and the second of three refused, the others get 2 and 3, while
            // warnings use the position in the file.
            item_path.items.back().index = next_position++;
            do_load_object(inserted, json, item_path);
        }
        return true;
    }

    if ( traits.has(model::PropertyTraits::Animated) )
        return load_animated(property, value, path);

    if ( traits.type == model::PropertyTraits::Uuid )
    {
        const QUuid uuid = QUuid::fromString(value.toString());
        if ( uuid.isNull() )
            return false;
        return property->set_value(uuid);
    }

    // The target may not be loaded yet, so the uuid is only noted for resolve. A null or
    // unreadable uuid leaves the property as it is and is no failure, as the writer stores null
    // for an empty reference.
    if ( traits.type == model::PropertyTraits::ObjectReference )
    {
        const QUuid uuid = QUuid::fromString(value.toString());
        if ( !uuid.isNull() )
            unresolved.emplace_back(path, uuid);
        return true;
    }

    const QVariant converted = load_prop_value(property, value, true, path);
    const bool accepted = property->set_value(converted);
    // A refused sub-object is kept until resolve, which names it in a warning and then destroys
    // it.
    if ( !accepted && traits.type == model::PropertyTraits::Object )
    {
        if ( model::Object* object = variant_object(converted) )
            invalid_objects.push_back(object);
    }
    return accepted;
}

// Reads either a fixed value or a list of keyframes; with both keys present the fixed value wins.
// A bad keyframe is skipped with a warning and the others are still added, so the keyframe form
// always returns true.
bool ImportState::load_animated(model::BaseProperty* property, const QJsonValue& value, const UnresolvedPath& path)
{
    const QJsonObject json = value.toObject();
    if ( json.contains(QStringLiteral("value")) )
        return property->set_value(load_prop_value(property, json[QStringLiteral("value")], true, path));

    auto animated = static_cast<model::AnimatableBase*>(property);
    const bool is_point = property->traits().type == model::PropertyTraits::Point;
    for ( const QJsonValue& element : json[QStringLiteral("keyframes")].toArray() )
    {
        const QJsonObject keyframe_json = element.toObject();
        if ( !keyframe_json.contains(QStringLiteral("time")) )
        {
            warning(tr("Keyframe must specify a time"));
            continue;
        }
        if ( !keyframe_json.contains(QStringLiteral("value")) )
        {
            warning(tr("Keyframe must specify a value"));
            continue;
        }

        const double time = keyframe_json[QStringLiteral("time")].toDouble();
        const QVariant keyframe_value = load_prop_value(property, keyframe_json[QStringLiteral("value")], false, {});
        model::KeyframeBase* keyframe = animated->set_keyframe(time, keyframe_value, nullptr, false);
        if ( !keyframe )
        {
            warning(tr("Could not add keyframe"));
            continue;
        }

        QPointF before;
        QPointF after;
        // Both handles are needed for an eased transition. The writer leaves them out of a
        // keyframe that holds its value, so their absence is read back as a hold.
        if ( load_2d(keyframe_json[QStringLiteral("before")], QStringLiteral("x"), QStringLiteral("y"), before) &&
             load_2d(keyframe_json[QStringLiteral("after")], QStringLiteral("x"), QStringLiteral("y"), after) )
            keyframe->set_transition(model::KeyframeTransition(before, after, false));
        else
            keyframe->set_transition(model::KeyframeTransition(QPointF(0, 0), QPointF(1, 1), true));

        if ( is_point )
        {
            auto point_keyframe = static_cast<model::Keyframe<QPointF>*>(keyframe);
            const QPointF position = point_keyframe->get();
            // Starting at the keyframe's position gives a missing handle zero length. When neither
            // handle can be read the point stays as set_keyframe made it.
            QPointF tan_in = position;
            QPointF tan_out = position;
            const bool read_in = load_2d(keyframe_json[QStringLiteral("tan_in")], QStringLiteral("x"), QStringLiteral("y"), tan_in);
            const bool read_out = load_2d(keyframe_json[QStringLiteral("tan_out")], QStringLiteral("x"), QStringLiteral("y"), tan_out);
            if ( read_in || read_out )
            {
                const auto type = math::bezier::PointType(keyframe_json[QStringLiteral("point_type")].toInt());
                point_keyframe->set_point(math::bezier::Point(position, tan_in, tan_out, type));
            }
        }
    }
    return true;
}

// Converts by the property's declared type, not by the shape of the JSON, and returns an empty
// QVariant when the two don't fit. With load_now a nested object is filled at once under path;
// without it the caller has to fill it from deferred_objects.
QVariant ImportState::load_prop_value(model::BaseProperty* property, const QJsonValue& value, bool load_now,
                                      const UnresolvedPath& path)
{
    switch ( property->traits().type )
    {
        case model::PropertyTraits::Object:
        {
            // The root loads at depth 1, so an object loading at depth 256 gets no children and a
            // chain holds 256 objects at most.
            if ( !value.isObject() || depth >= max_object_depth )
                return {};
            QJsonObject json = value.toObject();
            version_fixup(json);
            model::Object* created = create_object(json.value(QLatin1String("__type__")).toString());
            if ( load_now )
                do_load_object(created, json, path);
            else
            {
                deferred_objects[created] = json;
            }
            return QVariant::fromValue(created);
        }
        case model::PropertyTraits::ObjectReference:
        case model::PropertyTraits::Uuid:
            return {};
        case model::PropertyTraits::Point:
        {
            QPointF point;
            if ( !load_2d(value, QStringLiteral("x"), QStringLiteral("y"), point) )
                return {};
            return point;
        }
        case model::PropertyTraits::Color:
            return load_color(value);
        case model::PropertyTraits::Size:
        {
            QSizeF size;
            if ( !load_2d(value, QStringLiteral("width"), QStringLiteral("height"), size) )
                return {};
            return size;
        }
        case model::PropertyTraits::Scale:
        {
            QVector2D scale;
            if ( !load_2d(value, QStringLiteral("x"), QStringLiteral("y"), scale) )
                return {};
            return scale;
        }
        case model::PropertyTraits::Bezier:
        {
            if ( !value.isObject() )
                return {};
            const QJsonObject json = value.toObject();
            math::bezier::Bezier bezier;
            bezier.set_closed(json[QStringLiteral("closed")].toBool());
            for ( const QJsonValue& element : json[QStringLiteral("points")].toArray() )
            {
                if ( !element.isObject() )
                    continue;
                const QJsonObject point_json = element.toObject();
                math::bezier::Point point;
                load_2d(point_json[QStringLiteral("pos")], QStringLiteral("x"), QStringLiteral("y"), point.pos);
                load_2d(point_json[QStringLiteral("tan_in")], QStringLiteral("x"), QStringLiteral("y"), point.tan_in);
                load_2d(point_json[QStringLiteral("tan_out")], QStringLiteral("x"), QStringLiteral("y"), point.tan_out);
                point.type = math::bezier::PointType(point_json[QStringLiteral("type")].toInt());
                bezier.points().push_back(point);
            }
            return QVariant::fromValue(bezier);
        }
        case model::PropertyTraits::Data:
            if ( !value.isString() )
                return {};
            return QByteArray::fromBase64(value.toString().toLatin1());
        case model::PropertyTraits::Gradient:
        {
            if ( !value.isArray() )
                return {};
            QGradientStops stops;
            for ( const QJsonValue& element : value.toArray() )
            {
                if ( !element.isObject() )
                    continue;
                const QJsonObject stop = element.toObject();
                stops.push_back({stop[QStringLiteral("offset")].toDouble(), load_color(stop[QStringLiteral("color")])});
            }
            return QVariant::fromValue(stops);
        }
        // Numbers, strings and truth values pass as Qt maps them. An enumeration is among them: it
        // arrives as the key string that the writer stored, and set_value receives that string.
        default:
            return value.toVariant();
    }
}

// Never returns null: an unknown type is reported and replaced by a plain model::Object, so the
// load can go on. Each object goes into owned_objects, which frees it with this ImportState or
// earlier in resolve, so callers must not delete it.
model::Object* ImportState::create_object(const QString& type_name)
{
    model::Object* object = model::Factory::static_build(type_name, document);
    if ( !object )
    {
        warning(tr("Unknown object of type '%1'").arg(type_name));
        object = new model::Object(document);
    }
    owned_objects.emplace_back(object);
    return object;
}

// Must run after the whole load, when the paths can be followed and the targets looked up.
// References come first and refused objects after them; both lists are emptied, so nothing is set
// or reported twice.
void ImportState::resolve()
{
    for ( const auto& [path, uuid] : unresolved )
    {
        // A path through a sub-object that was loaded from another type's JSON
        // leads nowhere: there is no property to set.
        model::BaseProperty* property = path.property();
        if ( !property )
            continue;

        const QString owner_name = property->object()->object_name();
        model::DocumentNode* node = document->find_by_uuid(uuid);
        if ( !node )
        {
            warning(tr("Property %1 of %2 refers to unexisting object %3")
                        .arg(property->name(), owner_name, uuid.toString()));
            continue;
        }
        if ( !property->set_value(QVariant::fromValue(node)) )
            warning(tr("Could not load %1 for %2: uuid refers to an unacceptable object").arg(property->name(), owner_name));
    }
    unresolved.clear();

    // Dropped in one pass: a search of every owned object for each invalid one was
    // quadratic in a file of many invalid objects.
    std::unordered_set<model::Object*> invalid;
    for ( model::Object* object : invalid_objects )
    {
        warning(tr("Object %1 is invalid").arg(object->object_name()));
        invalid.insert(object);
    }
    owned_objects.erase(std::remove_if(owned_objects.begin(), owned_objects.end(),
                                       [&invalid](const auto& owned) { return invalid.count(owned.get()) > 0; }),
                        owned_objects.end());
    invalid_objects.clear();
}

// Wraps bare values into the object form of an asset list. The uuid is newly made on each call, so
// two calls with the same values give different lists.
QJsonObject ImportState::fixed_asset_list(const QString& type, const QJsonValue& values)
{
    return QJsonObject{
        {QStringLiteral("__type__"), type},
        {QStringLiteral("values"), values},
        {QStringLiteral("uuid"), QUuid::createUuid().toString()},
    };
}

namespace {

// Fails only for something that isn't an object or is an empty one, and then leaves out untouched,
// which lets callers preset a default. A key that is missing reads as 0: {"x": 5} gives (5, 0).
template<class T>
bool read_pair(const QJsonValue& value, const QString& first, const QString& second, T& out)
{
    const QJsonObject json = value.toObject();
    if ( json.isEmpty() )
        return false;
    out = T(json[first].toDouble(), json[second].toDouble());
    return true;
}

} // namespace

bool ImportState::load_2d(const QJsonValue& value, const QString& first, const QString& second, QPointF& out)
{
    return read_pair(value, first, second, out);
}

bool ImportState::load_2d(const QJsonValue& value, const QString& first, const QString& second, QSizeF& out)
{
    return read_pair(value, first, second, out);
}

bool ImportState::load_2d(const QJsonValue& value, const QString& first, const QString& second, QVector2D& out)
{
    const QJsonObject json = value.toObject();
    if ( json.isEmpty() )
        return false;
    out = QVector2D(float(json[first].toDouble()), float(json[second].toDouble()));
    return true;
}

// Tells the forms apart by length, as color_to_string writes them. Both forms with an alpha carry
// it at the end, while Qt expects it in front in its nine-character form, so the text is split
// here: #ff000080 becomes #ff0000 with alpha 128. Names and the other forms go to Qt as they are.
QColor ImportState::load_color(const QJsonValue& value)
{
    const QString text = value.toString();
    // Sixteen bits a channel with an alpha; without the alpha Qt reads the text itself.
    if ( text.startsWith(QLatin1Char('#')) && text.size() == rgba64_text_length )
    {
        const QColor rgb = QColor::fromString(text.left(rgb64_text_length));
        bool ok = false;
        const uint alpha = text.right(rgba64_text_length - rgb64_text_length).toUInt(&ok, hex_base);
        if ( !rgb.isValid() || !ok )
            return {};
        const QRgba64 channels = rgb.rgba64();
        return QColor::fromRgba64(channels.red(), channels.green(), channels.blue(), quint16(alpha));
    }
    if ( text.startsWith(QLatin1Char('#')) && text.size() == rgba_text_length )
    {
        QColor color = QColor::fromString(text.left(rgb_text_length));
        bool ok = false;
        int alpha = text.right(2).toInt(&ok, hex_base);
        color.setAlpha(ok ? alpha : 0);
        return color;
    }
    return QColor::fromString(text);
}

} // namespace orvanth::io::orvanth::detail
