/*
 * Decodes keyframe lists and property values. list_values cuts a list's data into records of equal
 * size, and load_keyframe turns one record into a Keyframe, with a layout chosen by the property's
 * type. keyframe_record_size states how many bytes that layout takes, so the two switches must
 * change together. property_value makes matching conversions from numbers that are already read.
 */
#include "io/aep/aep_parser.hpp"

#include <cmath>

#include "io/aep/aep_messages.hpp"
#include "io/base.hpp"

namespace orvanth::io::aep {

namespace {

/// Keyframe times, like the other times, carry a byte of fraction.
constexpr double time_fraction = 256;
/// The common head of a keyframe record, and where the easing of the typed ones starts.
constexpr qint64 head_size = 8;
// The easing block is four 8-byte numbers, 24 + 32 = 56, and the value starts where it ends.
constexpr qint64 easing_offset = 24;
constexpr qint64 easing_end = 56;

/// A value of 1, 2 or 3+ numbers.
PropertyValue value_by_count(const std::vector<double>& numbers)
{
    // No numbers give an empty value, and those past the third are dropped.
    switch ( numbers.size() )
    {
        case 0:
            return {};
        case 1:
            return numbers[0];
        case 2:
            return QPointF(numbers[0], numbers[1]);
        default:
            return QVector3D(float(numbers[0]), float(numbers[1]), float(numbers[2]));
    }
}

/// Alpha, red, green, blue on the 0-255 scale; invalid when any is out of range.
QColor color_from(const std::vector<double>& numbers)
{
    if ( numbers.size() < 4 )
        return {};
    int channels[4];
    for ( int i = 0; i < 4; i++ )
    {
        // Truncating first lets 255.7 pass as 255. The negated test also rejects NaN, so the cast
        // to int below is always in range.
        const double value = std::trunc(numbers[i]);
        if ( !(value >= 0 && value <= 255) )
            return {};
        channels[i] = int(value);
    }
    return QColor(channels[1], channels[2], channels[3], channels[0]);
}

// Moves offset past what it reads, so successive calls take adjacent blocks: two numbers from 8
// leave it at 24.
std::vector<double> read_numbers(const Record& record, qint64& offset, int count)
{
    std::vector<double> numbers;
    numbers.reserve(count);
    for ( int i = 0; i < count; i++, offset += 8 )
        numbers.push_back(record.f64(offset));
    return numbers;
}

} // namespace

std::vector<Record> AepParser::list_values(const RiffChunk& list) const
{
    const RiffChunk* lhd3 = nullptr;
    const RiffChunk* ldat = nullptr;
    list.find_multiple({&lhd3, &ldat}, {"lhd3", "ldat"});
    if ( !lhd3 || !ldat )
    {
        warning(aep_tr("Missing list data"));
        return {};
    }
    const Record header(*lhd3);
    const quint32 count = header.u16(10);
    const quint32 size = header.u16(18);
    // An empty list is valid and gives no warning, unlike missing or short data.
    if ( count == 0 )
        return {};
    // The whole list is refused if its last record would be cut off: 3 records of 48 bytes need
    // 144. The product is computed in 64 bits.
    if ( qint64(ldat->reader.length) < qint64(count) * size )
    {
        warning(aep_tr("Not enough data in list"));
        return {};
    }
    const Record data(*ldat);
    std::vector<Record> records;
    records.reserve(count);
    for ( quint32 i = 0; i < count; i++ )
        records.push_back(data.slice(qint64(i) * size, size));
    return records;
}

// Counts the bytes load_keyframe reads for the type; for instance, a colour of 4 components needs
// 56 + 32 = 88.
qint64 AepParser::keyframe_record_size(const Property& property)
{
    const qint64 n = property.components;
    switch ( property.type )
    {
        case PropertyType::Color:
            return easing_end + 8 * n;
        case PropertyType::CustomValue:
            return easing_end;
        case PropertyType::Spatial:
            // Three blocks of n numbers: the value and two tangents.
            return easing_end + 24 * n;
        case PropertyType::Plain:
        case PropertyType::PlainFlagged:
            // Five blocks of n numbers: the value, then speed and influence for each side.
            return head_size + 40 * n;
        default:
            return head_size;
    }
}

// The record should hold at least keyframe_record_size bytes. index matters only for CustomValue,
// whose value is kept outside the record.
Keyframe AepParser::load_keyframe(int index, const Record& record, const Property& property,
                                  const PropertyContext& context, const std::vector<PropertyValue>& values) const
{
    Keyframe keyframe;
    const double scale = context.composition ? context.composition->time_scale : 0;
    const double start = context.layer ? context.layer->start_time : 0;
    // With a time scale of 2, the word 2560 gives 2560 / 256 / 2 = 5 frames; a layer starting at
    // 10 puts the keyframe at 15.
    const double frames = scale > 0 ? record.u32(0) / time_fraction / scale : 0;
    keyframe.time = (std::isfinite(frames) ? frames : 0) + start;
    keyframe.transition_type = record.u8(5);
    keyframe.aux_value = record.u8(6);
    const quint8 attributes = record.u8(7);
    keyframe.attribute_flag = attributes & 0x20;
    // 0x08 takes precedence when both mode bits are set.
    keyframe.attribute_mode = (attributes & 0x08) ? 1 : (attributes & 0x10) ? 2 : 0;

    const int n = property.components;
    qint64 offset = easing_offset;
    // Reads one speed and influence per side for the whole value, then leaves offset at the
    // value's first byte.
    auto read_easing = [&] {
        keyframe.in_speed = {record.f64(offset)};
        keyframe.in_influence = {record.f64(offset + 8)};
        keyframe.out_speed = {record.f64(offset + 16)};
        keyframe.out_influence = {record.f64(offset + 24)};
        offset = easing_end;
    };

    switch ( property.type )
    {
        case PropertyType::Color:
            read_easing();
            keyframe.value = color_from(read_numbers(record, offset, n));
            break;
        case PropertyType::CustomValue:
            read_easing();
            // An index without a matching entry leaves the value at its default.
            if ( index >= 0 && std::size_t(index) < values.size() )
                keyframe.value = values[index];
            break;
        case PropertyType::Spatial:
        {
            read_easing();
            keyframe.value = value_by_count(read_numbers(record, offset, n));
            if ( n == 0 )
                break;
            // The tangents follow the value directly, so these reads depend on the order of the
            // calls. Only their first two components are kept.
            const std::vector<double> first = read_numbers(record, offset, n);
            const std::vector<double> second = read_numbers(record, offset, n);
            if ( n > 1 )
            {
                keyframe.in_tangent = QPointF(first[0], first[1]);
                keyframe.out_tangent = QPointF(second[0], second[1]);
            }
            break;
        }
        case PropertyType::Plain:
        case PropertyType::PlainFlagged:
            // This layout has easing per component and no gap after the head. For n = 2 the blocks
            // start at 8, 24, 40, 56 and 72.
            offset = head_size;
            keyframe.value = value_by_count(read_numbers(record, offset, n));
            keyframe.in_speed = read_numbers(record, offset, n);
            keyframe.in_influence = read_numbers(record, offset, n);
            keyframe.out_speed = read_numbers(record, offset, n);
            keyframe.out_influence = read_numbers(record, offset, n);
            break;
        default:
            break;
    }
    return keyframe;
}

// index is used only for CustomValue and numbers only for the other types; an index out of range
// gives an empty value.
PropertyValue AepParser::property_value(int index, const std::vector<double>& numbers,
                                        const std::vector<PropertyValue>& values, PropertyType type)
{
    switch ( type )
    {
        case PropertyType::Color:
            return color_from(numbers);
        case PropertyType::CustomValue:
            if ( index >= 0 && std::size_t(index) < values.size() )
                return values[index];
            return {};
        default:
            return value_by_count(numbers);
    }
}

} // namespace orvanth::io::aep
