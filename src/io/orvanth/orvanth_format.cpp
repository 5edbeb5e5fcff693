/*
 * Writes a whole document as JSON and reads it back. Saving goes down from the document through
 * objects and properties to single values, choosing first by the property's traits and, for values
 * without a case of their own, by the type the QVariant holds. Opening parses the text, settles
 * the format version and leaves the building of the model to ImportState, then checks that the
 * result has a composition and passes the frame range check. The keys and text forms written here
 * have to stay in step with what ImportState reads.
 */
#include "io/orvanth/orvanth_format.hpp"

#include <cmath>
#include <limits>

#include <QFileInfo>
#include <QJsonArray>
#include <QMetaEnum>
#include <QSize>
#include <QUuid>

#include "app/app_info.hpp"
#include "io/frame_range.hpp"
#include "io/json_text.hpp"
#include "io/orvanth/import_state.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/io_options.hpp"
#include "model/math/bezier/bezier.hpp"
#include "model/object.hpp"
#include "model/property/base_property.hpp"
#include "model/property/reference_property_base.hpp"

namespace orvanth::io::orvanth {

namespace {

constexpr int opaque_alpha = 255;
constexpr int hex_base = 16;
constexpr int hex_byte_digits = 2;

QJsonObject point_to_json(const QPointF& point)
{
    return QJsonObject{{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}};
}

constexpr int hex_word_digits = 4;
/// A channel of 16 bits that came from 8 bits is the byte repeated: a multiple of this.
constexpr int byte_in_word = 257;

// Pads to four digits, so 171 becomes 00ab: load_color finds the channels by their fixed places
// and tells the forms of a colour apart by length.
QString hex_word(quint16 value)
{
    return QString::number(value, hex_base).rightJustified(hex_word_digits, QLatin1Char('0'));
}

// The result has 7 characters, 9 with an alpha, and 13 or 17 for sixteen-bit channels; load_color
// goes by these lengths. Alpha stands last and is left out when opaque. An invalid colour gives an
// empty text.
QString color_to_string(const QColor& color)
{
    // An unset colour (a styler that takes its colour from an asset) would read
    // back as opaque black.
    if ( !color.isValid() )
        return {};

    // Colours made from fractions (Lottie, SVG percentages) carry 16 bits a channel:
    // the two-digit form would round them, and the reopened document would differ.
    const QRgba64 rgba = color.rgba64();
    // One channel that isn't a repeated byte is enough for the long form. A red of 32768 leaves
    // 129 when divided by 257, and as the hex byte 80 it would be read back as 32896.
    if ( rgba.red() % byte_in_word || rgba.green() % byte_in_word || rgba.blue() % byte_in_word ||
         rgba.alpha() % byte_in_word )
    {
        QString text = QLatin1Char('#') + hex_word(rgba.red()) + hex_word(rgba.green()) + hex_word(rgba.blue());
        if ( rgba.alpha() != std::numeric_limits<quint16>::max() )
            text += hex_word(rgba.alpha());
        return text;
    }

    QString text = color.name(QColor::HexRgb);
    if ( color.alpha() != opaque_alpha )
        text += QString::number(color.alpha(), hex_base).rightJustified(hex_byte_digits, QLatin1Char('0'));
    return text;
}

QJsonValue bezier_to_json(const math::bezier::Bezier& bezier)
{
    QJsonArray points;
    for ( const math::bezier::Point& point : bezier.points() )
    {
        points.push_back(QJsonObject{
            {QStringLiteral("pos"), point_to_json(point.pos)},
            {QStringLiteral("tan_in"), point_to_json(point.tan_in)},
            {QStringLiteral("tan_out"), point_to_json(point.tan_out)},
            {QStringLiteral("type"), int(point.type)},
        });
    }
    return QJsonObject{{QStringLiteral("closed"), bezier.closed()}, {QStringLiteral("points"), points}};
}

QJsonValue enum_to_json(const QVariant& value)
{
    // The enumerator's key keeps files readable and stable when values are renumbered.
    const QMetaType type = value.metaType();
    // For an enumeration known to Qt's meta-object system this is the meta-object of the scope
    // that declares it; without one the value's own text is written.
    if ( const QMetaObject* scope = type.metaObject() )
    {
        QString name = QString::fromLatin1(type.name());
        // Cuts the scope off, as indexOfEnumerator wants the bare name: a::b::Mode becomes Mode.
        // Without a colon lastIndexOf gives -1 and the whole name stays.
        name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
        int index = scope->indexOfEnumerator(name.toLatin1().constData());
        if ( index != -1 )
        {
            QMetaEnum meta = scope->enumerator(index);
            QVariant number = value;
            if ( number.convert(QMetaType::fromType<int>()) )
            {
                if ( const char* key = meta.valueToKey(number.toInt()) )
                    return QString::fromLatin1(key);
            }
        }
    }
    return value.toString();
}

} // namespace

QJsonObject OrvanthFormat::format_metadata()
{
    return QJsonObject{
        {QStringLiteral("generator"), AppInfo::instance().name()},
        {QStringLiteral("generator_version"), AppInfo::instance().version()},
        {QStringLiteral("format_version"), format_version},
    };
}

// The compositions have no key of their own at the top: they are part of the assets, and writing
// the assets object writes them through its properties.
QJsonDocument OrvanthFormat::to_json(model::Document* document)
{
    QJsonObject top;
    top[QStringLiteral("format")] = format_metadata();
    top[QStringLiteral("metadata")] = QJsonObject::fromVariantMap(document->metadata());

    const model::Document::DocumentInfo& info = document->info();
    top[QStringLiteral("info")] = QJsonObject{
        {QStringLiteral("author"), info.author},
        {QStringLiteral("description"), info.description},
        {QStringLiteral("keywords"), QJsonArray::fromStringList(info.keywords)},
    };

    top[QStringLiteral("assets")] = to_json(static_cast<model::Object*>(document->assets()));
    return QJsonDocument(top);
}

// The type name is what create_object builds from and do_load_object compares, so each object
// carries it, nested ones too.
QJsonObject OrvanthFormat::to_json(model::Object* object)
{
    QJsonObject json;
    json[QStringLiteral("__type__")] = object->type_name();
    for ( model::BaseProperty* property : object->properties() )
    {
        // Read back as the default when absent, as files written before such a key are.
        if ( property->traits().has(model::PropertyTraits::OmittedAtDefault) && property->value().toInt() == 0 )
            continue;
        json[property->name()] = to_json(property);
    }
    return json;
}

// Tests list before animated, the same order as load_prop, because the two forms differ: a list is
// a JSON array, an animated property an object with either value or keyframes.
QJsonValue OrvanthFormat::to_json(model::BaseProperty* property)
{
    const model::PropertyTraits traits = property->traits();

    if ( traits.has(model::PropertyTraits::List) )
    {
        QJsonArray array;
        const QVariantList items = property->value().toList();
        for ( const QVariant& item : items )
            array.push_back(to_json(item, traits));
        return array;
    }

    if ( traits.has(model::PropertyTraits::Animated) )
    {
        auto animated = static_cast<model::AnimatableBase*>(property);
        // load_animated looks for the value key first and takes it as the fixed value, so it's
        // written only when there are no keyframes.
        if ( animated->keyframe_count() == 0 )
            return QJsonObject{{QStringLiteral("value"), to_json(animated->value(), traits)}};

        QJsonArray keyframes;
        for ( int i = 0; i < animated->keyframe_count(); i++ )
        {
            const model::KeyframeBase* keyframe = animated->keyframe(i);
            QJsonObject json{
                {QStringLiteral("time"), double(keyframe->time())},
                {QStringLiteral("value"), to_json(keyframe->value(), traits)},
            };
            const model::KeyframeTransition& transition = keyframe->transition();
            // Leaving both handles out is how a hold is stored; load_animated reads their absence
            // as one.
            if ( !transition.hold() )
            {
                json[QStringLiteral("before")] = point_to_json(transition.before());
                json[QStringLiteral("after")] = point_to_json(transition.after());
            }
            // The cast holds just for this type, whose keyframes are Keyframe<QPointF>;
            // load_animated makes the same one.
            if ( traits.type == model::PropertyTraits::Point )
            {
                auto point_keyframe = static_cast<const model::Keyframe<QPointF>*>(keyframe);
                const math::bezier::Point& point = point_keyframe->point();
                json[QStringLiteral("tan_in")] = point_to_json(point.tan_in);
                json[QStringLiteral("tan_out")] = point_to_json(point.tan_out);
                json[QStringLiteral("point_type")] = int(point.type);
            }
            keyframes.push_back(json);
        }
        return QJsonObject{{QStringLiteral("keyframes"), keyframes}};
    }

    return to_json(property->value(), traits);
}

// The property's type decides here where the QVariant alone wouldn't: an owned object and a
// reference both arrive as an object pointer, but the first is written out in full and the second
// only as its uuid.
QJsonValue OrvanthFormat::to_json(const QVariant& value, model::PropertyTraits traits)
{
    switch ( traits.type )
    {
        case model::PropertyTraits::Object:
        {
            auto object = value.value<model::Object*>();
            if ( !object )
                return QJsonValue::Null;
            return to_json(object);
        }
        case model::PropertyTraits::ObjectReference:
        {
            auto object = value.value<model::Object*>();
            auto node = qobject_cast<model::DocumentNode*>(object);
            if ( !node )
                return QJsonValue::Null;
            return node->uuid.get().toString(QUuid::WithoutBraces);
        }
        case model::PropertyTraits::Enum:
            return enum_to_json(value);
        case model::PropertyTraits::Bezier:
            return bezier_to_json(value.value<math::bezier::Bezier>());
        case model::PropertyTraits::Gradient:
        {
            QJsonArray stops;
            for ( const QGradientStop& stop : value.value<QGradientStops>() )
            {
                stops.push_back(QJsonObject{
                    {QStringLiteral("offset"), stop.first},
                    {QStringLiteral("color"), color_to_string(stop.second)},
                });
            }
            return stops;
        }
        default:
            return to_json(value);
    }
}

// Last stage, which goes by the type the QVariant holds. Types that have no case and don't convert
// to a point are written as null.
QJsonValue OrvanthFormat::to_json(const QVariant& value)
{
    switch ( value.metaType().id() )
    {
        case QMetaType::UnknownType:
            return QJsonValue::Null;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Char:
        case QMetaType::QChar:
        case QMetaType::QString:
        case QMetaType::QJsonValue:
        case QMetaType::QJsonObject:
        case QMetaType::QJsonArray:
            return QJsonValue::fromVariant(value);
        case QMetaType::Float:
            // Widened first: written as the double it becomes, which reads back exactly.
            return double(value.toFloat());
        case QMetaType::QUuid:
            return value.toUuid().toString(QUuid::WithoutBraces);
        // Base64 keeps arbitrary bytes intact in a JSON string; load_prop_value decodes it for
        // properties of type Data.
        case QMetaType::QByteArray:
            return QString::fromLatin1(value.toByteArray().toBase64());
        case QMetaType::QSize:
        {
            QSize size = value.toSize();
            return QJsonObject{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
        }
        case QMetaType::QSizeF:
        {
            QSizeF size = value.toSizeF();
            return QJsonObject{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
        }
        case QMetaType::QPoint:
        {
            QPoint point = value.toPoint();
            return QJsonObject{{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}};
        }
        case QMetaType::QPointF:
            return point_to_json(value.toPointF());
        case QMetaType::QVector2D:
        {
            QVector2D vector = value.value<QVector2D>();
            return QJsonObject{{QStringLiteral("x"), double(vector.x())}, {QStringLiteral("y"), double(vector.y())}};
        }
        case QMetaType::QColor:
            return color_to_string(value.value<QColor>());
        default:
            if ( value.canConvert<QPointF>() )
                return point_to_json(value.toPointF());
            return QJsonValue::Null;
    }
}

// The composition only serves to reach its document, which is saved whole and not just the one
// composition.
bool OrvanthFormat::on_save(QIODevice& device, const QString&, model::Composition* composition, const QVariantMap&)
{
    const QByteArray text = to_json(composition->document()).toJson(QJsonDocument::Indented);
    // A short or refused write leaves a broken file: only a complete one is a success.
    return device.write(text) == text.size();
}

// Returns false when the text can't be parsed or the loaded document fails one of the checks at
// the end; what ImportState merely warns about doesn't make the opening fail.
bool OrvanthFormat::on_open(QIODevice& device, const QString& filename, model::Document* document, const QVariantMap&)
{
    const auto json = parse_json_text(device.readAll(), JsonTopLevel::Object,
                                      [this](const QString& text) { error(text); });
    if ( !json )
        return false;

    const QJsonObject top = json->object();
    const QJsonValue version_value = top[QStringLiteral("format")].toObject()[QStringLiteral("format_version")];
    int version = 0;
    const double version_number = version_value.toDouble();
    // Only a whole JSON number counts: 7 gives 7, while 7.5, a text or a missing key leave 0,
    // which load_document doesn't take for one of this format's own versions.
    if ( version_value.isDouble() && std::trunc(version_number) == version_number )
        version = version_value.toInt();
    if ( version > format_version )
        warning(tr("Opening a file from a newer version of Orvanth"));

    // Linked pictures name their files relative to the document: look for them
    // beside the file that is opened, not in the working folder.
    const QFileInfo file_info(filename);
    // A path of "." is what a default QDir has, so a folder set beforehand is kept.
    if ( file_info.isFile() && document->io_options().path.path() == QLatin1String(".") )
    {
        io::Options options = document->io_options();
        options.path = file_info.absoluteDir();
        document->set_io_options(options);
    }

    {
        // The block ends the loader's life before the checks, and with it go the objects it
        // created and still owns; the document keeps its copies.
        detail::ImportState state(this, document, version);
        state.load_document(top);
    }

    if ( document->assets()->compositions->values.size() == 0 )
    {
        // The document is given a composition even though the opening fails, so it isn't left
        // without one.
        document->assets()->add_comp_no_undo();
        error(tr("Missing composition"));
        return false;
    }

    QString range_error;
    // Needs the compositions in place, so it comes last; on failure range_error holds the text to
    // report.
    if ( !FrameRange::check_document(document, &range_error) )
    {
        error(range_error);
        return false;
    }
    return true;
}

} // namespace orvanth::io::orvanth
