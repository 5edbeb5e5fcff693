/*
 * Encodes the header, the property table and the objects into a memory buffer and hands that
 * buffer to the device at the end of each of those steps. write_property_value only fills the
 * buffer and relies on write_object to send it. An object becomes its type id, then pairs of key
 * and value, then a zero byte. The first failed write sets a flag that stays set, and from then on
 * nothing more reaches the device.
 */
#include "io/rive/rive_serializer.hpp"

#include <QColor>

#include <cmath>
#include <limits>
#include <vector>

#include "io/rive/field_codes.hpp"

namespace orvanth::io::rive {

namespace {

using detail::code_bits;
using detail::codes_per_word;

// A quint64 passes through untouched, a floating value is clamped and rounded, and other types go
// through Qt's conversion. So -3.5 gives 0 and 2.5 gives 3.
quint64 to_uint(const QVariant& value)
{
    if ( value.metaType() == QMetaType::fromType<quint64>() )
        return value.value<quint64>();
    // Qt wraps a negative or out-of-range double: clamp first, rounding to the nearest.
    const QMetaType::Type held = QMetaType::Type(value.metaType().id());
    if ( held == QMetaType::Double || held == QMetaType::Float )
    {
        const double number = value.toDouble();
        // The negated test also catches NaN, for which every comparison is false.
        if ( !(number > 0) )
            return 0;
        // As a double this literal is 2^64, one past the largest quint64, so a number from there
        // up must not reach the cast below.
        if ( number >= 18446744073709551615.0 )
            return std::numeric_limits<quint64>::max();
        return quint64(std::round(number));
    }
    quint64 converted = 0;
    QMetaType::convert(value.metaType(), value.constData(), QMetaType::fromType<quint64>(), &converted);
    return converted;
}

} // namespace

RiveSerializer::RiveSerializer(QIODevice* device) : device(device)
{
    // The output stream already points at this buffer, which has to be open before the first
    // write.
    record.open(QIODevice::ReadWrite);
}

RiveSerializer::~RiveSerializer() = default;

void RiveSerializer::flush()
{
    const QByteArray& bytes = record.data();
    if ( !failed_ && device->write(bytes) != bytes.size() )
        failed_ = true;
    record.buffer().clear();
    // Clearing the bytes does not move the position; without the seek the next record would start
    // at the old offset.
    record.seek(0);
}

void RiveSerializer::write_header(int major, int minor, quint64 file_id)
{
    out.write(QByteArrayLiteral("RIVE"));
    out.write_uint_leb128(quint64(qint64(major)));
    out.write_uint_leb128(quint64(qint64(minor)));
    out.write_uint_leb128(file_id);
    flush();
}

void RiveSerializer::write_property_table(const QHash<quint64, PropertyType>& table)
{
    // Collects the kinds in the order the keys are written, since only that order ties a kind to
    // its key.
    std::vector<PropertyType> types;
    for ( auto it = table.begin(); it != table.end(); ++it )
    {
        out.write_uint_leb128(it.key());
        types.push_back(it.value());
    }
    out.write_byte(0);
    for ( std::size_t start = 0; start < types.size(); start += codes_per_word )
    {
        quint32 word = 0;
        // The first kind takes the lowest bits and each next one sits code_bits higher; places
        // left over in the last word stay zero.
        for ( std::size_t i = start; i < std::min(types.size(), start + codes_per_word); i++ )
            word |= detail::field_code(types[i]) << (code_bits * (i - start));
        out.write_uint32_le(word);
    }
    flush();
}

void RiveSerializer::write_object(const Object& object)
{
    out.write_uint_leb128(quint64(qint64(object.type()->id)));
    // In the type's own order, so that the same document always gives the same bytes.
    for ( const Property* property : object.type()->properties )
    {
        const QVariant* found = object.held(property);
        if ( !found )
            continue;
        const QVariant& value = *found;
        // An empty string is left out like a value that is not held, while zeros and false are
        // written.
        if ( !value.isValid() || (value.metaType() == QMetaType::fromType<QString>() && value.toString().isEmpty()) )
            continue;
        out.write_uint_leb128(property->key);
        write_property_value(property->type, value);
    }
    out.write_byte(0);
    flush();
}

void RiveSerializer::write_property_value(PropertyType type, const QVariant& value)
{
    switch ( type )
    {
        case PropertyType::VarUint:
            out.write_uint_leb128(to_uint(value));
            break;
        case PropertyType::Bool:
            out.write_byte(value.toBool() ? 1 : 0);
            break;
        case PropertyType::String:
        {
            const QByteArray bytes = value.toString().toUtf8();
            // The length counts UTF-8 bytes, not characters: a single "é" is written with length
            // 2.
            out.write_uint_leb128(quint64(bytes.size()));
            out.write(bytes);
            break;
        }
        case PropertyType::Bytes:
        {
            const QByteArray bytes = value.toByteArray();
            out.write_uint_leb128(quint64(bytes.size()));
            out.write(bytes);
            break;
        }
        case PropertyType::Float:
            out.write_float32_le(value.toFloat());
            break;
        case PropertyType::Color:
        {
            QColor color;
            if ( value.metaType() == QMetaType::fromType<QColor>() )
                color = value.value<QColor>();
            else
                QMetaType::convert(value.metaType(), value.constData(), QMetaType::fromType<QColor>(), &color);
            // rgba() packs the color as 0xAARRGGBB, so opaque red is 0xFFFF0000 and its bytes in
            // the file are 00 00 FF FF.
            out.write_uint32_le(color.rgba());
            break;
        }
    }
}

} // namespace orvanth::io::rive
