/*
 * Decodes what follows the header of a Rive file into a list of Object records. The constructor
 * reads a table of property keys and their value kinds; load_object_list() then calls
 * read_object() until can_read() says no. A record is a type key, then pairs of property key and
 * value, up to a key of 0. Values do not tell their own kind, so a property the type lacks can be
 * stepped over only if the table or another type knows its key.
 */
#include "io/rive/rive_loader.hpp"

#include <QColor>

#include <iterator>
#include <limits>

#include "io/base.hpp"
#include "io/rive/field_codes.hpp"
#include "io/rive/rive_messages.hpp"

namespace orvanth::io::rive {

namespace {

using detail::code_bits;
using detail::code_mask;
using detail::codes_per_word;
using detail::load_tr;

/// Keys of a component's name and parent: no other type has them (keys are unique).
constexpr quint64 component_name_key = 4;
constexpr quint64 component_parent_key = 5;

} // namespace

RiveLoader::RiveLoader(BinaryInputStream& stream, ImportExport* format)
    : stream(&stream), format(format)
{
    property_table = read_property_table();
    QObject::connect(&types, &TypeSystem::type_not_found, &types, [this](int id) {
        // Files made by newer tools hold thousands of records of a few types we do not
        // know: each type's message is put together once.
        auto found = unknown_type_texts.find(id);
        if ( found == unknown_type_texts.end() )
            found = unknown_type_texts.insert(id, load_tr("Unknown object of type %1").arg(id));
        // Sent for every such record; only the text is reused.
        report_error(*found);
    }, Qt::DirectConnection);
    // A constructor cannot return the failure, so it is reported here; while the stream stays in
    // error, can_read() is false and the object list comes out empty.
    if ( stream.has_error() )
        report_error(load_tr("Could not read property table"));
}

// Without a format the message is dropped and reading goes on just the same.
void RiveLoader::report_error(const QString& text) const
{
    if ( format )
        format->error(text);
}

void RiveLoader::report_warning(const QString& text) const
{
    if ( format )
        format->warning(text);
}

// lost_step covers the case the stream cannot see: it has no error, but its position no longer
// falls on a known boundary.
bool RiveLoader::can_read() const
{
    return !stream->has_error() && !stream->eof() && !lost_step;
}

// Reads all the keys up to a 0, then their kinds, packed into 32-bit words from the lowest bits
// up. Key i has its code in word i / codes_per_word, at slot i % codes_per_word. An error on the
// way gives an empty table, not a partial one, and a key listed twice keeps its last kind.
QHash<quint64, PropertyType> RiveLoader::read_property_table()
{
    std::vector<quint64> keys;
    while ( true )
    {
        const quint64 key = stream->read_uint_leb128();
        // Asked before the test for 0, so that a failed read is not taken for the end of the keys.
        if ( stream->has_error() )
            return {};
        if ( key == 0 )
            break;
        keys.push_back(key);
    }

    QHash<quint64, PropertyType> table;
    quint32 word = 0;
    for ( std::size_t i = 0; i < keys.size(); i++ )
    {
        const int slot = int(i % codes_per_word);
        // A word is read only when its first slot is needed, so an empty table has none. Reading
        // one too many would eat into the first record.
        if ( slot == 0 )
        {
            word = stream->read_uint32_le();
            if ( stream->has_error() )
                return {};
        }
        table[keys[i]] = detail::field_type((word >> (slot * code_bits)) & code_mask);
    }
    return table;
}

// The file's own table comes before the built-in types; the result is empty when neither knows the
// key.
std::optional<PropertyType> RiveLoader::unknown_key_kind(quint64 key) const
{
    auto listed = property_table.find(key);
    if ( listed != property_table.end() )
        return *listed;
    if ( const Property* known = TypeSystem::property_from_any_type(key) )
        return known->type;
    return {};
}

// Returns an object without a type on failure, dropping the values gathered so far. A record of an
// unknown type is still read up to its 0, so that the next one starts at the right place.
Object RiveLoader::read_object()
{
    const quint64 type_key = stream->read_uint_leb128();
    if ( stream->has_error() )
    {
        report_error(load_tr("Could not load object type ID"));
        return {};
    }

    const auto type_id = TypeId(qint32(quint32(type_key)));
    const ObjectType* type = types.get_type(type_id);
    // Only the messages name the type: made for each record, the texts cost more than its values.
    const auto id_text = [type_id] { return QString::number(qint32(type_id)); };
    const auto type_name = [type] { return type ? type->name() : QString(); };

    Object object(type);
    // The list is shared by all records: what the last one left, moved from or abandoned after an
    // error, must go first.
    values.clear();
    while ( true )
    {
        const quint64 key = stream->read_uint_leb128();
        if ( stream->has_error() )
        {
            report_error(load_tr("Could not load property ID in %1 (%2)").arg(id_text(), type_name()));
            return {};
        }
        if ( key == 0 )
        {
            // Gathered in the loader's list, the values take one allocation of their exact size.
            object.set_values(Object::Values(std::make_move_iterator(values.begin()),
                                             std::make_move_iterator(values.end())));
            return object;
        }

        // Null for every key of an unknown type, so all its values take the skipping branch below.
        const Property* property = type ? type->property_from_key.value(key, nullptr) : nullptr;
        if ( property )
        {
            set_value_in(values, property, read_property_value(property->type));
            if ( stream->has_error() )
            {
                report_error(load_tr("Error loading property %1 (%2) of %3 (%4)")
                                 .arg(key).arg(property->name, id_text(), type_name()));
                return {};
            }
        }
        else
        {
            const std::optional<PropertyType> kind = unknown_key_kind(key);
            if ( !kind )
            {
                // Without the length of this value nothing after it can be told apart.
                report_error(load_tr("Unknown property %1 of %2 (%3)").arg(key).arg(id_text(), type_name()));
                lost_step = true;
                return {};
            }
            // The values of a record of an unknown type go without a report each:
            // the type itself has been reported.
            if ( !type && (key == component_name_key || key == component_parent_key) )
                object.set_unknown_component(true);
            if ( type )
                report_warning(load_tr("Skipping unknown property %1 of %2 (%3)").arg(key).arg(id_text(), type_name()));
            skip_value(*kind);
        }
        // Catches a value that ended early while being skipped, before another key is read.
        if ( stream->has_error() )
        {
            report_error(load_tr("Could not load property ID in %1 (%2)").arg(id_text(), type_name()));
            return {};
        }
    }
}

// A record that fails stays in the list as its last entry, without a type; one of an unknown type
// does not end the loop.
std::vector<Object> RiveLoader::load_object_list()
{
    std::vector<Object> objects;
    while ( can_read() )
        objects.push_back(read_object());
    return objects;
}

QVariant RiveLoader::read_property_value(PropertyType type)
{
    switch ( type )
    {
        case PropertyType::VarUint:
            // Stored as quint64 exactly, the type json_value() tests for.
            return QVariant::fromValue(quint64(stream->read_uint_leb128()));
        case PropertyType::Bool:
            return bool(stream->next());
        case PropertyType::String:
            return read_string_utf8();
        case PropertyType::Bytes:
            return read_raw_string();
        case PropertyType::Float:
            return stream->read_float32_le();
        case PropertyType::Color:
            // The alpha is in the top byte and is kept: 0x80FF0000 is a half-transparent red.
            return QColor::fromRgba(stream->read_uint32_le());
    }
    return {};
}

// A length, then that many bytes. An empty result may be an empty value or a failed read, so
// read_object() asks the stream afterwards.
QByteArray RiveLoader::read_raw_string()
{
    const quint64 size = stream->read_uint_leb128();
    if ( stream->has_error() )
        return {};
    // Lengths past what a byte array can hold are refused by the stream like any overrun.
    return stream->read(size > quint64(std::numeric_limits<qint64>::max()) ? -1 : qint64(size));
}

QString RiveLoader::read_string_utf8()
{
    // Invalid UTF-8 turns into replacement characters and raises no error.
    return QString::fromUtf8(read_raw_string());
}

// Must consume as many bytes as read_property_value() does for the same kind, or the next key is
// read from the wrong place. A bool of 0 or 1 is also a one-byte varint, and floats and colours
// both take four bytes.
void RiveLoader::skip_value(PropertyType type)
{
    switch ( type )
    {
        case PropertyType::VarUint:
        case PropertyType::Bool:
            stream->read_uint_leb128();
            break;
        case PropertyType::String:
        case PropertyType::Bytes:
            read_raw_string();
            break;
        case PropertyType::Float:
        case PropertyType::Color:
            stream->read_uint32_le();
            break;
    }
}

} // namespace orvanth::io::rive
