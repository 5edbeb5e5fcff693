/*
 * Opens Rive bytes into a document, writes a document back as Rive, and turns Rive bytes into a
 * JSON dump. Opening and dumping begin alike: read_header() consumes the magic and three numbers,
 * the major version is compared, and only then is a RiveLoader built, because its constructor goes
 * on reading where the header stopped. Saving feeds one RiveExporter from the document's asset
 * lists and asks it at the end whether the writing failed.
 */
#include "io/rive/rive_format.hpp"

#include <QJsonArray>
#include <QJsonObject>

#include "io/binary_stream.hpp"
#include "io/rive/rive_exporter.hpp"
#include "io/rive/rive_loader.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/property/reference_property_base.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace orvanth::io::rive {

namespace {

// The one major version on_open() and to_json() go on with. The minor version is read but not
// compared, so 7.0 and 7.9 both pass.
constexpr quint64 supported_major = 7;
const QByteArray magic = QByteArrayLiteral("RIVE");

// The numbers after the magic, in file order. Loading needs only the versions; file_id is kept for
// the dump.
struct Header
{
    quint64 major = 0;
    quint64 minor = 0;
    quint64 file_id = 0;
};

// Keeps a file of another kind apart from one that starts right but whose numbers cannot be read,
// so that on_open() can word each error; to_json() treats both alike.
enum class HeaderResult
{
    Ok,
    BadMagic,
    Unreadable,
};

/**
 * A composition's artboard size: its own, or for one that layers show, the largest size they
 * show it at, since the model clips a shown composition to its layer and Rive to its artboard.
 */
QSizeF artboard_size(model::Composition* composition)
{
    // Starts invalid, at -1 by -1, so the first layer's size replaces it whole. Width and height
    // grow apart from each other: layers of 100x50 and 40x80 give 100x80, a size neither of them
    // has.
    QSizeF size;
    for ( const model::ReferencePropertyBase* user : composition->users() )
        if ( auto layer = qobject_cast<model::PreCompLayer*>(user->object()) )
            if ( layer->size.get().width() > 0 && layer->size.get().height() > 0 )
                size = size.expandedTo(layer->size.get());
    // Still empty when no layer shows the composition, or none with a positive width and height.
    if ( size.isEmpty() )
        return QSizeF(composition->width.get(), composition->height.get());
    return size;
}

// Leaves the stream right after file_id, where the property table begins. The error is asked for
// once, after the last number, and the header's values count only when the result is Ok.
HeaderResult read_header(BinaryInputStream& stream, Header& header)
{
    if ( stream.read(magic.size()) != magic )
        return HeaderResult::BadMagic;
    header.major = stream.read_uint_leb128();
    header.minor = stream.read_uint_leb128();
    header.file_id = stream.read_uint_leb128();
    return stream.has_error() ? HeaderResult::Unreadable : HeaderResult::Ok;
}

/// The dump's numbers are signed 32-bit: larger values wrap.
QJsonValue json_integer(quint64 value)
{
    // The first cast drops the bits above 32, the second takes the top bit left as a sign:
    // 4294967295 comes out as -1 and 4294967296 as 0.
    return qint32(quint32(value));
}

QString type_word(PropertyType type)
{
    switch ( type )
    {
        case PropertyType::VarUint:
            return QStringLiteral("VarUint");
        case PropertyType::Bool:
            return QStringLiteral("bool");
        case PropertyType::String:
            return QStringLiteral("string");
        case PropertyType::Bytes:
            return QStringLiteral("bytes");
        case PropertyType::Float:
            return QStringLiteral("float");
        case PropertyType::Color:
            return QStringLiteral("color");
    }
    return {};
}

// Picks the form by the exact type the variant holds, so it depends on the types
// read_property_value() stores. A colour becomes #rrggbb, without its alpha, and bytes become
// base64 since JSON has no binary type; booleans, floats and strings convert as they are.
QJsonValue json_value(const QVariant& value)
{
    if ( value.metaType() == QMetaType::fromType<QColor>() )
        return value.value<QColor>().name();
    if ( value.metaType() == QMetaType::fromType<quint64>() )
        return json_integer(value.value<quint64>());
    if ( value.metaType() == QMetaType::fromType<QByteArray>() )
        return QString::fromLatin1(value.toByteArray().toBase64());
    return QJsonValue::fromVariant(value);
}

} // namespace

// The document is first handed on in load_document(), so a bad header or version leaves it
// untouched.
bool RiveFormat::on_open(QIODevice& device, const QString&, model::Document* document, const QVariantMap&)
{
    BinaryInputStream stream(&device);
    Header header;
    switch ( read_header(stream, header) )
    {
        case HeaderResult::BadMagic:
            error(tr("Unsupported format"));
            return false;
        case HeaderResult::Unreadable:
            error(tr("Could not read header"));
            return false;
        case HeaderResult::Ok:
            break;
    }
    if ( header.major != supported_major )
    {
        error(tr("Loading unsupported rive file version %1.%2, the only supported version is %3")
                  .arg(header.major).arg(header.minor).arg(supported_major));
        return false;
    }
    RiveLoader loader(stream, this);
    return loader.load_document(document);
}

// Static, with the format passed in, so that RiveHtmlFormat can have the same bytes written to a
// buffer under its own name. Each composition goes out at the size from artboard_size(), which can
// differ from its own. The loops do not stop at a refused byte; the failure shows in the result.
bool RiveFormat::write_document(QIODevice& device, model::Document* document, ImportExport* format)
{
    RiveExporter exporter(&device, format);
    for ( const auto& bitmap : document->assets()->images->values )
        exporter.write_bitmap(bitmap.get());
    for ( const auto& composition : document->assets()->compositions->values )
        exporter.write_composition(composition.get(), artboard_size(composition.get()));
    return !exporter.failed();
}

bool RiveFormat::on_save(QIODevice& device, const QString&, model::Composition* composition, const QVariantMap&)
{
    // Every composition goes: a nested artboard refers to the others by their place.
    if ( !write_document(device, composition->document(), this) )
    {
        error(tr("Could not write the file"));
        return false;
    }
    return true;
}

// Gives a null document for a bad header or another major version, without the messages on_open()
// reports. A record that fails further on does not void the dump: it appears as "Invalid".
QJsonDocument RiveFormat::to_json(const QByteArray& data)
{
    BinaryInputStream stream(data);
    Header header;
    if ( read_header(stream, header) != HeaderResult::Ok || header.major != supported_major )
        return {};

    RiveLoader loader(stream, this);
    const std::vector<Object> objects = loader.load_object_list();

    // Both arrays grow by one entry per record, invalid ones included, so an index names the same
    // record in both.
    QJsonArray brief;
    QJsonArray detail;
    quint64 object_id = 0;
    // False until the first artboard: records before it, such as assets, get no id. Each artboard
    // starts again from 0.
    bool counting = false;
    for ( const Object& object : objects )
    {
        // Ids count the components of an artboard, a record of a type we do not know included:
        // the parent ids of real files count them too.
        if ( object.type_id() == TypeId::Artboard )
        {
            object_id = 0;
            counting = true;
        }
        const bool takes_id = counting && object.takes_id();
        // A record without a type has no properties to list, but when it takes an id the count
        // must still move on, or every later id in the artboard would be one too low.
        if ( !object.has_type() )
        {
            brief.push_back(QStringLiteral("Invalid"));
            detail.push_back(QStringLiteral("Invalid"));
            if ( takes_id )
                object_id++;
            continue;
        }

        QJsonObject values;
        QJsonArray properties;
        // The detail lists each property of the type, with null where the object gives no value;
        // the brief keeps only those with a value.
        for ( const Property* property : object.type()->properties )
        {
            const QVariant value = object.value(property);
            QJsonObject entry{
                {QStringLiteral("id"), json_integer(property->key)},
                {QStringLiteral("name"), property->name},
                {QStringLiteral("type"), type_word(property->type)},
                {QStringLiteral("value"), value.isValid() ? json_value(value) : QJsonValue()},
            };
            properties.push_back(entry);
            if ( value.isValid() )
                values[property->name] = json_value(value);
        }
        QJsonArray classes;
        for ( const ObjectDefinition* definition : object.type()->definitions )
            classes.push_back(QJsonObject{{QStringLiteral("id"), int(definition->type_id)},
                                          {QStringLiteral("name"), definition->name}});

        QJsonObject brief_entry{{object.type()->name(), values}};
        QJsonObject detail_entry{{QStringLiteral("class"), classes}, {QStringLiteral("properties"), properties}};
        if ( takes_id )
        {
            // Sits beside the type name rather than among the values, so it cannot clash with a
            // property's name.
            brief_entry[QStringLiteral("-id")] = json_integer(object_id);
            detail_entry[QStringLiteral("object_id")] = json_integer(object_id);
            object_id++;
        }
        brief.push_back(brief_entry);
        detail.push_back(detail_entry);
    }

    QJsonArray toc;
    const auto& table = loader.extra_properties();
    for ( auto it = table.begin(); it != table.end(); ++it )
        toc.push_back(QJsonObject{{QStringLiteral("id"), json_integer(it.key())}, {QStringLiteral("type"), type_word(it.value())}});
    QJsonObject json_header{
        {QStringLiteral("version"), QJsonArray{json_integer(header.major), json_integer(header.minor)}},
        {QStringLiteral("file_id"), json_integer(header.file_id)},
        {QStringLiteral("toc"), toc},
    };
    return QJsonDocument(QJsonObject{
        {QStringLiteral("header"), json_header},
        {QStringLiteral("brief"), brief},
        {QStringLiteral("detail"), detail},
    });
}

} // namespace orvanth::io::rive
